// Plays games between two UCI engines at a fast time control and checks every move with a third
// engine that lists the legal moves ("go perft 1") and shows the position ("d").
// uci_match ENGINE_A ENGINE_B GAMES BASE_MS INC_MS VALIDATOR [OPENING_PLIES]
// Exit status 0 when every move was legal and no engine lost on time, hung or died.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "match/uci_referee.h"
#include "process_driver.h"

namespace {

// The path stays for the whole match, while proc is replaced for each game.
struct Engine {
  std::string path;
  Child* proc = nullptr;
};

// Runs the UCI handshake. Null means that "uciok" or "readyok" did not come in time, so a returned
// child is ready for a position.
Child* start(const std::string& path) {
  Child* c = new Child(path, {});
  c->send("uci\n");
  if (!expect_line(*c, "uciok", 10000)) return nullptr;
  c->send("isready\n");
  if (!expect_line(*c, "readyok", 10000)) return nullptr;
  return c;
}

}  // namespace

// The validator lives through the whole match and is the source of the legal moves, the check
// state and the repetition key. The engines just receive the move list and answer with a move.
int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: uci_match ENGINE_A ENGINE_B GAMES BASE_MS INC_MS VALIDATOR [OPENING_PLIES]\n");
    return 2;
  }
  Engine eng[2] = {{argv[1]}, {argv[2]}};
  int games = std::atoi(argv[3]);
  long base = std::atol(argv[4]), inc = std::atol(argv[5]);
  int opening = argc > 7 ? std::atoi(argv[7]) : 4;
  Child* validator = start(argv[6]);
  if (!validator) {
    std::fprintf(stderr, "validator did not start\n");
    return 2;
  }
  // The fixed seed makes the random openings repeat from run to run.
  std::mt19937 rng(12345);
  int score[3] = {0, 0, 0};  // wins of A, wins of B, draws
  int failures = 0;
  // The match stops after the first game with a failure.
  for (int g = 0; g < games && !failures; g++) {
    // New processes for each game keep hash tables and other state from carrying over.
    for (Engine& e : eng) {
      e.proc = start(e.path);
      if (!e.proc) {
        std::fprintf(stderr, "game %d: %s did not start\n", g + 1, e.path.c_str());
        return 1;
      }
    }
    // Game 0 gives White to engine A, game 1 to engine B, and so on in turn.
    int white = g % 2;  // engine index playing White
    std::vector<std::string> moves;
    std::vector<std::string> keys;
    long clock[2] = {base, base};  // by colour
    std::string result = "*";
    // All games begin at the start position, so an even ply means White is to move and an odd one
    // Black.
    for (int ply = 0;; ply++) {
      REFEREE_VIEW pos;
      if (!referee_view(*validator, moves, pos)) {
        std::fprintf(stderr, "validator failed\n");
        return 2;
      }
      // The current position is stored before the count, so three repeats include this occurrence.
      keys.push_back(pos.key);
      int repeats = 0;
      for (const std::string& k : keys) repeats += k == pos.key;
      // This comes before the draw rules, so a mate on the hundredth halfmove still counts as
      // mate. At an odd ply Black is the mated side, which gives "1-0".
      if (pos.legal.empty()) {
        result = pos.in_check ? (ply % 2 ? "1-0" : "0-1") : "1/2-1/2";
        break;
      }
      if (repeats >= 3 || pos.halfmove >= 100 || ply >= 300) {
        result = "1/2-1/2";
        break;
      }
      std::string move;
      // Opening plies are drawn from the validator's list and cost no clock time.
      if (ply < opening) {
        auto it = pos.legal.begin();
        std::advance(it, rng() % pos.legal.size());
        move = *it;
      } else {
        int colour = ply % 2;
        // With white == 1, colour 0 picks engine 1 and colour 1 picks engine 0.
        Engine& e = eng[colour == 0 ? white : 1 - white];
        e.proc->send(startpos_line(moves));
        char go[128];
        std::snprintf(go, sizeof go, "go wtime %ld btime %ld winc %ld binc %ld\n", clock[0], clock[1], inc, inc);
        auto t0 = std::chrono::steady_clock::now();
        e.proc->send(go);
        std::string line;
        // The wait runs 5 seconds past the remaining clock, so a late answer is reported as a time
        // loss and a missing one as a hang.
        if (!expect_line(*e.proc, "bestmove", int(clock[colour] + 5000), &line)) {
          std::fprintf(stderr, "game %d ply %d: %s gave no move (hang or crash)\n", g + 1, ply, e.path.c_str());
          failures++;
          break;
        }
        long used = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
        // The increment is credited before the test below: 100 ms left, 50 ms increment and 130 ms
        // used leave 20 ms.
        clock[colour] += inc - used;
        if (clock[colour] < 0) {
          std::fprintf(stderr, "game %d ply %d: %s lost on time\n", g + 1, ply, e.path.c_str());
          failures++;
          break;
        }
        // The move starts after the nine characters of "bestmove ". In "bestmove e2e4 ponder e7e5"
        // the next blank is at 13, so four characters are taken; without a ponder move the rest of
        // the line is the move.
        move = line.substr(9, line.find(' ', 9) == std::string::npos ? std::string::npos : line.find(' ', 9) - 9);
        if (!pos.legal.count(move)) {
          std::fprintf(stderr, "game %d ply %d: %s played the illegal move %s\n", g + 1, ply, e.path.c_str(),
                       move.c_str());
          failures++;
          break;
        }
      }
      moves.push_back(move);
    }
    for (Engine& e : eng) {
      e.proc->send("quit\n");
      RunResult r = e.proc->finish(5000);
      // A crash while quitting counts as a failure even when the game itself was finished.
      if (r.signal) {
        std::fprintf(stderr, "game %d: %s ended by signal %d\n", g + 1, e.path.c_str(), r.signal);
        failures++;
      }
      delete e.proc;
    }
    if (result == "1/2-1/2") score[2]++;
    else if ((result == "1-0") == (white == 0)) score[0]++;
    else if (result != "*") score[1]++;
    std::printf("game %d: %s %s (%zu plies)\n", g + 1, white == 0 ? "A-B" : "B-A", result.c_str(), moves.size());
  }
  validator->send("quit\n");
  validator->finish(5000);
  delete validator;
  std::printf("A %d, B %d, draws %d, failures %d\n", score[0], score[1], score[2], failures);
  return failures ? 1 : 0;
}
