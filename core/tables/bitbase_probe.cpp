#include "tables/bitbase_probe.h"

#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/log_streams.h"
#include "board/board.h"
#include "board/engine_tables.h"
#include "eval/endgame_eval.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"

char bbpath[BBPATH_SIZE];
int n_ktbkt, n_kdbkd, n_kppkp;
int bb5_ok, bbp_ok;
int bbsearch, bbsearch1, bbpsearch, bbpsearch1;
long bb_probes, bb2_probes, bb_success;

namespace {

enum FAMILY { KTBKT, KDBKD, KPPKP, FAMILIES };
const char* const family_names[FAMILIES] = {"ktbkt", "kdbkd", "kppkp"};
constexpr int FILES_PER_FAMILY = 24;  // the pawn on files a-d, ranks 2-7

// Verdict values of a record.
constexpr int VERDICT_BASE = 576;  // lost: -(576 + 8 rank + front square free), KPPKP won: 576 + 2 rank
constexpr int KPPKP_LOST_BASE = 288;
constexpr int KPPKP_EVAL_SHIFT = 384;
constexpr int pow3[5] = {81, 27, 9, 3, 1};  // weight of digit j in a KPPKP byte

FILE* streams[FAMILIES][FILES_PER_FAMILY];
bool open_failed[FAMILIES][FILES_PER_FAMILY];

int kpk_index(int p) { return 4 * (rank_of[p] - 1) + file_of[p]; }
bool pawn_square(int s) { return s >= 8 && s < 56; }

// Bytes a file must hold: a whole KRPKR/KQPKQ file, or the KPPKP blocks its lower pawn reaches.
bool size_fits(int family, int p, long size) {
  if (family == KPPKP) return size >= (55 - p) * KPPKP_BLOCK_BYTES;
  return size == BB5_FILE_BYTES;
}

// The stream of the file for the pawn square p (files a-d), opened at its first use; null when
// it is missing, unreadable or of the wrong size, which is logged once and never tried again.
FILE* stream_of(int family, int p, const char* who) {
  int i = kpk_index(p);
  if (i < 0 || i >= FILES_PER_FAMILY) return nullptr;
  if (streams[family][i]) return streams[family][i];
  if (open_failed[family][i]) return nullptr;
  open_failed[family][i] = true;
  char name[BBPATH_SIZE + 16];
  std::snprintf(name, sizeof name, "%s%s%c%c.bit", bbpath, family_names[family], 'a' + file_of[p],
                '1' + rank_of[p]);
  std::error_code ec;
  FILE* f = std::filesystem::is_regular_file(name, ec) ? std::fopen(name, "rb") : nullptr;
  if (!f) {
    log_printf("%s: ERROR can't open %s\n", who, name);
    return nullptr;
  }
  long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (!size_fits(family, p, size)) {
    log_printf("%s: ERROR wrong size %s\n", who, name);
    std::fclose(f);
    return nullptr;
  }
  open_failed[family][i] = false;
  streams[family][i] = f;
  return f;
}

inline bool attacks(int s, BITBOARD men) { return (attack_map[s] & men) != 0; }

}  // namespace

void reset_bitbase_streams() {
  for (int f = 0; f < FAMILIES; f++)
    for (int i = 0; i < FILES_PER_FAMILY; i++) {
      if (streams[f][i]) std::fclose(streams[f][i]);
      streams[f][i] = nullptr;
      open_failed[f][i] = false;
    }
}

int eval5bits(int queen, int* value) {
  bb_probes++;
  // 1. Normalise: the single pawn's side plays White, Black is to move.
  int ps = 1 - jntm;
  int kind = queen ? K_QUEEN : K_ROOK;
  BITBOARD pawns = tploc[kind_code[ps][K_PAWN]], own = tploc[kind_code[ps][kind]],
           other = tploc[kind_code[1 - ps][kind]];
  if (!pawns || !own || !other) return -1;
  int flip = ps == WHITE ? 0 : 56;
  int p = lowest_square(pawns) ^ flip, wk = kingsq[ps] ^ flip, bk = kingsq[1 - ps] ^ flip;
  int wr = lowest_square(own) ^ flip, br = lowest_square(other) ^ flip;
  if (!pawn_square(p)) return -1;
  int front_free = is_occupied((p + 8) ^ flip) ? 0 : 1;
  // 2. The pawn on files a-d.
  if (file_of[p] > 3) p ^= 7, wk ^= 7, bk ^= 7, wr ^= 7, br ^= 7;
  // 3.-4. The record of the two kings and the pawn side's piece.
  FILE* f = stream_of(queen ? KDBKD : KTBKT, p, "eval5bits");
  if (!f) return -1;
  int r = std::fseek(f, 8L * ((long(wk) * 64 + bk) * 64 + wr), SEEK_SET);
  if (r != 0) {
    log_printf("Fehler fseek %d\n", r);
    return -1;
  }
  unsigned char rec[8];
  size_t n = std::fread(rec, 1, sizeof rec, f);
  if (n != sizeof rec) {
    log_printf("Fehler fread %d\n", int(n));
    std::clearerr(f);
    return -1;
  }
  bb_success++;
  uint64_t lost = 0;
  for (int b = 7; b >= 0; b--) lost = lost << 8 | rec[b];
  // 5. Black, to move, loses.
  if (lost >> br & 1) {
    if (bbsearch1) {
      EVALU8();
      *value = value_slot();
    } else {
      *value = -(VERDICT_BASE + 8 * rank_of[p] + front_free);
    }
    return 0;
  }
  // 6. No verdict where the record does not tell the whole story.
  int own_sq = lowest_square(tploc[kind_code[ps][kind]]);
  if (attacks(own_sq, tmloc[jntm])) return 1;
  // Black's queen on the pawn side's king, or the pawn side's rook on a free line to its own king.
  if (attacks(kingsq[ps], queen ? tploc[BQUEEN] : tploc[kind_code[ps][K_ROOK]])) return 1;
  if ((edge_squares & sq_bit(kingsq[ps])) && king_dist[kingsq[0]][kingsq[1]] == 2) return 1;
  // 7.
  *value = -rank_of[p];
  return 0;
}

int evalkppkp(int* value) {
  bb2_probes++;
  // 1. Normalise: the two pawns' side plays White, Black is to move; p1 below p2 on files a-d.
  int two = 1 - jntm;
  BITBOARD twos = tploc[kind_code[two][K_PAWN]], ones = tploc[kind_code[1 - two][K_PAWN]];
  if (count_bits(twos) != 2 || count_bits(ones) != 1) return -1;
  int flip = two == WHITE ? 0 : 56;
  int p1 = pop_lowest(twos) ^ flip, p2 = lowest_square(twos) ^ flip;
  int K = kingsq[two] ^ flip, k = kingsq[1 - two] ^ flip, q = lowest_square(ones) ^ flip;
  if (p1 > p2) std::swap(p1, p2);
  if (file_of[p1] > 3) {
    p1 ^= 7, p2 ^= 7, K ^= 7, k ^= 7, q ^= 7;
    if (p1 > p2) std::swap(p1, p2);
  }
  if (!pawn_square(p1) || !pawn_square(p2) || !pawn_square(q)) return -1;
  // 2.-3. The byte of the two kings and the pawn distance; the digit of q.
  FILE* f = stream_of(KPPKP, p1, "evalkppkp");
  if (!f) return -1;
  long offset = ((long(p2 - p1 - 1) * 64 + K) * 64 + k) * 10 + (q - 8) / 5;
  int r = std::fseek(f, offset, SEEK_SET);
  if (r != 0) {
    log_printf("Fehler fseek %d errno %d\n", r, errno);
    return -1;
  }
  unsigned char byte;
  size_t n = std::fread(&byte, 1, 1, f);
  if (n != 1) {
    log_printf("Fehler fread %d\n", int(n));
    std::clearerr(f);
    return -1;
  }
  bb_success++;
  int digit = byte / pow3[(q - 8) % 5] % 3;
  if (digit == 1) {
    // 4. The side to move loses.
    if (bbpsearch1) {
      EVAKPKP();
      *value = value_slot() - KPPKP_EVAL_SHIFT;
    } else {
      *value = (-KPPKP_LOST_BASE - (p1 + p2) / 8) * 2;
    }
  } else if (digit == 2) {
    // 5. The side to move wins.
    if (bbpsearch1) {
      EVAKPKP();
      *value = value_slot() + KPPKP_EVAL_SHIFT;
    } else {
      *value = VERDICT_BASE + 2 * rank_of[q];
    }
  } else {
    // 6. Draw.
    *value = -((p1 + p2) / 16);
  }
  return 0;
}
