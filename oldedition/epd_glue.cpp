/*
 * Turns a search node into the kit's position form, probes the kit and rescales its score for the
 * engine. The settings sit in epd_tbpath, EGTBlimit and epdkit_on; start-up and the two commands
 * change them, and attach_to_search then hands the probe and the limit to the search through
 * tb_kit_probe and tb_kit_men. epdglue_init reads epd_tbpath, so the path has to be stored before
 * it runs. Separately, two lists count table probes by material, one for tables found and one for
 * those missing, and are printed early in a game.
 */
#include "epd_glue.h"

#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/edition.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "epd_kit.h"
#include "input/line_input.h"
#include "tables/tb_probe.h"

char epd_tbpath[EPD_TBPATH_SIZE];
int EGTBlimit = 4;
int epdkit_on;

namespace {

constexpr int DEFAULT_LIMIT = 4;
constexpr int MAX_LIMIT = 5;
constexpr int MATE_SCALE = 64;
constexpr int MATE_SHIFT = 2064385;  // 64 x 32767 - 32703: the kit's mate scores onto ours
constexpr int NTB_PRINT_PLIES = 11;  // the lists are printed only before this game ply
constexpr int MATSTR_SIZE = 2 * 16 + 1;

struct NTB_ROW {
  int counts[10];
  long hits;
};
struct NTB_LIST {
  NTB_ROW rows[NTB_LIST_ROWS];
  int n = 0;
};
NTB_LIST found_list, missing_list;

// The kit's tables are asked for in the search while it is in use.
void attach_to_search() {
  tb_kit_probe = epdkit_on ? epdglue_probe : nullptr;
  // With the kit off the search gets a limit of 0 men, whatever EGTBlimit holds, so the limit can
  // be changed before a kit is in use.
  tb_kit_men = epdkit_on ? EGTBlimit : 0;
}

// The smallest mate score that stays a mate when the node at ply measures it from the root.
int smallest_mate(int ply) {
  VALUE step = EDITION.mate_step;
  // The division rounds down, so lowest is the last value of the form ZV - k * step that is not
  // below EDITION.mate_range. The step * ply added on return leaves room for the node's own
  // adjustment.
  VALUE lowest = ZV - step * ((ZV - EDITION.mate_range) / step);
  return lowest + step * ply;
}

// The length is tested before the copy, so a refused path leaves epd_tbpath as it was. At most 255
// characters fit beside the terminator. A null text is refused with the same message; an empty one
// is accepted.
bool copy_path(const char* text) {
  if (!text || std::strlen(text) >= sizeof epd_tbpath) {
    log_printf("TBPATH over %d characters\n", EPD_TBPATH_SIZE - 1);
    display_hooks.show_message("Pfad der Tablebases zu lang!");
    return false;
  }
  std::strcpy(epd_tbpath, text);
  return true;
}

// TBLIMIT as a number 1..5, else the default.
int limit_from(const char* text) {
  if (!text) return DEFAULT_LIMIT;
  char* end;
  long v = std::strtol(text, &end, 10);
  // The test of *end rejects trailing characters: "5" gives 5, while "5x", "", "0" and "6" all
  // give 4. The command tblimit, unlike this, accepts 0.
  if (end == text || *end || v < 1 || v > MAX_LIMIT) return DEFAULT_LIMIT;
  return int(v);
}

void list_count(NTB_LIST& list, const int counts[10]) {
  for (int i = 0; i < list.n; i++)
    if (std::memcmp(list.rows[i].counts, counts, sizeof list.rows[i].counts) == 0) {
      list.rows[i].hits++;
      return;
    }
  // The search for a known row comes first, so with the list full the materials already in it go
  // on counting and a new one is dropped.
  if (list.n >= NTB_LIST_ROWS) return;
  NTB_ROW& r = list.rows[list.n++];
  std::memcpy(r.counts, counts, sizeof r.counts);
  r.hits = 1;
}

bool both_sides_have_men(const int* c) {
  int w = 0, b = 0;
  for (int k = 0; k < 5; k++) w += c[k], b += c[5 + k];
  return w > 0 && b > 0;
}

}  // namespace

// A win in 1 is 32766 for the kit and becomes 64 * 32766 - 2064385 = 32639; each further move
// costs 128. A long mate would drop out of the mate range (30720, a win in 1024, gives -98305),
// hence the clamp to smallest_mate. Other scores are scaled by 64/100, rounding toward zero: 100
// becomes 64.
int epdglue_value(int r, int ply) {
  if (r >= EPDKIT_MATE_FROM) {
    int v = MATE_SCALE * r - MATE_SHIFT;
    int least = smallest_mate(ply);
    return v < least ? least : v;
  }
  // The + 1 follows the kit's uneven scores: a win in n is 32768 - 2n but a loss is 2n - 32767, so
  // 1024 moves give 30720 for the win and -30719 for the loss.
  if (r <= -EPDKIT_MATE_FROM + 1) {
    int v = MATE_SCALE * r + MATE_SHIFT;
    int least = smallest_mate(ply);
    return v > -least ? -least : v;
  }
  return MATE_SCALE * r / 100;
}

void epdglue_init() {
  display_hooks.show_message(epdkit_revision);
  log_printf("EPDGLUE: %s\n", epdkit_revision);
  log_printf("EPDGLUE: %s\n", "");
  epdkit_init(epd_tbpath);
  short count = 0;
  for (int c = 0; c < EPDKIT_CLASSES; c++)
    for (int side = 0; side < 2; side++)
      if (epdkit_table_present(c, side)) count++;
  char text[EPD_TBPATH_SIZE + 64];
  if (count > 0)
    std::snprintf(text, sizeof text, "%hd tablebase file(s) found in the %s directory.\n", count, epd_tbpath);
  else
    std::snprintf(text, sizeof text, "No tablebase files found in the %s directory.\n", epd_tbpath);
  text[std::strcspn(text, "\n")] = 0;
  display_hooks.show_message(text);
  log_printf("EPDGLUE: %s\n", text);
  attach_to_search();
}

int epdglue_probe(int ply, int side, int* value) {
  *value = 0;
  // ply indexes node_stack and epsq below, so a value outside their slots is answered as no score.
  if (ply < 0 || ply >= PLY_SLOTS) return 0;
  // 1.-2. The position.
  EPDKIT_POSITION pos;
  // Board codes 1..12 become the kit's 0..11. An empty square is 0 on the board, and taking 1 off
  // would wrap to 65535, so it is mapped to 12 separately.
  for (int s = 0; s < 64; s++) pos.squares[s] = mailbox[s] ? uint16_t(mailbox[s] - 1) : uint16_t(EPDKIT_EMPTY);
  pos.castling = node_stack[ply].castling;
  // The engine marks a missing en-passant square with 0, which the kit would read as a1; it
  // expects -1.
  pos.ep = epsq[ply] ? epsq[ply] : -1;
  int at = zugnr + ply;
  pos.halfmove = at >= 0 && at < LOCATION_SLOTS ? locations[at].halfmove : 0;
  pos.fullmove = (zugnr + 1) / 2;
  pos.side = side != 0 ? 1 : 0;
  // 3.-5.
  epdkit_set_position(pos);
  int r = epdkit_probe();
  // This test must come before the conversion: EPDKIT_NO_SCORE is -32768, which epdglue_value
  // would take for a lost mate.
  if (r == EPDKIT_NO_SCORE) return 0;
  *value = epdglue_value(r, ply);
  return 1;
}

// Clears the hook along with the tables, so that the search no longer calls a released kit.
// epdkit_on keeps its value; tbpath sets it itself before the next set-up.
void epdglue_term() {
  epdkit_release();
  tb_kit_probe = nullptr;
  tb_kit_men = 0;
}

void epdglue_startup() {
  const char* path = std::getenv("TBPATH");
  if (!path) path = std::getenv("tbpath");
  if (!path || !copy_path(path)) {
    epdkit_on = 0;
    attach_to_search();
    return;
  }
  const char* limit = std::getenv("TBLIMIT");
  if (!limit) limit = std::getenv("tblimit");
  EGTBlimit = limit_from(limit);
  log_printf("EGTBlimit %d\n", EGTBlimit);
  epdkit_on = 1;
  epdglue_init();
}

void epdglue_goodbye() {
  if (epdkit_on) epdglue_term();
}

void tblimit() {
  log_printf("\n*** EGTBlimit (%d) := ", EGTBlimit);
  int v = -1;
  do ICS_input("Gib EGTBlimit(0..5):", "%d", &v, sizeof v);
  while (v < 0 || v > MAX_LIMIT);
  EGTBlimit = v;
  log_printf("%d\n", EGTBlimit);
  attach_to_search();
}

void tbpath() {
  // Larger than epd_tbpath, so that a path of more than 255 characters reaches copy_path whole
  // enough to be refused there with a message.
  char typed[1024] = "";
  ICS_input("Gib Pfad zu Database: ", "%s", typed, sizeof typed);
  if (!copy_path(typed)) return;
  // A new path discards a limit set earlier by TBLIMIT or the tblimit command.
  EGTBlimit = DEFAULT_LIMIT;
  log_printf("tbpath ist %s, EGTBlimit %d\n", epd_tbpath, EGTBlimit);
  // A second set-up on top of the first would hold the old tables open as well.
  if (epdkit_on) epdglue_term();
  epdkit_on = 1;
  epdglue_init();
}

void ntb_list_reset() { found_list.n = missing_list.n = 0; }

void ntb_list_count(const int counts[10], int found) { list_count(found ? found_list : missing_list, counts); }

bool ntb_lists_wanted() { return zugnr < NTB_PRINT_PLIES; }

void ntb_list_print(FILE* out) {
  if (!out || !ntb_lists_wanted()) return;
  if (found_list.n > 0) {
    std::fprintf(out, "NTB found:\n\n");
    for (int i = 0; i < found_list.n; i++)
      std::fprintf(out, "%4d: %6s %9ld\n", i + 1, ntb_matstr(found_list.rows[i].counts), found_list.rows[i].hits);
  }
  if (missing_list.n > 0) {
    std::fprintf(out, "\nNTB not found:\n\n");
    for (int i = 0; i < missing_list.n; i++) {
      const NTB_ROW& r = missing_list.rows[i];
      // The star marks a missing table in which both sides have at least one man besides the king.
      std::fprintf(out, "%4d: %6s %c %9ld\n", i + 1, ntb_matstr(r.counts), both_sides_have_men(r.counts) ? '*' : ' ',
                   r.hits);
    }
  }
}

// Counts are stored pawn first but written queen first: {1,0,0,2,0, 0,0,0,1,0} gives "krrpkr". At
// most 15 men a side are written, so two sides with their kings take 32 characters plus the
// terminator. The next call overwrites the text, so use or copy it before calling again.
const char* ntb_matstr(const int counts[10]) {
  static char text[MATSTR_SIZE];
  static const char letters[] = "pnbrq";
  static const int order[5] = {4, 3, 2, 1, 0};  // q r b n p
  int n = 0;
  for (int side = 0; side < 2; side++) {
    text[n++] = 'k';
    int men = 0;
    for (int k : order)
      for (int i = 0; i < counts[side * 5 + k] && men < 15; i++, men++) text[n++] = letters[k];
  }
  text[n] = 0;
  return text;
}
