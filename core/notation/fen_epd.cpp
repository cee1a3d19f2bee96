#include "notation/fen_epd.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "notation/target_moves.h"

namespace {

constexpr int MESSAGE_SIZE = 96;
constexpr int COUNTER_LIMIT = 100000000;  // larger counters are kept at this value

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
inline const char* skip_blanks(const char* p) {
  while (*p == ' ') p++;
  return p;
}
inline const char* skip_space(const char* p) {
  while (*p && is_blank(*p)) p++;
  return p;
}
// A character for a message: the end of the text shows as a blank.
inline char shown(char c) { return c ? c : ' '; }

// Formats an error, logs it with the routine's name and the whole input, and shows it.
void report(const char* who, const char* input, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void report(const char* who, const char* input, const char* fmt, ...) {
  char message[MESSAGE_SIZE];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(message, sizeof message, fmt, ap);
  va_end(ap);
  log_printf("%s: %s in %s\n", who, message, input);
  display_hooks.show_message(message);
}

// The digits at p as a number, 0 without digits; p is left after them.
int read_number(const char*& p) {
  int n = 0;
  for (; *p >= '0' && *p <= '9'; p++)
    if (n < COUNTER_LIMIT) n = n * 10 + (*p - '0');
  return n;
}

// Is side's king attacked by the other side's men on the board b?
bool king_attacked(const BOARD& b, int side) {
  int k = -1;
  for (int s = 0; s < 64; s++)
    if (b.sq[s] == kind_code[side][K_KING]) k = s;
  int kf = k & 7, kr = k >> 3;
  for (int s = 0; s < 64; s++) {
    PIECE c = b.sq[s];
    if (!c || piece_info[c].colour == side) continue;
    int df = kf - (s & 7), dr = kr - (s >> 3);
    int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
    switch (piece_info[c].kind) {
      case K_PAWN:
        if (adf == 1 && dr == (side == WHITE ? -1 : 1)) return true;
        break;
      case K_KNIGHT:
        if (adf * adr == 2) return true;
        break;
      case K_KING:
        if (adf <= 1 && adr <= 1) return true;
        break;
      default: {
        int kind = piece_info[c].kind;
        bool diagonal = adf == adr, straight = df == 0 || dr == 0;
        if (!((diagonal && kind != K_ROOK) || (straight && kind != K_BISHOP))) break;
        int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        int t = s + sr * 8 + sf;
        while (t != k && !b.sq[t]) t += sr * 8 + sf;
        if (t == k) return true;
      }
    }
  }
  return false;
}

// The en-passant square when it fits the position: the side to move can take, a pawn
// stands just past it and the square and the one behind it are empty.
bool en_passant_fits(const BOARD& b, int ep) {
  int ahead = b.rbtm == WHITE ? -8 : 8;  // towards the pawn that made the double step
  int rank = ep >> 3;
  if (rank != (b.rbtm == WHITE ? 5 : 2)) return false;
  return b.sq[ep + ahead] == kind_code[1 - b.rbtm][K_PAWN] && !b.sq[ep] && !b.sq[ep - ahead];
}

// The counters of a FEN or an EPD operation: digits, or the error when there are none.
bool read_counter(const char* who, const char* input, const char*& p, const char* error, int* value) {
  const char* start = p;
  *value = read_number(p);
  if (*value == 0 && *start != '0') {
    report(who, input, error, shown(start[0]), start[0] ? shown(start[1]) : ' ');
    return false;
  }
  return true;
}

}  // namespace

const char* skip_epdfen(const char* line) {
  if (!line) return nullptr;
  // 1. Placement: exactly seven '/'.
  const char* p = skip_space(line);
  int slashes = 0;
  for (; *p && !is_blank(*p); p++) slashes += *p == '/';
  if (slashes != 7) return nullptr;
  // 2. Side to move.
  p = skip_space(p);
  if (*p != 'w' && *p != 'b' && *p != 'W' && *p != 'B') return nullptr;
  p++;
  // 3. Castling.
  p = skip_space(p);
  while (*p && std::strchr("KQkq-", *p)) p++;
  // 4. En passant.
  if (*p && !is_blank(*p)) return nullptr;
  p = skip_space(p);
  while (*p && std::strchr("abcdefgh36-", *p)) p++;
  // 5. Halfmove clock, or the operations.
  if (*p && !is_blank(*p)) return nullptr;
  p = skip_space(p);
  while (*p >= '0' && *p <= '9') p++;
  if (!is_blank(*p)) return p;
  // 6. Move number.
  p = skip_space(p);
  while (*p >= '0' && *p <= '9') p++;
  return p;
}

void pos_to_epdfen(int counters, BOARD pos, char* out) {
  int n = 0;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      PIECE c = pos.sq[rank * 8 + file];
      if (!c || c > BKING) {
        empty++;
        continue;
      }
      if (empty) out[n++] = char('0' + empty);
      empty = 0;
      out[n++] = fen_letters[c];
    }
    if (empty) out[n++] = char('0' + empty);
    if (rank) out[n++] = '/';
  }
  out[n++] = ' ';
  out[n++] = pos.rbtm ? 'b' : 'w';
  out[n++] = ' ';
  if (!(pos.castling & 15)) out[n++] = '-';
  for (int i = 0; i < 4; i++)
    if (pos.castling & (1 << i)) out[n++] = "KQkq"[i];
  out[n++] = ' ';
  if (pos.ep < 64) {
    out[n++] = char('a' + (pos.ep & 7));
    out[n++] = char('1' + (pos.ep >> 3));
  } else {
    out[n++] = '-';
  }
  out[n] = 0;
  if (counters) std::snprintf(out + n, FEN_TEXT_SIZE - n, " %d %d", locations[1].halfmove, Zugnr_Offset + 1);
}

void pos_to_fen(BOARD pos, char* out) { pos_to_epdfen(1, pos, out); }
void pos_to_epd(BOARD pos, char* out) { pos_to_epdfen(0, pos, out); }

void castling_error(const char* text, int index) {
  report("epdfen_to_pos", text, "Fehler im Rochaderecht: <%c>\n", shown(text[index]));
}

const char* epdfen_to_pos(const char* text, BOARD* pos) {
  static const char who[] = "epdfen_to_pos";
  if (!text) return nullptr;
  BOARD b;
  std::memset(&b, 0, sizeof b);
  const char* p = text;
  // 2. Placement, rank 8 first.
  for (int rank = 7; rank >= 0; rank--) {
    for (int file = 0;; p++) {
      char c = *p;
      if (!c) {
        report(who, text, "Stellung unvollstaendig");
        return nullptr;
      }
      if (c == '/' || c == ' ') {
        p++;
        break;
      }
      const char* letter = std::strchr(fen_letters, c);
      int count = c >= '0' && c <= '9' ? c - '0' : 1;
      if (!(c >= '0' && c <= '9') && !letter) {
        report(who, text, "fehlerhafte Figur %c", c);
        return nullptr;
      }
      if (file + count > 8) {
        report(who, text, "zu viele Felder in Reihe %d", rank + 1);
        return nullptr;
      }
      if (letter) b.sq[rank * 8 + file] = PIECE(letter - fen_letters);
      file += count;
    }
  }
  int kings[2] = {0, 0};
  for (int s = 0; s < 64; s++) {
    PIECE c = b.sq[s];
    if (c == WKING || c == BKING) kings[piece_info[c].colour]++;
    if ((c == WPAWN || c == BPAWN) && (s < 8 || s >= 56)) {
      report(who, text, "Bauer auf %c%c", char('a' + (s & 7)), char('1' + (s >> 3)));
      return nullptr;
    }
  }
  if (kings[0] != 1 || kings[1] != 1) {
    report(who, text, "nicht genau ein Koenig je Farbe");
    return nullptr;
  }
  // 3. Side to move.
  p = skip_blanks(p);
  if (*p == 'w' || *p == 'W') {
    b.rbtm = WHITE;
  } else if (*p == 'b' || *p == 'B') {
    b.rbtm = BLACK;
  } else {
    report(who, text, "Fehler in Farbe am Zug: <%c>\n", shown(*p));
    return nullptr;
  }
  if (king_attacked(b, 1 - b.rbtm)) {
    report(who, text, "Seite nicht am Zug steht im Schach");
    return nullptr;
  }
  // 4. Castling, up to the next blank.
  p = skip_blanks(p + 1);
  for (;; p++) {
    char c = *p;
    if (c == ' ') break;
    if (c == '-') continue;
    const char* letter = c ? std::strchr("KQkq", c) : nullptr;
    if (!letter) {
      castling_error(text, int(p - text));
      return nullptr;
    }
    int right = int(letter - "KQkq");
    int king = right < 2 ? 4 : 60;
    PIECE own_king = right < 2 ? WKING : BKING, own_rook = right < 2 ? WROOK : BROOK;
    int rook = king + (right % 2 == 0 ? 3 : -4);
    if (b.sq[king] == own_king && b.sq[rook] == own_rook)
      b.castling |= uint8_t(1 << right);
    else
      castling_error(text, int(p - text));
  }
  // 5. En passant.
  p = skip_blanks(p);
  if (*p == '-') {
    b.ep = NO_EP;
    p++;
  } else if (*p >= 'a' && *p <= 'h' && (p[1] == '3' || p[1] == '6')) {
    int ep = (p[1] - '1') * 8 + (p[0] - 'a');
    b.ep = en_passant_fits(b, ep) ? uint8_t(ep) : NO_EP;
    p += 2;
  } else {
    report(who, text, "Fehler in EnPassantFeld: <%c%c>\n", shown(p[0]), p[0] ? shown(p[1]) : ' ');
    return nullptr;
  }
  // 6. The rest.
  *pos = b;
  return skip_blanks(p);
}

int fen_to_pos(const char* text, BOARD* pos) {
  static const char who[] = "fen_to_pos";
  BOARD b;
  const char* p = epdfen_to_pos(text, &b);
  if (!p) return -1;
  int halfmove, number;
  if (!read_counter(who, text, p, "Fehler in 50 ZuegeZaehler: <%c%c>\n", &halfmove)) return -1;
  if (*p) p++;
  p = skip_blanks(p);
  if (!read_counter(who, text, p, "Fehler in ZugOffset: <%c%c>\n", &number)) return -1;
  *pos = b;
  locations[1].halfmove = uint8_t(halfmove);
  Zugnr_Offset = number - 1;
  return 0;
}

int epd_to_pos(const char* text, BOARD* pos) {
  static const char who[] = "epd_to_pos";
  BOARD b;
  const char* rest = epdfen_to_pos(text, &b);
  if (!rest) return -1;
  // 2. The operations; the counters are read first so that an error changes nothing.
  const char* ops = rest > text ? rest - 1 : rest;
  auto find_move_op = [&](const char* name) -> const char* {
    const char* q = std::strstr(ops, name);
    return q && q > text && q[-1] == ' ' ? q + 3 : nullptr;
  };
  const char* am = find_move_op("am ");
  const char* bm = find_move_op("bm ");
  const char* fmvn = std::strstr(ops, " fmvn ");
  const char* hmvc = std::strstr(ops, " hmvc ");
  int number = 0, halfmove = 0;
  if (fmvn) {
    const char* q = skip_blanks(fmvn + 6);
    if (!read_counter(who, text, q, "Fehler in ZugOffset: <%c%c>\n", &number)) return -1;
  }
  if (hmvc) {
    const char* q = skip_blanks(hmvc + 6);
    if (!read_counter(who, text, q, "Fehler in 50 ZuegeZaehler: <%c%c>\n", &halfmove)) return -1;
  }
  // 3. Target moves, named in the position just read as the game position.
  BOARD saved = board;
  *pos = b;
  board = b;
  if (fmvn) Zugnr_Offset = number - 1;
  for (const char* list : {am, bm}) {
    if (!list) continue;
    int avoid = list == am;
    // With both, the moves to find are kept; the targets carry one avoid flag.
    if (avoid && bm) {
      log_printf("%s: am neben bm, am-Zuege nicht gespeichert: %.60s\n", who, am);
      continue;
    }
    const char* q = skip_blanks(list);
    while (*q && *q != ';') {
      add_target_move(q, avoid);
      while (*q && *q != ' ' && *q != ';') q++;
      q = skip_blanks(q);
    }
  }
  // 7. The position's history record.
  init_db();
  add_location(1);
  if (hmvc) locations[1].halfmove = uint8_t(halfmove);
  if (pos != &board) board = saved;
  return 0;
}
