/*
 * Defines the reader's shared globals, with both switches starting on, and the bounded copy into
 * the message buffer.
 */
#include "eg_state.h"

#include <cstdio>

char egdb_path[EG_PATH_SIZE];
char eg_dir[EG_PATH_SIZE];
char eg_msg[EG_MSG_SIZE];
int eg_tables_set;
int filefound;
int eg_missing;
int eg_opened;
int eg_matched;
int eg_wk, eg_bk, eg_s2, eg_s3, eg_s4;
int egdb = 1;
int egverbose = 1;
int eg_dir_refused;

void eg_set_msg(const char* text) { std::snprintf(eg_msg, sizeof eg_msg, "%s", text); }
