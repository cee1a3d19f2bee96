#include "input/move_entry.h"

#include <cctype>
#include <cstring>

#include "base/move_text.h"
#include "board/game_moves.h"
#include "input/line_input.h"
#include "shared/game_state.h"

int promotion_prompt_off;

namespace {

bool legal(MOVE m) { return !(m & MV_BAD); }

// The first of the four entries of one promotion is the one counted.
bool same_promotion_as_previous(int i) {
  return i > 1 && (zugliste[i] & MV_PROMO) && move_from(zugliste[i]) == move_from(zugliste[i - 1]) &&
         move_to(zugliste[i]) == move_to(zugliste[i - 1]);
}

// Promotion index asked at the console: T rook, S knight, L bishop, D or nothing queen.
int ask_promotion() {
  if (prnfile || promotion_prompt_off) return 0;
  for (;;) {
    char answer[16];
    ICS_input("Umwandlung in (t,s,l,d): ", "all", answer, sizeof answer);
    switch (std::toupper(static_cast<unsigned char>(answer[0]))) {
      case 'T': return 1;
      case 'S': return 2;
      case 'L': return 3;
      case 'D': case '\n': case 0: return 0;
      default: break;
    }
  }
}

// The entry of the promotion with this index among the four of move i.
int promotion_entry(int i, int index) {
  for (int k = i; k < zugliste_len && move_from(zugliste[k]) == move_from(zugliste[i]) &&
                  move_to(zugliste[k]) == move_to(zugliste[i]);
       k++)
    if ((zugliste[k] & MV_PROMO) && move_promo_index(zugliste[k]) == index && legal(zugliste[k])) return k;
  return i;
}

}  // namespace

void count_move_squares() {
  std::memset(from_counts, 0, sizeof from_counts);
  std::memset(to_counts, 0, sizeof to_counts);
  for (int i = 1; i < zugliste_len; i++) {
    MOVE m = zugliste[i];
    if (!legal(m) || same_promotion_as_previous(i)) continue;
    from_counts[move_from(m) & 63]++;
    to_counts[move_to(m) & 63]++;
  }
}

int find_legal_move(MOVE* move) {
  SQUARE from = move_from(*move), to = move_to(*move);
  if (from == to) return 0;
  bool typed_promo = *move & MV_PROMO;
  int one = -1;  // a single typed square
  if (to == SQUARE(NO_SQUARE) && from < 64 && (from_counts[from] == 1 || to_counts[from] == 1)) one = from;
  for (int i = 1; i < zugliste_len; i++) {
    MOVE m = zugliste[i];
    if (!legal(m)) continue;
    SQUARE f = move_from(m), t = move_to(m);
    bool match = one >= 0 ? (f == one || t == one) : (f == from && t == to) || (f == to && t == from);
    if (!match) continue;
    if (m & MV_PROMO) {
      if (typed_promo) {
        if (move_promo_index(m) != move_promo_index(*move)) continue;
      } else {
        i = promotion_entry(i, ask_promotion());
        m = zugliste[i];
      }
    }
    *move = m;
    return 1;
  }
  return 0;
}
