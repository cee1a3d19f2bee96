// The endgame database tables: the material rows that name every file, the list of open
// tables, matching a set of men to a table's slots, and setting up the tables of a board.
#pragma once

#include <cstdint>

#include "eg_huff.h"

struct EG_MATERIAL_ROW {
  int8_t piece3, piece4, piece5;  // a pawn, where there is one, is piece3
  int8_t type;                    // 2 without pawn, 4 with; negative while its file is missing
  uint8_t volumes;                // bit 0 volume 1 ... bit 3 volume 4
};

constexpr int EG_MATERIAL_ROWS = 72;
constexpr int EG_TABLES = 100;

extern EG_MATERIAL_ROW eg_material[EG_MATERIAL_ROWS + 1];  // ended by a row whose piece3 is 0

struct etab {
  int32_t piece[5];  // slot 0 White king, 1 Black king, 2-4 the row's men
  int32_t type;      // 2 or 4; 0 ends the list
  int32_t error;     // 1 after a failed open
  Huff* huff;
};

extern etab etabs[EG_TABLES];  // the tables in use, ended by the first entry of type 0

// Name of a piece code ("wD", "sK", "NULL"); "." for a code outside 0-14.
const char* eg_piecename(int code);
// Logs the entry: its list position, slot names, type, error and file record.
void eg_log_etab(const etab* t);
// Assigns the n men (ascending squares) to the table's slots; on a match sets the index
// squares and eg_matched.
int eg_matchtab(etab* t, const int* pieces, const int* squares, int n);
// Fills the end entry t from the first usable material row that fits the men and opens its file.
int eg_opentab(etab* t, const int* pieces, const int* squares, int n);
// The end entry of etabs (the first of type 0); null when the list is full.
etab* eg_end_entry();
// The men of the reader's board in ascending square order, unrotated or rotated by 180 degrees
// with the colours exchanged; their number, 6 at a sixth man.
int eg_collect_men(bool rotated, int* pieces, int* squares);
// Sets up the tables for the men of the reader's board in both orientations; the number of
// tables opened, or 990 with more than five men.
int getetabs();
// Closes every table and makes every material row usable again.
void eg_closeall();
// Clears eg_tables_set and closes every table: a new game or position.
void eg_reset();
// Clears eg_tables_set and takes dir as the reader's directory.
void eg_setdir(const char* dir);
// Sets up the tables of a new position; at the console asks for the right CD while files are
// missing. 1 when a table was opened, 0 when the probe has no move.
int eg_setup_tables();
// Start-up check of the database directory from EGDB or egdb: the switch egdb goes off when
// it is not set, too long, or holds no readme file.
void egdb_startup_check();
// Copies dir into out (EG_PATH_SIZE bytes) with a '/' at its end; 0 when it is too long.
int eg_dir_with_slash(const char* dir, char* out);
