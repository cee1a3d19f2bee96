// Evaluation benchmark: every position one legal move away from a fixed set of positions is
// evaluated by its node's evaluator, round after round, without and then with the pawn hash.
// A run that only makes and unmakes the moves is timed first and taken off, so the rates are
// evaluations per second of evaluation time. Prints both rates, the pawn-hash hit rate and a
// checksum of the values, which must not depend on the pawn hash.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/game_record.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"
#include "eval/pawn_hash.h"
#include "perft_count.h"

namespace {

const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1P1BPN2/PBQN1PPP/2R2RK1 w - - 0 12",
    "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r3k1/1R3ppp/p3p3/8/8/P3P3/5PPP/6K1 w - - 0 30",
    "8/5pk1/6p1/p1r4p/P2R3P/6P1/5PK1/8 w - - 0 40",
    "8/2k5/3p4/p2P1p2/P4P2/2KB4/8/3n4 w - - 0 45",
    "8/8/4k3/8/2P5/1P3p2/5K2/8 w - - 0 50",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 50",
};

// Evaluates the position after every legal move of the root; returns the number of evaluations.
long evaluate_children(bool evaluate, long& checksum) {
  long n = 0;
  int first = jntw;
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
  int last = jntw;
  for (int i = first; i < last; i++) {
    mvi[jntk] = i;
    MOVE m = movelist[i];
    if (update_db(&m)) {
      locations[zugnr + jntk].halfmove = 0;
      if (evaluate) checksum += run_evaluator();
      n++;
    }
    downdate_db(m);
  }
  jntw = first;
  return n;
}

double run(int rounds, bool evaluate, long& evaluations, long& checksum) {
  evaluations = checksum = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; r++)
    for (const char* fen : positions) {
      std::string error;
      if (!perft_setup(fen, error)) {
        std::fprintf(stderr, "bad position: %s\n", fen);
        std::exit(1);
      }
      evaluations += evaluate_children(evaluate, checksum);
    }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  if (rounds < 1) rounds = 1;
  perft_init();
  for (int p = 0; p < PLY_SLOTS; p++) alpha[p] = -32767, beta[p] = 32767;
  develop_off = 1;
  for (int side = 0; side < 2; side++)
    for (int f = 0; f < 8; f++) pawn_advance[side][f] = root_prep_table[side][0][f];

  long evals, sum_off, sum_on, none;
  free_pawnhash();
  double base = run(rounds, false, evals, none);
  double off = run(rounds, true, evals, sum_off) - base;
  phash_preset = 2;
  if (!PawnHashsize()) return 1;
  double on = run(rounds, true, evals, sum_on) - base;
  auto rate = [](long n, double s) { return n / (s > 1e-9 ? s : 1e-9); };
  std::printf("%ld evaluations a run, %.2f s of make and unmake taken off each\n", evals, base);
  std::printf("pawn hash off: %.2f s  %.0f evals/s\n", off, rate(evals, off));
  std::printf("pawn hash on:  %.2f s  %.0f evals/s  hits %.1f%%\n", on, rate(evals, on),
              100.0 * double(phash_found) / double(phash_tried ? phash_tried : 1));
  std::printf("checksum %ld %s\n", sum_on, sum_on == sum_off ? "(same with and without the pawn hash)" : "DIFFERS");
  return sum_on == sum_off ? 0 : 1;
}
