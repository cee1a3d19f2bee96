#include "eg_board.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "board/board.h"

EG_BOARD eg_board;

namespace {

// Edge flags of a square: 1 8th rank, 2 7th rank, 4 a-file, 8 b-file, 16 1st rank, 32 2nd rank,
// 64 h-file, 128 g-file. A step is allowed from a square whose flags share no bit with its mask.
constexpr int R8 = 1, R7 = 2, FA = 4, R1 = 16, R2 = 32, FH = 64;
constexpr int edge_flags(int s) {
  int r = s / 8, c = s % 8;
  return (r == 0 ? 1 : 0) | (r == 1 ? 2 : 0) | (c == 0 ? 4 : 0) | (c == 1 ? 8 : 0) | (r == 7 ? 16 : 0) |
         (r == 6 ? 32 : 0) | (c == 7 ? 64 : 0) | (c == 6 ? 128 : 0);
}
struct Step {
  int mask, offset;
};
// Knight steps: two up one right, one up two right, one down two right, two down one right,
// two down one left, one down two left, one up two left, two up one left.
constexpr Step knight_steps[8] = {{67, -15}, {193, -6}, {208, 10}, {112, 17}, {52, 15}, {28, 6}, {13, -10}, {7, -17}};
// Lines: up-left, up-right, down-left, down-right (bishops), up, left, right, down (rooks).
constexpr Step lines[8] = {{5, -9}, {65, -7}, {20, 7}, {80, 9}, {1, -8}, {4, -1}, {64, 1}, {16, 8}};

constexpr int SCRATCH = 256;  // pseudo-legal moves of one position, every append bounded

bool is_black(int code) { return code & 8; }

// Appends moves to a bounded list.
struct MoveList {
  EG_MOVE* out;
  int n = 0;
  int room;
  void push(int kind, int from, int to) {
    if (n < room) out[n++] = eg_move(kind, from, to);
  }
};

// The colour twins: Black = 0 for White's, 1 for Black's.
template <int Black>
bool own(int code) {
  return code != 0 && (is_black(code) != 0) == (Black != 0);
}
template <int Black>
bool enemy(int code) {
  return code != 0 && (is_black(code) != 0) != (Black != 0);
}

// Adds a move unless the destination holds an own man; -1 when blocked, else the code found
// there (0 empty: a line goes on).
template <int Black>
int eg_add(MoveList& list, int kind, int from, int to) {
  int code = eg_board.squares[to];
  if (own<Black>(code)) return -1;
  list.push(kind, from, to);
  return code;
}

void add_promotions(MoveList& list, int from, int to) {
  for (int kind = EG_PROMO_N; kind <= EG_PROMO_Q; kind++) list.push(kind, from, to);
}

template <int Black>
void gen_pawn(MoveList& list, int s) {
  const int f = edge_flags(s);
  const int forward = Black ? 8 : -8;
  const int last_rank = Black ? R1 : R8;       // the rank the pawn cannot stand on
  const int promo_rank = Black ? R2 : R7;      // moves from here promote
  const int start_rank = Black ? R7 : R2;      // double steps from here
  const int8_t* sq = eg_board.squares;
  const bool promotes = f & promo_rank;
  // Captures to the left, then to the right, each followed by its en-passant capture.
  const int sides[2][2] = {{FA, -1}, {FH, 1}};
  for (const auto& side : sides) {
    if (f & (last_rank | side[0])) continue;
    int to = s + forward + side[1];
    if (enemy<Black>(sq[to])) {
      if (promotes) add_promotions(list, s, to);
      else list.push(EG_NORMAL, s, to);
    }
    if (eg_board.ep != 0 && eg_board.ep == s + side[1]) list.push(EG_EP, s, to);
  }
  if (sq[s + forward] == 0) {
    if (promotes) add_promotions(list, s, s + forward);
    else list.push(EG_NORMAL, s, s + forward);
    if ((f & start_rank) && sq[s + 2 * forward] == 0) list.push(EG_DOUBLE, s, s + 2 * forward);
  }
}

// Pseudo-legal moves of one side, squares 0 to 63.
template <int Black>
void eg_gen(MoveList& list) {
  const int8_t* sq = eg_board.squares;
  for (int s = 0; s < 64; s++) {
    int code = sq[s];
    if (!own<Black>(code)) continue;
    int type = code & 7, f = edge_flags(s);
    if (type == EG_WP) {
      gen_pawn<Black>(list, s);
    } else if (type == EG_WN) {
      for (const Step& st : knight_steps)
        if (!(f & st.mask)) eg_add<Black>(list, EG_NORMAL, s, s + st.offset);
    } else if (type == EG_WK) {
      for (const Step& st : lines)
        if (!(f & st.mask)) eg_add<Black>(list, EG_NORMAL, s, s + st.offset);
    } else {
      int first = type == EG_WR ? 4 : 0, last = type == EG_WB ? 4 : 8;
      for (int d = first; d < last; d++) {
        for (int t = s; !(edge_flags(t) & lines[d].mask);) {
          t += lines[d].offset;
          if (eg_add<Black>(list, EG_NORMAL, s, t) != 0) break;
        }
      }
    }
  }
}

void push_undo(uint16_t word) {
  if (eg_board.undo_top + 1 < EG_UNDO_WORDS) eg_board.undo[++eg_board.undo_top] = word;
}

template <int Black>
void eg_make(EG_MOVE m) {
  EG_BOARD& b = eg_board;
  int from = eg_from(m), to = eg_to(m), kind = eg_kind(m);
  b.ep = 0;
  push_undo(uint16_t(from << 5 | b.squares[from] | 0x4000));
  push_undo(uint16_t(to << 5 | b.squares[to]));
  int code = b.squares[from] & 15;
  b.squares[to] = int8_t(code);
  b.squares[from] = 0;
  if ((code & 7) == EG_WK) (Black ? b.bk : b.wk) = to;
  if (kind == EG_DOUBLE) {
    b.undo[b.undo_top] |= 0x2000;
    b.ep = to;
  } else if (kind >= EG_PROMO_N && kind <= EG_PROMO_Q) {
    b.squares[to] = int8_t(EG_WN + (kind - EG_PROMO_N) + (Black ? 8 : 0));
  } else if (kind == EG_EP) {
    int behind = Black ? to - 8 : to + 8;
    push_undo(uint16_t(behind << 5 | b.squares[behind]));
    b.squares[behind] = 0;
  }
}

void restore_word(uint16_t w) {
  int s = (w >> 5) & 63, code = w & 31;
  eg_board.squares[s] = int8_t(code);
  if (code == EG_WK) eg_board.wk = s;
  if (code == EG_BK) eg_board.bk = s;
}

template <int Black>
void eg_unmake() {
  EG_BOARD& b = eg_board;
  while (b.undo_top > 0) {
    uint16_t w = b.undo[b.undo_top--];
    restore_word(w);
    if (w & 0x4000) break;
  }
  uint16_t top = b.undo[b.undo_top];
  b.ep = (top & 0x2000) ? (top >> 5) & 63 : 0;
}

// Whether a square is safe for the king of that side.
template <int Black>
bool eg_king_safe(int s) {
  const int8_t* sq = eg_board.squares;
  const int e = Black ? 0 : 8;  // the enemy's colour bit
  const int f = edge_flags(s);
  for (const Step& st : knight_steps)
    if (!(f & st.mask) && sq[s + st.offset] == EG_WN + e) return false;
  for (int d = 0; d < 8; d++) {
    int slider = d < 4 ? EG_WB + e : EG_WR + e;
    for (int t = s; !(edge_flags(t) & lines[d].mask);) {
      t += lines[d].offset;
      int code = sq[t];
      if (code == 0) continue;
      if (code == slider || code == EG_WQ + e) return false;
      break;
    }
  }
  for (const Step& st : lines)
    if (!(f & st.mask) && sq[s + st.offset] == EG_WK + e) return false;
  // Enemy pawns attack from the side they come from.
  if (Black) {
    if (!(f & (R1 | FA)) && sq[s + 7] == EG_WP) return false;
    if (!(f & (R1 | FH)) && sq[s + 9] == EG_WP) return false;
  } else {
    if (!(f & (R8 | FA)) && sq[s - 9] == EG_BP) return false;
    if (!(f & (R8 | FH)) && sq[s - 7] == EG_BP) return false;
  }
  return true;
}

// The named twins.
[[maybe_unused]] void eg_make_white(EG_MOVE m) { eg_make<0>(m); }
[[maybe_unused]] void eg_make_black(EG_MOVE m) { eg_make<1>(m); }
[[maybe_unused]] void eg_unmake_white() { eg_unmake<0>(); }
[[maybe_unused]] void eg_unmake_black() { eg_unmake<1>(); }
[[maybe_unused]] bool eg_wking_safe(int s) { return eg_king_safe<0>(s); }
[[maybe_unused]] bool eg_bking_safe(int s) { return eg_king_safe<1>(s); }

bool white_to_move() { return (eg_board.side & 1) == 0; }

int pseudo_moves(EG_MOVE* out, int room) {
  MoveList list{out, 0, room};
  if (!eg_board.valid) return 0;
  if (white_to_move()) eg_gen<0>(list);
  else eg_gen<1>(list);
  return list.n;
}

// A legal move of the side to move: its king is safe after it.
bool legal(EG_MOVE m) {
  bool safe;
  if (white_to_move()) {
    eg_make_white(m);
    safe = eg_wking_safe(eg_board.wk);
    eg_unmake_white();
  } else {
    eg_make_black(m);
    safe = eg_bking_safe(eg_board.bk);
    eg_unmake_black();
  }
  return safe;
}

bool board_is_playable() {
  int kings[2] = {0, 0};
  for (int s = 0; s < 64; s++) {
    int code = eg_board.squares[s];
    if (code == 0) continue;
    if ((code & 7) == 0 || (code & 7) == 7 || code > EG_BK) return false;
    if ((code & 7) == EG_WP && (s < 8 || s >= 56)) return false;
    if (code == EG_WK) kings[0]++, eg_board.wk = s;
    if (code == EG_BK) kings[1]++, eg_board.bk = s;
  }
  return kings[0] == 1 && kings[1] == 1;
}

}  // namespace

int eg_setboard(const EG_POSITION& pos) {
  EG_BOARD& b = eg_board;
  for (int s = 0; s < 64; s++) b.squares[s] = int8_t(pos.squares[s]);
  b.wk = b.bk = 0;
  b.side = pos.side ? 1 : 0;
  b.undo_top = 0;
  b.undo[0] = 0;
  b.nmoves = 0;
  b.valid = board_is_playable();
  // The double-stepped pawn must be the last mover's, on its fourth rank.
  int ep = pos.ep;
  int ep_pawn = white_to_move() ? EG_BP : EG_WP;
  int ep_row = white_to_move() ? 3 : 4;
  b.ep = (ep > 0 && ep < 64 && b.squares[ep] == ep_pawn && ep / 8 == ep_row) ? ep : 0;
  if (!b.valid) return 0;
  int n = 0;
  while (n <= EG_POSITION_MOVES && pos.moves[n]) n++;
  if (n > EG_POSITION_MOVES) {
    b.valid = 0;
    return 0;
  }
  for (int i = 0; i < n; i++) {
    EG_MOVE list[EG_MAX_MOVES + 1];
    int count = eg_genmoves(list);
    bool found = false;
    for (int k = 0; k < count && !found; k++) found = list[k] == pos.moves[i];
    if (!found) {
      b.valid = 0;
      return 0;
    }
    eg_makemove(pos.moves[i]);
  }
  return 1;
}

void eg_makemove(EG_MOVE m) {
  nodes++;
  display_hooks.show_nodes();
  if (white_to_move()) eg_make_white(m);
  else eg_make_black(m);
  eg_board.side++;
  if (eg_board.nmoves < EG_STACK_MOVES) eg_board.moves[eg_board.nmoves] = m;
  eg_board.nmoves++;
}

EG_MOVE eg_takeback() {
  EG_BOARD& b = eg_board;
  if (b.nmoves == 0) return 0;
  b.side--;
  if (white_to_move()) eg_unmake_white();
  else eg_unmake_black();
  b.nmoves--;
  return b.nmoves < EG_STACK_MOVES ? b.moves[b.nmoves] : 0;
}

int eg_genmoves(EG_MOVE* list) {
  EG_MOVE pseudo[SCRATCH];
  int n = pseudo_moves(pseudo, SCRATCH), count = 0;
  for (int i = 0; i < n && count < EG_MAX_MOVES; i++)
    if (legal(pseudo[i])) list[count++] = pseudo[i];
  list[count] = 0;
  return count;
}

int eg_incheck() {
  if (!eg_board.valid) return 0;
  return white_to_move() ? !eg_wking_safe(eg_board.wk) : !eg_bking_safe(eg_board.bk);
}

const char* eg_movestr(EG_MOVE m) {
  static char text[16];
  EG_MOVE scratch[SCRATCH];
  int n = pseudo_moves(scratch, SCRATCH);
  int from = eg_from(m), to = eg_to(m), kind = eg_kind(m);
  int type = eg_board.squares[from] & 7;
  bool capture = kind == EG_EP || eg_board.squares[to] != 0;
  bool promotion = kind >= EG_PROMO_N && kind <= EG_PROMO_Q;
  bool pawn_capture = type == EG_WP && capture;
  int level = 0;
  for (; level < 4; level++) {
    bool by_file = (level & 1) || pawn_capture, by_rank = level >= 2;
    int count = 0;
    for (int i = 0; i < n; i++) {
      EG_MOVE o = scratch[i];
      if ((eg_board.squares[eg_from(o)] & 7) != type || eg_to(o) != to) continue;
      if (promotion && eg_kind(o) != kind) continue;
      if (by_file && eg_from(o) % 8 != from % 8) continue;
      if (by_rank && eg_from(o) / 8 != from / 8) continue;
      count++;
    }
    if (count == 1) break;
  }
  if (level == 4) {
    std::snprintf(text, sizeof text, "??");
    return text;
  }
  char* p = text;
  if (type != EG_WP) *p++ = "XBSLTDKY"[type];
  if ((level & 1) || pawn_capture) *p++ = char('a' + from % 8);
  if (level >= 2) *p++ = char('8' - from / 8);
  if (capture) *p++ = 'x';
  *p++ = char('a' + to % 8);
  *p++ = char('8' - to / 8);
  if (promotion) *p++ = "SLTD"[kind - EG_PROMO_N];
  eg_makemove(m);
  if (eg_incheck()) {
    EG_MOVE replies[EG_MAX_MOVES + 1];
    *p++ = eg_genmoves(replies) == 0 ? '#' : '+';
  }
  eg_takeback();
  *p = 0;
  return text;
}
