/*
 * Turns values, clocks, squares and keys into text for logs and for the UCI output. The value
 * writers share one split: at or beyond plus or minus EDITION.mate_range a value is a mate
 * distance, or stays a raw number in valcentstr, and between them 64 units make one pawn. valstr,
 * valcentstr and uci_score each keep a static buffer that their next call overwrites, so a caller
 * needing two texts at once uses valstr_buf with its own memory.
 */
#include "base/value_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/log_streams.h"
#include "base/bitboard.h"

const char version_text[] = "Version 3.61";

int valstr_buf(VALUE v, char* out) {
  int n;
  if (v >= EDITION.mate_range) {
    n = std::snprintf(out, VALUE_TEXT_SIZE, "  M%-2d ", mate_moves_won(v));
  } else if (v <= -EDITION.mate_range) {
    n = std::snprintf(out, VALUE_TEXT_SIZE, " -M%-2d ", mate_moves_lost(v));
  } else {
    // The fraction is taken from the absolute value so that it carries no sign of its own: -96
    // gives -1 and 32 * 100 / 64 = 50, hence " -1.50".
    n = std::snprintf(out, VALUE_TEXT_SIZE, "%3d.%02d", v / 64, (std::abs(v) % 64) * 100 / 64);
    // Integer division turns -32 into 0, which prints without a sign. The minus goes into the
    // second padding blank: "  0.50" becomes " -0.50".
    if (v / 64 == 0 && v < 0) out[1] = '-';
  }
  // snprintf returns the length it wanted, so the result is capped at what fits in out.
  return n < VALUE_TEXT_SIZE ? n : VALUE_TEXT_SIZE - 1;
}

const char* valstr(VALUE v) {
  static char text[VALUE_TEXT_SIZE];
  valstr_buf(v, text);
  return text;
}

const char* valcentstr(VALUE v) {
  static char text[VALUE_TEXT_SIZE];
  if (v >= EDITION.mate_range) {
    log_printf("valcentstr: valu= %d, (ZV-valu)/%d= %d\n", v, EDITION.mate_step, (ZV - v) / EDITION.mate_step);
    std::snprintf(text, sizeof text, "%d", v);
  } else if (v <= -EDITION.mate_range) {
    log_printf("valcentstr: valu= %d, (ZV+valu)/%d= %d\n", v, EDITION.mate_step, (ZV + v) / EDITION.mate_step);
    std::snprintf(text, sizeof text, "%d", v);
  } else {
    // Multiplying first keeps the fraction: 100 gives 10000 / 64 = 156, while 100 / 64 would
    // already have dropped to 1.
    std::snprintf(text, sizeof text, "%d", v * 100 / 64);
  }
  return text;
}

const char* uci_score(VALUE v) {
  static char text[VALUE_TEXT_SIZE];
  if (v >= EDITION.mate_range)
    std::snprintf(text, sizeof text, "mate %d", mate_moves_won(v));
  else if (v <= -EDITION.mate_range)
    std::snprintf(text, sizeof text, " mate -%d", mate_moves_lost(v));
  else
    std::snprintf(text, sizeof text, "cp %d", v * 100 / 64);
  return text;
}

void clock_str(int secs, char* out) {
  if (secs < 0) {
    std::snprintf(out, CLOCK_TEXT_SIZE, "        ");
    return;
  }
  // Eight characters hold 99 hours.
  unsigned h = std::min(unsigned(secs) / 3600, 99u), m = unsigned(secs) % 3600 / 60, s = unsigned(secs) % 60;
  char text[32];
  if (h > 0)
    std::snprintf(text, sizeof text, "%2.2u:%02u:%02u", h, m, s);
  else
    std::snprintf(text, sizeof text, "   %2.2u:%02u", m, s);
  std::snprintf(out, CLOCK_TEXT_SIZE, "%.8s", text);
}

void print_board(FILE* f, const unsigned char squares[64]) {
  if (!f) return;
  std::fputc('\n', f);
  for (int rank = 7; rank >= 0; rank--) {
    for (int file = 0; file < 8; file++) {
      unsigned c = squares[rank * 8 + file];
      std::fprintf(f, "%c ", c <= BKING ? german_letters[c] : '?');
    }
    std::fputc('\n', f);
  }
  std::fputc('\n', f);
}

void print_bitboard(FILE* f, unsigned lo, unsigned hi) {
  if (!f) return;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  BITBOARD set = (BITBOARD(hi) << 32) | lo;
  std::fputc('\n', f);
  for (int rank = 7; rank >= 0; rank--) {
    std::fprintf(f, "%d ", rank + 1);
    for (int file = 0; file < 8; file++) {
      std::fputs((set & sq_bit(rank * 8 + file)) ? "x " : ". ", f);
    }
    std::fputc('\n', f);
  }
  std::fputs("  a b c d e f g h\n", f);
}

int keycmp(const unsigned a[2], const unsigned b[2]) {
  if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
  if (a[0] != b[0]) return a[0] < b[0] ? -1 : 1;
  return 0;
}

// Walks back from the dot over the digits before it, so "Version 3.61" gives 3 and 61. atoi stops
// at the first character that is no digit.
void get_version(int* major, int* minor) {
  *major = *minor = 0;
  const char* dot = std::strchr(version_text, '.');
  if (!dot) return;
  const char* p = dot;
  while (p > version_text && p[-1] >= '0' && p[-1] <= '9') p--;
  *major = std::atoi(p);
  *minor = std::atoi(dot + 1);
}

// Three characters shrink to one, so out never overtakes p and the text can be rewritten in place.
// Another letter after the pair loses only its prefix, and a pair at the very end is copied
// unchanged.
void conv_umlauts(char* text) {
  if (!text) return;
  char* out = text;
  for (const char* p = text; *p;) {
    if (p[0] == '\\' && p[1] == '"' && p[2]) {
      switch (p[2]) {
        case 'a': *out++ = char(0x84); break;
        case 'o': *out++ = char(0x94); break;
        case 'u': *out++ = char(0x81); break;
        default: *out++ = p[2];
      }
      p += 3;
    } else {
      *out++ = *p++;
    }
  }
  *out = 0;
}
