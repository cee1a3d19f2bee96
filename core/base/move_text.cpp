/*
 * Converts moves between their packed form and text. move_to_text produces the long text for
 * move_str, fprint_move and print_move, while coord_text and coord_to_intern write and read plain
 * coordinates. print_gamemove has its own layouts for the printed game and relies on zugnr to tell
 * which side moved.
 */
#include "base/move_text.h"

#include <cstring>

#include "base/game_record.h"
#include "base/run_flags.h"

FILE* prnfile;
int chess232;

namespace {

// These marks all lie above 63, so none can be mistaken for a real square.
constexpr MOVE NO_FROM = 255, NO_TO = 127, BAD_SQUARE = 255;

inline char file_char(int s) { return char('a' + (s & 7)); }
inline char rank_char(int s) { return char('1' + ((s >> 3) & 7)); }

// Promotion index of a letter of "DTSL" or "QRNB" in either case, else -1.
int promo_index(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // strchr also finds the terminating NUL, so without this test an empty character would yield an
  // index past the last letter.
  if (!c) return -1;
  if (const char* p = std::strchr(promo_letters_german, c)) return int(p - promo_letters_german);
  if (const char* p = std::strchr(promo_letters, c)) return int(p - promo_letters);
  return -1;
}

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void cut_newline(char* text) {
  if (!text) return;
  if (char* nl = std::strchr(text, '\n')) *nl = 0;
}

int movcmp(const MOVE* a, const MOVE* b) {
  if (move_from(*a) != move_from(*b) || move_to(*a) != move_to(*b)) return 1;
  if ((*a & MV_PROMO) && move_promo_index(*a) != move_promo_index(*b)) return 1;
  return 0;
}

int same_move(const MOVE* a, const MOVE* b) { return movcmp(a, b) == 0; }

int move_to_text(char* out, MOVE m) {
  int from = move_from(m), to = move_to(m);
  int n = 0;
  // A zero move has equal squares and prints as the null move. So does the 255/255 result of
  // unreadable input, because this test comes before the range test.
  if (from == to) {
    std::memcpy(out, "NULMOV ", 8);
    return 7;
  }
  if (from >= 64) {
    std::memcpy(out, "???", 4);
    return 3;
  }
  if (m & MV_BAD) out[n++] = '?';
  out[n++] = file_char(from);
  out[n++] = rank_char(from);
  out[n++] = (m & MV_CAPTURE) ? 'x' : '-';
  out[n++] = file_char(to);
  out[n++] = rank_char(to);
  if (m & MV_PROMO) out[n++] = (protocol_mode ? promo_letters : promo_letters_german)[move_promo_index(m)];
  // A move marked bad gets no check sign: '?', five characters and a promotion letter already make
  // 7, which with the NUL fills MOVE_TEXT_SIZE.
  if (!(m & MV_BAD) && (m & MV_CHECK)) out[n++] = (m & MV_MATE) ? '#' : '+';
  // The two tests chain: "e2-e4" has length 5 and gets both blanks, "e7-e8D" has length 6 and gets
  // one.
  if (n == 5) out[n++] = ' ';
  if (n == 6) out[n++] = ' ';
  out[n] = 0;
  return n;
}

const char* move_str(MOVE m) {
  static char text[MOVE_TEXT_SIZE];
  move_to_text(text, m);
  return text;
}

void fprint_move(FILE* stream, MOVE m) {
  if (!stream) return;
  char text[MOVE_TEXT_SIZE];
  move_to_text(text, m);
  std::fputs(text, stream);
}

int print_move(MOVE m) {
  char text[MOVE_TEXT_SIZE];
  int n = move_to_text(text, m);
  std::fputs(text, stdout);
  return n;
}

void coord_text(MOVE m, char out[6], const char* letters) {
  int from = move_from(m), to = move_to(m);
  out[0] = file_char(from);
  out[1] = rank_char(from);
  out[2] = file_char(to);
  out[3] = rank_char(to);
  out[4] = (m & MV_PROMO) ? letters[move_promo_index(m)] : 0;
  out[5] = 0;
}

void coord_to_intern(const char* text, MOVE* m) {
  MOVE sq[2] = {NO_FROM, NO_TO};
  MOVE flags = 0;
  int done = 0;   // squares completed
  int file = -1;  // file of the square being read
  const char* p = text ? text : "";
  for (; *p && !is_blank(*p) && done < 2; p++) {
    char c = *p;
    if (done == 1 && file < 0) {
      // A single square with a promotion letter (e8D): the to-square stays untyped.
      const char* q = c == '=' ? p + 1 : p;
      // The letter must end the word, because b and d are also files: in "e8b" the b is a bishop,
      // in "e7b8" it starts the to-square.
      if (promo_index(*q) >= 0 && (!q[1] || is_blank(q[1]))) {
        flags = MV_PROMO | (MOVE(promo_index(*q)) << 4);
        break;
      }
    }
    if (c >= 'a' && c <= 'h') {
      file = c - 'a';
    } else if (c >= '1' && c <= '8' && file >= 0) {
      // For "e2" the file is 4 and the rank digit adds 1 * 8, giving square 12.
      sq[done++] = MOVE((c - '1') * 8 + file);
      file = -1;
    } else {
      // Any other character, even the '-' of "e2-e4", or a rank digit without a file before it
      // voids both squares.
      sq[0] = sq[1] = BAD_SQUARE;
      break;
    }
  }
  if (done == 2) {
    // A promotion letter may follow the to-square, after an optional '='.
    const char* q = *p == '=' ? p + 1 : p;
    if (promo_index(*q) >= 0) flags = MV_PROMO | (MOVE(promo_index(*q)) << 4);
  }
  *m = (sq[1] << 24) | (sq[0] << 16) | flags;
}

void print_gamemove(MOVE m) {
  if (!prnfile) return;
  int from = move_from(m) & 63, to = move_to(m) & 63;
  char suffix[3] = "";
  if (m & MV_PROMO) {
    suffix[0] = '/';
    suffix[1] = promo_letters_german[move_promo_index(m)];
  }
  if (!chess232) {
    std::fprintf(prnfile, "%s%c%c-%c%c%s\n", zugnr % 2 == 0 ? "\t" : "", file_char(from), rank_char(from),
                 file_char(to), rank_char(to), suffix);
  } else {
    char text[16];
    // Castling notation is used just when MV_CASTLE stands without MV_PROMO; MV_SPECIAL then
    // selects the long side.
    if ((m & (MV_CASTLE | MV_PROMO)) == MV_CASTLE)
      std::snprintf(text, sizeof text, "%s", (m & MV_SPECIAL) ? "0-0-0" : " 0-0");
    else
      std::snprintf(text, sizeof text, "%c%c%c%c%c%c%s", kind_letters_german[move_kind(m)], file_char(from),
                    rank_char(from), (m & MV_CAPTURE) ? 'x' : '-', file_char(to), rank_char(to), suffix);
    // An odd zugnr opens a numbered line (1 gives move 1, 3 gives move 2), and the even ply after
    // it completes that line.
    if (zugnr % 2 != 0)
      std::fprintf(prnfile, "%3d.   %s\t", (zugnr + 1) / 2, text);
    else
      std::fprintf(prnfile, "   %s\n", text);
  }
  // Flushing after each move hands it on at once instead of when the stream's buffer fills.
  std::fflush(prnfile);
}
