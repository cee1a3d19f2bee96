#include "autoplay.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "files/file_commit.h"
#include "files/pgn_writer.h"
#include "input/line_input.h"
#include "input/move_entry.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "system/files.h"
#include "system/input_thread.h"
#include "system/process.h"

AUTOPLAY_STATE autoplay;

namespace {

constexpr int RETRY_MS = 100;           // between two tries to write a move file
constexpr int RETRY_LOG_SECONDS = 10;   // one log line per this many seconds of failed tries
constexpr int READ_CHUNK = 128;         // bytes of a move file looked at: a line and more
constexpr const char* COLOUR_WORD[2] = {"weiss", "schwarz"};

long now() { return long(std::time(nullptr)); }

void say(const char* text) {
  display_hooks.show_message(text);
  log_printf("%s\n", text);
}

long long wait_limit() { return autoplay_wait_seconds(); }

bool waited_too_long() { return autoplay.wait_start && now() - autoplay.wait_start >= wait_limit(); }

// A line the opponent may send: a move in coordinates (with a promotion letter), "G", "resign".
bool acceptable(const char* s, size_t len) {
  if (len == 1 && s[0] == 'G') return true;
  if (len == 6 && std::memcmp(s, "resign", 6) == 0) return true;
  if (len != 4 && len != 5) return false;
  for (int k = 0; k < 4; k += 2)
    if (s[k] < 'a' || s[k] > 'h' || s[k + 1] < '1' || s[k + 1] > '8') return false;
  return len == 4 || std::strchr(promo_letters_german, s[4]) != nullptr;
}

// The line as the log shows it: printable characters only.
void printable(const char* s, size_t len, char* out, size_t size) {
  size_t n = 0;
  for (size_t i = 0; i < len && n + 1 < size; i++) out[n++] = s[i] >= ' ' && s[i] < 127 ? s[i] : '?';
  out[n] = 0;
}

// Waits until the previous line of name was taken by the other program (it deletes the file),
// at most as long as a reader waits; a file left from earlier is then replaced.
void wait_until_taken(const char* name) {
  long start = now();
  if (!file_exists(name)) return;
  while (file_exists(name) && now() - start < wait_limit()) sleep_ms(AUTO_POLL_MS);
  if (file_exists(name)) log_printf("autoplay: %s wurde nicht abgeholt, wird ersetzt\n", name);
}

// Writes the line as the whole content of name: beside it first, then renamed, so that the
// reader never meets half a line. Failed tries are repeated; the log gets the first failure
// and then one line every few seconds.
void write_move_file(const char* name, const char* text, const char* who) {
  char tmp[sizeof autoplay.ownfile + 8];
  std::snprintf(tmp, sizeof tmp, "%s.tmp", name);
  long last_logged = 0;
  for (;;) {
    FILE* f = std::fopen(tmp, "w");
    bool ok = f && std::fputs(text, f) >= 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && replace_file(tmp, name)) return;
    if (f) delete_file(tmp);
    if (!last_logged || now() - last_logged >= RETRY_LOG_SECONDS) {
      log_printf("%s: fopen %s klappt nicht\n", who, name);
      last_logged = now();
    }
    sleep_ms(RETRY_MS);
  }
}

// Moves the first word of a taken line into out.
void take_word(char* out, int size) {
  std::snprintf(out, size_t(size), "%.*s", autoplay.word_end, keybuffer);
  keybuffer[0] = 0;
}

// The console line input in autoplay mode: the opponent's next line, or "resign" when none
// came in time.
bool read_opponent_line(char* out, int size) {
  if (!autoplay.on) return false;
  if (!autoplay.wait_start) autoplay.wait_start = now();
  for (;;) {
    if (autoopenmove() && autogetmove()) {
      take_word(out, size);
      autoplay.wait_start = 0;
      return true;
    }
    if (waited_too_long()) {
      log_printf("autoplay: keine Zeile in %s seit %lld Sekunden, der Gegner gibt auf\n", autoplay.oppfile,
                 wait_limit());
      std::snprintf(out, size_t(size), "resign");
      autoplay.wait_start = 0;
      return true;
    }
    sleep_ms(AUTO_POLL_MS);
  }
}

// The key-line editor in autoplay mode, which the console's ponder search polls: the opponent's
// line, once it is there, ends the ponder search and waits in keybuffer; so does "resign" when
// it did not come in time.
int edit_opponent_keyline() {
  if (!autoplay.on) return -1;
  if (!autoplay.wait_start) autoplay.wait_start = now();
  if (autoopenmove() && autogetmove()) {
    keybuffer[autoplay.word_end] = 0;
  } else if (waited_too_long()) {
    log_printf("autoplay: keine Zeile in %s seit %lld Sekunden, der Gegner gibt auf\n", autoplay.oppfile,
               wait_limit());
    std::snprintf(keybuffer, sizeof keybuffer, "resign");
  } else {
    return 0;
  }
  autoplay.wait_start = 0;
  keylen = 0;
  keyline_done = 1;
  return 1;
}

void game_start() {
  if (!autoplay.on) return;
  autoplay.game++;
  autoplay.resigned = 0;
  autoplay.wait_start = 0;
  // The set-up applied the chosen level row; a fixed time or a node limit, which no row holds
  // (level 0), goes on as in the games before.
  if (!autoplay.clock_on && level == 0) {
    time_control_on = 0;
    abstimlimit = autoplay.fixed_seconds;
    log_printf("autoplay: Partie %d, Abs.Zeitlimit := %d Sek./Zug\n", autoplay.game, abstimlimit);
  }
  int colour = autoplay.game % 2 == 1 ? autoplay.start_colour : autoplay.start_colour ^ 1;
  if (colour == WHITE) autogo();
}

bool in_autoplay() { return autoplay.on != 0; }

void game_left() {
  if (!autoplay.on) return;
  autoplay.clock_on = time_control_on;
  autoplay.fixed_seconds = abstimlimit;
  autowritefile(autoplay.game);
  if (autoplay.game < autoplay.games) new_game_request = 1;
}

void after_engine_move(MOVE move) {
  if (!autoplay.on) return;
  if (autoplay.resigned) {
    Partieende = ENGINE_RESIGNS;  // the opponent read "resign" in place of this move
    return;
  }
  autowritemove(move);
}

void time_overstep() {
  if (!autoplay.on || autoplay.resigned) return;
  autowriteresign();
  autoplay.resigned = 1;
}

// Reads a one-word answer; false after the message when it is longer than max characters.
bool ask_word(const char* prompt, char* out, int max) {
  static char answer[INPUT_LINE_SIZE];
  ICS_input(prompt, "%s", answer, sizeof answer);
  if (std::strlen(answer) > size_t(max)) {
    char text[80];
    std::snprintf(text, sizeof text, "Antwort zu lang (hoechstens %d Zeichen)!", max);
    say(text);
    return false;
  }
  std::snprintf(out, size_t(max) + 1, "%s", answer);
  return true;
}

}  // namespace

void autofile() {
  // 1.-3. The match.
  int games = 0;
  ICS_input("Gib Anzahl Spiele: ", "%d", &games, sizeof games);
  char dir[AUTO_DIR_MAX + 1];
  if (!ask_word("Gib Pfad zu Autofiles: ", dir, AUTO_DIR_MAX)) return;
  if (std::strchr(dir, '~')) {
    if (const char* home = std::getenv("HOME")) {
      if (std::strlen(home) > size_t(AUTO_DIR_MAX)) {
        say("Pfad zu Autofiles zu lang!");
        return;
      }
      std::snprintf(dir, sizeof dir, "%s", home);
    }
  }
  char answer[16];
  ICS_input("soll ich anfangen(j/n): ", "%s", answer, sizeof answer);
  int colour = answer[0] == 'j' ? WHITE : BLACK;
  // 4.-5. The files.
  char base[TOOL_NAME_SIZE];
  if (!ask_word("Gib Name des Gamefiles: ", base, TOOL_NAME_MAX)) return;
  std::snprintf(autoplay.dir, sizeof autoplay.dir, "%s", dir);
  std::snprintf(autoplay.ownfile, sizeof autoplay.ownfile, "%s/%s.zug", dir, COLOUR_WORD[colour]);
  std::snprintf(autoplay.oppfile, sizeof autoplay.oppfile, "%s/%s.zug", dir, COLOUR_WORD[colour ^ 1]);
  std::snprintf(autoplay.gamefile, sizeof autoplay.gamefile, "%s", base);
  autoplay.games = games < 1 ? 1 : games;
  autoplay.game = 1;
  autoplay.start_colour = colour;
  autoplay.empty_reads = 0;
  autoplay.wait_start = 0;
  autoplay.resigned = 0;
  // 6.-7.
  if (colour == WHITE) autogo();
  log_printf("Autoplay by File: colcmp= %s, ownfile= %s, oppfile= %s\n", colour == WHITE ? "LITE" : "DARK",
             autoplay.ownfile, autoplay.oppfile);
  promotion_prompt_off = 1;  // nobody is at the keyboard to name a promotion piece
  autoplay.on = 1;
}

void autowritemove(MOVE move) {
  char text[6];
  coord_text(move, text, promo_letters_german);
  char line[16];
  std::snprintf(line, sizeof line, "%s\n", text);
  wait_until_taken(autoplay.ownfile);
  write_move_file(autoplay.ownfile, line, "autowritemove");
  log_printf("autowritemove -> %s\n", autoplay.ownfile);
}

void autowritefile(int game) {
  char name[TOOL_NAME_SIZE + 8], tmp[COMMIT_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s.%03d", autoplay.gamefile, game);
  FILE* f = open_replacing(name, tmp);
  if (!f) {
    char text[TOOL_NAME_SIZE + 48];
    std::snprintf(text, sizeof text, "FEHLER: konnte Datei %s nicht oeffnen!", name);
    say(text);
    return;
  }
  write_pgn(f);
  if (commit_replacing(f, tmp, name)) log_printf("autowritefile -> %s\n", name);
}

void autogo() {
  write_move_file(autoplay.oppfile, "G\n", "autogo");
  log_printf("autogo -> %s\n", autoplay.oppfile);
}

void autowriteresign() {
  wait_until_taken(autoplay.ownfile);
  write_move_file(autoplay.ownfile, "resign\n", "autowriteresign");
  log_printf("autowriteresign -> %s\n", autoplay.ownfile);
}

int autoopenmove() {
  autoplay.opp = std::fopen(autoplay.oppfile, "rb");
  return autoplay.opp ? 1 : 0;
}

int autogetmove() {
  if (!autoplay.opp) return 0;
  char bytes[READ_CHUNK];
  size_t n = std::fread(bytes, 1, sizeof bytes, autoplay.opp);
  std::fclose(autoplay.opp);
  autoplay.opp = nullptr;
  const char* end = static_cast<const char*>(std::memchr(bytes, '\n', n));
  // 2.-3. Nothing, or a line without its end yet: the file stays for the next try, unless the
  // line is too long already.
  if (!end && n <= size_t(AUTO_LINE_MAX)) {
    autoplay.empty_reads++;
    return 0;
  }
  size_t len = end ? size_t(end - bytes) : n;
  if (len > 0 && bytes[len - 1] == '\r') len--;
  char shown[AUTO_LINE_MAX + 1];
  printable(bytes, len, shown, sizeof shown);
  log_printf("autogetmove <%s> von %s nach %u Versuchen\n", shown, autoplay.oppfile, autoplay.empty_reads);
  if (logfile) std::fflush(logfile);
  autoplay.empty_reads = 0;
  // 4. A complete line: the file goes; only a move, "G" or "resign" is taken.
  delete_file(autoplay.oppfile);
  if (!end || len > size_t(AUTO_LINE_MAX) || std::memchr(bytes, 0, len) || !acceptable(bytes, len)) {
    log_printf("autogetmove: Zeile <%s> von %s verworfen\n", shown, autoplay.oppfile);
    return 0;
  }
  std::memcpy(keybuffer, bytes, len);
  keybuffer[len] = 0;
  autoplay.word_end = int(len);  // an accepted line is one word
  return 1;
}

long long autoplay_wait_seconds() {
  long long longest = abstimlimit > 0 ? abstimlimit : time_control_on && max_time > 0 ? max_time : 0;
  return AUTO_WAIT_SECONDS + longest;
}

void install_autoplay_hooks() {
  edition_hooks.read_line = read_opponent_line;
  edition_hooks.edit_keyline = edit_opponent_keyline;
  edition_hooks.game_start = game_start;
  edition_hooks.leave_decided_game = in_autoplay;
  edition_hooks.game_left = game_left;
  edition_hooks.no_game_question = in_autoplay;
  edition_hooks.after_engine_move = after_engine_move;
  edition_hooks.time_overstep = time_overstep;
}
