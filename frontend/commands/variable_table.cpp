/*
 * Gives the integer weights and limits of evaluation and search a name, a default and bounds, and
 * lets the operator change them. io_var lists the table numbered from 1 and passes the chosen row,
 * counted from 0, to ask_variable, which reads, limits and stores the value. Two defaults depend
 * on the edition, which variable_default decides. Loops over the table stop at the closing row
 * with its null name, so that row must stay last.
 */
#include "commands/variable_table.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/types.h"
#include "board/material.h"
#include "board/search_data.h"
#include "commands/edition.h"
#include "console/screen_listing.h"
#include "eval/eval_vars.h"
#include "eval/material_table.h"
#include "input/line_input.h"
#include "search/search_vars.h"
#include "shared/run_mode.h"
#include "suites/test_summary.h"

namespace {

constexpr int W = 2000;  // upper limit of an evaluation weight

// The older edition's own defaults.
struct EDITION_DEFAULT {
  const char* name;
  int value;
};
// A name takes effect only if it matches a name in variable_table exactly.
constexpr EDITION_DEFAULT old_console_defaults[] = {{"fppssd", 300}, {"fendgm", 3200}};

}  // namespace

const VARIABLE_ENTRY variable_table[VARIABLE_COUNT + 1] = {
    {"fkmovs", &fkmovs, 1, 0, 100},       {"fkpshd", &fkpshd, 50, 0, W},      {"fkpsfr", &fkpsfr, 50, 0, W},
    {"fkattd", &fkattd, 10, 0, W},        {"fksanq", &fksanq, 100, 0, W},     {"fksave", &fksave, 200, 0, W},
    {"fkpin ", &fkpin, 16, 0, W},         {"fpback", &fpback, 20, 0, W},      {"fpisol", &fpisol, 10, 0, W},
    {"fpdoub", &fpdoub, 80, 0, W},        {"fpisod", &fpisod, 100, 0, W},     {"fpconn", &fpconn, 8, 0, W},
    {"fpflnx", &fpflnx, 16, 0, W},        {"fpadvc", &fpadvc, 4, 0, W},       {"fppssd", &fppssd, 150, 0, W},
    {"fpwksq", &fpwksq, 20, 0, W},        {"fpwatk", &fpwatk, 10, 0, W},      {"frdubl", &frdubl, 480, 0, W},
    {"frk7th", &frk7th, 600, 0, W},       {"fropen", &fropen, 200, 0, W},     {"fwking", &fwking, 17, 0, W},
    {"fwmajm", &fwmajm, 12, 0, W},        {"fwminm", &fwminm, 16, 0, W},      {"fwmobl", &fwmobl, 10, 0, W},
    {"fwpawn", &fwpawn, 10, 0, W},        {"fwrook", &fwrook, 3, 0, W},       {"fwcent", &fwcent, 60, 0, W},
    {"fwdevp", &fwdevp, 1000, 0, W},      {"fwweak", &fwweak, 25, 0, W},      {"fendgm", &fendgm, 2560, 0, 8000},
    {"fchklv", &fchklv, -2, -20, 0},      {"fdsplv", &fdsplv, -2, -20, 0},    {"fcntmp", &fcntmp, 0, -256, 256},
    {"window", &window, 22, 1, 1024},     {"poswin", &poswin, 448, 0, 4096},  {"lazwin", &lazwin, 64, 0, 4096},
    {"max_it", &max_it, 48, 1, MAX_PLY},  {"maxzgz", &maxzgz, 3600, 1, 1073741823},
    {nullptr, nullptr, 0, 0, 0},
};

// Gives fppssd as 300 in the old console edition and as 150 otherwise. The row is used as an index
// unchecked, so it must be a valid one.
int variable_default(int row) {
  const VARIABLE_ENTRY& v = variable_table[row];
  if (edition() == EDITION_OLD_CONSOLE)
    for (const EDITION_DEFAULT& d : old_console_defaults)
      if (std::strcmp(d.name, v.name) == 0) return d.value;
  return v.default_value;
}

// Sets only the variables named in old_console_defaults, in either edition; all others keep their
// present values.
void apply_variable_defaults() {
  for (int i = 0; variable_table[i].name; i++)
    for (const EDITION_DEFAULT& d : old_console_defaults)
      if (std::strcmp(d.name, variable_table[i].name) == 0) *variable_table[i].var = variable_default(i);
}

int find_variable(const char* word) {
  for (int i = 0; variable_table[i].name; i++)
    if (std::strcmp(variable_table[i].name, word) == 0) return i;
  // This result must be tested before it is used as a row, since ask_variable and variable_default
  // index the table with it directly.
  return -1;
}

void ask_variable(int row, const char* prompt) {
  const VARIABLE_ENTRY& v = variable_table[row];
  log_printf("\n*** %s (%d) := ", v.name, *v.var);
  // Starts from the present value, so the variable is unchanged if the answer stores nothing.
  int value = *v.var;
  ICS_input(prompt, "%d", &value, 0);
  *v.var = value < v.min ? v.min : value > v.max ? v.max : value;
  log_printf("%d\n", *v.var);
  // A difference means the value was limited. For window an answer of 5000 is stored as 1024, and
  // the message names the input, the range 1..1024 and the value taken.
  if (*v.var != value) {
    char text[128];
    std::snprintf(text, sizeof text, "%s: %d liegt ausserhalb %d..%d, %d genommen", v.name, value, v.min, v.max,
                  *v.var);
    display_hooks.show_message(text);
    log_printf("%s\n", text);
  }
  // The fixed drawn scores of the special-material table use the draw value.
  if (v.var == &fcntmp) init_matbal();
  // Records the value actually stored, not the one typed.
  if (swsummary) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s := %d ", v.name, *v.var);
    append_summary(entry);
  }
}

void io_var() {
  for (;;) {
    // 1.-2. The list below the message row, its last page left for the question.
    display_hooks.show_message("Variablen aendern\n");
    listing_begin(0);
    char line[128] = "";
    for (int i = 0; variable_table[i].name; i++) {
      size_t used = std::strlen(line);
      std::snprintf(line + used, sizeof line - used, "%2d: %s = %4d  ", i + 1, variable_table[i].name,
                    *variable_table[i].var);
      // An entry with a six-letter name and up to four digits takes 19 characters. Three make 57
      // and a fourth 76, so such a line goes out after four entries, well inside the 128 bytes.
      if (std::strlen(line) > 60) {
        listing_line(line);
        line[0] = 0;
      }
    }
    // Skips the empty rest when the last entry has just filled a line.
    if (line[0]) listing_line(line);
    listing_leave();
    // 3.
    int row = -1;
    char prompt[40];
    std::snprintf(prompt, sizeof prompt, "welche (0=exit,1..%d): ", VARIABLE_COUNT);
    while (row < 0 || row > VARIABLE_COUNT) ICS_input(prompt, "%d", &row, 0);
    // 0 is the only way out; after any other row the list is shown again with the new value.
    if (row == 0) {
      listing_clear();
      return;
    }
    char question[80];
    std::snprintf(question, sizeof question, "neuer Wert fuer %s (%d): ", variable_table[row - 1].name,
                  *variable_table[row - 1].var);
    ask_variable(row - 1, question);
  }
}
