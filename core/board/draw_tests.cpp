/*
 * Records positions by ply and looks for draws in them. The game position of ply a is kept twice,
 * as a full board in game_boards[a] and as key and state in locations[a + 1]; search nodes
 * continue the second array at zugnr + jntk. check_repetition compares keys and serves the search,
 * where one earlier occurrence is enough. check_draw compares whole boards and needs two. Both
 * rely on a record having been written for each earlier ply, since the half-move clock counts on
 * from the one before.
 */
#include "board/draw_tests.h"

#include <cstring>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/material.h"

int repetition_plies[2];

namespace {

inline bool in_history(int i) { return i >= 0 && i < LOCATION_SLOTS; }

// The record of the current node, with the clock counted on from record i - 1.
void write_location(int i, int irreversible, int ep) {
  if (!in_history(i)) return;
  LOCATION& loc = locations[i];
  loc.key_lo = node->key_lo;
  loc.key_hi = node->key_hi;
  loc.irreversible = uint8_t(irreversible);
  // The first record has no predecessor, so it starts at 0 like one after an irreversible move.
  loc.halfmove = irreversible || i == 0 ? 0 : uint8_t(locations[i - 1].halfmove + 1);
  loc.ep = uint8_t(ep);
  loc.castling = node->castling;
}

}  // namespace

// At the root the board is stored as well, at zugnr - 1, which keeps it paired with
// locations[zugnr].
void add_location(int irreversible) {
  if (jntk == 0) {
    log_printf("add_location, jntk ist 0\n");
    if (zugnr >= 1 && zugnr <= MAX_PARTIEZUEGE + 1) {
      std::memcpy(game_boards[zugnr - 1].sq, mailbox, sizeof mailbox);
      game_boards[zugnr - 1].irreversible = uint8_t(irreversible);
    }
  }
  write_location(zugnr + jntk, irreversible, epsq[jntk]);
}

// Setting jntk to 1 makes zugnr + jntk point at the record just written, so check_repetition can
// be called right after.
void init_location(int irreversible) {
  init_db();
  write_location(zugnr + 1, irreversible, epsq[0]);
  jntk = 1;
}

// The node's record must be written first, as the clock is read from it. A repetition returns k -
// 1, the index of the earlier position in ply numbering, so 0 is a draw too.
int check_repetition() {
  int r = zugnr + jntk;
  if (!in_history(r)) return -1;
  // 1. Dead-drawn material.
  if (node->evaluator == EV_EVAL0) return 1;
  // 2. Fifty moves.
  if (locations[r].halfmove > 100) return 1;
  // 3. The same position two, four, ... plies back, up to the last irreversible move.
  for (int k = r - 2; k >= 1; k -= 2) {
    // Steps of two keep the same side to move, which the key does not hold. The skipped record is
    // tested as well, because nothing before a capture or pawn move can come back.
    if (locations[k + 1].irreversible) return -1;
    const LOCATION& loc = locations[k];
    if (loc.key_lo == node->key_lo && loc.key_hi == node->key_hi && loc.ep == epsq[jntk] &&
        loc.castling == node->castling)
      return k - 1;
    if (loc.irreversible) return -1;
  }
  return -1;
}

int check_draw() {
  // 1. Third repetition.
  int found = 0;
  // The cap keeps the parity of zugnr: 803 starts at 799 and 804 at 800, so the same side is to
  // move in each board compared.
  int first = zugnr - 2 < MAX_PARTIEZUEGE ? zugnr - 2 : MAX_PARTIEZUEGE - (zugnr % 2);
  for (int a = first; a >= 0; a -= 2) {
    const LOCATION& loc = locations[a + 1];
    if (std::memcmp(game_boards[a].sq, mailbox, sizeof mailbox) == 0 && loc.ep == epsq[0] &&
        loc.castling == node->castling) {
      repetition_plies[found++] = a;
      if (found == 2) {
        log_printf("3-fache Wiederholung!\n");
        for (int ply : repetition_plies) {
          log_printf("%d.Zug\n", (ply + 1) / 2 + Zugnr_Offset);
          print_board(logfile, game_boards[ply].sq);
        }
        return 500;
      }
    }
    // Tested after the comparison, since the position right after an irreversible move can itself
    // recur.
    if (game_boards[a].irreversible) break;
  }
  // 2. Material: bare kings, or a lone knight or bishop against the bare king.
  if (!(tploc[WPAWN] | tploc[BPAWN]) && (mat_sum == 0 || mat_sum == 256)) return 700;
  // 3. Fifty moves.
  int h = zugnr + jntk + 1;
  if (in_history(h) && locations[h].halfmove >= 100) return 600;
  return 0;
}
