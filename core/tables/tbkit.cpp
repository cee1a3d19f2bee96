/*
 * Finds endgame tables of up to five men by their file names and answers positions from them
 * through the Gaviota library. Registration scans the directories of both sets, hands the whole
 * list to Gaviota and notes in present which tables each set offers. A probe then goes in steps:
 * counters give a signed table id, the id gives an index routine, the routine packs the squares
 * into 32 bits, and tb_probe_in unpacks them again for Gaviota. Packing and unpacking must
 * therefore keep one order of men. Until a registration has filled present, look-ups find nothing.
 */
#include "tables/tbkit.h"

#include <gtb-probe.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int KINDS = 5;      // pawn, knight, bishop, rook, queen: the order of the lists
constexpr int MAX_MEN = 5;
constexpr int MAX_OTHERS = MAX_MEN - 2;
constexpr int KING_SLOT = 15;
constexpr char kind_chars[] = "pnbrq";
// Gaviota's piece codes by list kind.
constexpr unsigned char gtb_piece[KINDS] = {tb_PAWN, tb_KNIGHT, tb_BISHOP, tb_ROOK, tb_QUEEN};

FILE* message_stream;
size_t cache_bytes = 1u << 20;
bool kit_started;
// Registered tables of each set as (first side's code, second side's code), and its directories.
std::set<std::pair<int, int>> present[TB_SETS];
// Kept between registrations, because registering one set scans the other set's directories again.
std::vector<std::string> set_dirs[TB_SETS];

// One side's men as a number: base 4 digits for P N B R Q.
int side_code(const int* c) { return c[0] + 4 * c[1] + 16 * c[2] + 64 * c[3] + 256 * c[4]; }
int code_count(int code, int kind) {
  for (int k = 0; k < kind; k++) code /= 4;
  return code % 4;
}
int code_men(int code) {
  int n = 0;
  for (int k = 0; k < KINDS; k++) n += code_count(code, k);
  return n;
}
// The 1 keeps 0 free for no table and lets the sign mark exchanged colours. KQP against K has the
// side codes 256 + 1 = 257 and 0, so its id is 1 + 257 * 1024 + 0 = 263169; both codes stay below
// 1024, so division and remainder get them back.
int make_id(int first, int second) { return 1 + first * 1024 + second; }
int id_first(int id) { return (id - 1) / 1024; }
int id_second(int id) { return (id - 1) % 1024; }

// The file name's men ("kqpk" gives q p, then none) as a side code; -1 when not a table name.
bool parse_table_name(const std::string& name, int& first, int& second, int& scheme) {
  size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  std::string men = name.substr(0, dot), ext = name.substr(dot);
  if (ext == ".gtb") scheme = tb_UNCOMPRESSED;
  else if (ext.size() == 8 && ext.compare(0, 7, ".gtb.cp") == 0 && ext[7] >= '1' && ext[7] <= '4') scheme = ext[7] - '0';
  else return false;
  if (men.size() < 2 || men[0] != 'k') return false;
  size_t k2 = men.find('k', 1);
  if (k2 == std::string::npos) return false;
  int counts[2][KINDS] = {};
  for (size_t i = 1; i < men.size(); i++) {
    if (i == k2) continue;
    const char* p = std::strchr(kind_chars, men[i]);
    if (!p || !*p) return false;
    int& c = counts[i < k2 ? 0 : 1][p - kind_chars];
    // Stops at three of a kind, the largest base 4 digit; the total over both sides is checked at
    // the end.
    if (++c > MAX_OTHERS) return false;
  }
  first = side_code(counts[0]);
  second = side_code(counts[1]);
  return code_men(first) + code_men(second) <= MAX_OTHERS;
}

std::vector<std::string> split_paths(const char* paths) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = paths; ; p++) {
    // Blanks around an entry are cut and empty entries dropped; the terminating zero closes the
    // last one.
    if (*p == ',' || *p == ';' || *p == 0) {
      size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
      if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

// Square of one list slot after the colour exchange.
int flip(int sq, int invert) { return invert ? (sq ^ 56) : sq; }

// Index layout: the men's squares in list order, 6 bits each (first list, then second, each
// pawns first and king last), then 2 bits naming which pawn of the side not to move can be
// taken en passant (0 none).
template <int First, int Second, int Side>
uint32_t index_routine(const int* first, const int* second, int ep, int invert) {
  uint32_t index = 0;
  int shift = 0;
  int ep_pawn = 0;
  int ep_target = (ep == TB_NO_EP || ep < 0 || ep > 63) ? -1 : flip(ep, invert);
  // Side 0 moves up the board, so the pawn it can take stands 8 below the target: target 44, pawn
  // 36. The number stored is the pawn's place in its list plus 1.
  auto put_list = [&](const int* list, int code, bool pawns_capturable) {
    for (int k = 0; k < KINDS; k++) {
      int n = code_count(code, k);
      for (int c = 0; c < n; c++) {
        int sq = flip(list[k * 3 + c], invert);
        if (k == 0 && pawns_capturable && ep_target >= 0 && sq == (Side == 0 ? ep_target - 8 : ep_target + 8))
          ep_pawn = c + 1;
        // Five men use 5 * 6 = 30 bits, which leaves bits 30 and 31 for the pawn number.
        index |= uint32_t(sq & 63) << shift;
        shift += 6;
      }
    }
    index |= uint32_t(flip(list[KING_SLOT], invert) & 63) << shift;
    shift += 6;
  };
  put_list(first, First, Side == 1);
  put_list(second, Second, Side == 0);
  return index | (uint32_t(ep_pawn) << 30);
}

// Every table of at most five men gets its index routines, made at compile time.
struct Layout {
  int first, second;
};
constexpr int digit_sum(int code) { return code == 0 ? 0 : code % 4 + digit_sum(code / 4); }
constexpr auto layouts = [] {
  // 286 is the number of ways to spread at most three men over ten counters, 13 * 12 * 11 / 6; the
  // loops fill the array exactly.
  std::array<Layout, 286> out{};
  int n = 0;
  for (int f = 0; f < 1024; f++)
    if (digit_sum(f) <= MAX_OTHERS)
      for (int s = 0; s < 1024; s++)
        if (digit_sum(f) + digit_sum(s) <= MAX_OTHERS) out[n++] = {f, s};
  return out;
}();

template <size_t... I>
constexpr auto make_routines(std::index_sequence<I...>) {
  return std::array<std::array<TB_INDEX_FN, 2>, sizeof...(I)>{
      {{{&index_routine<layouts[I].first, layouts[I].second, 0>,
         &index_routine<layouts[I].first, layouts[I].second, 1>}}...}};
}
const auto routines = make_routines(std::make_index_sequence<layouts.size()>{});

int layout_of(int first, int second) {
  for (size_t i = 0; i < layouts.size(); i++)
    if (layouts[i].first == first && layouts[i].second == second) return int(i);
  return -1;
}

}  // namespace

void tb_set_message_stream(FILE* stream) { message_stream = stream; }

int FTbSetCacheSize(void*, unsigned long size) {
  cache_bytes = size;
  return 1;
}

int tb_register(const char* paths) { return tb_register_set(TB_SET_MAIN, paths); }

// Returns the largest number of men in this set alone, though both sets are scanned: Gaviota holds
// one path list and one scheme, so each call rebuilds them for both. A null path list empties the
// set.
int tb_register_set(int set, const char* paths) {
  if (set < 0 || set >= TB_SETS) return 0;
  set_dirs[set] = split_paths(paths ? paths : "");
  // Gaviota takes one compression scheme for all files: the one most files use.
  int per_scheme[5] = {};
  struct Found {
    int set, first, second, scheme;
  };
  std::vector<Found> found;
  std::vector<std::string> all_dirs;
  for (int k = 0; k < TB_SETS; k++)
    for (const std::string& d : set_dirs[k]) {
      all_dirs.push_back(d);
      std::error_code ec;
      // With the error code, a directory that is absent or can't be read ends its scan without an
      // exception.
      for (std::filesystem::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
        int f, s, scheme;
        if (parse_table_name(it->path().filename().string(), f, s, scheme)) {
          found.push_back({k, f, s, scheme});
          per_scheme[scheme]++;
        }
      }
    }
  int scheme = int(std::max_element(per_scheme, per_scheme + 5) - per_scheme);
  const char** gpaths = tbpaths_init();
  for (const std::string& d : all_dirs) gpaths = tbpaths_add(gpaths, d.c_str());
  char* info = kit_started ? tb_restart(0, scheme, gpaths) : tb_init(0, scheme, gpaths);
  if (kit_started) tbcache_restart(cache_bytes, 32);
  else tbcache_init(cache_bytes, 32);
  kit_started = true;
  tbpaths_done(gpaths);
  if (message_stream && info) fputs(info, message_stream);

  int men = 0;
  for (auto& p : present) p.clear();
  for (const Found& t : found) {
    if (t.scheme != scheme) continue;
    present[t.set].insert({t.first, t.second});
    if (t.set == set) men = std::max(men, 2 + code_men(t.first) + code_men(t.second));
  }
  return men;
}

int tb_compression_bytes() { return kit_started ? int(tb_indexmemory()) : 0; }

int tb_find_table(const int counts[10]) { return tb_find_table_in(TB_SET_MAIN, counts); }

int tb_find_table_in(int set, const int counts[10]) {
  if (set < 0 || set >= TB_SETS) return 0;
  // A count of 4 would carry into the next digit, four pawns reading as one knight, so it is
  // refused before coding.
  for (int i = 0; i < 10; i++)
    if (counts[i] < 0 || counts[i] > MAX_OTHERS) return 0;
  int w = side_code(counts), b = side_code(counts + 5);
  if (code_men(w) + code_men(b) > MAX_OTHERS) return 0;
  if (present[set].count({w, b})) return make_id(w, b);
  // White K against Black K Q P: w = 0 and b = 257 are not stored in that order, but {257, 0} is,
  // so the id is -263169. The caller then swaps lists and side and asks the routine to invert.
  if (present[set].count({b, w})) return -make_id(b, w);
  return 0;
}

int tb_registered(int id, int side) { return tb_registered_in(TB_SET_MAIN, id, side); }

int tb_registered_in(int set, int id, int side) {
  // A negative id has to be negated first. The side is only range-checked, since present records a
  // table without one.
  if (set < 0 || set >= TB_SETS || id <= 0 || (side != 0 && side != 1)) return 0;
  return present[set].count({id_first(id), id_second(id)}) ? 1 : 0;
}

TB_INDEX_FN tb_index_fn(int id, int side) {
  if (id <= 0 || (side != 0 && side != 1)) return nullptr;
  int l = layout_of(id_first(id), id_second(id));
  return l < 0 ? nullptr : routines[l][side];
}

int tb_probe(int id, int side, uint32_t index) { return tb_probe_in(TB_SET_MAIN, id, side, index); }

int tb_probe_in(int set, int id, int side, uint32_t index) {
  if (!tb_registered_in(set, id, side)) return TB_NO_VALUE;
  unsigned sq[2][MAX_MEN + 1], *wsq = sq[0], *bsq = sq[1];
  unsigned char pc[2][MAX_MEN + 1];
  int n[2] = {0, 0};
  int pawn_sq[2][MAX_OTHERS];
  int pawns[2] = {0, 0};
  uint64_t seen = 0;
  int shift = 0;
  for (int s = 0; s < 2; s++) {
    int code = s == 0 ? id_first(id) : id_second(id);
    for (int k = 0; k <= KINDS; k++) {
      int count = k < KINDS ? code_count(code, k) : 1;
      for (int c = 0; c < count; c++) {
        unsigned q = (index >> shift) & 63;
        shift += 6;
        // Two men on one square are no position.
        if (seen & (uint64_t(1) << q)) return TB_NO_VALUE;
        seen |= uint64_t(1) << q;
        sq[s][n[s]] = q;
        pc[s][n[s]++] = k < KINDS ? gtb_piece[k] : (unsigned char)tb_KING;
        if (k == 0) pawn_sq[s][pawns[s]++] = int(q);
      }
    }
    // Gaviota reads each list up to these end marks; the arrays have one slot more than five men
    // for them.
    sq[s][n[s]] = tb_NOSQUARE;
    pc[s][n[s]] = tb_NOPIECE;
  }
  unsigned epsq = tb_NOSQUARE;
  int ep_pawn = int(index >> 30);
  int victim = side == 0 ? 1 : 0;
  // A pawn number beyond the victim's pawns would read an unset square, so it is ignored.
  // Otherwise the target is rebuilt: pawn 36 with side 0 to move gives 44.
  if (ep_pawn > 0 && ep_pawn <= pawns[victim]) {
    int p = pawn_sq[victim][ep_pawn - 1];
    epsq = unsigned(side == 0 ? p + 8 : p - 8);
  }
  unsigned info = tb_UNKNOWN, plies = 0;
  if (!tb_probe_hard(unsigned(side), epsq, tb_NOCASTLE, wsq, bsq, pc[0], pc[1], &info, &plies))
    return TB_NO_VALUE;
  if (info == tb_DRAW) return 0;
  if (info != tb_WMATE && info != tb_BMATE) return TB_NO_VALUE;
  bool mover_wins = (info == tb_WMATE) == (side == 0);
  // Plies become moves: a win in 5 plies is 3 moves, 32764; a loss in 4 plies is 2 moves, -32764;
  // a side already mated gets -32766.
  return mover_wins ? 32767 - int((plies + 1) / 2) : -32766 + int(plies / 2);
}
