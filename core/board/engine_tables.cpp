/*
 * Computes the lookup tables of a chess program once, so that later code reads attacks, lines,
 * distances, ray walks and position keys instead of working them out. Much of the geometry comes
 * from stepping over a 10-wide mailbox whose border cells hold -1, which ends a walk without file
 * or rank tests. init_board_tables fixes the order: piece data first, because attacks and rays
 * read kinds and direction ranges, then the board geometry, which lines, masks and rays build on.
 * load_bitbase stands apart and fills an array from a file.
 */
#include "board/engine_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/run_flags.h"

BITBOARD bitmask[64];
BITBOARD notmask[64];
uint32_t bit32[32];
uint32_t notbit32[32];

int kind_of[13];
int colour_of[13];
int is_slider[13];
int piece_value[13];
int see_value[13];
MOVE kind_bits[13];
int dir_first[13];
int dir_last[13];
PIECE pawn_code[2];
PIECE code_of_kind[6][2];
PIECE promo_piece[4][2];

// Row 0 is not drawn and keeps its static zeros, so XOR with the empty code leaves a key as it
// was.
KEY_WORD hashmuster[13][64];
uint32_t hashsizes[18];

int mb120[120];
int sq_to_mb[64];
int file_of[64];
int rank_of[64];
// Grouped so that each piece needs one unbroken range: 0-1 are White's pawn captures, 2-3 Black's,
// 0-3 the diagonals, 4-7 the straight lines, 0-7 queen and king, 8-15 the knight. Reordering
// breaks dir_first, dir_last and the ranges fixed in init_geometry.
const int dir_delta[16] = {9, 11, -9, -11, -1, 10, 1, -10, 19, 21, 12, -8, -19, -21, -12, 8};
int8_t delta_dir_store[239];

RAY_STEP ray_table[8][64][64];
const RAY_STEP (*ray_of[13])[64];

BITBOARD pawn_att[2][64];
BITBOARD knight_att[64];
BITBOARD bishop_att[64];
BITBOARD rook_att[64];
BITBOARD queen_att[64];
BITBOARD king_att[64];
const BITBOARD* att_table[13];

BITBOARD between_mask[64][64];
BITBOARD beyond_mask[64][64];
BITBOARD line_mask[64][64];

BITBOARD rank_mask[8], file_mask[8], not_rank[8], not_file[8];
int king_dist[64][64];
int taxi_dist[64][64];
int square_colour[64];
BITBOARD colour_squares[2];

BITBOARD castle_empty[4];
BITBOARD castle_safe[4];
BITBOARD castle_squares[4];
int rook_home[4];
MOVE castle_moves[4];
BITBOARD rights_squares[16];
int first_right[2];

int pawn_step[2];
int pawn_start_rank[2];
int pawn_ep_rank[2];
int check_push_mb[2][2];
int check_capture_mb[2][2];
int check_from_sq[2][2];

BITBOARD corner_block[4];
BITBOARD corner_blocks;
BITBOARD edge_squares;
BITBOARD corner_squares;
BITBOARD ranks_2_and_7;
BITBOARD advanced_ranks[2];
BITBOARD queen_side, king_side, files_ef, files_df, centre_files, wing_files;
BITBOARD seventh_rank_squares[2];
BITBOARD passer_span[2][64];
BITBOARD square_rule[2][64];
int root_prep_table[2][2][8];

BITBOARD kbk_bits[KBK_RECORDS];
BITBOARD kbkb_bits[KBKB_RECORDS];

namespace {

// The key generator: additive lagged Fibonacci with lags 24 and 55.
constexpr uint32_t key_seed[55] = {
    0x5414d5f4, 0xb3935330, 0xd0773e27, 0xac62a182, 0x5db20c92, 0xc1e618ac, 0xd003926a, 0x171fa3b3,
    0x9ad12101, 0x762172c1, 0xbc5d9dc3, 0x07b72a70, 0x6e5ac890, 0xf7be54d1, 0x0d6332fa, 0x56ba8fbe,
    0xeba585ec, 0x571421c5, 0x96b3c079, 0x12eb9b92, 0xc07c0978, 0x0700c5bd, 0x31a43513, 0x74eba4aa,
    0x4ec55db5, 0x2c91c2e9, 0x208771f6, 0x304ee204, 0x1e004673, 0xf3ac22f9, 0xa8561feb, 0xded13435,
    0xd03e7513, 0xdae66bc2, 0x01c20be1, 0x46638997, 0xfb26ce62, 0x01f87fc3, 0xc0016099, 0x44429270,
    0xb04f4481, 0xf31b8ad7, 0x86dd7a46, 0x03e72091, 0x96a22589, 0x74dcb7d4, 0x12d0fc03, 0x474a16e8,
    0x2ff5717c, 0x54bded92, 0x783a9487, 0xe767978c, 0x3052d5cd, 0x16eca191, 0x8eaf6d15};

void init_keys() {
  uint32_t x[55];
  std::memcpy(x, key_seed, sizeof x);
  int j = 23, k = 54;
  auto draw = [&] {
    x[k] += x[j];
    uint32_t r = x[k];
    j = j == 0 ? 54 : j - 1;
    k = k == 0 ? 54 : k - 1;
    return r;
  };
  // The draw order is part of the result: code by code, square by square, high half before low. An
  // added or moved draw changes the keys that follow.
  for (int code = 1; code <= 12; code++)
    for (int sq = 0; sq < 64; sq++) {
      hashmuster[code][sq].hi = draw();
      hashmuster[code][sq].lo = draw();
    }
}

void init_piece_tables() {
  static constexpr int first[13] = {0, 0, 8, 0, 4, 0, 0, 2, 8, 0, 4, 0, 0};
  static constexpr int last[13] = {-1, 1, 15, 3, 7, 7, 7, 3, 15, 3, 7, 7, 7};
  for (int c = 0; c < 13; c++) {
    kind_of[c] = piece_info[c].kind;
    colour_of[c] = piece_info[c].colour;
    is_slider[c] = piece_info[c].slider;
    piece_value[c] = piece_info[c].value;
    see_value[c] = piece_info[c].see;
    dir_first[c] = first[c];
    dir_last[c] = last[c];
  }
  pawn_code[0] = WPAWN;
  pawn_code[1] = BPAWN;
  for (int k = 0; k < 6; k++)
    for (int s = 0; s < 2; s++) code_of_kind[k][s] = kind_code[s][k];
}

// a1 is cell 21 and h8 cell 98. Two border rows at each end and one border column on each side are
// enough for a knight: its longest steps reach cells 0 and 119, still inside the array.
int mb_of(int file, int rank) { return 21 + 10 * rank + file; }

void init_geometry() {
  static constexpr PIECE promos[4] = {WQUEEN, WROOK, WKNIGHT, WBISHOP};
  for (int i = 0; i < 4; i++) {
    promo_piece[i][0] = promos[i];
    promo_piece[i][1] = promos[i] + 6;
  }
  for (int i = 0; i < 120; i++) mb120[i] = -1;
  for (int s = 0; s < 64; s++) {
    file_of[s] = s & 7;
    rank_of[s] = s >> 3;
    sq_to_mb[s] = mb_of(s & 7, s >> 3);
    mb120[sq_to_mb[s]] = s;
  }
  for (int i = 0; i < 8; i++) {
    rank_mask[i] = file_mask[i] = 0;
    for (int j = 0; j < 8; j++) {
      rank_mask[i] |= sq_bit(i * 8 + j);
      file_mask[i] |= sq_bit(j * 8 + i);
    }
    not_rank[i] = ~rank_mask[i];
    not_file[i] = ~file_mask[i];
  }
  std::memset(delta_dir_store, 0, sizeof delta_dir_store);
  // Seven steps is the longest line on the board. a1 to d4 is 54 - 21 = 33 = 3 * 11, so entry 33 +
  // 119 = 152 holds 11. Multiples of different directions do not coincide here, and the knight
  // jumps added below hit none of them.
  for (int d = 0; d < 8; d++)
    for (int k = 1; k <= 7; k++) delta_dir_store[k * dir_delta[d] + 119] = int8_t(dir_delta[d]);
  for (int d = 8; d < 16; d++) delta_dir_store[dir_delta[d] + 119] = int8_t(dir_delta[d]);

  // Castling.
  static constexpr int king_from[4] = {4, 4, 60, 60};
  static constexpr int rook_from[4] = {7, 0, 63, 56};
  static constexpr MOVE words[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
  for (int r = 0; r < 4; r++) {
    int base = r < 2 ? 0 : 56;
    // Long castling needs three empty squares because the rook crosses the b-file. The king only
    // touches e, d and c, so the b-file is absent from the second mask.
    castle_empty[r] = (r & 1) ? sq_bit(base + 1) | sq_bit(base + 2) | sq_bit(base + 3)
                              : sq_bit(base + 5) | sq_bit(base + 6);
    castle_safe[r] = (r & 1) ? sq_bit(base + 4) | sq_bit(base + 3) | sq_bit(base + 2)
                             : sq_bit(base + 4) | sq_bit(base + 5) | sq_bit(base + 6);
    castle_squares[r] = sq_bit(king_from[r]) | sq_bit(rook_from[r]);
    rook_home[r] = rook_from[r];
    castle_moves[r] = words[r];
  }
  for (int rights = 0; rights < 16; rights++) {
    rights_squares[rights] = 0;
    for (int r = 0; r < 4; r++)
      if (rights & (1 << r)) rights_squares[rights] |= castle_squares[r];
  }
  first_right[0] = 0;
  first_right[1] = 2;

  // Pawns.
  pawn_step[0] = 8, pawn_step[1] = -8;
  pawn_start_rank[0] = 1, pawn_start_rank[1] = 6;
  pawn_ep_rank[0] = 4, pawn_ep_rank[1] = 3;
  // With the enemy king on e8, cell 95, a White push from 95 - 21 = 74, d6, lands on d7 and gives
  // check; a capture from 95 - 22 = 73, c6, lands there too. check_from_sq holds the checking
  // squares themselves, in 0-63 numbering.
  check_push_mb[0][0] = -21, check_push_mb[0][1] = -19, check_push_mb[1][0] = 21, check_push_mb[1][1] = 19;
  check_capture_mb[0][0] = -22, check_capture_mb[0][1] = -18, check_capture_mb[1][0] = 22,
  check_capture_mb[1][1] = 18;
  check_from_sq[0][0] = -9, check_from_sq[0][1] = -7, check_from_sq[1][0] = 9, check_from_sq[1][1] = 7;

  // Empty-board attacks.
  auto step_set = [](int s, int d0, int d1, bool slide) {
    BITBOARD b = 0;
    for (int d = d0; d <= d1; d++)
      for (int m = sq_to_mb[s] + dir_delta[d]; mb120[m] >= 0; m += dir_delta[d]) {
        b |= sq_bit(mb120[m]);
        if (!slide) break;
      }
    return b;
  };
  for (int s = 0; s < 64; s++) {
    pawn_att[0][s] = step_set(s, 0, 1, false);
    pawn_att[1][s] = step_set(s, 2, 3, false);
    knight_att[s] = step_set(s, 8, 15, false);
    bishop_att[s] = step_set(s, 0, 3, true);
    rook_att[s] = step_set(s, 4, 7, true);
    queen_att[s] = bishop_att[s] | rook_att[s];
    king_att[s] = step_set(s, 0, 7, false);
  }
  att_table[0] = nullptr;
  // The pawn slot is null because pawn attacks depend on colour and are picked through colour_of.
  // kind_of must be filled by now.
  const BITBOARD* by_kind[6] = {nullptr, rook_att, knight_att, bishop_att, queen_att, king_att};
  for (int c = 1; c <= 12; c++)
    att_table[c] = kind_of[c] == K_PAWN ? pawn_att[colour_of[c]] : by_kind[kind_of[c]];

  // Distances and colours.
  colour_squares[0] = colour_squares[1] = 0;
  for (int a = 0; a < 64; a++) {
    for (int b = 0; b < 64; b++) {
      int df = std::abs(file_of[a] - file_of[b]), dr = std::abs(rank_of[a] - rank_of[b]);
      king_dist[a][b] = df > dr ? df : dr;
      taxi_dist[a][b] = df + dr;
    }
    square_colour[a] = ((file_of[a] + rank_of[a]) & 1) == 0 ? 1 : 0;
    colour_squares[square_colour[a]] |= sq_bit(a);
  }
}

// between, beyond and line_through for every pair of squares on one line.
void init_lines() {
  std::memset(between_mask, 0, sizeof between_mask);
  std::memset(beyond_mask, 0, sizeof beyond_mask);
  std::memset(line_mask, 0, sizeof line_mask);
  for (int a = 0; a < 64; a++)
    for (int d = 0; d < 8; d++) {
      BITBOARD path = 0;
      for (int m = sq_to_mb[a] + dir_delta[d]; mb120[m] >= 0; m += dir_delta[d]) {
        int b = mb120[m];
        // Stored before b joins path, so between holds neither end. From b2 to d4 it is c3, beyond
        // is e5 to h8, and line_through is a1, c3 and e5 to h8: that mask leaves out both given
        // squares too. Swapping the arguments changes beyond alone.
        between_mask[a][b] = path;
        BITBOARD past = 0;
        for (int n = m + dir_delta[d]; mb120[n] >= 0; n += dir_delta[d]) past |= sq_bit(mb120[n]);
        beyond_mask[a][b] = past;
        BITBOARD back = 0;
        for (int n = sq_to_mb[a] - dir_delta[d]; mb120[n] >= 0; n -= dir_delta[d]) back |= sq_bit(mb120[n]);
        line_mask[a][b] = back | path | past;
        path |= sq_bit(b);
      }
    }
}

void init_eval_masks() {
  auto block = [](int s) { return sq_bit(s) | sq_bit(s + 1) | sq_bit(s + 8) | sq_bit(s + 9); };
  corner_block[0] = block(0), corner_block[1] = block(6), corner_block[2] = block(48), corner_block[3] = block(54);
  corner_blocks = corner_block[0] | corner_block[1] | corner_block[2] | corner_block[3];
  edge_squares = file_mask[0] | file_mask[7] | rank_mask[0] | rank_mask[7];
  corner_squares = sq_bit(0) | sq_bit(7) | sq_bit(56) | sq_bit(63);
  ranks_2_and_7 = rank_mask[1] | rank_mask[6];
  advanced_ranks[0] = rank_mask[5] | rank_mask[6];
  advanced_ranks[1] = rank_mask[2] | rank_mask[1];
  queen_side = file_mask[0] | file_mask[1] | file_mask[2] | file_mask[3];
  king_side = ~queen_side;
  files_ef = file_mask[4] | file_mask[5];
  files_df = file_mask[3] | files_ef;
  centre_files = file_mask[2] | files_df;
  wing_files = ~centre_files;
  seventh_rank_squares[0] = sq_bit(48) | sq_bit(50) | sq_bit(53) | sq_bit(55);
  seventh_rank_squares[1] = sq_bit(8) | sq_bit(10) | sq_bit(13) | sq_bit(15);
  for (int s = 0; s < 64; s++) {
    int f = file_of[s], r = rank_of[s];
    for (int side = 0; side < 2; side++) {
      // Takes the pawn's own and neighbouring files on every rank ahead, the last one included. A
      // White pawn on e4 gets d5 to f8, twelve squares; an a-pawn has two files. The set is empty
      // on ranks 1 and 8, where no pawn stands.
      BITBOARD span = 0;
      if (r != 0 && r != 7)
        for (int rr = side == 0 ? r + 1 : r - 1; rr >= 0 && rr <= 7; rr += side == 0 ? 1 : -1)
          for (int ff = f - 1; ff <= f + 1; ff++)
            if (ff >= 0 && ff <= 7) span |= sq_bit(rr * 8 + ff);
      passer_span[side][s] = span;
    }
  }
  // Rule of the square: a pawn on its start rank uses the square two ranks ahead.
  for (int s = 0; s < 64; s++) {
    square_rule[0][s] = square_rule[1][s] = 0;
    int f = file_of[s], r = rank_of[s];
    if (r >= 1 && r <= 6) {
      // The allowed file distance is the number of steps left to promotion. A White pawn on e5 has
      // r = 4 and 7 - 4 = 3 left, so the set is files b to h on ranks 5 to 8. Black runs towards
      // rank index 0, so rb itself is that number.
      int rw = r == 1 ? 3 : r;
      for (int t = 0; t < 64; t++)
        if (rank_of[t] >= rw && std::abs(file_of[t] - f) <= 7 - rw) square_rule[0][s] |= sq_bit(t);
      int rb = r == 6 ? 4 : r;
      for (int t = 0; t < 64; t++)
        if (rank_of[t] <= rb && std::abs(file_of[t] - f) <= rb) square_rule[1][s] |= sq_bit(t);
    }
  }
}

// Ray walk of one code from one origin.
void init_rays(int code, int s) {
  // Links the targets of one origin into a walk: after an empty square follow next_if_empty, after
  // an occupied one next_ray, and stop on arriving back at s. For a rook on a1 the entry of a1
  // points to a2; a2 leads to a3, or to b1 when occupied; a8 leads to b1 either way, and h1 back
  // to a1.
  RAY_STEP* r = ray_table[code][s];
  for (int t = 0; t < 64; t++) r[t].next_if_empty = r[t].next_ray = uint8_t(s);
  int kept[8], n = 0;
  for (int d = dir_first[code]; d <= dir_last[code]; d++)
    if (mb120[sq_to_mb[s] + dir_delta[d]] >= 0) kept[n++] = d;
  // A pawn on its last rank has no target; its entries all still hold s, so the walk ends at once.
  if (n == 0) return;
  r[s].next_if_empty = uint8_t(mb120[sq_to_mb[s] + dir_delta[kept[0]]]);
  bool slider = is_slider[code];
  for (int i = 0; i < n; i++) {
    int next_first = i + 1 < n ? mb120[sq_to_mb[s] + dir_delta[kept[i + 1]]] : s;
    for (int m = sq_to_mb[s] + dir_delta[kept[i]];; m += dir_delta[kept[i]]) {
      int t = mb120[m];
      r[t].next_ray = uint8_t(next_first);
      int following = mb120[m + dir_delta[kept[i]]];
      if (slider && following >= 0) {
        r[t].next_if_empty = uint8_t(following);
      } else {
        r[t].next_if_empty = uint8_t(next_first);
        break;
      }
    }
  }
}

void init_ray_tables() {
  for (int code = 1; code <= 7; code++)
    for (int s = 0; s < 64; s++) init_rays(code, s);
  // Codes 8 to 12 share tables 2 to 6. The Black pawn, code 7, has its own because its captures
  // run down the board.
  for (int code = 0; code < 13; code++) ray_of[code] = ray_table[code <= 7 ? code : code - 6];
}

void init_root_prep() {
  static constexpr int weights[8] = {1, 1, 5, 10, 15, 5, 1, 1};
  for (int side = 0; side < 2; side++)
    for (int t = 0; t < 2; t++)
      for (int i = 0; i < 8; i++) root_prep_table[side][t][i] = weights[i];
}

}  // namespace

void init_bitset() {
  for (int n = 0; n < 64; n++) {
    bitmask[n] |= sq_bit(n);
    notmask[n] = ~bitmask[n];
  }
  for (int n = 0; n < 32; n++) {
    bit32[n] |= uint32_t(1) << n;
    notbit32[n] = ~bit32[n];
  }
}

// The array is filled as records arrive, so after a false result bits may hold the first part of
// the file and must not be used.
bool load_bitbase(const char* name, BITBOARD* bits, int records) {
  FILE* f = fopen_dir(name, "rb");
  if (!f) return false;
  unsigned char buf[8];
  bool ok = true;
  for (int i = 0; i < records && ok; i++) {
    if (std::fread(buf, 1, 8, f) != 8) {
      ok = false;
      break;
    }
    BITBOARD b = 0;
    // Byte 0 is the lowest whatever the machine's byte order: bytes 1, 2 and six zeros give
    // 0x0201.
    for (int k = 7; k >= 0; k--) b = (b << 8) | buf[k];
    bits[i] = b;
  }
  if (ok && std::fgetc(f) != EOF) ok = false;  // a longer file is not ours either
  std::fclose(f);
  return ok;
}

void init_board_tables() {
  init_piece_tables();
  init_keys();
  // Powers of two from 4096 up to 4096 << 17 = 536870912, which still fits 32 bits.
  for (int i = 0; i < 18; i++) hashsizes[i] = uint32_t(4096) << i;
  init_geometry();
  init_lines();
  init_eval_masks();
  init_ray_tables();
  init_root_prep();
  for (int c = 0; c < 13; c++) kind_bits[c] = MOVE(kind_of[c]) << 13;
}
