// The link to the search worker.
#pragma once

extern int worker_resync;  // the game changed since it was last sent to the worker

// Starts the worker when two search processes are asked for; clears auto_hash.
// No worker is started yet: the engine searches with one process.
void start_worker(int hash_kb);
// Sends the game and the search settings before a search. Does nothing without a worker.
void sync_worker();
// Stops a running worker: stop word, "quit", diag section unmapped. Does nothing without one.
void stop_worker();
// Tells the worker that the shared table goes ("fhsh"), and that it is back with this size in
// KB ("rhsh"). No worker is started yet: they do nothing.
void send_fhsh();
void send_rhsh(int hash_kb);
