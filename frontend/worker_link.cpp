#include "worker_link.h"

// No worker is ever started yet, so there is nothing to stop.
void stop_worker() {}
