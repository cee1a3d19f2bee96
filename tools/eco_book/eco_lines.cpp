/*
 * Turns a PGN file into opening lines: each game becomes either a playable line with its end
 * position or a text saying why it was left out. Reader::run feeds the file line by line to tag,
 * movetext or too_long, which fill the one open game. finish then files that game under lines or
 * problems. Moves go through the engine's global game record (zugnr, game_moves, game_boards), so
 * only one game can be in progress at a time.
 */
#include "eco_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "board/board.h"
#include "files/pgn_reader.h"
#include "notation/fen_epd.h"
#include "shared/game_state.h"

namespace {

std::string last_message;  // what the PGN reader reported last
void keep_message(const char* text) { last_message = text; }

bool blank_line(const char* line) {
  for (const char* p = line; *p; p++)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  return true;
}

// The offsets at which the file's lines begin, for naming a game by its line.
std::vector<long> line_starts(FILE* f) {
  std::vector<long> starts{0};
  long at = 0;
  for (int c; (c = std::getc(f)) != EOF;) {
    at++;
    if (c == '\n') starts.push_back(at);
  }
  std::rewind(f);
  return starts;
}

// Counts the line starts at or before offset, which gives a number from 1: with starts 0, 10, 25,
// offset 10 yields 2.
int line_number(const std::vector<long>& starts, long offset) {
  return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

// Takes name and value of a tag line `[Name "Value"]`; false when it is malformed.
bool read_tag(const char* line, std::string* name, std::string* value) {
  const char* p = line + 1;
  const char* blank = std::strpbrk(p, " \t");
  const char* open = std::strchr(p, '"');
  // The name must be non-empty and end at a blank that comes before the opening quote.
  if (!blank || !open || open < blank || blank == p) return false;
  name->assign(p, blank);
  value->clear();
  for (const char* q = open + 1; *q; q++) {
    if (*q == '\\' && (q[1] == '"' || q[1] == '\\')) {
      value->push_back(*++q);
    } else if (*q == '"') {
      // The first unescaped quote ends the value; a closing bracket must still follow it.
      return std::strchr(q, ']') != nullptr;
    } else {
      value->push_back(*q);
    }
  }
  return false;
}

// One game while it is read.
struct GAME {
  bool open = false;    // tags or movetext seen
  bool tagged = false;  // at least one tag
  bool moves_begun = false;
  bool done = false;  // result, error or ply limit: the rest is read over
  std::string error;
  ECO_LINE line;
};

class Reader {
 public:
  Reader(const char* path, ECO_FILE* out) : path_(path), out_(out) {}

  void start(long offset) {
    game_ = GAME{};
    game_.open = true;
    game_.line.source_line = line_number(starts_, offset);
    Zugnr_Offset = 0;
    begin_game_record(start_board, 0);
  }

  // Does nothing when no game is open, so it can be called again after a game was already closed.
  // A game without tags, moves or error is dropped without a problem text.
  void finish() {
    if (!game_.open) return;
    ECO_LINE& l = game_.line;
    if (game_.error.empty() && zugnr <= 1 && game_.tagged) game_.error = "no moves";
    if (!game_.error.empty()) {
      char text[512];
      std::snprintf(text, sizeof text, "%s:%d: %s %s: %s", path_, l.source_line, l.eco.c_str(), eco_name(l).c_str(),
                    game_.error.c_str());
      out_->problems.push_back(text);
    } else if (zugnr > 1) {
      // Moves are stored from index 1: with zugnr 4 they are entries 1 to 3, and game_boards[3] is
      // the position after the last.
      l.moves.assign(game_moves + 1, game_moves + zugnr);
      char epd[FEN_TEXT_SIZE];
      pos_to_epd(game_boards[zugnr - 1], epd);
      l.end_epd = epd;
      out_->lines.push_back(l);
    }
    game_ = GAME{};
  }

  void tag(const char* line, long offset) {
    // A tag after movetext is what normally ends a game; further tags before any moves belong to
    // the same one.
    if (game_.open && game_.moves_begun) finish();
    if (!game_.open) start(offset);
    game_.tagged = true;
    std::string name, value;
    if (!read_tag(line, &name, &value)) {
      if (game_.error.empty()) game_.error = "malformed tag line";
      return;
    }
    if (name == "ECO") game_.line.eco = value;
    else if (name == "Opening") game_.line.opening = value;
    else if (name == "Variation") game_.line.variation = value;
  }

  // The movetext of line; true when line now holds the next game's first line.
  bool movetext(FILE* f, char* line, long offset) {
    if (!game_.open) start(offset);
    game_.moves_begun = true;
    // A finished or failed game stays open and swallows movetext until the next tag or the end of
    // the file.
    if (game_.done || !game_.error.empty()) return false;
    // Cleared so that an error here can't pick up a message left by an earlier line.
    last_message.clear();
    int r = read_movetext(f, line, &zugnr);
    if (r == MOVETEXT_ERROR) game_.error = last_message.empty() ? "no legal move" : last_message;
    if (r == MOVETEXT_FULL) game_.error = "too many plies";
    if (r == MOVETEXT_NEXT_GAME) {
      game_.error = "comment or variation not closed";
      finish();
      return true;
    }
    // Only a plain line end lets the next line continue this game.
    game_.done = r != MOVETEXT_LINE_END;
    return false;
  }

  // A line too long to read: the game it stands in is left out, or the line is named alone.
  void too_long(long offset) {
    if (game_.open) {
      if (game_.error.empty()) game_.error = "line too long";
      return;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%s:%d: line too long", path_, line_number(starts_, offset));
    out_->problems.push_back(text);
  }

  void run(FILE* f) {
    // Must come first: it reads the whole file, then rewinds it for the real pass.
    starts_ = line_starts(f);
    static char line[PGN_LINE_SIZE];
    long offset = std::ftell(f);
    int r = read_pgn_line(f, line, PGN_LINE_SIZE);
    while (r != PGN_LINE_END) {
      bool next_ready = false;
      if (r == PGN_LINE_TOO_LONG) too_long(offset);
      else if (line[0] == '[') tag(line, offset);
      else if (!blank_line(line)) next_ready = movetext(f, line, offset);
      if (next_ready) {
        // The next game's first line is already in the buffer, so its offset is the file position
        // less its length, and it is handled without another read.
        offset = std::ftell(f) - long(std::strlen(line));
        r = PGN_LINE_OK;
        continue;
      }
      offset = std::ftell(f);
      r = read_pgn_line(f, line, PGN_LINE_SIZE);
    }
    // No tag follows the last game, so it is closed here.
    finish();
  }

 private:
  const char* path_;
  ECO_FILE* out_;
  std::vector<long> starts_;
  GAME game_;
};

}  // namespace

std::string eco_name(const ECO_LINE& line) {
  if (line.variation.empty()) return line.opening;
  return line.opening + ", " + line.variation;
}

bool read_eco_file(const char* path, ECO_FILE* out) {
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  void (*shown)(const char*) = display_hooks.show_message;
  // Diverts the reader's messages into last_message, where movetext picks them up; the previous
  // hook is put back after the run.
  display_hooks.show_message = keep_message;
  set_initial_position();
  // Reader::start begins every game from start_board, so it must be set before run.
  start_board = board;
  Reader(path, out).run(f);
  display_hooks.show_message = shown;
  std::fclose(f);
  return true;
}
