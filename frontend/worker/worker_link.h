// The link to the search worker: its start, the messages that keep it on the engine's game,
// the shared table's re-creation and its end.
#pragma once

// Starts the worker when two search processes are asked for and none was started yet (a
// worker that idles after "SMP Processes 1" is taken up again); clears auto_hash. The worker
// attaches the table that the current one was built for.
void start_worker();
// Sends the game and the search settings, then starts the worker's search ("anal").
void sync_worker();
// Tells the worker that the shared table was cleared.
void send_ihsh();
// Builds the shared table anew for a budget in KB; a worker lets go of the old one first and
// attaches the new one after.
void rebuild_hash_tables(int kb);
// Stops the worker whenever one was started and its pipe is open: stop word, "quit", diag
// section unmapped, the worker waited for (4 s) and otherwise ended.
void stop_worker();
// Tells the worker that the shared table goes ("fhsh"), and that it is back, built from this
// budget in KB ("rhsh").
void send_fhsh();
void send_rhsh(int hash_kb);
// Removes this user's shared sections left by engines that were killed.
void remove_orphan_sections();
