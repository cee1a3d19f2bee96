/*
 * Manages the on/off switches, each a row that ties a name to an int flag. The rows of the running
 * edition are gathered from switch_table and the optional extra rows, and lookup, toggling and
 * listing go through edition_switch, so a row number means the same in all of them. Several rows
 * may share one flag: A, force and MZ all act on swre, BD and flip both on flip. A change through
 * one name therefore shows under the others.
 */
#include "commands/switch_table.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/book_commands.h"
#include "books/opening_book.h"
#include "console/display.h"
#include "console/screen_listing.h"
#include "search/diag_section.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "suites/test_summary.h"

int swrecapext = 1;
int swmate = 1;

namespace {

void redraw_board() { display_hooks.show_board(); }
// The engine answers now or no longer: what the display shows of the position may change.
void answer_changed() { display_hooks.position_changed(); }
void nothing() {}
// Runs after the flip and sets swre to 0 whatever the flip made of it. Thus force never switches
// the answer on, and the report after it reads "aus" each time.
void force_off() {
  swre = 0;
  log_printf("force := on, swre 0\n");
}

constexpr int SWI_LINE_WIDTH = 80;
constexpr int SWI_PAGE_LINES = 9;  // without the screen

}  // namespace

// SWITCH_ROWS must grow with each row added here, since the array has room for just one more, the
// closing row of zeros. Rows that leave out the last two fields get IN_BOTH and 0 from the struct.
// A row with empty help can still be toggled by name.
const SWITCH_ENTRY switch_table[SWITCH_ROWS + 1] = {
    {"A", "(A)utomatische Antwort", answer_changed, 1, &swre},
    {"autoana", "autom.Analyse", nullptr, 1, &autoana},
    {"BD", "", redraw_board, 1, &flip},
    {"book", "Buch aus/an", nullptr, 0, &swbook},
    {"bs", "Buchschluessel anzeigen", io_bs, 0, &swbs},
    {"bz", "Buchzuege anzeigen", io_bz, 0, &swbz},
    {"bzh", "Buchzuege anzeigen(Hash)", io_bzh, 0, &swbzh, IN_BOTH, 1},
    {"bec", "Buch Error Check", nullptr, 0, &swbec},
    {"chess232", "Chess232", nullptr, 1, &chess232},
    {"computer", "", nullptr, 1, &swcomputer},
    {"flip", "Brett drehen", redraw_board, 1, &flip},
    {"force", "", force_off, 1, &swre},
    {"fritz", "", nullptr, 1, &fritz_mode},
    {"inter", "Interrupt erlauben", nullptr, 1, &inter},
    {"learn", "(learn) position", nullptr, 1, &swlearn},
    {"logall", "(logall) to outfile", nullptr, 1, &logall},
    {"m", "(M)usik", nullptr, 0, &swmusik},
    {"mono", "(mono)chrom", redraw_board, 0, &swmono},
    {"MZ", "", nothing, 1, &swre},
    {"pb", "(p)ermanent (b)rain", nothing, 1, &permbrain},
    {"recapext", "(recap)ture (ext)ension", nullptr, 1, &swrecapext},
    {"rfpv", "(r)e(f)resh(pv)", nullptr, 1, &swrfpv},
    {"s", "(S)tatistik", nothing, 0, &sw_statistics},
    {"shorttest", "verkuerze Test bei Loesung", nullptr, 1, &swshorttest},
    {"summary", "summiere ueber Teststellungen", nullptr, 1, &swsummary},
    {"swcheckxt", "(C)heck(Ext)ens.2", nullptr, 1, &swcheckxt},
    {"swhistory", "use history", nullptr, 1, &swhistory},
    {"swmate", "search mates", nullptr, 1, &swmate},
    {"swnojmtk", "razor at horizon", nullptr, 1, &swnojmtk},
    {"swquiet", "be quiet", nullptr, 1, &swquiet},
    {"swsmppv", "show smp pv", nullptr, 0, &swsmppv, IN_MIRKOLUCI},
    {"z", "(z)eit Best Move", nullptr, 1, &swz},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

namespace {

// Only the pointer is kept, so the rows handed to set_edition_switches must stay alive as long as
// switches are used.
const SWITCH_ENTRY* extra_switches = nullptr;

using EDITION_SWITCHES = EDITION_ROWS<SWITCH_ENTRY, SWITCH_ROWS + 16>;

const EDITION_SWITCHES& switches_of_edition() {
  // Static because callers receive a reference to it.
  static EDITION_SWITCHES r;
  gather_edition_rows(r, switch_table, extra_switches);
  return r;
}

}  // namespace

void set_edition_switches(const SWITCH_ENTRY* rows) { extra_switches = rows; }

const SWITCH_ENTRY* edition_switch(int k) {
  const EDITION_SWITCHES& r = switches_of_edition();
  // Null past the last row is what ends the loops over the switches; a negative number gives null
  // too.
  return k >= 0 && k < r.count ? r.rows[k] : nullptr;
}

int switch_count() { return switches_of_edition().count; }

int find_switch(const char* word) {
  for (int k = 0; const SWITCH_ENTRY* s = edition_switch(k); k++)
    if (std::strcmp(s->name, word) == 0) return k;
  return -1;
}

// Uses only the flag, the routine and the texts of the row. stop_pondering and asks are not looked
// at here, so acting on them is up to the caller.
void toggle_switch(int row) {
  const SWITCH_ENTRY* row_entry = edition_switch(row);
  // The -1 that find_switch returns for an unknown name ends here without effect.
  if (!row_entry) return;
  const SWITCH_ENTRY& s = *row_entry;
  *s.flag = *s.flag == 0 ? 1 : 0;
  // The routine comes before the report because it may set the flag itself, as force_off does; the
  // text then shows the final state.
  if (s.on_change) s.on_change();
  char text[160];
  std::snprintf(text, sizeof text, "Switch %s %s ", s.help[0] ? s.help : s.name, *s.flag ? "ein" : "aus");
  display_hooks.show_message(text);
  log_printf("%s\n", text);
  // The summary gets the text without its first word, such as "Brett drehen ein ". The summary
  // switch does not record its own change.
  if (swsummary && std::strcmp(s.name, "summary") != 0) append_summary(text + std::strlen("Switch "));
}

void io_swi() {
  display_hooks.show_message("Switches mit Zustand:");
  listing_begin(SWI_PAGE_LINES);
  char line[2 * SWI_LINE_WIDTH] = "";
  for (int k = 0; edition_switch(k); k++) {
    const SWITCH_ENTRY& s = *edition_switch(k);
    if (!s.help[0]) continue;
    char entry[SWI_LINE_WIDTH];
    std::snprintf(entry, sizeof entry, "<%s%s%s>: %s %s  ", "", s.name, "", s.help, *s.flag ? "EIN" : "AUS");
    // Writes the line out before it would reach 80 characters: 50 characters take an entry of 29,
    // but one of 30 starts a new line.
    if (std::strlen(line) + std::strlen(entry) >= SWI_LINE_WIDTH) {
      listing_line(line);
      line[0] = 0;
    }
    std::strncat(line, entry, sizeof line - std::strlen(line) - 1);
  }
  // The loop writes a line only when the next entry does not fit, so the last one is still waiting
  // here.
  listing_line(line);
  listing_wait_end();
}
