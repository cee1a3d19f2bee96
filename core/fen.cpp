/*
 * Parses a FEN string field by field into a local BOARD and copies it to the caller once the
 * checks have passed, which is why a failure leaves the caller's position as it was. Placement
 * comes first, because the castling and en-passant fields are tested against the pieces on the
 * board. The final check needs the side to move and both king squares, and scans the board
 * directly without attack tables.
 */
#include "fen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int fail(char* err, int size, const char* why) {
  if (err && size > 0) std::snprintf(err, size, "%s", why);
  return -1;
}

// Goes through the men of the given side and tests each by geometry; df and dr run from the target
// to the man.
bool attacked_by_pawn_or_piece(const BOARD& b, int target, int side) {
  int tf = target & 7, tr = target >> 3;
  for (int s = 0; s < 64; s++) {
    PIECE c = b.sq[s];
    if (!c || piece_info[c].colour != side) continue;
    int df = (s & 7) - tf, dr = (s >> 3) - tr;
    int adf = std::abs(df), adr = std::abs(dr);
    switch (piece_info[c].kind) {
      case K_PAWN:
        // A White pawn attacks upwards, so it must stand one rank below the target, at dr -1.
        if (adf == 1 && dr == (side == WHITE ? -1 : 1)) return true;
        break;
      case K_KNIGHT:
        if (adf * adr == 2) return true;
        break;
      case K_KING:
        if (adf <= 1 && adr <= 1 && (adf || adr)) return true;
        break;
      default: {
        bool diag = adf == adr && adf;
        bool straight = (adf == 0) != (adr == 0);
        int kind = piece_info[c].kind;
        if (!((diag && kind != K_ROOK) || (straight && kind != K_BISHOP))) break;
        int sf = df ? (df > 0 ? -1 : 1) : 0, sr = dr ? (dr > 0 ? -1 : 1) : 0;
        int f = (s & 7) + sf, r = (s >> 3) + sr;
        bool clear = true;
        // Steps from the man towards the target and stops before reaching it, so the piece on the
        // target does not count as a blocker.
        for (; f != tf || r != tr; f += sf, r += sr)
          if (b.sq[r * 8 + f]) clear = false;
        if (clear) return true;
      }
    }
  }
  return false;
}

}  // namespace

int read_fen(const char* text, BOARD* out, char* err, int err_size) {
  if (!text) return fail(err, err_size, "no FEN");
  // Starting from *out keeps the fields that the FEN does not set.
  BOARD b = *out;
  std::memset(b.sq, 0, sizeof b.sq);
  const char* p = text;
  while (*p == ' ') p++;
  int rank = 7, file = 0;
  int kings[2] = {0, 0};
  for (; *p && *p != ' '; p++) {
    if (*p == '/') {
      // A slash is accepted after exactly 8 files and while a rank is left below.
      if (file != 8 || rank == 0) return fail(err, err_size, "bad rank");
      rank--, file = 0;
    } else if (*p >= '1' && *p <= '8') {
      file += *p - '0';
      if (file > 8) return fail(err, err_size, "too many squares in a rank");
    } else {
      // The offset within fen_letters is the piece code; the search starts at 1 because code 0 is
      // the empty square.
      const char* l = std::strchr(fen_letters + 1, *p);
      if (!l || !*p) return fail(err, err_size, "bad piece letter");
      if (file > 7) return fail(err, err_size, "too many squares in a rank");
      PIECE c = PIECE(l - fen_letters);
      if (piece_info[c].kind == K_PAWN && (rank == 0 || rank == 7)) return fail(err, err_size, "pawn on first or last rank");
      if (piece_info[c].kind == K_KING) kings[piece_info[c].colour]++;
      b.sq[rank * 8 + file++] = c;
    }
  }
  if (rank != 0 || file != 8) return fail(err, err_size, "incomplete board");
  if (kings[0] != 1 || kings[1] != 1) return fail(err, err_size, "not one king of each colour");
  while (*p == ' ') p++;
  if (*p == 'w' || *p == 'W') b.rbtm = WHITE;
  else if (*p == 'b' || *p == 'B') b.rbtm = BLACK;
  else return fail(err, err_size, "bad side to move");
  p++;
  if (*p && *p != ' ') return fail(err, err_size, "bad side to move");
  while (*p == ' ') p++;
  b.castling = 0;
  if (*p == '-') {
    p++;
  } else {
    for (; *p && *p != ' '; p++) {
      const char* l = std::strchr("KQkq", *p);
      if (!l || !*p) return fail(err, err_size, "bad castling field");
      b.castling |= uint8_t(1 << (l - "KQkq"));
    }
  }
  // A right whose king or rook is not at home is dropped.
  if (b.sq[4] != WKING) b.castling &= ~(CR_WK | CR_WQ);
  if (b.sq[7] != WROOK) b.castling &= ~CR_WK;
  if (b.sq[0] != WROOK) b.castling &= ~CR_WQ;
  if (b.sq[60] != BKING) b.castling &= ~(CR_BK | CR_BQ);
  if (b.sq[63] != BROOK) b.castling &= ~CR_BK;
  if (b.sq[56] != BROOK) b.castling &= ~CR_BQ;
  while (*p == ' ') p++;
  b.ep = NO_EP;
  if (*p && *p != '-') {
    if (p[0] < 'a' || p[0] > 'h' || (p[1] != '3' && p[1] != '6')) return fail(err, err_size, "bad en-passant square");
    int ep = (p[1] - '1') * 8 + (p[0] - 'a');
    // Kept only when a pawn could have made the double step.
    int pawn_sq = b.rbtm == WHITE ? ep - 8 : ep + 8;
    bool right_rank = b.rbtm == WHITE ? p[1] == '6' : p[1] == '3';
    // For e6 with White to move, ep is 44, a Black pawn must stand on 36 (e5) and 44 must be
    // empty. Otherwise b.ep stays NO_EP and no error is raised.
    if (right_rank && b.sq[pawn_sq] == (b.rbtm == WHITE ? BPAWN : WPAWN) && !b.sq[ep]) b.ep = uint8_t(ep);
    p += 2;
  } else if (*p == '-') {
    p++;
  }
  while (*p == ' ') p++;
  int halfmove = 0, fullmove = 1;
  if (*p) {
    char* end;
    halfmove = int(std::strtol(p, &end, 10));
    if (end == p || halfmove < 0) return fail(err, err_size, "bad half-move clock");
    p = end;
    while (*p == ' ') p++;
    if (*p) {
      fullmove = int(std::strtol(p, &end, 10));
      if (end == p || fullmove < 0) return fail(err, err_size, "bad move number");
    }
  }
  // The count above guarantees one king of each colour, so both entries get a real square.
  int king[2] = {0, 0};
  for (int s = 0; s < 64; s++)
    if (piece_info[b.sq[s]].kind == K_KING) king[piece_info[b.sq[s]].colour] = s;
  // If the side to move could capture the king at once, the position cannot arise in a game.
  if (attacked_by_pawn_or_piece(b, king[1 - b.rbtm], b.rbtm)) return fail(err, err_size, "side not to move is in check");
  b.move_counter = (fullmove > 0 ? fullmove - 1 : 0) + (b.rbtm == BLACK ? 1 : 0);
  *out = b;
  return 0;
}
