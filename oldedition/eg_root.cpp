/*
 * Chooses a root move by probing the tables one and two plies deep. endgame makes each generated
 * move on the reader's board and probes; where that gives no value it tries the replies and keeps
 * their lowest value. The lowest direct value wins, and without one the move whose lowest reply
 * value is highest. eg_rootmoves sets the directory and the board before it calls endgame, which
 * works on those globals and leaves texts and values in the root arrays.
 */
#include "eg_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/search_data.h"
#include "eg_board.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "search/search_driver.h"

EG_MOVE mv1[EG_MAX_MOVES + 1];
char eg_roottext[EG_MAX_MOVES][EG_TEXT_SIZE];
EG_VALUE eg_rootval[EG_MAX_MOVES];
EG_VALUE eg_replyval[EG_MAX_MOVES];
int eg_nroot;
EG_MOVE egbestmv;

namespace {

constexpr int BM_SIZE = 100;

// The value of the reader's board after a move, no entry counted as no value.
EG_VALUE probe_after() {
  EG_VALUE v = eg_probe();
  // eg_minval passes over EG_NO_VALUE alone; EG_NOT_IN_TABLE would compete there as an ordinary
  // number.
  return v == EG_NOT_IN_TABLE ? EG_NO_VALUE : v;
}

// The mover's text, before the move is made (the root texts are kept short).
void keep_text(char* out, EG_MOVE m) { std::snprintf(out, EG_TEXT_SIZE, "%s", eg_movestr(m)); }

void flush_log() {
  if (logfile) std::fflush(logfile);
}

// The line "Wert: %d" of the best value as a distance.
void log_value(EG_VALUE bv, EG_VALUE bv3) {
  // Example: once a pawn offset is taken off, 13 and 53 both become 3 and are logged as 4.
  int x = bv < EG_TABLE_LIMIT ? bv : bv3;
  if (x >= EG_PAWN_OFFSET) x -= EG_PAWN_OFFSET;
  if (x != 0) x -= x < 50 ? 10 : 50;
  log_printf("Wert: %d\n", x + 1);
}

}  // namespace

EG_MOVE endgame() {
  // 1. Tables.
  if (!eg_tables_set && !eg_setup_tables()) return 0;
  // 2. The root itself.
  EG_VALUE root = eg_probe();
  if (egverbose) {
    log_printf("%ld: %d\n", long(eg_pos_index), root);
    flush_log();
  }
  // 3. Start values.
  EG_VALUE bv = EG_NONE_YET, bv3 = EG_NONE_YET, rv = 0;
  // The last root move at which bv3 changed, used when neither end of bm holds a move.
  int i3 = 0;
  int bm[BM_SIZE];  // root-move indices, filled from both ends
  int high = BM_SIZE, low = 0;  // bm[high..99] and bm[0..low-1]
  char texts[EG_MAX_MOVES][EG_TEXT_SIZE];
  // 4. Root moves.
  int n = eg_genmoves(mv1);
  nmoves[0] = 0;
  mvtot = n;
  // 5. Each root move.
  for (int i = 0; i < n; i++) {
    EG_MOVE m = mv1[i];
    display_hooks.show_currmove(i);
    nmoves[0]++;
    EG_VALUE ov = bv, ov3 = bv3;
    keep_text(texts[i], m);
    eg_makemove(m);
    EG_VALUE v = probe_after();
    bv = eg_minval(bv, v);
    // A better value drops the moves collected so far. Example: values 14, 12, 12 put move 0 into
    // bm[99], then move 1 replaces it and move 2 goes to bm[98].
    if (bv != ov) high = BM_SIZE;
    if (v != EG_NO_VALUE && v == bv && high > low) bm[--high] = i;
    if (v == EG_NO_VALUE) {
      EG_MOVE replies[EG_MAX_MOVES + 1];
      int nr = eg_genmoves(replies);
      EG_VALUE best_reply = EG_NONE_YET;
      for (int k = 0; k < nr; k++) {
        eg_makemove(replies[k]);
        best_reply = eg_minval(best_reply, probe_after());
        eg_takeback();
      }
      rv = best_reply;
      // EG_NONE_YET is left only when there was no reply: mate counts as 0, stalemate has no
      // value.
      if (rv == EG_NONE_YET) {
        rv = eg_incheck() ? 0 : EG_NO_VALUE;
        bv = eg_minval(ov, rv);
      }
      EG_VALUE before = bv3;
      // A single root move without a reply value turns bv3 into EG_NO_VALUE for the rest of the
      // loop, and the low end of bm then stays empty.
      bv3 = eg_maxval(bv3, rv);
      if (bv3 != before) low = 0;
      if (rv != EG_NO_VALUE && rv == bv3 && low < high) bm[low++] = i;
    }
    eg_takeback();
    if (egverbose) {
      log_printf("%-5s %3d %3d %3d %3d\n", texts[i], v, ov, rv, ov3);
      flush_log();
    }
    if (ov3 != bv3 && bv3 != EG_NONE_YET) {
      i3 = i;
      if (egverbose) log_printf("\tov3 != bv3: i3 := %d\n", i3);
    }
    std::memcpy(eg_roottext[i], texts[i], EG_TEXT_SIZE);
    eg_rootval[i] = v;
    // Meaningful where eg_rootval is EG_NO_VALUE; the other path does not set rv.
    eg_replyval[i] = rv;
  }
  // 6.-7. Count and log.
  eg_nroot = n;
  if (egverbose) {
    log_printf("w: %d", bv);
    flush_log();
    if (bv >= 0)
      for (int k = BM_SIZE - 1; k >= high; k--) log_printf(" %s", texts[bm[k]]);
    log_printf("\n");
    log_printf("b: %d", bv3);
    flush_log();
    if (bv3 >= 0)
      for (int k = 0; k < low; k++) log_printf(" %s", texts[bm[k]]);
    log_printf("\n");
  } else {
    log_value(bv, bv3);
  }
  // 8. The result.
  if (high < BM_SIZE) {
    if (egverbose) {
      log_printf("bm[%d] %s\n", BM_SIZE - 1, texts[bm[BM_SIZE - 1]]);
      log_printf("xxx return bm[i]: i=%d bm[i] = %d\n", BM_SIZE - 1, mv1[bm[BM_SIZE - 1]]);
    }
    // bm fills downwards, so its last place holds the first move found with the best value.
    return mv1[bm[BM_SIZE - 1]];
  }
  if (low > 0) {
    if (egverbose) {
      log_printf("bm[%d] %s\n", 0, texts[bm[0]]);
      log_printf("yyy return bm[i]: i=%d bm[i] = %d\n", 0, mv1[bm[0]]);
    }
    return mv1[bm[0]];
  }
  if (egverbose) log_printf("i3 ist %d, mv1[i3] ist %d %s\n", i3, mv1[i3], n > 0 ? texts[i3] : "");
  if ((eg_missing == 0 || eg_opened != 0) && eg_matched) return mv1[i3];
  display_hooks.show_message(eg_msg);
  return 0;
}

void eg_rootmoves(const char* dir, const uint8_t* squares, int side, int* count) {
  EG_POSITION pos;
  // eg_convboard writes occupied squares only, so the others must be 0 already.
  std::memset(&pos, 0, sizeof pos);
  // The fixed seed makes a sequence drawn from rand repeat from call to call.
  std::srand(1234);
  if (std::strlen(dir) < sizeof eg_dir) {
    std::memcpy(eg_dir, dir, std::strlen(dir) + 1);
    eg_dir_refused = 0;
  } else {
    // A directory too long for eg_dir is left to eg_setdir.
    eg_setdir(dir);
  }
  eg_convboard(pos, squares, side);
  eg_setboard(pos);
  nodes = 0;
  log_printf("directory %s\n", eg_dir);
  egbestmv = endgame();
  log_printf("etab:\n");
  for (etab* t = etabs; t < etabs + EG_TABLES; t++) {
    eg_log_etab(t);
    // The entry of type 0 ends the list and is itself still logged.
    if (t->type == 0) break;
  }
  *count = eg_nroot;
  log_printf("%ld Nodes\n", nodes);
}
