/*
 * Writes the search state as text: general statistics first, then a block for each ply up to jntk
 * with its move slot, state, hash move and killers, followed by the ply's part of movelist.
 */
#include "search/search_dump.h"

#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "search/search_output.h"

namespace {
// Indexed by the srchm value, so the order must follow the state constants, with MLAST last to
// catch values out of range.
const char* const state_names[] = {"M0",     "M1",     "M1X",    "MFKIL1", "MFKIL2", "MNEU",   "MFRAND", "MFCAPT",
                                   "MQCAPT", "MFRMS0", "MFRMSC", "MFRMSF", "MFREDO", "MFALL",  "MCPCHP", "MEVCKS",
                                   "MEVCK2", "MQCHCK", "MQCHK2", "MREFUT", "M2",     "MLAST"};
}

void dump_search(FILE* stream) {
  std::fputs("MIRKOL-SEARCH-DUMP:\n", stream);
  print_search_stats(stream);
  std::fputs("ply     mvi move    srchm  lndx hashmv killr killr2\n", stream);
  for (int p = 0; p <= jntk && p < PLY_ARRAY; p++) {
    int state = srchm[p] >= 0 && srchm[p] <= MLAST ? srchm[p] : MLAST;
    int i = mvi[p];
    MOVE m = i >= 0 && i < MOVELIST_SIZE ? movelist[i] : 0;
    std::fprintf(stream, "\n%2d(%2d) %3d %s %s %3d ", p, node_stack[p].depth, i, move_str(m), state_names[state], lndx[p]);
    fprint_move(stream, hashmv[p]);
    std::fputc(' ', stream);
    fprint_move(stream, killr[p]);
    std::fputc(' ', stream);
    fprint_move(stream, killr2[p]);
    std::fputs("\n\t", stream);
    // A ply's moves end where those of the next ply begin; ply jntk has no successor and ends at
    // jntw.
    int end = p < jntk ? lndx[p + 1] : jntw;
    for (int k = lndx[p], n = 0; k < end && k < MOVELIST_SIZE; k++, n++) {
      if (n && n % 6 == 0) std::fputs("\n\t", stream);
      std::fprintf(stream, "%3d%c%s", k, (movelist[k] & MV_TRIED) ? 'X' : ':', move_str(movelist[k]));
    }
    std::fputc('\n', stream);
  }
}
