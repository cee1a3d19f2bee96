/*
 * Looks the legal moves of the game position up in the books, either to choose one to play or to
 * list them all. A move is found through the key of the position it leads to, which is kept beside
 * the move list, so the side asked for is the one to move afterwards, board.rbtm ^ 1.
 * get_book_move works on the current zugliste and marks questionable moves there, while
 * get_next_book generates its own list and puts the old one back.
 */
#include "books/book_lookup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/edition.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/book_image.h"
#include "books/hash_book.h"
#include "books/opening_book.h"
#include "search/search_driver.h"

namespace {

struct BOOK_MOVE {
  MOVE move;  // with the 0x400 mark when questionable
  int weight;
};

void no_book_move(MOVE* move) {
  *move = MV_BAD;
  display_hooks.show_book_moves(nullptr, 0);
}

// A questionable move: not playable, and avoided by the search.
void avoid_move(int i) {
  // The mark stays in zugliste, so later loops skip the move; once avoid_list is full, further
  // moves are only marked.
  zugliste[i] |= MV_BAD;
  if (avoid_count < MAX_AVOIDED) avoid_list[avoid_count++] = int(zugliste[i]);
}

// True when the position after move i is one of the game positions from the second on.
bool repeats_game_position(int i) {
  for (int k = 2; k <= zugnr && k < LOCATION_SLOTS; k++)
    if (locations[k].key_lo == zugliste_keys[i][0] && locations[k].key_hi == zugliste_keys[i][1]) return true;
  return false;
}

}  // namespace

int game_material() {
  int sum = 0;
  // Codes above BKING add nothing, and abs keeps the two sides from cancelling each other out.
  for (uint8_t c : board.sq)
    if (c <= BKING) sum += std::abs(piece_info[c].value);
  return sum;
}

BOOK_WEIGHT weigh_book_move(int i, bool repetition) {
  int side = board.rbtm ^ 1;
  uint32_t lo = zugliste_keys[i][0], hi = zugliste_keys[i][1];
  // The hash book answers before the repetition test, so a repeating move keeps its weight there.
  if (swbzh) return {probe_hashbook(side, lo, hi), 0};
  if (repetition && repeats_game_position(i)) {
    log_printf("Zugwiederholung im Buch\n");
    return {0, 0};
  }
  BOOK_HIT hit = find_book_record(main_book, side, lo, hi);
  return {hit.count, hit.lino};
}

void get_book_move(MOVE* move) {
  // 1.
  if (!swbzh && !book_loaded(main_book)) {
    no_book_move(move);
    return;
  }
  // 2.
  BOOK_MOVE candidates[BOOK_LIST_SIZE];
  int n = 0;
  // 3. The tournament book first.
  if (book_loaded(tournament_book)) {
    for (int i = 1; i < zugliste_len; i++) {
      if (zugliste[i] & MV_BAD) continue;
      BOOK_HIT hit = find_book_record(tournament_book, board.rbtm ^ 1, zugliste_keys[i][0], zugliste_keys[i][1]);
      if (hit.count < 0)
        avoid_move(i);
      else if (hit.count > 0 && n < BOOK_LIST_SIZE)
        candidates[n++] = {zugliste[i], hit.count};
    }
  }
  // 4. Else the main book or the hash book.
  if (n == 0) {
    // Runs also when the tournament book is loaded but gave no playable move; moves it found
    // questionable now carry MV_BAD and are skipped.
    for (int i = 1; i < zugliste_len; i++) {
      if (zugliste[i] & MV_BAD) continue;
      BOOK_WEIGHT w = weigh_book_move(i, EDITION.edition == EDITION_MIRKOLUCI);  // the older edition: no repetition test
      if (w.weight < 0)
        avoid_move(i);
      else if (w.weight > 0 && n < BOOK_LIST_SIZE)
        candidates[n++] = {zugliste[i], w.weight};
    }
  }
  // 5.-6. A pick weighted by the counts, over the generator's whole range.
  if (n == 0) {
    no_book_move(move);
    return;
  }
  // Every weight here is above 0, so total is never 0. Weights 3 and 1 give r from 0 to 3: 0, 1
  // and 2 choose the first move, 3 the second, and the last sum always exceeds r.
  long total = 0;
  for (int k = 0; k < n; k++) total += candidates[k].weight;
  long r = long(std::rand()) % total, sum = 0;
  for (int k = 0; k < n; k++) {
    sum += candidates[k].weight;
    if (sum > r) {
      *move = candidates[k].move & ~MV_BAD;
      return;
    }
  }
}

void get_next_book() {
  // 1.
  if (!swbzh && game_material() < book_limit) return;
  // 2. The weighed moves, on a copy of the legal list.
  BOOK_MOVE list[BOOK_LIST_SIZE];
  int n = 0;
  // While inpb is set nothing is weighed and the listing below is empty.
  if (!inpb) {
    static MOVE saved_list[ZUGLISTE_SIZE];
    static uint32_t saved_keys[ZUGLISTE_SIZE][2];
    int saved_len = zugliste_len;
    std::memcpy(saved_list, zugliste, sizeof saved_list);
    std::memcpy(saved_keys, zugliste_keys, sizeof saved_keys);
    gen_game_moves();
    for (int i = 1; i < zugliste_len; i++) {
      if (zugliste[i] & MV_BAD) continue;
      BOOK_WEIGHT w = weigh_book_move(i, false);
      if (w.weight == 0) continue;
      log_printf("%2d: %s %3d lino %5d %#x %#x\n", i, move_str(zugliste[i]), w.weight, w.lino, zugliste_keys[i][1],
                 zugliste_keys[i][0]);
      if (n < BOOK_LIST_SIZE) list[n++] = {w.weight < 0 ? zugliste[i] | MV_BAD : zugliste[i], w.weight};
    }
    // gen_game_moves overwrote the list, its keys and its length; all three go back together, as
    // they share their indexes.
    std::memcpy(zugliste, saved_list, sizeof saved_list);
    std::memcpy(zugliste_keys, saved_keys, sizeof saved_keys);
    zugliste_len = saved_len;
  }
  // 3. Counts descending, questionable moves last.
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
      if (list[j].weight >= 0 && (list[i].weight < list[j].weight || list[i].weight < 0)) {
        // Weights 2, -1, 5 become 5, -1, 2 after the first pass and 5, 2, -1 after the second; a
        // negative weight is never swapped forward.
        BOOK_MOVE t = list[i];
        list[i] = list[j];
        list[j] = t;
      }
  // 4.-5.
  log_printf("get_next_book: bzi= %d, Zug: %s\n", n, n ? move_str(list[0].move) : "");
  MOVE moves[BOOK_LIST_SIZE];
  for (int k = 0; k < n; k++) {
    log_printf("\tZug: %s Anz: %d\n", move_str(list[k].move), list[k].weight);
    moves[k] = list[k].move;
  }
  if (!protocol_mode) {
    display_hooks.show_book_moves(moves, n);
    return;
  }
  for (int k = 0; k < n; k++) std::printf(" %s %d\n", move_str(list[k].move), list[k].weight);
  std::fflush(stdout);
}
