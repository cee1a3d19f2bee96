/*
 * Keeps a game on the engine core's global board and move list, so one Referee can be in use at a
 * time and start must come before the other calls. play looks the move up in freshly generated
 * moves, makes it, and adds a position key to the history. state and draw_claim_ok judge the end
 * from the legal moves, that history and the count of quiet plies.
 */
#include "xboard_referee.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "engine_test_support.h"

namespace {

// Side to move, castling rights and en passant state are part of the key, so equal piece placement
// alone is no repetition.
std::string position_key() {
  std::string k(reinterpret_cast<const char*>(board.sq), 64);
  k += char(board.rbtm);
  k += char(board.castling);
  k += char(board.ep);
  return k;
}

}  // namespace

void Referee::start(const std::string& fen) {
  setup_fen(fen);
  zugnr = 0;
  jntk = 0;
  history_ = {position_key()};
  halfmoves_ = 0;
}

std::vector<std::string> Referee::legal_moves() const {
  std::vector<std::string> out;
  gen_game_moves();
  for (int i = 1; i < zugliste_len; i++) {
    if (zugliste[i] & MV_BAD) continue;
    char text[6];
    coord_text(zugliste[i], text);
    out.push_back(text);
  }
  return out;
}

bool Referee::play(const std::string& coords) {
  gen_game_moves();
  for (int i = 1; i < zugliste_len; i++) {
    if (zugliste[i] & MV_BAD) continue;
    char text[6];
    coord_text(zugliste[i], text);
    if (coords != text) continue;
    MOVE m = zugliste[i];
    // Read before update_board changes the squares. An en passant capture lands on an empty square
    // but still counts, as a pawn moves.
    uint8_t mover = board.sq[move_from(m) & 63];
    bool irreversible = mover == WPAWN || mover == BPAWN || board.sq[move_to(m) & 63] != EMPTY;
    init_db();
    update_board(m);
    init_db();
    halfmoves_ = irreversible ? 0 : halfmoves_ + 1;
    history_.push_back(position_key());
    return true;
  }
  return false;
}

bool Referee::in_check() const {
  init_db();
  return (attack_map[kingsq[jntm]] & tmloc[jntm ^ 1]) != 0;
}

int Referee::side_to_move() const { return board.rbtm; }

std::string Referee::state() const {
  if (!legal_moves().empty()) return "";
  return in_check() ? "mate" : "stalemate";
}

bool Referee::draw_claim_ok() const {
  if (state() == "stalemate") return true;
  if (std::count(history_.begin(), history_.end(), history_.back()) >= 3) return true;
  if (halfmoves_ >= 100) return true;
  int minors[2] = {0, 0};
  for (uint8_t c : board.sq) {
    if (c == WPAWN || c == BPAWN || c == WROOK || c == BROOK || c == WQUEEN || c == BQUEEN) return false;
    if (c == WKNIGHT || c == WBISHOP) minors[0]++;
    if (c == BKNIGHT || c == BBISHOP) minors[1]++;
  }
  return minors[0] <= 2 && minors[1] <= 2;
}
