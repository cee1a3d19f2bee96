#include "notation/target_moves.h"

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "notation/notation_san.h"

MOVE target_moves[MAX_TARGET_MOVES];
int seeked_movcnt;
int target_avoid;

void add_target_move(const char* text, int avoid) {
  log_printf("seeked_movcnt= %d, line= <%s>, avoid= %d\n", seeked_movcnt, text, avoid);
  if (seeked_movcnt >= MAX_TARGET_MOVES) {
    display_hooks.show_message("zu viele Zielzuege!");
    log_printf("zu viele Zielzuege!\n");
    return;
  }
  while (*text == ' ') text++;
  char move[16];
  int n = 0;
  for (; text[n] && text[n] != ';' && text[n] != ' ' && n < int(sizeof move) - 1; n++) move[n] = text[n];
  move[n] = 0;
  san_to_intern(move, &target_moves[seeked_movcnt]);
  seeked_movcnt++;
  target_avoid = avoid;
}
