// The endgame database reader's state: directories, messages, counters and switches.
#pragma once

#include "eg_types.h"

extern char egdb_path[EG_PATH_SIZE];  // the front end's database directory, ending in '/'
extern char eg_dir[EG_PATH_SIZE];     // the reader's copy, set by eg_setdir and eg_rootmoves
extern char eg_msg[EG_MSG_SIZE];      // first missing-file message of a set-up, or "Sorry" text
extern int eg_tables_set;             // the tables of the current position are set up
extern int filefound;                 // tables the last set-up opened
extern int eg_missing;                // failed file opens since eg_closeall (and pass 2)
extern int eg_opened;                 // files opened since eg_closeall
extern int eg_matched;                // a match succeeded since eg_closeall
extern int eg_wk, eg_bk, eg_s2, eg_s3, eg_s4;  // index squares of the last successful match
extern int egdb;                      // switch egdb: use the databases
extern int egverbose;                 // switch egverbose: extra log lines of the reader

// Copies text into eg_msg, cut at 79 characters.
void eg_set_msg(const char* text);
extern int eg_dir_refused;            // the last directory given was too long: every open fails
