/*
 * Converts the text book into the binary image by playing through it. read_ascii_book takes the
 * file line by line; each move line starts from the initial position, scan_token cuts it into
 * moves, play_token makes them on the program's own board, and book_position enters each position
 * reached into the chains. Because the live game is overwritten, its state is saved before the
 * first move and restored after the last; then write_binary_book empties the chains into the
 * image. The counters, the log and the repair copy are globals, so only one read can run at a
 * time.
 */
#include "books/book_text.h"

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/make_move.h"
#include "board/search_data.h"
#include "books/book_image.h"
#include "books/opening_book.h"

// One array of chain heads per side to move, indexed by the low key bits, null except between
// alloc_book_chains and release_book_chains. write_binary_book frees the entries but not the
// arrays.
BOOK_ENTRY** book_chains[2];
char book_text_name[BOOK_NAME_SIZE];
// Lowest mat_sum any book move of the last read led to; the image header carries it to later runs.
int16_t min_mbtot = NO_MATERIAL;
// lincount is 1 for the first line and goes into each new entry as its lino; moveno counts the
// moves played in the current move line.
int lincount, moveno;
int book_inconsistencies, book_repairs, book_promotions;

namespace {

FILE* book_log;     // the log of the current read
FILE* repair_copy;  // "repair.bok" while repair mode writes it

void book_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void book_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  stream_vprintf(book_log, fmt, ap);
  va_end(ap);
}

void log_board() {
  if (book_log) print_board(book_log, board.sq);
}

// A character below the blank other than the tab ends the line.
bool is_line_end(unsigned char c) { return c < ' ' && c != '\t'; }
bool is_comment_line(const char* line) { return line[0] == ';' || line[0] == '!'; }

// Everything the reader's moves overwrite: the game position, the search board, the
// position history and the move list of one square. A read during a game puts it all back.
struct SAVED_STATE {
  BOARD board;
  MOVE last_game_move;
  // Four words behind cur_move_record, kept only when that pointer is set; it must not change
  // between save and restore.
  int32_t move_record[4];
  LOCATION locations[LOCATION_SLOTS];
  PIECE mailbox[64];
  BITBOARD tploc[13], tmloc[2], attack_map[64], xray_mask, occupied;
  int kingsq[2], mat_sum, mat_balance, men_count, root_balance, jntk, jntm, jntw;
  NODE_REC node_stack[PLY_SLOTS];
  // Pointers into the stacks kept as indexes: p_genpn at &genpn_stack[3] is saved as 3.
  ptrdiff_t node, genpn, genfr, gento, eptarget;
  BITBOARD genpn_stack[PLY_SLOTS], genfr_stack[PLY_SLOTS], gento_stack[PLY_SLOTS], eptarget_stack[PLY_SLOTS];
  int epsq[PLY_SLOTS];
  MOVE movelist[MOVELIST_SIZE];
  int mvvalue[MOVELIST_SIZE], mvorder[MOVELIST_SIZE];
  int lndx[PLY_SLOTS + 1];
  long nodes;
  int srchm[PLY_ARRAY], nmoves[PLY_ARRAY];
  MOVE square_moves[ZUGLISTE_SIZE];
  int square_moves_len;
};

// Taking both arrays by reference makes sizeof the whole array and lets the compiler reject a
// pointer or a different length.
template <class T, size_t N>
void copy_array(T (&to)[N], const T (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}

// A variable added here needs its line in restore_state too, and any new global that the move
// routines write needs both.
void save_state(SAVED_STATE& s) {
  s.board = board;
  s.last_game_move = last_game_move;
  if (cur_move_record) std::memcpy(s.move_record, cur_move_record, sizeof s.move_record);
  copy_array(s.locations, locations);
  copy_array(s.mailbox, mailbox);
  copy_array(s.tploc, tploc);
  copy_array(s.tmloc, tmloc);
  copy_array(s.attack_map, attack_map);
  s.xray_mask = xray_mask;
  s.occupied = occupied;
  copy_array(s.kingsq, kingsq);
  s.mat_sum = mat_sum, s.mat_balance = mat_balance, s.men_count = men_count, s.root_balance = root_balance;
  s.jntk = jntk, s.jntm = jntm, s.jntw = jntw;
  copy_array(s.node_stack, node_stack);
  s.node = node - node_stack;
  s.genpn = p_genpn - genpn_stack, s.genfr = p_genfr - genfr_stack;
  s.gento = p_gento - gento_stack, s.eptarget = p_eptarget - eptarget_stack;
  copy_array(s.genpn_stack, genpn_stack);
  copy_array(s.genfr_stack, genfr_stack);
  copy_array(s.gento_stack, gento_stack);
  copy_array(s.eptarget_stack, eptarget_stack);
  copy_array(s.epsq, epsq);
  copy_array(s.movelist, movelist);
  copy_array(s.mvvalue, mvvalue);
  copy_array(s.mvorder, mvorder);
  copy_array(s.lndx, lndx);
  s.nodes = nodes;
  copy_array(s.srchm, srchm);
  copy_array(s.nmoves, nmoves);
  copy_array(s.square_moves, square_moves);
  s.square_moves_len = square_moves_len;
}

void restore_state(const SAVED_STATE& s) {
  board = s.board;
  last_game_move = s.last_game_move;
  if (cur_move_record) std::memcpy(cur_move_record, s.move_record, sizeof s.move_record);
  copy_array(locations, s.locations);
  copy_array(mailbox, s.mailbox);
  copy_array(tploc, s.tploc);
  copy_array(tmloc, s.tmloc);
  copy_array(attack_map, s.attack_map);
  xray_mask = s.xray_mask;
  occupied = s.occupied;
  copy_array(kingsq, s.kingsq);
  mat_sum = s.mat_sum, mat_balance = s.mat_balance, men_count = s.men_count, root_balance = s.root_balance;
  jntk = s.jntk, jntm = s.jntm, jntw = s.jntw;
  copy_array(node_stack, s.node_stack);
  node = node_stack + s.node;
  p_genpn = genpn_stack + s.genpn, p_genfr = genfr_stack + s.genfr;
  p_gento = gento_stack + s.gento, p_eptarget = eptarget_stack + s.eptarget;
  copy_array(genpn_stack, s.genpn_stack);
  copy_array(genfr_stack, s.genfr_stack);
  copy_array(gento_stack, s.gento_stack);
  copy_array(eptarget_stack, s.eptarget_stack);
  copy_array(epsq, s.epsq);
  copy_array(movelist, s.movelist);
  copy_array(mvvalue, s.mvvalue);
  copy_array(mvorder, s.mvorder);
  copy_array(lndx, s.lndx);
  nodes = s.nodes;
  copy_array(srchm, s.srchm);
  copy_array(nmoves, s.nmoves);
  copy_array(square_moves, s.square_moves);
  square_moves_len = s.square_moves_len;
}

// The line to the corrected copy; move lines with every run of blanks squeezed to one.
void copy_line(const char* line, int len, bool squeeze) {
  if (!repair_copy) return;
  for (int i = 0; i < len; i++) {
    if (squeeze && line[i] == ' ' && i > 0 && line[i - 1] == ' ') continue;
    std::fputc(line[i], repair_copy);
  }
}

// Counts pieces as read_book_line returns them, so total and lincount agree even when long lines
// are split.
int count_lines(FILE* f) {
  char line[BOOK_LINE_CHARS + 2];
  int n = 0;
  while (read_book_line(f, line) >= 0) n++;
  return n;
}

void show_progress(int total, char (&last)[64]) {
  // Below 100 lines the step total / 100 would be 0 and the remainder undefined. With 199 lines
  // the step is 1, and lincount 2 and 3 both give 1%, so the comparison with last drops the second
  // message.
  if (total < 100 || lincount % (total / 100) != 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "ASCII-EroeffnungsBuch zu %d%% gewandelt", int(lincount * 100LL / total));
  if (std::strcmp(text, last) == 0) return;
  std::memcpy(last, text, sizeof last);
  display_hooks.show_message(text);
}

// One token of a move line: up to two squares as characters, '?' where one is missing.
struct BOOK_TOKEN {
  int start;   // column of its first character
  char sq[4];  // from file, from rank, to file, to rank
  // 1 means only a target square was given; letters after the second are counted but not stored.
  int files;   // file letters seen
  bool castling;
  bool questionable;
};

enum class Scan { MOVE, COMMENT };

// Scans the token at *pos; COMMENT when the rest of the line is a comment (the token is
// dropped). *pos ends after the token.
Scan scan_token(char* line, int len, int* pos, int castle_side, BOOK_TOKEN* t) {
  int i = *pos;
  t->start = i;
  std::memset(t->sq, '?', sizeof t->sq);
  t->files = 0;
  t->castling = t->questionable = false;
  auto at = [&](int k) { return k < len ? static_cast<unsigned char>(line[k]) : 0; };
  for (;;) {
    unsigned char c = at(i);
    if (i >= len || is_line_end(c) || c == ' ' || c == '\t') {
      if (i < len && (c == ' ' || c == '\t' || c == '\n')) i++;
      break;
    }
    // An '!' after a blank opens a comment, while in e2e4! it belongs to the move. In e2e4;text
    // the ';' drops the move as well.
    if (c == ';' || (c == '!' && i > 0 && line[i - 1] == ' ')) {
      *pos = len;
      return Scan::COMMENT;
    }
    if ((c == '0' || c == 'o') && at(i + 1) == '-' && at(i + 2) == c) {
      // Castling becomes a king move: 0-0-0 with castle_side 1 first sets e8 g8, then the second
      // part changes the g to c.
      char rank = castle_side == 0 ? '1' : '8';
      t->sq[0] = 'e', t->sq[1] = rank, t->sq[2] = 'g', t->sq[3] = rank;
      t->files = 2;
      t->castling = true;
      i += 3;
      if (at(i) == '-' && at(i + 1) == c) {
        t->sq[2] = 'c';
        i += 2;
      }
      if (i < len && !is_line_end(at(i))) i++;  // the character after it, never the line end
      break;
    }
    if (c >= 'a' && c <= 'h') {
      // The token e2-e4 fills e, 2, e, 4 with the dash passed over; exd5 leaves the from rank at
      // '?', and play_token refuses it.
      if (t->files < 2) t->sq[2 * t->files] = char(c);
      t->files++;
    } else if (c >= '1' && c <= '8') {
      if (t->files == 1)
        t->sq[1] = char(c);
      else if (t->files >= 2)
        t->sq[3] = char(c);
    } else if (c == '?') {
      t->questionable = true;
    } else if (std::strchr("DKLSTklst!)+-9:=x", c) == nullptr) {
      book_printf("ERROR: char %c\n", c);
      book_printf("Lincount= %d\nLine: %s\n", lincount, line);
    }
    i++;
  }
  *pos = i;
  return Scan::MOVE;
}

// The square of a file and a rank character, or -1.
int square_of(char file, char rank) {
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
  return (file - 'a') + 8 * (rank - '1');
}

void log_place(const char* line) {
  book_printf("\nlincount= %d, moveno= %d\n", lincount, moveno);
  book_printf("Line= %s\n", line);
  log_board();
}

// Creates or updates the entry of the position just reached.
void book_position(int side, uint32_t lo, uint32_t hi, const BOOK_TOKEN& t, char* line, int len, bool repair) {
  BOOK_ENTRY** head = &book_chains[side][lo & BOOK_BUCKET_MASK];
  BOOK_ENTRY* last = nullptr;
  BOOK_ENTRY* e = *head;
  for (; e; e = e->next) {
    if (e->key_lo == lo && e->key_hi == hi) break;
    last = e;
  }
  if (!e) {
    // add_ascii_entry links the entry behind last; only the first of a chain has to be set as
    // head. When memory runs out the position is left out.
    e = add_ascii_entry(last, lo, hi, t.questionable ? BOOK_QUESTIONABLE : 1);
    if (e && !last) *head = e;
    return;
  }
  if (!t.questionable) {
    if (e->count == BOOK_QUESTIONABLE) {
      book_inconsistencies++;
      if (swbec) {
        book_printf("was faul! Eintrag fragwuerdig(Line %d), aber ok gesetzt!\n", e->lino);
        book_printf("Lincount= %d, Index=%d\nLine: %s\n", lincount, t.start, line);
        if (repair) e->count = 0;
      }
    } else if (e->count < BOOK_COUNT_MAX) {
      // Stops at BOOK_COUNT_MAX so that a frequent position does not run into the questionable
      // mark.
      e->count++;
    }
    return;
  }
  if (e->count == BOOK_QUESTIONABLE) return;
  book_inconsistencies++;
  if (!swbec) {
    // With swbec off one '?' outweighs all plain occurrences, before or after it; with swbec on
    // the entry keeps its count and the conflict is logged.
    e->count = BOOK_QUESTIONABLE;
    return;
  }
  book_printf("was faul! Eintrag=%d,(Line %d) aber fragwuerdig gesetzt!\n", e->count, e->lino);
  book_printf("Lincount= %d,Index=%d\nLine: %s", lincount, t.start, line);
  if (repair) {
    int k = t.start + 4;
    if (k < len && line[k] == '?') {
      line[k] = ' ';
      book_repairs++;
      book_printf("repaired\n");
    } else {
      book_printf("repair expected '?', but got %s\n", k < len ? line + k : "");
    }
  }
  book_printf("\n");
}

// Plays a complete token on board; false when it does not give a move of the position.
bool play_token(const BOOK_TOKEN& t, char* line, int len, bool repair) {
  char from_file = t.sq[0], from_rank = t.sq[1], to_file = t.sq[2], to_rank = t.sq[3];
  if (t.files == 1) {  // one square: the target, no origin
    to_file = from_file, to_rank = from_rank;
    // With '?' as origin square_of returns -1, so a token of one square is logged and refused.
    from_file = from_rank = '?';
  }
  int from = square_of(from_file, from_rank);
  if (from < 0) {
    book_printf("Error: ungueltiges von-Feld %c%c !\n", from_file, from_rank);
    log_place(line);
    return false;
  }
  int to = square_of(to_file, to_rank);
  if (to < 0) {
    book_printf("ungueltiges nach-Feld %c%c !\n", to_file, to_rank);
    return false;
  }
  gen_square_moves(from);
  MOVE found = 0;
  int matches = 0;
  bool promotion = false;
  for (int k = 1; k < square_moves_len; k++) {
    MOVE m = square_moves[k];
    if (move_to(m) != to) continue;
    // The token names no piece, so the first promotion generated for the target is taken and the
    // others are not counted as matches.
    if (m & MV_PROMO) {
      found = m, promotion = true, matches = 1;
      break;
    }
    found = m;
    matches++;
  }
  if (matches == 1) {
    // The move is tried on a copy and taken back at once, legal or not; found stays as generated
    // for update_board.
    MOVE trial = found;
    int legal = update_db(&trial);
    downdate_db(trial);
    if (!legal) matches = 0;
  }
  if (matches != 1) {
    log_place(line);
    book_printf("Zug unzulaessig: %c%c%c%c\n", from_file, from_rank, to_file, to_rank);
    book_printf("Zulaessige Zuege:\n");
    for (int k = 1; k < square_moves_len; k++) book_printf("%s ", move_str(square_moves[k]));
    book_printf("\n\n");
    return false;
  }
  if (promotion) book_promotions++;
  update_board(found);
  if (mat_sum < min_mbtot) min_mbtot = int16_t(mat_sum);
  // Comes after update_board: the entry is for the position reached and its side to move, as the
  // lookups for the move list expect.
  book_position(board.rbtm, node->key_lo, node->key_hi, t, line, len, repair);
  return true;
}

// Reads one book line from line on; true when it read a comment line ahead, which is then
// in line and waits to be handled.
bool read_move_line(FILE* text, char (&line)[BOOK_LINE_CHARS + 2], int& len, bool repair) {
  set_initial_position();
  moveno = 0;
  int castle_side = 0;
  int i = 0;
  for (;;) {
    while (i < len && (line[i] == ' ' || line[i] == '\t')) i++;
    if (i >= len || is_line_end(static_cast<unsigned char>(line[i]))) break;
    // A '-' or '\' where a token would start carries the game on in the next line, so the position
    // and castle_side are kept.
    if (line[i] == '-' || line[i] == '\\') {
      copy_line(line, len, true);
      len = read_book_line(text, line);
      if (len < 0) return false;
      lincount++;
      // A comment line ends the game even after a continuation mark; the next move line starts
      // from the initial position again.
      if (is_comment_line(line)) return true;
      i = 0;
      continue;
    }
    BOOK_TOKEN t;
    if (scan_token(line, len, &i, castle_side, &t) == Scan::COMMENT) break;
    if (play_token(t, line, len, repair)) {
      // Only a move really played changes the side; after a refused token the next one is tried in
      // the same position.
      moveno++;
      castle_side ^= 1;
    }
  }
  copy_line(line, len, true);
  return false;
}

}  // namespace

int read_book_line(FILE* f, char (&line)[BOOK_LINE_CHARS + 2]) {
  // The longest piece is BOOK_LINE_CHARS characters plus a line end and the closing 0, which is
  // the size of line. The rest of a longer line comes with the next call.
  int len = 0;
  bool any = false;
  for (;;) {
    int c = std::getc(f);
    if (c == EOF) break;
    any = true;
    if (c == '\r') {  // dropped before a line end; a lone one right after a full piece is lost
      int next = std::getc(f);
      if (next == EOF) break;
      if (next == '\n')
        c = next;
      else
        std::ungetc(next, f);
    }
    if (c == '\n') {  // also right after a full piece: it ends that piece
      line[len++] = '\n';
      break;
    }
    if (len == BOOK_LINE_CHARS) {
      if (c != '\r') std::ungetc(c, f);
      break;
    }
    line[len++] = char(c);
  }
  line[len] = 0;
  // -1 means nothing was left; a last line without line end still returns its length.
  return any ? len : -1;
}

bool alloc_book_chains() {
  release_book_chains();
  for (int side = 0; side < 2; side++) {
    book_chains[side] = new (std::nothrow) BOOK_ENTRY*[BOOK_BUCKETS]();
    if (!book_chains[side]) {
      release_book_chains();
      return false;
    }
  }
  return true;
}

void release_book_chains() {
  for (int side = 0; side < 2; side++) {
    if (!book_chains[side]) continue;
    for (int b = 0; b < BOOK_BUCKETS; b++) {
      for (BOOK_ENTRY* e = book_chains[side][b]; e;) {
        BOOK_ENTRY* next = e->next;
        delete e;
        e = next;
      }
    }
    delete[] book_chains[side];
    book_chains[side] = nullptr;
  }
}

BOOK_ENTRY* add_ascii_entry(BOOK_ENTRY* last, uint32_t key_lo, uint32_t key_hi, uint8_t count) {
  // The current lincount becomes lino and is not changed by later occurrences, so it names the
  // line of the first one.
  BOOK_ENTRY* e = new (std::nothrow) BOOK_ENTRY{nullptr, key_lo, key_hi, lincount, count};
  if (!e) {
    display_hooks.show_message("add_ascii_entry = NULL\n");
    return nullptr;
  }
  if (last) last->next = e;
  return e;
}

bool read_ascii_book(FILE* text, FILE* log, bool repair) {
  book_log = log;
  min_mbtot = NO_MATERIAL;
  lincount = 0;
  if (!alloc_book_chains()) {
    display_hooks.show_message("read_ascii_book = NULL\n");
    std::fclose(text);
    return false;
  }
  int total = count_lines(text);
  // Counting has read the stream to its end; the text is opened again by name, so book_text_name
  // must name the file passed in.
  std::fclose(text);
  text = fopen_dir(book_text_name, "r");
  if (!text) {
    book_printf("kann Datei %s nicht oeffnen\n", book_text_name);
    release_book_chains();
    return false;
  }
  std::unique_ptr<SAVED_STATE> saved(new (std::nothrow) SAVED_STATE);
  if (!saved) {
    display_hooks.show_message("read_ascii_book = NULL\n");
    std::fclose(text);
    release_book_chains();
    return false;
  }
  save_state(*saved);
  repair_copy = repair ? fopen_dir("repair.bok", "w") : nullptr;
  char line[BOOK_LINE_CHARS + 2];
  char last_progress[64] = "";
  int len = 0;
  bool read_ahead = false;
  for (;;) {
    // A line read ahead by read_move_line is already counted, so it is neither read nor counted
    // again.
    if (!read_ahead) {
      len = read_book_line(text, line);
      if (len < 0) break;
      show_progress(total, last_progress);
      lincount++;
    }
    read_ahead = false;
    if (is_comment_line(line)) {
      book_printf("%s", line);
      copy_line(line, len, false);
      continue;
    }
    read_ahead = read_move_line(text, line, len, repair);
  }
  restore_state(*saved);
  std::fclose(text);
  if (repair_copy) std::fclose(repair_copy);
  repair_copy = nullptr;
  bool written = write_binary_book();
  // Frees the arrays, and the entries too when write_binary_book gave up before writing them.
  release_book_chains();
  return written;
}
