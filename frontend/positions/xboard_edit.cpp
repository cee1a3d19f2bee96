/*
 * Reads an edit-mode position word by word into the global board and lets check_position decide
 * whether it is accepted. The squares are emptied first, and a current side, White until "c"
 * toggles it, gives each piece letter its colour. The king squares are tracked beside the board
 * because check_position takes them as arguments.
 */
#include "positions/xboard_edit.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/game_record.h"
#include "board/search_data.h"
#include "input/line_input.h"
#include "positions/position_check.h"

namespace {

// The square of a word's characters 1 and 2 ("e4" in "Pe4"), or -1.
int word_square(const char* w) {
  // An empty word gives r = -1 without reading w[1], which would lie past its end. "e4" gives f =
  // 4 and r = 3, so square 28.
  int f = std::tolower(static_cast<unsigned char>(w[0])) - 'a', r = w[0] ? w[1] - '1' : -1;
  if (f < 0 || f > 7 || r < 0 || r > 7 || w[2]) return -1;
  return r * 8 + f;
}

PIECE piece_of_letter(char c, int side) {
  const char* letters = "pnbrqk";
  const char* p = std::strchr(letters, std::tolower(static_cast<unsigned char>(c)));
  // strchr also finds the terminating zero of letters, so c == 0 needs its own test.
  if (!c || !p) return EMPTY;
  // Relies on the piece codes running pawn, knight, bishop, rook, queen, king for both colours.
  return PIECE((side == WHITE ? WPAWN : BPAWN) + (p - letters));
}

}  // namespace

bool read_interface_edit() {
  for (uint8_t& c : board.sq) c = EMPTY;
  board.ep = NO_EP;
  int side = WHITE;
  int kings[2] = {NO_KING, NO_KING};
  for (;;) {
    char word[16];
    ICS_input(nullptr, "%s", word, sizeof word);
    if (std::strcmp(word, ".") == 0) break;
    if (std::strcmp(word, "#") == 0) {
      for (uint8_t& c : board.sq) c = EMPTY;
      board.castling = 0;
      kings[0] = kings[1] = NO_KING;
      continue;
    }
    if (std::strcmp(word, "c") == 0) {
      side ^= 1;
      continue;
    }
    int sq = word_square(word + 1);
    PIECE p = word[0] == 'x' ? PIECE(EMPTY) : piece_of_letter(word[0], side);
    // A pawn on the first or last rank could never move as a pawn: refused like a bad square.
    bool pawn_on_edge = (p == WPAWN || p == BPAWN) && (sq < 8 || sq >= 56);
    if (sq < 0 || pawn_on_edge || (p == EMPTY && word[0] != 'x')) {
      std::printf("Error in  ics-edit: <%s>\n", word);
      std::fflush(stdout);
      continue;
    }
    // Whatever lands on a king's square, "x" included, removes that king, so its square is
    // forgotten before the new piece is stored.
    for (int& k : kings)
      if (k == sq) k = NO_KING;
    if (p == WKING || p == BKING) {
      int s = p == WKING ? WHITE : BLACK;
      // A second king of one colour moves the first: "Ke1" then "Kg1" leaves e1 empty.
      if (kings[s] != NO_KING) board.sq[kings[s]] = EMPTY;
      kings[s] = sq;
    }
    board.sq[sq] = uint8_t(p);
  }
  if (check_position(kings[WHITE], kings[BLACK])) return true;
  std::printf("Error  in ics edit\n");
  std::fflush(stdout);
  return false;
}
