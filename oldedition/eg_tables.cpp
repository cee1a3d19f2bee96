/*
 * Finds and opens the database tables that cover the material on the reader's board and holds them
 * in etabs. eg_setup_tables drives the work: it closes everything, lets getetabs try the board in
 * both colourings and asks for another disc when a listed file did not open. eg_matchtab fits the
 * men to a table and leaves their squares in globals, so a lookup depends on the last successful
 * match. An entry of type 0 ends the list in etabs, and a negative type in eg_material marks a row
 * whose file failed to open. eg_setdir has to run before a set-up, because files are opened from
 * eg_dir.
 */
#include "eg_tables.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "base/time_utils.h"
#include "eg_board.h"
#include "eg_state.h"
#include "input/line_input.h"

namespace {

constexpr int8_t P = EG_WP, N = EG_WN, B = EG_WB, R = EG_WR, Q = EG_WQ;
constexpr int8_t p = EG_BP, n = EG_BN, b = EG_BB, r = EG_BR, q = EG_BQ;
// One bit per disc, so a row can name several: V1 | V2 means the file is on volumes 1 and 2.
constexpr uint8_t V1 = 1, V2 = 2, V3 = 4, V4 = 8;

}  // namespace

// Each row gives the three men besides the kings, the table type (2 without a pawn, 4 with one)
// and the volumes. Order matters: the first fitting row wins, so king and queen against king takes
// the first row, QQ_Q.G. A pawn must stand in the first column, the slot eg_matchtab checks for
// it. The zero row ends the scans.
EG_MATERIAL_ROW eg_material[EG_MATERIAL_ROWS + 1] = {
    {Q, Q, q, 2, V1},      {Q, R, q, 2, V1 | V2}, {Q, R, r, 2, V1},      {Q, B, q, 2, V1},      {Q, N, n, 2, V1},
    {Q, N, q, 2, V1},      {R, R, r, 2, V1},      {R, B, r, 2, V1},      {R, N, n, 2, V1},      {R, N, r, 2, V1},
    {B, B, n, 2, V1 | V2}, {B, N, n, 2, V1 | V2}, {N, N, n, 2, V1 | V3}, {Q, r, r, 2, V1 | V3}, {Q, r, b, 2, V1 | V3},
    {Q, r, n, 2, V1 | V3}, {Q, b, b, 2, V1},      {Q, b, n, 2, V1},      {Q, n, n, 2, V1},      {P, Q, q, 4, V1},
    {P, R, r, 4, V1},      {P, N, n, 4, V1},      {N, N, N, 2, V2},      {Q, B, b, 2, V2},      {Q, B, n, 2, V2},
    {Q, N, b, 2, V2},      {R, B, b, 2, V2 | V3}, {R, B, n, 2, V2},      {R, B, q, 2, V2},      {R, N, b, 2, V2 | V3},
    {R, N, q, 2, V2},      {R, R, q, 2, V2},      {B, B, b, 2, V2},      {B, N, b, 2, V2},      {B, N, n, 2, V2},
    {N, N, b, 2, V2 | V3}, {P, B, b, 4, V2},      {P, B, n, 4, V2},      {P, N, b, 4, V2},      {P, R, q, 4, V2},
    {N, N, q, 2, V3},      {N, N, r, 2, V3},      {Q, q, r, 2, V3},      {R, b, b, 2, V3},      {R, b, n, 2, V3},
    {R, n, n, 2, V3},      {R, q, b, 2, V3},      {R, q, n, 2, V3},      {R, r, b, 2, V3},      {R, r, n, 2, V3},
    {Q, R, b, 2, V3},      {R, R, b, 2, V3},      {P, R, b, 4, V3},      {p, N, N, 4, V3},      {p, Q, r, 4, V3},
    {p, R, b, 4, V3},      {p, R, n, 4, V3},      {B, N, q, 2, V4},      {B, N, r, 2, V4},      {B, N, b, 2, V4},
    {B, N, n, 2, V4},      {Q, R, n, 2, V4},      {R, R, n, 2, V4},      {R, B, n, 2, V4},      {R, N, n, 2, V4},
    {Q, q, n, 2, V4},      {Q, r, n, 2, V4},      {Q, n, n, 2, V4},      {Q, b, n, 2, V4},      {P, R, n, 4, V4},
    {p, B, n, 4, V4},      {p, Q, n, 4, V4},      {0, 0, 0, 0, 0}};
etab etabs[EG_TABLES];

namespace {

const char* const piece_names[15] = {"NULL", "wB", "wS", "wL", "wT", "wD", "wK", "?7", "?8",
                                     "sB",   "sS", "sL", "sT", "sD", "sK"};

bool is_pawn_code(int code) { return code == EG_WP || code == EG_BP; }

}  // namespace

void eg_log_etab(const etab* t) {
  log_printf("%d: %s %s %s %s %s type= %d, error= %d, hp= %#lx\n", int(t - etabs), eg_piecename(t->piece[0]),
             eg_piecename(t->piece[1]), eg_piecename(t->piece[2]), eg_piecename(t->piece[3]), eg_piecename(t->piece[4]),
             t->type, t->error, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(t->huff)));
}

// Lists men in ascending square order. The rotated view turns the board by 180 degrees and swaps
// the colours: code 6 on square 4 is reported as code 14 on square 59, since 4 ^ 63 = 59 and 6 ^ 8
// = 14.
int eg_collect_men(bool rotated, int* pieces, int* squares) {
  // The occupied squares as a set first, so the scan only visits men.
  const int8_t* sq = eg_board.squares;
  const int flip = rotated ? 63 : 0, colour = rotated ? 8 : 0;
  uint64_t men = 0;
  for (int s = 0; s < 64; s++) men |= uint64_t((sq[s ^ flip] & 7) != 0) << s;  // not empty, not code 8
  int count = 0;
  for (; men; men &= men - 1) {
    int s = std::countr_zero(men);
    // The sixth man ends the scan before anything is written, so arrays of five are enough;
    // callers recognise the case by a count over 5.
    if (count == 5) return 6;
    pieces[count] = (sq[s ^ flip] & 15) ^ colour;
    squares[count++] = s;
  }
  return count;
}

namespace {

bool readme_present(const char* dir) {
  std::error_code ec;
  std::filesystem::path where = dir[0] ? std::filesystem::path(dir) : std::filesystem::path(".");
  for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((name == "readme" || name == "readme.") && !it->is_directory(ec)) return true;
  }
  return false;
}

}  // namespace


const char* eg_piecename(int code) { return code >= 0 && code <= 14 ? piece_names[code] : "."; }

// Gives each man the first free slot with its code, so a second queen goes on to the next queen
// slot. Slots may stay empty, which lets a five-man table serve positions with fewer men. A failed
// match leaves the global index squares unchanged.
int eg_matchtab(etab* t, const int* pieces, const int* squares, int count) {
  int slot_sq[5] = {-1, -1, -1, -1, -1};
  for (int i = 0; i < count; i++) {
    int j = 0;
    while (j < 5 && !(slot_sq[j] < 0 && t->piece[j] == pieces[i])) j++;
    if (j == 5) return 0;
    slot_sq[j] = squares[i];
  }
  if (slot_sq[0] < 0 || slot_sq[1] < 0) return 0;
  // Both kings and a table's pawn must be present: king and queen against king does not fit P, Q,
  // q.
  if (slot_sq[2] < 0 && is_pawn_code(t->piece[2])) return 0;
  eg_wk = slot_sq[0];
  eg_bk = slot_sq[1];
  // A man missing from the board is represented by the White king's square, a square no other man
  // can occupy.
  eg_s2 = slot_sq[2] < 0 ? eg_wk : slot_sq[2];
  eg_s3 = slot_sq[3] < 0 ? eg_wk : slot_sq[3];
  eg_s4 = slot_sq[4] < 0 ? eg_wk : slot_sq[4];
  eg_matched = 1;
  return 1;
}

// Tries the fitting rows in order until a file opens, and returns 0 when none is left. t must be
// the end entry; its type stays 0 until a file is open, so a failed attempt does not lengthen the
// list.
int eg_opentab(etab* t, const int* pieces, const int* squares, int count) {
  for (;;) {
    t->piece[0] = EG_WK;
    t->piece[1] = EG_BK;
    EG_MATERIAL_ROW* row = nullptr;
    for (EG_MATERIAL_ROW* m = eg_material; m->piece3 != 0; m++) {
      if (m->type <= 0) continue;
      t->piece[2] = m->piece3;
      t->piece[3] = m->piece4;
      t->piece[4] = m->piece5;
      if (eg_matchtab(t, pieces, squares, count)) {
        row = m;
        break;
      }
    }
    if (!row) return 0;
    char name[16], white[4], black[4];
    int nw = 0, nb = 0;
    // White's letters go before the underscore and Black's after it, in slot order: p, Q, r gives
    // Q_PR.G.
    for (int j = 2; j < 5; j++) {
      char letter = "-PNBRQK-"[t->piece[j] & 7];
      if (t->piece[j] & 8) black[nb++] = letter;
      else white[nw++] = letter;
    }
    white[nw] = black[nb] = 0;
    std::snprintf(name, sizeof name, "%s_%s.G", white, black);
    if (Huff* h = huff_open(name)) {
      t->huff = h;
      t->type = row->type;
      t->error = 0;
      log_printf("opened %s_%s t%d\n", white, black, t->type);
      eg_opened++;
      return 1;
    }
    log_printf("could not open %s\n", name);
    char text[128];
    std::snprintf(text, sizeof text, "Datei %s nicht gefunden, Bitte Volume%s%s%s%s einlegen", name,
                  row->volumes & V1 ? " 1" : "", row->volumes & V2 ? " 2" : "", row->volumes & V3 ? " 3" : "",
                  row->volumes & V4 ? " 4" : "");
    log_printf("%s\n", text);
    // Only the first failure since the counter was last zero sets the message; later fallback rows
    // do not replace it.
    if (eg_missing == 0) eg_set_msg(text);
    eg_missing++;
    t->error = 1;
    if (egverbose) {
      int type = t->type;
      t->type = 0;
      eg_log_etab(t);
      t->type = type;
    }
    // Negating the type takes the row out of the search, so the loop moves on and must end.
    // eg_closeall restores the sign.
    row->type = int8_t(-row->type);
  }
}

etab* eg_end_entry() {
  for (etab& t : etabs)
    if (t.type == 0) return &t;
  return nullptr;
}

// Pass 1 views the board rotated, pass 2 as it stands, so the index squares of a successful second
// match are unrotated. Queen and rook against queen needs two tables, QR_Q and Q_QR; queen against
// queen opens one in pass 1 and matches it again in pass 2.
int getetabs() {
  int opened = 0;
  int pieces[5], squares[5], count = 0;
  for (int pass = 1; pass <= 2; pass++) {
    // Restarting the count lets a file missing in pass 2 replace the message from pass 1.
    if (pass == 2) eg_missing = 0;
    count = eg_collect_men(pass == 1, pieces, squares);
    if (count > 5) return EG_NO_VALUE;
    bool matched = false;
    for (etab* t = etabs; t->type != 0 && !matched; t++) matched = eg_matchtab(t, pieces, squares, count);
    if (!matched) {
      etab* end = eg_end_entry();
      if (end && eg_opentab(end, pieces, squares, count)) opened++;
    }
  }
  // eg_matched is also set when a row fits but its file does not open, so this text is kept for
  // material that no row covers.
  if (opened == 0 && eg_matched == 0) {
    const char* names[5];
    for (int i = 0; i < 5; i++) names[i] = i < count ? eg_piecename(pieces[i]) : "";
    char text[128];
    std::snprintf(text, sizeof text, "Sorry, %s %s %s %s %s nicht in Liste!", names[0], names[1], names[2], names[3],
                  names[4]);
    eg_set_msg(text);
  }
  return opened;
}

void eg_closeall() {
  eg_missing = eg_opened = eg_matched = 0;
  // Makes failed rows available again, so that a retry after a disc change looks for their files.
  for (EG_MATERIAL_ROW* m = eg_material; m->piece3 != 0; m++)
    if (m->type < 0) m->type = int8_t(-m->type);
  for (etab& t : etabs) {
    // Read before the entry is cleared. The end entry is reset too, since a failed open leaves its
    // pieces and error flag there.
    bool last = t.type == 0;
    huff_close(t.huff);
    t = etab{};
    if (last) break;
  }
}

void eg_reset() {
  eg_tables_set = 0;
  eg_closeall();
}

// Clearing eg_tables_set marks the current tables as no longer valid for the new directory. A path
// that does not fit with its final zero is refused whole, not cut.
void eg_setdir(const char* dir) {
  eg_tables_set = 0;
  size_t len = std::strlen(dir);
  eg_dir_refused = len >= sizeof eg_dir;
  if (eg_dir_refused) {
    log_printf("eg_setdir: directory over %d characters\n", EG_PATH_SIZE - 1);
    eg_dir[0] = 0;
  } else {
    std::memcpy(eg_dir, dir, len + 1);
  }
}

int eg_setup_tables() {
  filefound = 0;
  for (;;) {
    eg_closeall();
    filefound = getetabs();
    if (egverbose) log_printf("endgame: filefound= %d\n", filefound);
    // One opened table is enough, even if the other colouring's file is missing.
    if (filefound != 0 && filefound != EG_NO_VALUE) {
      eg_tables_set = 1;
      return 1;
    }
    log_printf("%s\n", eg_msg);
    display_hooks.show_message(eg_msg);
    // Without a fitting row no disc can help, so the user is not asked.
    if (eg_matched == 0) return 0;
    if (protocol_mode) {
      log_printf("ICS richtige CD fehlt, returning\n");
      return 0;
    }
    for (;;) {
      char answer[64] = "";
      ICS_input("richtige CD eingelegt (j) oder Abbruch: ", "%s", answer, sizeof answer);
      // As a signed char, a byte from 0x80 up is negative and is asked again like empty input or a
      // control character. The pause keeps repeated empty reads from spinning.
      signed char c = static_cast<signed char>(answer[0]);
      if (c == 'j' || c == 'J') break;
      if (c < 0x20) {
        sleep_secs(1);
        continue;
      }
      log_printf("Nach getinput, eingabe[0] %#x\n", unsigned(static_cast<unsigned char>(c)));
      return 0;
    }
  }
}

// File names are appended directly to the directory, hence the slash: "cd" becomes "cd/". An empty
// path stays empty instead of turning into the root. On 0, out is untouched and the callers clear
// it themselves.
int eg_dir_with_slash(const char* dir, char* out) {
  size_t len = std::strlen(dir);
  bool slash = len > 0 && dir[len - 1] != '/';
  if (len + (slash ? 1 : 0) >= size_t(EG_PATH_SIZE)) return 0;
  std::snprintf(out, EG_PATH_SIZE, "%s%s", dir, slash ? "/" : "");
  return 1;
}

// Can switch egdb off but does not switch it on. The readme file serves as the sign that the disc
// is present.
void egdb_startup_check() {
  const char* value = std::getenv("EGDB");
  if (!value) value = std::getenv("egdb");
  if (!value) {
    log_printf("getenv EGDB 0\n");
    egdb = 0;
    return;
  }
  if (!eg_dir_with_slash(value, egdb_path)) {
    egdb_path[0] = 0;
    egdb = 0;
    log_printf("EGDB over %d characters\n", EG_PATH_SIZE - 1);
    display_hooks.show_message("Pfad der Endspiel-Datenbank zu lang!");
    return;
  }
  if (readme_present(egdb_path)) return;
  egdb = 0;
  display_hooks.show_message("Endspiel-CD nicht gefunden!");
  // Protocol mode skips the wait for a key, which would hold up the start.
  if (!protocol_mode) ICS_input("Press Return to continue", "any", nullptr, 0);
}
