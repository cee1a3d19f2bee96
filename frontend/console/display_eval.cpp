// The console's evaluation display: three lines of an evaluation's terms.
#include "console/display_eval.h"

#include <cstdio>

#include "base/log_streams.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/material.h"
#include "console/display_parts.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/console.h"

namespace {

// Returns buf so that the call can stand as a snprintf argument. Values printed in one call need
// separate buffers, or the last one formatted would appear in all places.
const char* text_of(int v, char* buf) {
  valstr_buf(v, buf);
  return buf;
}

void con_show_evaluation(const EVAL_BREAKDOWN* e) {
  if (protocol_mode || !e) return;
  char lines[3][EVAL_LINE_SIZE];
  // Built before the screen test because the log gets the same lines even when no screen is drawn.
  format_eval_lines(*e, lines[0], lines[1], lines[2]);
  if (screen_form()) {
    SCREEN_BATCH batch;
    for (int r = 0; r < 3; r++) {
      char safe[EVAL_LINE_SIZE];
      safe_text(safe, sizeof safe, lines[r], SCREEN_COLUMNS - 2, '?');
      goto_xy(1, PV_ROW + r);
      // Blanks wipe the old row first, since the new text may be shorter. 78 cells from column 1
      // end at column 78 and leave the last column of 80 free.
      screen_printf("%78s", "");
      goto_xy(1, PV_ROW + r);
      screen_puts(safe);
    }
  }
  log_printf("\nPosition with Evaluation\n");
  if (logfile) print_board(logfile, mailbox);
  log_printf("%s\n%s\n%s\n", lines[0], lines[1], lines[2]);
}

}  // namespace

// value_slot, mat_balance, node and endgame_phase are read from the current search state, not from
// e. Call this while that state still belongs to the evaluated position, or the lines mix two
// positions.
void format_eval_lines(const EVAL_BREAKDOWN& e, char* line1, char* line2, char* line3) {
  char a[VALUE_TEXT_SIZE], b[VALUE_TEXT_SIZE], c[VALUE_TEXT_SIZE], d[VALUE_TEXT_SIZE];
  // All three are emptied first, so the early returns for special evaluators leave lines two and
  // three as empty strings.
  line1[0] = line2[0] = line3[0] = 0;
  int slot = value_slot();
  const char* name = nullptr;
  // Two evaluators print a format of their own and return, five only set a name for the shared
  // short line, and EV_EVALU8 and unknown ones go on to the full three lines.
  switch (e.evaluator) {
    case EV_EVALU8:
    default:
      break;
    case EV_EVSIMPLE:
      std::snprintf(line1, EVAL_LINE_SIZE, "     EVSIMPLE value %d=%s", slot, text_of(slot, a));
      return;
    case EV_EVAKPKP:
      std::snprintf(line1, EVAL_LINE_SIZE, "EVAKPKP: value %d=%s (intv= %d) nearness=%d", slot, text_of(slot, a),
                    e.value, e.T_nearness);
      return;
    case EV_ELEKPKP: name = "ELEKPKP"; break;
    case EV_ELEKPK: name = "ELEKPK"; break;
    case EV_ELEFIN: name = "ELEFIN"; break;
    case EV_ELENGTBSH: name = "ELENGTBSH"; break;
    case EV_EVAL0: name = "EVAL0"; break;
  }
  if (name) {
    std::snprintf(line1, EVAL_LINE_SIZE, "%s: value %d=%s (intv= %d)", name, slot, text_of(slot, a), e.value);
    return;
  }
  bool known = e.evaluator == EV_EVALU8;
  // T_pos is shown raw and, divided by 128, as a value: 6400 is converted from 50. The division
  // drops the fraction.
  std::snprintf(line1, EVAL_LINE_SIZE, "%s value %d=%s (Pos: %d=%s) Material=%s, MbVal=%s",
                known ? "EVALU8" : "unbek.:", e.value, text_of(e.value, a), e.T_pos, text_of(e.T_pos / 128, b),
                text_of(mat_balance, c), text_of(node->MbVal, d));
  std::snprintf(line2, EVAL_LINE_SIZE, " pwn=%5d, wk=%5d, mobl=i%5d/a%5d, rook=%5d, king=%5d, cent=%5d", e.pwn, e.T_wk,
                e.T_mobli, e.T_mobla, e.T_rook, e.T_king, e.T_cent);
  const char* phase = endgame_phase ? "EndGame" : "";
  // The immobl term is printed for EVALU8 only; an unknown evaluator gets the line without it.
  if (known) std::snprintf(line3, EVAL_LINE_SIZE, "immobl=%s develop=%5d %s ", text_of(e.T_immobl, a), e.T_develop, phase);
  else std::snprintf(line3, EVAL_LINE_SIZE, "develop=%5d %s ", e.T_develop, phase);
}

void install_eval_slots(DISPLAY_HOOKS& h) { h.show_evaluation = con_show_evaluation; }
