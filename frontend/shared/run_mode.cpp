/*
 * Defines the run-mode flags and start-up settings with their defaults, and registers the
 * tablebases from one of two path lists.
 */
#include "shared/run_mode.h"

int pb_allowed = 1;
int grafikmodus;
int swsummary;

char book_name[NAME_SIZE];
const char* epd_file_name;
const char* pgn_file_name;
FILE* cmd_input;
char cmd_file_name[NAME_SIZE];
int auto_hash = 1;
int try_hash_mem;
int partie_nr;
int quit_program;

char ntb_path2[NAME_SIZE];
int uci_allow_ntb = 1;
int uci_allow_bb = 1;
int resign_margin;
char opponent_name[NAME_SIZE];
int no_bell;
int vt_spezial;

void init_ntb() {
  if (!ntb_path[0]) {
    tb_use = 0;
    return;
  }
  set_tb_cache();
  tb_men = register_tb_path(ntb_path);
  if (tb_men == 0 && ntb_path2[0]) {
    tb_men = register_tb_path(ntb_path2);
    // ntb_path takes over the second list so that it names the one actually registered.
    if (tb_men > 0) std::snprintf(ntb_path, sizeof ntb_path, "%s", ntb_path2);
  }
  if (tb_men > 0) tb_use = 1;
}
