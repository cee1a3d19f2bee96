// Run-mode flags and start-up settings of the engine program, and the tablebases started from them.
#pragma once

#include <cstdio>

#include "base/run_flags.h"
#include "board/search_data.h"
#include "setup/table_setup.h"
#include "tables/bitbase_probe.h"
#include "tables/tb_probe.h"

// Run-mode flags (0 or 1).
extern int pb_allowed;     // pondering may be switched on in the line modes
extern int grafikmodus;    // graphics mode of the console display
extern int swsummary;      // switch summary: the games are test positions, summed up in the summary

// Start-up settings.
constexpr int NAME_SIZE = 1024;
extern char book_name[NAME_SIZE];     // opening book; "aus" switches it off
extern const char* epd_file_name;     // position file to load at the first game, or null
extern const char* pgn_file_name;     // game file to load at the first game, or null
extern FILE* cmd_input;               // what the command interpreter reads
extern char cmd_file_name[NAME_SIZE]; // the command file's name, empty without one
extern int auto_hash;                 // create the hash tables at the first game's set-up
extern int try_hash_mem;              // requested hash size in MB
extern int partie_nr;                 // game counter
extern int quit_program;              // ends the game loop

// Tablebase and bitbase set-up (the rest in table_setup.h).
extern char ntb_path2[NAME_SIZE];  // a second list, tried when the first finds nothing
extern int uci_allow_ntb;          // UCI option "Use TableBases"
extern int uci_allow_bb;           // UCI option "Use BitBases"
extern int resign_margin;          // resign threshold (-64 per pawn), 0 = never
extern char opponent_name[NAME_SIZE];
extern int no_bell;                // no console bell (PATH contains "386MAX")
extern int vt_spezial;             // console glyph set on (command grafik)

// Registers the tablebases of ntb_path, else those of ntb_path2, which then becomes ntb_path;
// tb_use is on when any were found.
void init_ntb();
