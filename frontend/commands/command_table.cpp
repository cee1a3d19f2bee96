/*
 * Maps the first word of an input line to a handler and to the flags that tell command_loop how to
 * run it. One table serves both editions, and lookups go through a list gathered for the current
 * one: its rows of the shared table first, then its own extra rows. The number find_command
 * returns is a position in that list, not in command_table, and goes back to command_row.
 * command_loop tries commands before switches, variables and moves, so a name taken here hides the
 * same word there.
 */
#include "commands/command_table.h"

#include <cstring>

#include "base/run_flags.h"

#include "books/book_commands.h"
#include "clock/mate_search.h"
#include "commands/config_file.h"
#include "commands/edition.h"
#include "commands/engine_commands.h"
#include "commands/hash_commands.h"
#include "commands/level_commands.h"
#include "commands/pending_commands.h"
#include "commands/settings_commands.h"
#include "commands/switch_table.h"
#include "commands/variable_table.h"
#include "console/console_commands.h"
#include "files/game_file.h"
#include "files/game_listing.h"
#include "files/pgn_writer.h"
#include "game/take_back.h"
#include "positions/position_editor.h"
#include "positions/position_file.h"
#include "suites/epd_batch.h"
#include "uci/uci_options.h"
#include "uci/uci_position.h"
#include "xboard/xboard_commands.h"

// The columns are name, help, stop_pondering, ends_loop, handler, editions and asks. A row that
// stops after the handler gets IN_BOTH and ASKS_NOTHING, so a row with an ASKS mark has to state
// its editions too. Case counts: "r" takes a move back, "R" shows the castling rights. "pbfreq"
// stands twice because its stop_pondering differs, 0 in MirkolUCI and 1 in the older console; the
// edition bits keep the two apart. A new row needs COMMAND_ROWS raised as well, since surplus
// initializers do not compile.
const COMMAND_ENTRY command_table[COMMAND_ROWS + 1] = {
    {"?", "", 0, 0, io_help},
    {"abstim", "Absolut-Zeit/Zug", 1, 0, io_abstim, IN_BOTH, ASKS_AT_CONSOLE},
    {"AN", "", 1, 1, io_new},
    {"analyze", "", 1, 0, io_analyze},
    {"B", "Eroeffnungs(B)uch", 0, 0, io_B, IN_BOTH, ASKS_AT_CONSOLE},
    {"bd", "refresh (b)oar(d)", 0, 0, io_bd},
    {"beide", "Seiten spielen", 1, 0, io_beide, IN_BOTH, ASKS_AT_CONSOLE},
    {"beep", "(Beep)en", 0, 0, io_beep},
    {"bk", "", 0, 0, io_bk},
    {"black", "", 0, 0, io_black},
    {"debug", "", 0, 0, io_debug, IN_MIRKOLUCI},
    {"doku", "(Doku)mentation", 1, 0, io_doku},
    {"DR", "", 1, 0, io_printer},
    {"E", "(E)nter Position", 1, 0, io_E, IN_BOTH, ASKS_AT_CONSOLE},
    {"edit", "(edit) Position", 1, 0, io_edit, IN_BOTH, ASKS_IN_UCI},
    {"epdpfga", "(epd) PositionFileGetAnalyze", 1, 0, io_epdpfga, IN_BOTH, ASKS_AT_CONSOLE},
    {"easy", "", 1, 0, io_easy},
    {"eexit", "", 1, 0, io_exit},
    {"exit", "", 1, 0, io_exit},
    {"xit", "", 1, 0, io_exit},
    {"it", "", 1, 0, io_exit},
    {"F", "Position->(F)ile", 0, 0, io_F, IN_BOTH, ASKS_AT_CONSOLE},
    {"fischer", "FischerUhr", 0, 0, io_fischer, IN_BOTH, ASKS_AT_CONSOLE},
    {"grafik", "grafisches Brett", 0, 0, io_grafik},
    {"go", "", 1, 0, io_go},
    {"G", "Computer (G)o", 1, 0, io_go},
    {"hard", "", 1, 0, io_hard},
    {"hash", "(hash)ing an/ab", 1, 0, io_hash, IN_BOTH, ASKS_AT_CONSOLE},
    {"hashload", "(hash)table laden", 1, 0, io_hashload},
    {"hashsave", "(hash)table speichern", 1, 0, io_hashsave},
    {"hc", "hash config", 1, 0, io_hc, IN_MIRKOLUCI, ASKS_AT_CONSOLE},
    {"help", "", 0, 0, io_help},
    {"Hilfe", "", 0, 0, io_help},
    {"hilfe", "", 0, 0, io_help},
    {"H", "", 0, 0, io_help},
    {"ihash", "(i)nit hashtable", 0, 0, io_ihash},
    {"ihistory", "(i)nit history", 0, 0, io_ihistory, IN_MIRKOLUCI},
    {"init", "Konfig. sichern", 0, 0, write_config},
    {"isready", "", 0, 0, io_isready, IN_MIRKOLUCI},
    {"level", "Spielzeit setzen", 0, 0, io_level},
    {"list", "Partie listen", 1, 0, list_game},
    {"load", "Partie laden", 1, 0, io_load, IN_BOTH, ASKS_AT_CONSOLE},
    {"ms", "(m)att(s)tufe", 1, 0, io_ms, IN_BOTH, ASKS_AT_CONSOLE},
    {"n", "(n)odelimit", 1, 0, io_n, IN_BOTH, ASKS_AT_CONSOLE},
    {"name", "Name des Gegners setzen", 0, 0, io_name},
    {"new", "", 1, 1, io_new},
    {"nicht", "diese Zuege ziehen", 1, 0, io_nicht, IN_BOTH, ASKS_AT_CONSOLE},
    {"nopost", "", 1, 0, io_nopost},
    {"nur", "diese Zuege ziehen", 1, 0, io_nur, IN_BOTH, ASKS_AT_CONSOLE},
    {"optim", "OperatorZeit", 0, 0, io_optim, IN_BOTH, ASKS_AT_CONSOLE},
    {"otim", "", 0, 0, io_otim},
    {"p", "(p)ositionsbewertung", 0, 0, io_p},
    {"patch", "(patch) time, moveno", 0, 0, io_patch, IN_BOTH, ASKS_AT_CONSOLE},
    {"pbfreq", "Tastatur(freq)uenz in PB", 0, 0, io_pbfreq, IN_MIRKOLUCI, ASKS_AT_CONSOLE},
    {"pbfreq", "Tastatur(freq)uenz in PB", 1, 0, io_pbfreq, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"ping", "", 0, 0, io_ping},
    {"pgn", "(pgn)-Format an/ab", 1, 0, io_pgn, IN_BOTH, ASKS_AT_CONSOLE},
    {"phash", "(p)awn (hash)ing an/ab", 1, 0, io_phash, IN_BOTH, ASKS_AT_CONSOLE},
    {"position", "", 1, 0, io_position, IN_MIRKOLUCI},
    {"post", "", 1, 0, io_post},
    {"q", "(q)uit", 1, 1, io_quit},
    {"quit", "(quit)", 1, 1, io_quit},
    {"r", "Zug (r)uecknehmen", 1, 0, io_r},
    {"protover", "", 0, 0, io_protover},
    {"R", "(R)ochadestatus", 0, 0, io_R},
    {"rating", "", 1, 0, io_rating},
    {"remis", "erzwingen", 1, 1, io_remis},
    {"remove", "", 1, 0, io_remove},
    {"reset", "", 1, 0, io_reset, IN_MIRKOLUCI},
    {"resign", "aufgeben", 1, 1, io_resign},
    {"result", "", 1, 0, io_result},
    {"esult", "", 1, 0, io_result, IN_MIRKOLUCI},
    {"sult", "", 1, 0, io_result, IN_MIRKOLUCI},
    {"rr", "5 Zuege (r)uecknehmen", 1, 0, io_rr},
    {"save", "Partie speichern", 1, 0, io_save, IN_BOTH, ASKS_AT_CONSOLE},
    {"setoption", "", 1, 0, io_setoption, IN_MIRKOLUCI},
    {"SP", "", 1, 0, io_go},
    {"spiegel", "Position (spiegel)n", 1, 0, io_spiegel},
    {"SR", "", 1, 0, io_save, IN_BOTH, ASKS_AT_CONSOLE},
    {"stop", "", 1, 0, io_stop, IN_MIRKOLUCI},
    {"swi", "show (swi)tches", 0, 0, io_swi, IN_BOTH, ASKS_AT_CONSOLE},
    {"sys", "Befehl an (Sys)tem", 0, 0, io_sys},
    {"time", "", 0, 0, io_time},
    {"uit", "", 1, 1, io_quit},
    {"undo", "", 1, 0, io_r},
    {"v", "Zug (vor)waerts", 1, 0, io_v},
    {"var", "(v)ariablen aendern", 1, 0, io_var, IN_BOTH, ASKS_AT_CONSOLE},
    {"vv", "5 Zuege (vor)waerts", 1, 0, io_vv},
    {"white", "", 0, 0, io_white},
    {"work", "(work) hours a day", 1, 0, io_work, IN_BOTH, ASKS_AT_CONSOLE},
    {"Z", "(Z)eit pro Zug", 1, 0, io_Z, IN_BOTH, ASKS_AT_CONSOLE},
    {"ZU", "", 1, 0, io_r},
    {"draw", "", 0, 0, io_ignore},
    {"xboard", "", 0, 0, io_ignore},
    {"random", "", 0, 0, io_ignore},
    {"bogus", "", 0, 0, io_ignore},
    {"1-0", "", 1, 0, io_game_result},
    {"0-1", "", 1, 0, io_game_result},
    {"*", "", 1, 0, io_game_result},
    {".", "", 0, 0, io_dot},
    {nullptr, nullptr, 0, 0, nullptr},
};

namespace {

using EDITION_COMMANDS = EDITION_ROWS<COMMAND_ENTRY, COMMAND_ROWS + 64>;

// This edition's rows, gathered once the edition is known.
const EDITION_COMMANDS& rows_of_edition() {
  // The list lives for the whole run and holds pointers into the tables, not copies, so an extra
  // table must stay in place while its edition is in use. ROOM leaves at least 64 places for extra
  // rows; gathering drops those beyond it.
  static EDITION_COMMANDS r;
  // Cheap to call on each lookup: it returns at once while the edition and the extra_rows pointer
  // are unchanged. Rows altered in place behind the same pointer are not noticed.
  gather_edition_rows(r, command_table, edition_commands());
  return r;
}

}  // namespace

// A caller can count k up from 0 until it gets null, without asking for the count.
const COMMAND_ENTRY* edition_command(int k) {
  const EDITION_COMMANDS& r = rows_of_edition();
  // The test is against r.count and not the array size, because places past the count may still
  // hold rows of an earlier gathering.
  return k >= 0 && k < r.count ? r.rows[k] : nullptr;
}

int command_count() { return rows_of_edition().count; }

// Looks at the row and uci_mode only. Whether a protocol mode is on and reads standard input is
// tested by refused_dialog in command_loop, so true alone does not refuse the command. For example
// "edit" gives false under xboard and true in UCI mode, while "abstim" gives true even at the
// console.
bool asks_in_protocol_mode(const COMMAND_ENTRY& c) {
  return c.asks == ASKS_AT_CONSOLE || (c.asks == ASKS_IN_UCI && uci_mode);
}

// The first match wins, so an extra row named like a shared row of this edition is never reached.
// The number depends on the edition: "doku" is row 11 in MirkolUCI but row 10 in the older
// console, which lacks "debug". It must not be kept across a set_edition.
int find_command(const char* word) {
  const EDITION_COMMANDS& r = rows_of_edition();
  for (int k = 0; k < r.count; k++)
    if (std::strcmp(r.rows[k]->name, word) == 0) return k;
  return -1;
}

// Takes no -1: the caller tests the result of find_command first, as dispatch_word does with row
// >= 0.
const COMMAND_ENTRY& command_row(int row) { return *rows_of_edition().rows[row]; }
