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
int resign_margin;
char opponent_name[NAME_SIZE];
int no_bell;
int vt_spezial;
