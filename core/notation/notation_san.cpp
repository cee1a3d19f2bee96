/*
 * Writes moves as SAN and finds the move a SAN text names, both against the shared list zugliste.
 * Reading works by writing: san_to_intern renders each listed move and compares the texts, in
 * passes from exact to looser forms, so a strict match beats a loose one and within a pass the
 * earliest entry wins. Disambiguation depends on the same list, so zugliste must hold the
 * position's moves before a move is written.
 */
#include "notation/notation_san.h"

#include <cstring>
#include <initializer_list>

#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/game_moves.h"
#include "board/search_data.h"

int san_nodisamb;

namespace {

inline char file_char(int s) { return char('a' + (s & 7)); }
inline char rank_char(int s) { return char('1' + ((s >> 3) & 7)); }

// A working copy of a move text with the edits the relaxed forms need.
struct Text {
  char s[2 * MOVE_TEXT_SIZE + 4] = "";
  explicit Text(const char* from = "") { std::snprintf(s, sizeof s, "%s", from); }
  // Drops the first c (or the last one when last is set); true when one was there.
  bool drop(char c, bool last = false) {
    char* p = last ? std::strrchr(s, c) : std::strchr(s, c);
    if (!p) return false;
    // strlen(p) still counts the dropped character, so the terminator moves down as well.
    std::memmove(p, p + 1, std::strlen(p));
    return true;
  }
  Text without(char c) const {
    Text t = *this;
    t.drop(c);
    return t;
  }
  Text plus(const char* tail) const {
    Text t = *this;
    std::strncat(t.s, tail, sizeof t.s - std::strlen(t.s) - 1);
    return t;
  }
  bool is(const char* text) const { return std::strcmp(s, text) == 0; }
};

Text san_of(MOVE m) {
  Text t;
  intern_to_san(m, t.s);
  return t;
}

bool is_pawn_capture(MOVE m) { return (m & MV_CAPTURE) && move_kind(m) == K_PAWN; }
// MV_SPECIAL alone is not enough: on a castling move it marks the long side, so the capture flag
// must be set and the promotion flag clear.
bool is_en_passant(MOVE m) { return (m & (MV_CAPTURE | MV_SPECIAL | MV_PROMO)) == (MV_CAPTURE | MV_SPECIAL); }

// Stage 3: the check mark left out, or '+' written for '#'.
bool matches_check_mark(MOVE m, const char* text) {
  // Without the check flag the SAN has no mark to vary, and the exact pass has already tried it.
  if (!(m & MV_CHECK)) return false;
  Text san = san_of(m);
  if ((m & MV_MATE)) {
    Text plus = san;
    // A mate written Qh7# is found from Qh7+ here, and from plain Qh7 once the mark is cut below.
    if (char* p = std::strchr(plus.s, '#')) *p = '+';
    if (plus.is(text)) return true;
  }
  size_t n = std::strlen(san.s);
  if (n && (san.s[n - 1] == '+' || san.s[n - 1] == '#')) san.s[n - 1] = 0;
  return san.is(text);
}

// Stage 4: forms without 'x', '=' or '+', and the long form.
bool matches_relaxed(MOVE m, const char* text) {
  Text san = san_of(m);
  bool check = m & MV_CHECK;
  if (is_pawn_capture(m)) {
    if (std::strncmp(text, san.s, 3) == 0) return true;
    Text plain = san.without('x');
    if (plain.is(text)) return true;
    if (check && plain.without('+').is(text)) return true;
    // For exd6+ taken en passant, plain is ed6+, so both ed6+ep and ed6ep match.
    if (is_en_passant(m) && (plain.plus("ep").is(text) || plain.without('+').plus("ep").is(text))) return true;
  }
  if (m & MV_PROMO) {
    Text plain = san.without('=');
    if (plain.is(text)) return true;
    if (check && plain.without('+').is(text)) return true;
  }
  if (m & MV_CAPTURE) {
    // The second form drops both signs, so exd8=Q+ is also found as ed8Q+ and ed8Q.
    for (const Text& form : {san, san.without('=')}) {
      Text plain = form.without('x');
      if (plain.is(text)) return true;
      if (check && plain.without('+').is(text)) return true;
    }
  }
  // The long form: the kind letter and the coordinate text, promotion letter in English.
  Text lng;
  lng.s[0] = kind_letters_english[move_kind(m)];
  // A blank stands for a kind without a letter; ending the string here leaves the coordinate text
  // alone.
  if (lng.s[0] == ' ') lng.s[0] = 0;
  lng = lng.plus(move_str(m));
  if (char* blank = std::strchr(lng.s, ' ')) *blank = 0;
  // Letters are paired by index: D to Q, T to R, L to B, S to N. The search starts after the first
  // character, which keeps the kind letter as it is, and no English letter here is also a German
  // one, so nothing is converted twice.
  static constexpr char german[] = "DTLS", english[] = "QRBN";
  for (int i = 0; i < 4; i++)
    if (lng.s[0])
      if (char* p = std::strchr(lng.s + 1, german[i])) *p = english[i];
  if (lng.is(text)) return true;
  lng.drop('+', true);
  lng.drop('#', true);
  if (lng.is(text)) return true;
  size_t n = std::strlen(lng.s);
  // A final letter is taken as the promotion piece: a form e7e8Q is also tried as e7e8=Q.
  if (n && ((lng.s[n - 1] >= 'A' && lng.s[n - 1] <= 'Z') || (lng.s[n - 1] >= 'a' && lng.s[n - 1] <= 'z'))) {
    char last = lng.s[n - 1];
    lng.s[n - 1] = 0;
    char tail[3] = {'=', last, 0};
    if (lng.plus(tail).is(text)) return true;
  }
  return false;
}

// Stage 5: a pseudo-legal move's SAN, with a check mark the text carries.
bool matches_pseudo(MOVE m, const char* text) {
  Text san = san_of(m);
  if (san.is(text)) return true;
  // The mark is added to the written SAN, so a listed move without a check flag still matches: Nf3
  // with '+' equals the text Nf3+.
  if (std::strchr(text, '+') && san.plus("+").is(text)) return true;
  return std::strchr(text, '#') && san.plus("#").is(text);
}

// Moves start at entry 1 and zugliste_len is one past the last. Returning 0 means no match.
MOVE find_in_list(const char* text, bool (*matches)(MOVE, const char*)) {
  for (int i = 1; i < zugliste_len; i++)
    if (matches(zugliste[i], text)) return zugliste[i];
  return 0;
}

bool matches_exact(MOVE m, const char* text) { return san_of(m).is(text); }

}  // namespace

void san_body(char* out, MOVE m) { san_body_among(out, m, zugliste, zugliste_len); }

void san_body_among(char* out, MOVE m, const MOVE* list, int len) {
  int from = move_from(m), to = move_to(m), kind = move_kind(m);
  bool same_file = false, same_rank = false, others = false;
  if (!san_nodisamb) {
    for (int i = 1; i < len; i++) {
      MOVE o = list[i];
      // Rivals are moves of the same kind to the same square from elsewhere; entries flagged
      // MV_BAD do not force a longer text.
      if ((o & MV_BAD) || move_kind(o) != kind || move_to(o) != to || move_from(o) == from) continue;
      others = true;
      if ((move_from(o) & 7) == (from & 7)) same_file = true;
      if ((move_from(o) >> 3) == (from >> 3)) same_rank = true;
    }
  }
  int n = 0;
  if (kind != K_PAWN) out[n++] = kind_letters_english[kind];
  if (kind == K_PAWN) {
    if (m & MV_CAPTURE) out[n++] = file_char(from);
  } else if (others) {
    // The file is preferred, then the rank, then both. Rooks on a1 and h1 going to d1 share only
    // the rank, giving Rad1; rooks on a1 and a5 going to a3 share the file, giving R1a3.
    if (!same_file) {
      out[n++] = file_char(from);
    } else if (!same_rank) {
      out[n++] = rank_char(from);
    } else {
      out[n++] = file_char(from);
      out[n++] = rank_char(from);
    }
  }
  if (m & MV_CAPTURE) out[n++] = 'x';
  out[n++] = file_char(to);
  out[n++] = rank_char(to);
  out[n] = 0;
}

int intern_to_san(MOVE m, char* out) { return intern_to_san_among(m, out, zugliste, zugliste_len); }

int intern_to_san_among(MOVE m, char* out, const MOVE* list, int len) {
  int n;
  // A move with both flags is written as a promotion, not as castling.
  if ((m & (MV_CASTLE | MV_PROMO)) == MV_CASTLE) {
    std::strcpy(out, (m & MV_SPECIAL) ? "O-O-O" : "O-O");
    n = int(std::strlen(out));
  } else if (m & MV_PROMO) {
    n = 0;
    // The origin file is enough: pawns reaching one square by capture come from different files,
    // and a push has a single origin.
    if (m & MV_CAPTURE) {
      out[n++] = file_char(move_from(m));
      out[n++] = 'x';
    }
    out[n++] = file_char(move_to(m));
    out[n++] = rank_char(move_to(m));
    out[n++] = '=';
    out[n++] = promo_letters[move_promo_index(m)];
    out[n] = 0;
  } else {
    san_body_among(out, m, list, len);
    n = int(std::strlen(out));
  }
  // The mark overwrites the terminator, hence the new one below. MV_MATE counts only together with
  // MV_CHECK.
  if (m & MV_CHECK) out[n++] = (m & MV_MATE) ? '#' : '+';
  out[n] = 0;
  return n;
}

void san_to_intern(const char* text, MOVE* out) {
  *out = 0;
  if (!text) return;
  // 1. The legal list, unless a ponder search holds it.
  if (!inpb) gen_game_moves();
  // 2.-4. Exact, check marks, relaxed forms.
  for (auto matches : {matches_exact, matches_check_mark, matches_relaxed})
    if ((*out = find_in_list(text, matches))) return;
  // 5. The pseudo-legal moves.
  if (!inpb) {
    // This overwrites zugliste, which stays pseudo-legal on return even when nothing matches;
    // callers needing legal moves must generate them again.
    gen_pseudo_moves();
    if ((*out = find_in_list(text, matches_pseudo))) return;
  }
  // 6. No match.
  log_printf("san_to_intern(%s): pseudo legal moves\n", text);
  // During a ponder search no pseudo-legal moves were generated, so this logs the list as it
  // stood.
  for (int i = 1; i < zugliste_len; i++) {
    char san[SAN_TEXT_SIZE];
    intern_to_san(zugliste[i], san);
    log_printf("%s ", san);
  }
  log_printf("\n");
}

void norm_castling(char* text) {
  // The long form is tested first because 0-0-0 also begins with 0-0. Copying without a terminator
  // keeps what follows, so 0-0+ becomes O-O+.
  if (std::strncmp(text, "0-0-0", 5) == 0 || std::strncmp(text, "o-o-o", 5) == 0) std::memcpy(text, "O-O-O", 5);
  else if (std::strncmp(text, "0-0", 3) == 0 || std::strncmp(text, "o-o", 3) == 0) std::memcpy(text, "O-O", 3);
}
