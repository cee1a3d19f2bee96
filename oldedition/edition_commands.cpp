/*
 * Ties typed words to the older console's routines and flags through two tables. A command row
 * points to the function to run; a switch row points to its variable and, in some rows, to a
 * handler as well. No row count is exported, so the null row must stay last and new rows go before
 * it.
 */
#include "edition_commands.h"

#include "autoplay.h"
#include "base/display_hooks.h"
#include "eg_front.h"
#include "eg_state.h"
#include "epd_glue.h"
#include "genegbits.h"
#include "hashbook_builder.h"
#include "material_hash.h"
#include "perf.h"
#include "pgn_book_tools.h"
#include "search/search_vars.h"

int koord = 1;

namespace {

// Looks the hook up when called, not when the table is built, so a display installed later is
// used.
void redraw_board() { display_hooks.show_board(); }

}  // namespace

const COMMAND_ENTRY old_edition_commands[] = {
    {"autofile", "AutoPlay by File", 0, 0, autofile, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"bookpgn", "PGN-Datei->Buch", 1, 0, bookpgn, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"genegbits", "generate EG bits", 0, 0, genegbits, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"mhash", "(m)aterial(hash)ing an/ab", 1, 0, mhash, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"perf", "messe (Perf)ormance", 1, 0, perf, IN_OLD_CONSOLE},
    {"pgn2hash", "PGN-Datei->Hash", 1, 0, pgn2hash, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"tblimit", "(T)able(B)ase(Limit)", 1, 0, tblimit, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"tbpath", "(T)able(B)ase(Path)", 1, 0, tbpath, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {"testpgn", "pruefe PGN-Datei", 1, 0, testpgn, IN_OLD_CONSOLE, ASKS_AT_CONSOLE},
    {nullptr, nullptr, 0, 0, nullptr},
};

// egverbose and quendrill have a null handler, so a caller must test it before calling.
const SWITCH_ENTRY old_edition_switches[] = {
    {"egdb", "EndSpiel-Datenbank", io_egdb, 1, &egdb, IN_OLD_CONSOLE, 1},
    {"egverbose", "EndSpiel-DB verbose", nullptr, 0, &egverbose, IN_OLD_CONSOLE},
    {"koord", "(Koord)inaten zeigen", redraw_board, 0, &koord, IN_OLD_CONSOLE},
    {"quendrill", "mit QuendrillHeuristik", nullptr, 1, &swquendrill, IN_OLD_CONSOLE},
    {nullptr, nullptr, nullptr, 0, nullptr},
};
