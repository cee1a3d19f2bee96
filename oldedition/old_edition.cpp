#include "old_edition.h"

#include <cstdio>

#include "autoplay.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "commands/edition.h"
#include "commands/hash_commands.h"
#include "commands/switch_table.h"
#include "edition_commands.h"
#include "eg_display.h"
#include "eg_front.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "epd_glue.h"
#include "guard_words.h"
#include "material_hash.h"
#include "search/search_driver.h"
#include "search/search_output.h"
#include "shared/edition_hooks.h"
#include "shared/log_files.h"
#include "tables/tb_probe.h"

namespace {

void (*shown_position_changed)();  // the console's slot, called first
void (*autoplay_game_start)();

// Every position change shows the database values while the engine does not answer itself.
void position_changed() {
  shown_position_changed();
  if (egdb && !swre && at_most_five_men()) display_hooks.show_egdb();
}

void init_env_extras() {
  display_hooks.show_egdb = con_show_egdb;
  display_hooks.clear_egdb = con_clear_egdb;
  shown_position_changed = display_hooks.position_changed;
  display_hooks.position_changed = position_changed;
  egdb_startup_check();
  epdglue_startup();
}

void game_start() {
  eg_reset();
  autoplay_game_start();
}

bool bitbase_choice() { return !egdb_step_possible(); }

// The material hash's dump after the two of the main tables.
void material_dump(bool save) {
  if (!mhash_on)
    no_table(save ? "keine MHash-Tabelle, mhash.dmp nicht geschrieben" : "keine MHash-Tabelle, mhash.dmp nicht gelesen");
  else
    with_dump("mhash.dmp", save ? "wb" : "rb", save ? dump_mhash : load_mhash, "konnte MHash-Datei mhash.dmp nicht oeffnen");
}

void summary_header(FILE* f) {
  if (mhash_on) std::fprintf(f, " MatHash %d ", mhashsize_idx);
  if (epdkit_on && EGTBlimit != 0) std::fprintf(f, "Tablebase %d Steine ", EGTBlimit);
}

void listing_header(FILE* f) {
  if (mhash_on) std::fprintf(f, ",  Mat.HashSize %ldK", mhash_entries() / 1024);
}

void search_stats(FILE* f) {
  if (mhash_on) mhash_stats();
  std::fprintf(f, "MaxPosScore: %d = %s PU Level\n", maxposval, valstr(maxposval));
}

}  // namespace

int old_edition_search() {
  ntb_list_reset();
  // The search does not move the game on: lists that will not be printed are not counted.
  tb_probe_seen = ntb_lists_wanted() ? ntb_list_count : nullptr;
  fill_affe();
  int r = search();
  ntb_list_print(logfile);
  check_affe();
  return r;
}

int old_edition_database_step(MOVE* move, VALUE* score) {
  // The EPD Kit's value of the root skips the databases.
  if (men_on_board() < 5 && epdkit_on) {
    int v;
    if (epdglue_probe(0, board.rbtm, &v)) return 0;
  }
  return egdb_step(move, score) == EGDB_PLAY ? 1 : 0;
}

void install_old_edition() {
  set_edition(EDITION_OLD_CONSOLE, old_edition_commands);
  set_edition_switches(old_edition_switches);
  install_autoplay_hooks();
  autoplay_game_start = edition_hooks.game_start;
  edition_hooks.game_start = game_start;
  edition_hooks.init_env_extras = init_env_extras;
  edition_hooks.goodbye_extras = epdglue_goodbye;
  edition_hooks.search = old_edition_search;
  edition_hooks.bitbase_choice = bitbase_choice;
  edition_hooks.database_step = old_edition_database_step;
  edition_hooks.new_position = eg_reset;
  edition_hooks.dumps = material_dump;
  edition_hooks.summary_header = summary_header;
  edition_hooks.listing_header = listing_header;
  search_stats_extra = search_stats;
  attach_material_hash();
  // Without an rc file the main log is always written.
  swlogfile = 1;
}
