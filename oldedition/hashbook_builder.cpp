/*
 * Turns a PGN or foreign-book file into two sorted hash-book files, one for each side to move.
 * run_build drives the steps in a fixed order: open input and output, size the tables, let
 * hash_game enter the positions, compact, sort, write, rename. The steps share one BUILD object,
 * reached through the global pointer build. Compacting destroys the hash layout, so no position
 * can be entered or looked up after it. A step that fails returns early, and release then closes
 * the files, frees the tables and deletes the unfinished output.
 */
#include "hashbook_builder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/value_text.h"
#include "foreign_book.h"
#include "input/line_input.h"
#include "pgn_games.h"
#include "shared/game_state.h"
#include "system/files.h"
#include "tool_prompts.h"

namespace {

constexpr int LITE = 0, DARK = 1;  // tables by the side to move in the position
constexpr const char* SIDE_NAME[2] = {"LITE", "DARK"};
constexpr const char* BOOK_PATTERN[2] = {"%s.hbl", "%s.hbd"};
constexpr const char* TMP_PATTERN[2] = {"%s.hbl.tmp", "%s.hbd.tmp"};
constexpr int VALUE_MAX = 32767;
constexpr int PROGRESS_GAMES = 100;
constexpr int PROGRESS_ENTRIES = 1000;
constexpr int PATH_SIZE = TOOL_NAME_SIZE + 8;   // a book name with its extension
constexpr int TMP_SIZE = PATH_SIZE + 8;          // and ".tmp"

// Open addressing with linear probing; a slot with both key words zero is free. hash_game stops
// the build as soon as htfs reaches n, so at least one slot is free whenever a probe starts, and
// the probe must end.
struct SIDE_TABLE {
  HASHBOOK_ENTRY* slots;
  long n;        // slots
  long htfs;     // entries stored
  long refound;  // positions met again
};

// Everything one build holds; what is still open when it ends is closed, and the unfinished
// book files are removed, so an older book of the same name stays as it was.
struct BUILD {
  FILE* input = nullptr;
  FILE* out[2] = {nullptr, nullptr};
  char tmp_name[2][TMP_SIZE] = {};
  SIDE_TABLE table[2] = {};
  long mask = 0;
  bool pgn = true;
  int games = 0, errors = 0;

  BUILD() = default;
  BUILD(const BUILD&) = delete;
  BUILD& operator=(const BUILD&) = delete;
  ~BUILD() { release(); }
  // Can run twice, from write_failed and from the destructor, so each member is reset once
  // released. Files are closed before deletion, because some systems refuse to delete an open
  // file. An empty tmp_name means there is nothing to delete.
  void release() {
    if (input) std::fclose(input);
    input = nullptr;
    for (int side = 0; side < 2; side++) {
      if (out[side]) std::fclose(out[side]);
      out[side] = nullptr;
      if (tmp_name[side][0]) delete_file(tmp_name[side]);
      tmp_name[side][0] = 0;
      std::free(table[side].slots);
      table[side].slots = nullptr;
    }
  }
};

BUILD* build;  // the build in progress, for the line sink

long now() { return long(std::time(nullptr)); }

const char* elapsed(long since) {
  static char text[CLOCK_TEXT_SIZE];
  clock_str(int(now() - since), text);
  return text;
}

void say(const char* text) {
  log_printf("%s\n", text);
  display_hooks.show_message(text);
}

bool empty(const HASHBOOK_ENTRY& e) { return e.key_lo == 0 && e.key_hi == 0; }

int16_t saturated(int v) { return int16_t(v > VALUE_MAX ? VALUE_MAX : v < -VALUE_MAX ? -VALUE_MAX : v); }

// The en-passant file (7 for none) and the castling rights of a history record.
uint8_t cec_of(const LOCATION& loc) { return uint8_t(((loc.ep ? loc.ep : 0xff) & 7) | (loc.castling << 4)); }

// Enters the positions after plies 1 .. plies of the game record. PGN books add the result
// from the mover's view, foreign books store the weight of the move; false when a table is full.
bool hash_game(int plies, const int* weights, int result) {
  for (int i = 1; i <= plies; i++) {
    // The position after ply i is at index i + 1, and after an odd ply Black is to move. A White
    // win (result 1) thus adds 1 to the position after ply 1, in the DARK table, and -1 to the one
    // after ply 2, in the LITE table.
    const LOCATION& loc = locations[i + 1];
    int side = (i & 1) ? DARK : LITE;
    int view = side == DARK ? result : -result;
    uint8_t cec = cec_of(loc);
    SIDE_TABLE& t = build->table[side];
    // The home slot lies in 0 .. mask; slots from mask + 1 to n - 1 are reached only when probing
    // runs past the home range.
    long s = long(loc.key_hi & uint32_t(build->mask));
    for (;;) {
      HASHBOOK_ENTRY& e = t.slots[s];
      if (empty(e)) {
        e = {loc.key_lo, loc.key_hi, cec, 0xFF, int16_t(weights ? weights[i] : view)};
        if (++t.htfs >= t.n) {
          char text[32];
          std::snprintf(text, sizeof text, "HT %s voll", SIDE_NAME[side]);
          say(text);
          return false;
        }
        break;
      }
      // Equal keys are not enough: a position with other castling rights or another en-passant
      // file gets its own entry.
      if (e.key_lo == loc.key_lo && e.key_hi == loc.key_hi && e.cec == cec) {
        t.refound++;
        // PGN results add up over the games, so two wins and one loss for the mover give 1. A
        // foreign book keeps the weight stored first.
        if (!weights) e.value = saturated(e.value + view);
        break;
      }
      if (++s == t.n) s = 0;
    }
  }
  return true;
}

void progress() {
  if (build->games % PROGRESS_GAMES != 0) return;
  char text[128];
  std::snprintf(text, sizeof text, "Game %d: %ld, %ld refound, htfs= %ld, %ld", build->games, build->table[LITE].refound,
                build->table[DARK].refound, build->table[LITE].htfs, build->table[DARK].htfs);
  say(text);
}

bool hash_book_line(int plies, const int* weights) {
  build->games++;
  if (!hash_game(plies, weights, 0)) return false;
  progress();
  return true;
}

// Step 7 for a PGN file; false when a table became full.
bool read_pgn_games(const char* name, int ply_limit, int stats[3]) {
  PGN_WALK walk;
  start_pgn_walk(&walk, build->input, name, ply_limit + 1);
  bool faulty, loaded;
  while (next_pgn_game(&walk, &faulty, &loaded)) {
    build->games++;
    // A faulty game counts as an error, yet its plies are still entered if the walk reports it as
    // loaded.
    if (faulty) {
      log_printf("Fehler in %s gefunden!\n", name);
      build->errors++;
    }
    if (loaded) {
      int result = pgn_tag_result();
      stats[result == 1 ? 0 : result == -1 ? 1 : 2]++;
      // game_end - 1 is the number of plies in the record. With game_end 41, a limit of 30 enters
      // 30 plies and a limit of 60 enters all 40.
      int plies = game_end - 1 < ply_limit ? game_end - 1 : ply_limit;
      if (!hash_game(plies, nullptr, result)) return false;
    }
    progress();
  }
  return true;
}

// Step 10: the entries move to the slots 0 .. htfs - 1.
void compact(int side) {
  SIDE_TABLE& t = build->table[side];
  // front passes filled slots, back passes empty ones, and the entry at back moves into the gap at
  // front. For slots A, -, B, -, C: A is skipped, C moves to slot 1, B is skipped, and both
  // indices meet at the empty slot 3. That is 1 copied, 2 skipped and 0 equal, together htfs = 3.
  long front = 0, back = t.n - 1, copied = 0, skipped = 0, equal = 0;
  while (front < back) {
    if (!empty(t.slots[front])) {
      skipped++;
      front++;
      continue;
    }
    while (back > front && empty(t.slots[back])) back--;
    if (back == front) break;
    t.slots[front++] = t.slots[back];
    t.slots[back--] = {0, 0, 0, 0, 0};
    copied++;
  }
  if (front == back && !empty(t.slots[front])) equal = 1;
  log_printf("%ld copied, %ld skipped %ld equal htfs= %ld\n", copied, skipped, equal, t.htfs);
  if (copied + skipped + equal != t.htfs) log_printf(" %ld != htfs !\n", copied + skipped + equal);
}

int compare_entries(const void* a, const void* b) {
  return cmp_hashbook_entry(static_cast<const HASHBOOK_ENTRY*>(a), static_cast<const HASHBOOK_ENTRY*>(b));
}

void put_le(unsigned char* p, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; k++) p[k] = uint8_t(v >> (8 * k));
}

void log_entry(long i, int side, const HASHBOOK_ENTRY& e, const char* end) {
  log_printf("%6ld: %s %8.8lx %8.8lx  cec %x value %d%s", i, SIDE_NAME[side], static_cast<unsigned long>(e.key_hi),
             static_cast<unsigned long>(e.key_lo), unsigned(e.cec), int(e.value), end);
}

// A book file could not be written: the program ends, the unfinished files removed.
[[noreturn]] void write_failed(int side, long done, long start) {
  log_printf("Abbruch nach %ld von %ld Elementen\n", done, build->table[side].htfs);
  log_printf("AbbruchZeit fuer Sortieren und Speichern %s: %s\n", SIDE_NAME[side], elapsed(start));
  // std::exit does not destroy the BUILD object local to make_hashbook, so the cleanup has to be
  // called here.
  build->release();
  std::exit(-1);
}

// Step 12 for one side: the entries as 12-byte records, the file closed.
void write_side(int side) {
  long start = now();
  SIDE_TABLE& t = build->table[side];
  FILE* f = build->out[side];
  for (long i = 0; i < t.htfs; i++) {
    const HASHBOOK_ENTRY& e = t.slots[i];
    // Sorting makes equal keys neighbours. They differ in cec, or hash_game would have merged
    // them; the pair is logged and both entries are still written.
    if (i > 0 && e.key_lo == t.slots[i - 1].key_lo && e.key_hi == t.slots[i - 1].key_hi) {
      log_entry(i - 1, side, t.slots[i - 1], "\n");
      log_entry(i, side, e, "\n\n");
    }
    if (i > 0 && i % PROGRESS_ENTRIES == 0) {
      char text[64];
      std::snprintf(text, sizeof text, "now filling hash files..%s %ld/%ld", SIDE_NAME[side], i, t.htfs);
      display_hooks.show_message(text);
    }
    // Bytes 0-3 hold key_lo, 4-7 key_hi, 8 cec, 9 the constant 0xFF and 10-11 the value in two's
    // complement, so -2 ends the record with FE FF. Building it by bytes keeps the struct's
    // padding and the machine's byte order out of the file.
    unsigned char rec[HASHBOOK_ENTRY_BYTES];
    put_le(rec, e.key_lo, 4);
    put_le(rec + 4, e.key_hi, 4);
    rec[8] = e.cec;
    rec[9] = 0xFF;
    put_le(rec + 10, uint16_t(e.value), 2);
    if (std::fwrite(rec, sizeof rec, 1, f) != 1) write_failed(side, i, start);
  }
  // Cleared before the close, because fclose gives up the stream even when it fails and release
  // must not close it again. Buffered data may fail to reach the disk only at this point, hence
  // the check.
  build->out[side] = nullptr;
  if (std::fclose(f) != 0) write_failed(side, t.htfs, start);
  log_printf("Zeit fuer Speichern %s: %s\n", SIDE_NAME[side], elapsed(start));
}

// Steps 1-3: the input, opened, and its kind.
bool open_input(char (&name)[TOOL_NAME_SIZE]) {
  if (ask_tool_name("gib PGN_Dateiname ", name) != NameAnswer::GIVEN) return false;
  BookInput kind = book_input_kind(name);
  build->pgn = kind == BookInput::PGN;
  if (build->pgn) {
    build->input = std::fopen(name, "r");
    if (!build->input) {
      char with_ext[PATH_SIZE];
      std::snprintf(with_ext, sizeof with_ext, "%s.pgn", name);
      build->input = std::fopen(with_ext, "r");
    }
  } else {
    build->input = std::fopen(name, "rb");
  }
  if (!build->input) {
    log_printf("FEHLER: konnte Datei %s nicht oeffnen!\n", name);
    return false;
  }
  return foreign_header_ok(build->input, kind, name);
}

// Step 4: the two book files, written under temporary names until the build is done.
bool open_output(char (&book)[TOOL_NAME_SIZE], char (&final_name)[2][PATH_SIZE]) {
  if (ask_tool_name("gib Name der HashDatei ohne Extension (0=exit) ", book) != NameAnswer::GIVEN) return false;
  for (int side = 0; side < 2; side++) {
    std::snprintf(final_name[side], PATH_SIZE, BOOK_PATTERN[side], book);
    std::snprintf(build->tmp_name[side], TMP_SIZE, TMP_PATTERN[side], book);
    build->out[side] = std::fopen(build->tmp_name[side], "wb");
    if (!build->out[side]) {
      // Nothing was opened under this name, so release must not delete it; the file already opened
      // for the other side is still removed.
      build->tmp_name[side][0] = 0;
      log_printf("FEHLER: konnte Datei %s nicht oeffnen!\n", final_name[side]);
      return false;
    }
  }
  return true;
}

// Step 6: the two tables.
bool make_tables() {
  int kb = 0;
  ICS_input("gib HT-Groesse(KB): ", "%d", &kb, sizeof kb);
  if (kb <= 0) return false;
  long long bytes = (long long)kb * 1024;
  // Each side gets half the budget. With 12-byte records, 1 KB gives 1024 / 2 / 12 = 42 slots per
  // side; the loop below then finds 5 bits, so 32 are home slots and 10 remain as overflow.
  long n = long(bytes / 2 / HASHBOOK_ENTRY_BYTES);
  log_printf("PGN 2 HASH: allokiere %d KB = %lld Hashcodes\n", kb, bytes / HASHBOOK_ENTRY_BYTES);
  for (int side = 0; side < 2; side++) {
    // The zero bytes from calloc are what marks the slots as free. If the second allocation fails,
    // release frees the first table.
    build->table[side] = {static_cast<HASHBOOK_ENTRY*>(std::calloc(size_t(n), sizeof(HASHBOOK_ENTRY))), n, 0, 0};
    if (!build->table[side].slots) {
      say("PGN 2 HASH: malloc ging schief");
      return false;
    }
  }
  int bits = 0;
  while ((2L << bits) <= n) bits++;
  long room = 1L << bits;
  build->mask = room - 1;
  log_printf("%d Bits, Rehash= %d, Verschnitt=%ld\n", bits, 1, n - room);
  log_printf("ht hat Platz fuer %ld Elemente\n", room);
  log_printf("%d Bits, Rehash= %d, Verschnitt= %ld\n", bits, 1, n - room);
  return true;
}

// The steps of one build; whatever it leaves open is released by the caller.
void run_build(BUILD& b) {
  // 1.-4.
  char name[TOOL_NAME_SIZE], book[TOOL_NAME_SIZE], final_name[2][PATH_SIZE];
  if (!open_input(name)) return;
  log_printf("Bearbeite Datei %s \n", name);
  if (!open_output(book, final_name)) return;
  // 5.-6.
  int ply_limit = b.pgn ? ask_ply_limit() : MAX_PARTIEZUEGE;
  if (!make_tables()) return;
  long start = now();
  // 7.-8.
  int stats[3] = {0, 0, 0};  // White wins, Black wins, draws
  bool read;
  if (b.pgn) {
    read = read_pgn_games(name, ply_limit, stats);
  } else {
    FOREIGN_COUNTS counts;
    read = load_foreignbook(b.input, name, book_input_kind(name), hash_book_line, &counts);
    b.errors += counts.errors;
  }
  if (!read) return;
  // 9.
  if (b.errors == 0)
    log_printf("Datei %s ok, %ld %ld refound\n", name, b.table[LITE].refound, b.table[DARK].refound);
  log_printf("Zeit fuer Hashen: %s\n", elapsed(start));
  log_printf("Gew.Weiss %d, Gew.Schwarz %d, Remis %d, Spiele %d\n", stats[0], stats[1], stats[2], b.games);
  std::fclose(b.input);
  b.input = nullptr;
  // 10.-11.
  for (int side = 0; side < 2; side++) {
    char text[48];
    std::snprintf(text, sizeof text, "now compressing %s hash file...", SIDE_NAME[side]);
    display_hooks.show_message(text);
    long t0 = now();
    compact(side);
    log_printf("Zeit fuer Komprimieren %s: %s\n", SIDE_NAME[side], elapsed(t0));
  }
  for (int side = 0; side < 2; side++) {
    char text[48];
    std::snprintf(text, sizeof text, "now sorting %s hash file...", SIDE_NAME[side]);
    display_hooks.show_message(text);
    long t0 = now();
    // Sorts just the first htfs slots, which compact has filled without gaps; free slots have zero
    // keys and would otherwise sort to the front.
    std::qsort(b.table[side].slots, size_t(b.table[side].htfs), sizeof(HASHBOOK_ENTRY), compare_entries);
    log_printf("Zeit fuer QSortieren %s: %s\n", SIDE_NAME[side], elapsed(t0));
  }
  // 12. Both files complete: they take their names together.
  display_hooks.show_message("now filling hash files...");
  // Both files are written and closed before the first rename, so a write error leaves an existing
  // pair of books untouched.
  for (int side = 0; side < 2; side++) write_side(side);
  for (int side = 0; side < 2; side++) {
    if (!replace_file(b.tmp_name[side], final_name[side])) {
      char text[PATH_SIZE + 40];
      std::snprintf(text, sizeof text, "Fehler beim Schreiben von %s!", final_name[side]);
      say(text);
      return;
    }
    b.tmp_name[side][0] = 0;
  }
}

}  // namespace

// cec takes no part, so entries that differ only in castling or en passant compare as equal, and
// qsort leaves their order open.
int cmp_hashbook_entry(const HASHBOOK_ENTRY* a, const HASHBOOK_ENTRY* b) {
  const unsigned ka[2] = {a->key_lo, a->key_hi}, kb[2] = {b->key_lo, b->key_hi};
  return keycmp(ka, kb);
}

void make_hashbook() {
  BUILD b;
  // hash_game and the other helpers work through this pointer, so it must be set before run_build
  // and reset before b goes out of scope. Only one build can run at a time.
  build = &b;
  run_build(b);
  build = nullptr;
}

void pgn2hash() {
  make_hashbook();
  back_to_record_start();
}
