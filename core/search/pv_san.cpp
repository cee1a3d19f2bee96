/*
 * Plays the root variation out on the live search board and writes each move while its own
 * position is set up. In every position the pseudo-legal moves are generated above jntw, and each
 * is made and taken back to sort out the legal ones. downdate_db must follow update_db even when
 * the move proves illegal. The shared indexes, counters and generator sets are saved first and
 * restored after the walk.
 */
#include "search/pv_san.h"

#include <cstdio>
#include <cstring>

#include "base/move_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "notation/notation_san.h"

namespace {

constexpr MOVE MARKS = MV_TRIED | MV_BAD | MV_CHECK | MV_MATE;
constexpr int MAX_LEGAL = 256;  // more than any position has

// The pseudo-legal moves of the node, appended at jntw; returns their first index.
int generate_here() {
  int first = jntw;
  reset_generation_sets();
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
  return first;
}

// The side to move has a legal move.
bool any_legal() {
  // Stops at the first legal move and cuts the list back to where it began.
  int first = generate_here();
  bool found = false;
  for (int k = first; k < jntw && !found; k++) {
    mvi[jntk] = k;
    found = update_db(&movelist[k]);
    downdate_db(movelist[k]);
  }
  jntw = first;
  return found;
}

}  // namespace

void pv_san_text(char* out, size_t size, bool first_mark) {
  out[0] = 0;
  int saved_jntw = jntw;
  long saved_nodes = nodes;
  int saved_mvi[PLY_ARRAY], saved_lndx[sizeof lndx / sizeof lndx[0]], saved_nmoves[PLY_ARRAY];
  std::memcpy(saved_mvi, mvi, sizeof saved_mvi);
  std::memcpy(saved_lndx, lndx, sizeof saved_lndx);
  std::memcpy(saved_nmoves, nmoves, sizeof saved_nmoves);
  BITBOARD pn = *p_genpn, fr = *p_genfr, to = *p_gento;
  int base = jntk, made = 0;
  size_t used = 0;
  static MOVE legal[MAX_LEGAL + 1];
  // Goes on only while the buffer has room for a full SAN move, the blank, the "!" and the closing
  // zero.
  for (int i = 0; i < PV_len[base] && jntk < MAX_PLY - 2 && used + SAN_TEXT_SIZE + 3 < size; i++) {
    int first = generate_here();
    // The legal moves of this position, with their check marks, for the disambiguation.
    int n = 1, pick = -1;
    // Legal moves are stored from index 1.
    for (int k = first; k < jntw && n <= MAX_LEGAL; k++) {
      mvi[jntk] = k;
      bool ok = update_db(&movelist[k]);
      downdate_db(movelist[k]);
      if (!ok) continue;
      if (same_move(&movelist[k], &PV[base][i])) pick = k;
      legal[n++] = movelist[k];
    }
    if (pick < 0) break;
    mvi[jntk] = pick;
    update_db(&movelist[pick]);
    made++;
    MOVE m = movelist[pick] & ~MARKS;
    // Check and mate are taken from the position after the move, not from the marks in the stored
    // word.
    if (side_in_check()) m |= any_legal() ? MV_CHECK : MV_CHECK | MV_MATE;
    char san[SAN_TEXT_SIZE + 2];
    intern_to_san_among(m, san, legal, n);
    used += size_t(std::snprintf(out + used, size - used, "%s%s%s", i ? " " : "", san, i == 0 && first_mark ? "!" : ""));
  }
  while (made-- > 0) downdate_db(movelist[mvi[jntk - 1]]);
  *p_genpn = pn, *p_genfr = fr, *p_gento = to;
  std::memcpy(mvi, saved_mvi, sizeof saved_mvi);
  std::memcpy(lndx, saved_lndx, sizeof saved_lndx);
  std::memcpy(nmoves, saved_nmoves, sizeof saved_nmoves);
  jntw = saved_jntw;
  nodes = saved_nodes;
}
