// The link to the search worker.
#pragma once

// Stops a running worker: stop word, "quit", diag section unmapped. Does nothing without one.
void stop_worker();
