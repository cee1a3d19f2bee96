// The work/sleep schedule of the console: so many hours of searching a day, the rest asleep.
#pragma once

extern int work_seconds;  // seconds of work a day
extern int work_end;      // calendar seconds at the end of the work period; 0: no schedule

// The calendar clock and the sleep the schedule uses; tests put their own in place.
extern long (*work_clock)();
extern void (*work_sleep)(int seconds);

// Starts a work period of hours a day from now; 0 hours end the schedule.
void start_work_schedule(long hours);
// Once the work period is over: on a Saturday it goes on for two more days; on any other day
// the process sleeps the rest of the day and a new period begins. Returns the seconds slept.
int work_schedule_step();
