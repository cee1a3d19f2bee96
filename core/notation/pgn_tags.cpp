/*
 * Parses a game's tag lines into a static table and formats a one-line description from the
 * values. getgameinfo finds the first text line, clears the old values, then stores one tag per
 * line until a line does not begin with '['. That line stays in the caller's buffer, which
 * therefore serves as input and output. The values are shared by all calls, so *fen points to text
 * that the next game's tags overwrite.
 */
#include "notation/pgn_tags.h"

#include <cstring>
#include <initializer_list>

#include "base/log_streams.h"

namespace {

// Indexes into values; pgn_tags ties each one to its tag name.
enum { EVENT, SITE, DATE, ROUND, WHITE_TAG, BLACK_TAG, RESULT, SETUP, FEN_TAG };

char values[PGN_TAG_COUNT][PGN_VALUE_SIZE];
const char prefix[] = "getgameinfo: ";

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* skip_space(const char* p) {
  while (*p && is_blank(*p)) p++;
  return p;
}

// Reads lines until one holds more than white space; false at the end of the file or at a
// line too long to hold.
bool next_text_line(FILE* f, char* line, int maxlen) {
  // The line in hand is tested before reading, so one that already holds text is kept.
  while (!*skip_space(line))
    if (read_pgn_line(f, line, maxlen) != PGN_LINE_OK) {
      line[0] = 0;
      return false;
    }
  return true;
}

// Stores the tag of one line; adds its weight to *count. False on a malformed line.
bool read_tag(const char* line, int* count) {
  // First and last quote are used, so quotes inside a value survive: "A "B" C" gives A "B" C.
  // Escapes are stored as written.
  const char* open = std::strchr(line, '"');
  const char* close = std::strrchr(line, '"');
  if (!open || close == open) {
    log_printf("%skein \" gefunden\n", prefix);
    return false;
  }
  const char* bracket = std::strchr(line, '[');
  const char* blank = bracket ? std::strchr(bracket, ' ') : nullptr;
  if (!blank) {
    log_printf("%skein Blank gefunden\n", prefix);
    return false;
  }
  size_t name_len = size_t(blank - bracket - 1);
  for (PGN_TAG& tag : pgn_tags) {
    // Lengths must agree too, or a tag named Whi would match White on its three characters. A name
    // not in the table is passed over without an error.
    if (std::strlen(tag.name) != name_len || std::strncmp(tag.name, bracket + 1, name_len) != 0) continue;
    // A repeated tag replaces the earlier value, but its weight is added again.
    std::snprintf(tag.value, PGN_VALUE_SIZE, "%.*s", int(close - open - 1), open + 1);
    *count += tag.weight;
    break;
  }
  return true;
}

bool unknown(const char* name) { return !name[0] || name[0] == '?'; }

}  // namespace

PGN_TAG pgn_tags[PGN_TAG_COUNT] = {
    {"Event", values[EVENT], 1}, {"Site", values[SITE], 1},   {"Date", values[DATE], 1},
    {"Round", values[ROUND], 0}, {"White", values[WHITE_TAG], 1}, {"Black", values[BLACK_TAG], 1},
    {"Result", values[RESULT], 1}, {"SetUp", values[SETUP], 0}, {"FEN", values[FEN_TAG], 0},
};

int read_pgn_line(FILE* f, char* line, int size) {
  int len = 0, c;
  bool any = false, too_long = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (len < size - 1) line[len++] = char(c);
    else too_long = true;
    if (c == '\n') break;
  }
  if (size > 0) line[too_long ? 0 : len] = 0;
  // A last line without a line end still counts as a line; only a call that read nothing reports
  // the end.
  if (!any) return PGN_LINE_END;
  if (too_long) {
    log_printf("PGN-Zeile laenger als %d Zeichen ueberlesen\n", size - 1);
    return PGN_LINE_TOO_LONG;
  }
  return PGN_LINE_OK;
}

int getgameinfo(FILE* f, char* line, char* gameinfo, char** fen, int maxlen) {
  *fen = nullptr;
  // 1. The first line with text must be a tag line.
  if (!next_text_line(f, line, maxlen)) return -1;
  const char* p = skip_space(line);
  // The first tag must stand at the start of its line; later tag lines may be indented.
  if (p != line) {
    log_printf("%sProblem beim Ueberlesen von Blanks, p= <%s>\n", prefix, p);
    log_printf(" line= <%s>\n", line);
    return -1;
  }
  if (*p != '[') {
    log_printf("%s[ fehlt, line= <%s>\n", prefix, line);
    return -1;
  }
  // 2.-3. The tag lines.
  for (PGN_TAG& tag : pgn_tags) tag.value[0] = 0;
  int count = 0;
  do {
    if (!read_tag(line, &count)) return -1;
    // An overlong line leaves line empty, so next_text_line goes on to the one after it. At the
    // file's end that call fails and the loop stops.
    if (read_pgn_line(f, line, maxlen) != PGN_LINE_OK) line[0] = 0;
    if (!next_text_line(f, line, maxlen)) break;
  } while (*skip_space(line) == '[');
  // 4. The place: Site and Event.
  for (int i : {SITE, EVENT})
    if (values[i][0] == '?') values[i][0] = 0;
  char place[2 * PGN_VALUE_SIZE + 2];
  std::snprintf(place, sizeof place, "%s %s", values[SITE], values[EVENT]);
  // 5. The description.
  const char *white = values[WHITE_TAG], *black = values[BLACK_TAG];
  const char *result = values[RESULT], *date = values[DATE], *round = values[ROUND];
  // With just one name known, it gets the whole 27-character name column. The fields add up to at
  // most 27+1+3+1+4+1+4+1+37 = 79 characters, which fills GAMEINFO_SIZE with the terminator.
  if (unknown(white) && !unknown(black)) {
    std::snprintf(gameinfo, GAMEINFO_SIZE, "%-27.27s %3.3s %.4s (%.2s) %.37s", black, result, date, round, place);
  } else if (unknown(black) && !unknown(white)) {
    std::snprintf(gameinfo, GAMEINFO_SIZE, "%-27.27s %3.3s %.4s (%.2s) %.37s", white, result, date, round, place);
  } else {
    size_t lw = std::strlen(white), lb = std::strlen(black);
    // Lengths 15 and 8 make 23, so both names fit uncut when joined: 23 + 3 = 26 of 27. Lengths 20
    // and 10 exceed 24, so each name gets a fixed 12 characters.
    if ((lw <= 12 && lb <= 12) || lw + lb > 24) {
      std::snprintf(gameinfo, GAMEINFO_SIZE, "%-12.12s - %-12.12s %3.3s %.4s (%.2s) %.37s", white, black, result,
                    date, round, place);
    } else {
      char names[56];  // the two names are 24 characters at most here
      std::snprintf(names, sizeof names, "%.24s - %.24s", white, black);
      std::snprintf(gameinfo, GAMEINFO_SIZE, "%-27.27s %3.3s %.4s (%.2s) %.37s", names, result, date, round, place);
    }
  }
  // 6. A set-up position.
  if (values[SETUP][0] || values[FEN_TAG][0]) *fen = values[FEN_TAG];
  // 7. Each roster tag once.
  if (count != 6) {
    log_printf("%snur %d Tags gefunden!\n", prefix, count);
    return -1;
  }
  return 0;
}
