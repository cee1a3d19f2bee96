/*
 * Turns the command line into run-mode flags and start-up settings, then plays the games.
 * program_main sets defaults and hands the arguments, left to right, to take_option or take_word;
 * both may move the index over a value that follows, and a later argument overwrites an earlier
 * setting. Standard input is asked for a mode only after the loop, when it is known that no
 * argument chose one. Bad options and requests for help end the process from inside the loop.
 */
#include "startup/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/data_files.h"
#include "base/log_streams.h"
#include "commands/edition.h"
#include "shared/run_mode.h"
#include "startup/game_driver.h"
#include "startup/startup.h"
#include "system/console.h"
#include "system/files.h"
#include "system/input_reader.h"

namespace {

constexpr int MAX_SMP_PROCESSES = 2;  // the engine and one search worker

const char* const usage_lines[] = {
    "Aufruf: mirkol [-t] [-g] [ics] [-p] [[-e|epd] <epdfile>]\n",
    " [[-p|-pgn] <pgnfile>] [-hc[N]] [-b <book>]<filename>\n",
    " [-smp<nproc>]\n",
    "       Die Datei <filename> enthaelt Mirkol-Kommandos\n",
    "       Beschreibung steht in mirkol.dok\n",
    "\tics : ICS/XBoard/WinBoard-Modus\n",
    "\t-e <epdfile> : lade Stellung aus EPD-Datei\n",
    "\tepd <epdfile> : lade Stellung aus EPD-Datei\n",
    "\t<epdfile> : lade Stellung aus EPD-Datei\n",
    "\t-pgn <pgnfile> : lade PGN-Datei\n",
    "\tpgn <pgnfile> : lade PGN-Datei\n",
    "\t<pgnfile> : lade PGN-Datei\n",
    "\t-hc : keine automatische HashTabellen\n",
    "\t-hc<N> : automatische HashTabellen in <N> MByte\n",
    "\t-smp<N> : parallele Suche mit N Prozessen\n",
    "\t-b <book>: Eroeffnungsbuch <book> waehlen\n",
};

// The older edition has no parallel search: its text leaves out the two lines of -smp.
bool usage_line_in_edition(const char* line) {
  return edition() != EDITION_OLD_CONSOLE || !std::strstr(line, "smp");
}

[[noreturn]] void usage() {
  for (const char* line : usage_lines)
    if (usage_line_in_edition(line)) std::fputs(line, stdout);
  std::fflush(stdout);
  char answer[11];
  // Waits for a line of input before the process ends; what was typed is not used.
  input_read_line(answer, sizeof answer);
  std::exit(0);
}

[[noreturn]] void unknown_option(char c) {
  std::printf("mirkol: unknown option %c\n", c);
  std::fflush(stdout);
  std::exit(1);
}

// An argument that begins with '/' is an option only when it cannot be a path.
bool is_option(const char* arg) {
  if (arg[0] == '-') return true;
  if (arg[0] != '/') return false;
  // "/tmp/a.epd" has a second '/' and is a path; "/b" is an option unless a file of that name
  // exists.
  return !std::strchr(arg + 1, '/') && !file_exists(arg);
}

void set_line_mode(bool pondering, bool greet) {
  protocol_mode = 1;
  pb_allowed = pondering ? 1 : 0;
  grafikmodus = 0;
  if (greet) {
    std::fputs("Chess\n", stdout);
    std::fflush(stdout);
  }
  swquiet = 1;
}

void set_uci_mode() {
  // protocol_mode is set here as well, so on its own it does not tell UCI from the line modes. No
  // "Chess" greeting is printed.
  uci_mode = protocol_mode = pb_allowed = 1;
  grafikmodus = 0;
  swquiet = 1;
}

// Reads a whole number; false when the text is not one.
bool parse_number(const char* s, int& out) {
  char* end;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end) return false;
  // Clamped before the cast, so a long that int cannot hold stays defined; strtol's limits on
  // overflow are clamped the same way.
  out = v < -1000000 ? -1000000 : v > 1000000 ? 1000000 : int(v);
  return true;
}

void take_option(int argc, char** argv, int& i) {
  const char* arg = argv[i];
  // A lone "-" gives the terminating zero here and ends in the default case as an unknown option.
  char c = arg[1];
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case '?':
      usage();
    case 'b':
      // "-b" as the last argument has no book to name and switches the book off with "aus".
      std::snprintf(book_name, sizeof book_name, "%s", i + 1 < argc ? argv[++i] : "aus");
      break;
    case 'e':
      if (i + 1 < argc) epd_file_name = argv[++i];
      break;
    // Accepted without effect, so command lines that carry them still start.
    case 'g':
    case 't':
      break;
    case 'h':
      if (arg[2] == 0) usage();
      if (std::tolower(static_cast<unsigned char>(arg[2])) != 'c') unknown_option(c);
      // One number sets both: "-hc64" asks for 64 MB and leaves auto_hash on, while plain "-hc"
      // has no digits, gives 0 and turns the automatic tables off.
      try_hash_mem = auto_hash = std::atoi(arg + 3);
      break;
    case 's': {
      if (edition() == EDITION_OLD_CONSOLE) unknown_option(c);
      int n;
      // "-smp2" passes; "-smp" without a number, "-smp2x" and "-smp3" are refused.
      if (strncasecmp(arg + 1, "smp", 3) != 0 || !parse_number(arg + 4, n) || n > MAX_SMP_PROCESSES)
        unknown_option(c);
      // Zero and negative numbers are both stored as 0.
      smp_processes = n > 0 ? n : 0;
      char name[32];
      // Process 0 has no such file, so the count starts at 1: with two processes only
      // "mirkol_p1.out" is deleted.
      for (int k = 1; k < smp_processes; k++) {
        std::snprintf(name, sizeof name, "mirkol_p%d.out", k);
        delete_file(name);
      }
      break;
    }
    default:
      unknown_option(c);
  }
}

bool has_extension(const char* arg, const char* ext) {
  // Only the last dot counts, and case does not: "a.b.EPD" has the extension ".epd".
  const char* dot = std::strrchr(arg, '.');
  return dot && strcasecmp(dot, ext) == 0;
}

// The order of the tests matters: mode words come first, then extensions, and only what is left is
// opened as a command file. A command file called "ics" therefore has to be given as "./ics".
void take_word(int argc, char** argv, int& i) {
  const char* arg = argv[i];
  bool line_words = edition() != EDITION_OLD_CONSOLE;  // the older edition has neither UCI nor icspboff
  if (line_words && strcasecmp(arg, "uci") == 0) {
    set_uci_mode();
  } else if (strcasecmp(arg, "ics") == 0) {
    set_line_mode(true, true);
  } else if (line_words && strcasecmp(arg, "icspboff") == 0) {
    set_line_mode(false, true);
  } else if (strcasecmp(arg, "epd") == 0) {
    if (i + 1 < argc) epd_file_name = argv[++i];
  } else if (strcasecmp(arg, "pgn") == 0) {
    if (i + 1 < argc) pgn_file_name = argv[++i];
  } else if (has_extension(arg, ".epd")) {
    epd_file_name = arg;
  } else if (has_extension(arg, ".pgn")) {
    pgn_file_name = arg;
  } else if (FILE* f = std::fopen(arg, "r")) {
    // The stream stays open, because the command interpreter reads from it later.
    cmd_input = f;
    std::snprintf(cmd_file_name, sizeof cmd_file_name, "%s", arg);
  } else {
    // A file that cannot be opened is only reported; the remaining arguments are still taken.
    std::printf("mirkol: can't open %s\n", arg);
    std::fflush(stdout);
  }
}

// Without a mode word and with a pipe on standard input, the first line names the mode.
void choose_mode_by_first_line() {
  char line[79];
  // End of input or an error counts as an empty line, which matches no mode below.
  if (input_read_line(line, sizeof line) < 0) line[0] = 0;
  if (std::getenv("MIRKLOG")) {
    if (FILE* t = open_file("mirk.log", "w")) {
      std::fprintf(t, "got from pipe <%s>\n", line);
      std::fclose(t);
    }
  }
  // Only the beginning is compared, so text after the mode word does not matter. A line that
  // matches nothing has still been consumed.
  if (strncasecmp(line, "uci", 3) == 0) {
    set_uci_mode();
  } else if (strncasecmp(line, "xboar", 5) == 0) {
    set_line_mode(true, true);
  } else if (strncasecmp(line, "fritz", 5) == 0) {
    fritz_mode = 1;
    set_line_mode(true, true);
  }
}

}  // namespace

int program_main(int argc, char** argv) {
  // Gives logfile a stream before anything else runs; open_logfile replaces it when logging is on.
  logfile = open_file("NUL", "w");
  grafikmodus = 0;
  if (argc == 2 && argv[1][0] == '?') usage();

  // These defaults must be set before the loop, since the arguments overwrite them.
  cmd_input = stdin;
  cmd_file_name[0] = 0;
  epd_file_name = pgn_file_name = nullptr;
  for (int i = 1; i < argc; i++) {
    if (is_option(argv[i])) take_option(argc, argv, i);
    else take_word(argc, argv, i);
  }
  partie_nr = 0;
  if (edition() != EDITION_OLD_CONSOLE && !protocol_mode && !uci_mode && !stdin_is_console())
    choose_mode_by_first_line();
  if (stdout_is_console() && argc == 1) intro();

  play_games();
  return 0;
}
