/*
 * Prepares text for the screen by walking it as UTF-8 sequences, each counted as one cell.
 * sequence_length is the shared base: safe_text and text_cells step by its result, or by one byte
 * when it returns 0, so malformed input still moves forward.
 */
#include "shared/screen_text.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

constexpr int C1_FIRST = 0x80, C1_LAST = 0x9f;

bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// Length of the UTF-8 sequence at p, 0 when p holds none.
int sequence_length(const unsigned char* p) {
  // Lead bytes C0, C1 and F5 upwards start no valid UTF-8. ASCII gives 0 too, and callers then
  // take one byte.
  int n = p[0] >= 0xc2 && p[0] <= 0xdf ? 2 : p[0] >= 0xe0 && p[0] <= 0xef ? 3 : p[0] >= 0xf0 && p[0] <= 0xf4 ? 4 : 0;
  for (int k = 1; k < n; k++)
    if (!continuation(p[k])) return 0;
  return n;
}

}  // namespace

int safe_text(char* out, size_t size, const char* text, int max_cells, char replacement) {
  if (size == 0) return 0;
  size_t len = text ? std::strlen(text) : 0;
  while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r')) len--;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  size_t o = 0;
  int cells = 0;
  for (size_t i = 0; i < len && cells < max_cells;) {
    int n = sequence_length(p + i);
    if (n > 0 && i + size_t(n) > len) n = 0;
    bool control = p[i] < 32 || p[i] == 127 || (n == 0 && p[i] >= C1_FIRST && p[i] <= C1_LAST) ||
                   (n == 2 && p[i] == 0xc2 && p[i + 1] <= C1_LAST);
    // A control is written as one byte even when it was read as two: C2 85 becomes one replacement
    // and one cell.
    size_t take = control ? 1 : n > 0 ? size_t(n) : 1;
    // Stops while a byte is left for the terminating zero; a sequence that does not fit whole is
    // left out.
    if (o + take >= size) break;
    if (control) out[o++] = replacement;
    else std::memcpy(out + o, p + i, take), o += take;
    i += n > 0 ? size_t(n) : 1;
    cells++;
  }
  out[o] = 0;
  return cells;
}

int text_cells(const char* text) {
  int cells = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; cells++) {
    int n = sequence_length(p);
    p += n > 0 ? n : 1;
  }
  return cells;
}

void append_padded(char* out, size_t size, const char* text, int width) {
  size_t o = std::strlen(out);
  for (const char* p = text; *p && o + 1 < size; p++) out[o++] = *p;
  // Pads by cells, not bytes: "Zürich" is 7 bytes but 6 cells, so width 8 adds two blanks.
  for (int c = text_cells(text); c < width && o + 1 < size; c++) out[o++] = ' ';
  if (o < size) out[o] = 0;
}

bool utf8_terminal() {
  static int known = -1;
  if (known < 0) {
    const char* name = nullptr;
    // This is the locale's own order of precedence. The first non-empty variable decides, so
    // LC_ALL=C gives false even when LANG names UTF-8.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && v[0]) {
        name = v;
        break;
      }
    }
    known = name && (strcasestr(name, "UTF-8") || strcasestr(name, "UTF8")) ? 1 : 0;
  }
  return known == 1;
}
