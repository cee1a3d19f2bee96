/*
 * Switches the test process between the two editions and back. Edition state is global, so
 * whatever the older edition installs must be undone in become_mirkoluci. The fixture sets up the
 * tables, then the edition, then the hash, and frees the hash before going back.
 */
#include "edition_support.h"

#include "base/display_hooks.h"
#include "board/material.h"
#include "commands/edition.h"
#include "commands/switch_table.h"
#include "epd_glue.h"
#include "material_hash.h"
#include "old_edition.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_output.h"
#include "shared/edition_hooks.h"
#include "tables/tb_probe.h"

void become_old_edition() {
  install_old_edition();
  install_silent_display_hooks();
}

void become_mirkoluci() {
  // The kit is closed while epdkit_on still tells that it is open.
  if (epdkit_on) epdglue_term();
  epdkit_on = 0;
  free_mhash();
  set_edition(EDITION_MIRKOLUCI, nullptr);
  set_edition_switches(nullptr);
  reset_edition_hooks();
  matbal_cache = nullptr;
  hash_config_extra = nullptr;
  clear_edition_tables = [] {};
  tb_probe_seen = nullptr;
  tb_kit_probe = nullptr;
  tb_kit_men = tb_kit_use = 0;
  search_stats_extra = nullptr;
  set_default_evaluator(EV_EVALU8);
}

void OldEditionTest::SetUp() {
  tables_init(0);
  become_old_edition();
  HashConfig(65536);
}

void OldEditionTest::TearDown() {
  free_hashtabs();
  become_mirkoluci();
}
