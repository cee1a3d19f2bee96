// The seconds sleep and the centisecond clock.
#pragma once

#include <cstdint>

// Sleeps secs seconds.
void sleep_secs(int secs);
// A monotonic count of centiseconds; it wraps at 2^32, so callers only take differences.
uint32_t get_centisecs();

constexpr int CALENDAR_TEXT_SIZE = 64;
// The local time of calendar seconds t in the 24-character form "Mon Jan 01 12:00:00 2024",
// with its line end.
void calendar_text(long t, char out[CALENDAR_TEXT_SIZE]);
