#include "log_streams.h"

FILE* logfile;
FILE* trace_log;
