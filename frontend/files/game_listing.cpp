/*
 * Writes the recorded game as text: a header with the program, machine, limits and players, then
 * one line per ply from the game record. Index i holds a move, its record and the board after it,
 * index i - 1 the board before it, and game_end is one past the last ply. list_game opens the
 * file, runs both writers in that order and reports success only when the close succeeded.
 */
#include "files/game_listing.h"

#include <cstdio>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "eval/pawn_hash.h"
#include "files/file_commit.h"
#include "search/hash_table.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "system/files.h"

namespace {

void write_header(FILE* f) {
  // 2.-4. The program, the machine, the time setting, the hash tables.
  std::fprintf(f, "%s auf %s %s unter %s %s, ", version_text, machine_name, processor_name, system_name,
               system_version);
  // Level 0 is described by its numbers instead of a table text. Multiplying before dividing keeps
  // the fraction: 150 seconds for each of 40 moves gives 100 Min., not 80.
  if (time_control_on && level) std::fprintf(f, "%s", level_table[level].text);
  else if (time_control_on) std::fprintf(f, "%d Zuege in %ld Min.", move_limit, long(time_per_move) * move_limit / 60);
  else std::fprintf(f, "%ld Knoten ist Limit", long(node_limit));
  if (hash_on) std::fprintf(f, "\nHashSize %ldK, %d Probes", long(hash_entries() / 1024), probes);
  // Adding one turns the mask into a count: 65535 prints as 64K.
  if (phash_on) std::fprintf(f, ",  PawnHashSize %ldK", long((phashmask + 1) / 1024));
  edition_hooks.listing_header(f);
  std::fputs("\n\n", f);
  // 5. The players and the date.
  char when[CALENDAR_TEXT_SIZE];
  calendar_text(game_start_time, when);
  if (colcmp == WHITE) std::fprintf(f, "%s - %s   %s\n", program_name, opponent_name, when);
  else std::fprintf(f, "   %s -  %s  %s\n", opponent_name, program_name, when);
  std::fputs("\n", f);
}

// 6. One line per ply; the mover is the side to move before it.
void write_plies(FILE* f) {
  // Own text buffers: on SIGTERM this runs beside a search that writes its lines meanwhile.
  char text[MOVE_TEXT_SIZE];
  int number = Zugnr_Offset + 1;
  for (int i = 1; i < game_end; i++) {
    const BOARD& before = game_boards[i - 1];
    const BOARD& after = game_boards[i];
    move_to_text(text, game_moves[i]);
    // When Black moves first, the first line needs the number, as in "1..."; later Black plies are
    // only indented.
    if (before.rbtm == WHITE) std::fprintf(f, "%2d. %s      ", number, text);
    else if (i == 1) std::fprintf(f, "%2d...    %s", number, text);
    else std::fprintf(f, "          %s", text);
    if (before.rbtm == BLACK) number++;
    bool engine = before.rbtm == colcmp;
    long t = after.move_time, total = after.clock_total;
    // Minutes are not carried into hours: a total of 3605 seconds prints as 60:05.
    std::fprintf(f, "%s%2ld:%02ld %2ld:%02ld   ", engine ? "" : "  ", t / 60, t % 60, total / 60, total % 60);
    if (engine) {
      const int32_t* r = move_records[i];
      if (after.book_state) {
        std::fprintf(f, "%s %2d %8ld ", valstr(r[0]), int(r[1]), long(r[2]));
        // The moves start at word 3 and end at the first zero word or the record's end.
        for (int k = 3; k < MOVE_RECORD_WORDS && r[k]; k++) {
          move_to_text(text, MOVE(r[k]));
          std::fputs(text, f);
        }
      } else {
        std::fputs("BUCH", f);
      }
    }
    std::fputc('\n', f);
  }
}

}  // namespace

void list_game() {
  // 1. Appended in the protocol modes, else replaced after a clean write.
  const char* name = protocol_mode ? "xboard.lst" : "mirkol.lst";
  char tmp[COMMIT_NAME_SIZE];
  FILE* f = protocol_mode ? open_file(name, "a") : open_replacing(name, tmp);
  if (!f) {
    display_hooks.show_message("konnte Datei mirkol.lst nicht oeffnen!");
    return;
  }
  write_header(f);
  write_plies(f);
  // 7.
  bool ok = protocol_mode ? close_appended(f, name) : commit_replacing(f, tmp, name);
  if (ok) display_hooks.show_message("Partie nach mirkol.lst geschrieben");
}
