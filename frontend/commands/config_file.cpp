/*
 * Saves the console settings as "name=value" lines and applies them again through the same tables
 * that the commands use. Variables and the settings of the two CFG tables are written only when
 * they differ from their defaults, so a missing line means the default. Reading changes just the
 * settings named in the file, hence the defaults must be in place before read_config runs.
 */
#include "commands/config_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "books/opening_book.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "commands/switch_table.h"
#include "commands/variable_table.h"
#include "files/file_commit.h"
#include "search/search_limits.h"
#include "shared/run_mode.h"
#include "system/files.h"

const CFG_ENTRY cfg_int_table[CFG_INT_COUNT + 1] = {{"level", &level, 0}, {"pbfreq", &pbfreq, 8}, {nullptr, nullptr, 0}};
const CFG_ENTRY cfg_long_table[CFG_LONG_COUNT + 1] = {{"abstimlimit", &abstimlimit, 0}, {nullptr, nullptr, 0}};

namespace {

const char CFG_NAME[] = "mirkol.cfg";
constexpr int CFG_LINE_SIZE = 1024;

// The number at the start of text as atoi reads it, kept within int.
int read_int(const char* text) {
  // Text without a leading number gives 0, so "level=" selects level 0. Reading stops at the first
  // character that is no digit, which takes care of a line end.
  long v = std::strtol(text, nullptr, 10);
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Applies one "name=value" line; unknown names are ignored.
void apply_line(const char* name, const char* value) {
  int v = read_int(value);
  // Variables are looked up first, then switches, then the fixed names; a name found in an earlier
  // group never reaches a later one.
  if (int i = find_variable(name); i >= 0) {
    *variable_table[i].var = clamp(v, variable_table[i].min, variable_table[i].max);
    return;
  }
  if (const SWITCH_ENTRY* s = edition_switch(find_switch(name))) {
    // The hash-book display needs the hash book set up by its switch routine.
    if (s->flag != &swbzh) *s->flag = v;
    return;
  }
  if (std::strcmp(name, "level") == 0) {
    // Kept within the table before set_level sees it: a stored -3 becomes 0, and LEVEL_ROWS
    // becomes LEVEL_ROWS - 1.
    level = clamp(v, 0, LEVEL_ROWS - 1);
    set_level(level);
    return;
  }
  if (std::strcmp(name, "pbfreq") == 0) {
    pbfreq = v < 1 ? 1 : v;
    return;
  }
  if (std::strcmp(name, "abstimlimit") == 0) abstimlimit = v;
}

}  // namespace

void write_config() {
  char tmp[COMMIT_NAME_SIZE];
  FILE* f = open_replacing(CFG_NAME, tmp);
  if (!f) {
    char text[64];
    std::snprintf(text, sizeof text, "can't open %s", CFG_NAME);
    display_hooks.ring_bell();
    display_hooks.show_message(text);
    return;
  }
  for (int i = 0; variable_table[i].name; i++)
    if (*variable_table[i].var != variable_default(i))
      std::fprintf(f, "%s=%d\n", variable_table[i].name, *variable_table[i].var);
  // Switches are written whatever their value, including the swbzh one that apply_line skips on
  // reading.
  for (int k = 0; const SWITCH_ENTRY* s = edition_switch(k); k++) std::fprintf(f, "%s=%d\n", s->name, *s->flag);
  for (int i = 0; cfg_long_table[i].name; i++)
    if (*cfg_long_table[i].var != cfg_long_table[i].default_value)
      std::fprintf(f, "%s=%ld\n", cfg_long_table[i].name, long(*cfg_long_table[i].var));
  for (int i = 0; cfg_int_table[i].name; i++)
    if (*cfg_int_table[i].var != cfg_int_table[i].default_value)
      std::fprintf(f, "%s=%d\n", cfg_int_table[i].name, *cfg_int_table[i].var);
  commit_replacing(f, tmp, CFG_NAME);
}

void read_config() {
  if (cmd_input && cmd_input != stdin) return;  // not while commands come from a file
  FILE* f = open_file(CFG_NAME, "r");
  if (!f) return;
  char line[CFG_LINE_SIZE];
  while (read_bounded_line(f, line, sizeof line)) {
    // The line is split at its first '='; a line without one is passed over, and a blank before
    // the '=' would count as part of the name.
    char* eq = std::strchr(line, '=');
    if (!eq) continue;
    *eq = 0;
    apply_line(line, eq + 1);
  }
  std::fclose(f);
}
