// A short match in xboard mode between the engine program and Debian's fairymax, both driven
// over pipes with their clocks kept here: every move must be legal, and MirkolUCI may not lose on
// time (a time loss of fairymax only ends that game).
// xboard_match GAMES: exit status 0 when every game was clean.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "process_driver.h"
#include "xboard/xboard_referee.h"

namespace {

constexpr const char* FAIRYMAX = "/usr/games/fairymax";
constexpr int BASE_CS = 600;       // each side's clock: 6 seconds a game
constexpr int MAX_PLIES = 240;     // adjudicated a draw after this many
constexpr int MOVE_TIMEOUT_MS = 20000;
const std::string start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Player {
  std::string name;
  std::unique_ptr<Child> proc;
  bool ours;
  int clock_cs = BASE_CS;
};

// The move the player sends: "N. ... e2e4" from ours, "move e2e4" from fairymax.
bool read_move(Player& p, std::string& move) {
  static const std::regex ours(R"(^\d+\. \.\.\. ([a-h][1-8][a-h][1-8][qrnb]?)$)");
  static const std::regex theirs(R"(^move ([a-h][1-8][a-h][1-8][qrnb]?)$)");
  std::string line;
  std::smatch m;
  while (p.proc->read_line(line, MOVE_TIMEOUT_MS))
    if (std::regex_match(line, m, p.ours ? ours : theirs)) {
      move = m[1];
      return true;
    }
  return false;
}

void start_game(Player& p) {
  p.clock_cs = BASE_CS;
  p.proc->send("new\nlevel 0 0:06 0\neasy\npost\n");
}

// Plays one game; false with a message when a move was illegal, late or missing.
bool play_game(Player& white, Player& black, int game) {
  start_game(white);
  start_game(black);
  Referee ref;
  ref.start(start_fen);
  std::string last;
  for (int ply = 0; ply < MAX_PLIES; ply++) {
    Player& mover = ply % 2 == 0 ? white : black;
    Player& other = ply % 2 == 0 ? black : white;
    char clocks[64];
    std::snprintf(clocks, sizeof clocks, "time %d\notim %d\n", mover.clock_cs, other.clock_cs);
    auto t0 = std::chrono::steady_clock::now();
    mover.proc->send(std::string(clocks) + (ply == 0 ? "go" : last) + "\n");
    std::string move;
    if (!read_move(mover, move)) {
      std::printf("game %d: %s sent no move at ply %d\n", game, mover.name.c_str(), ply);
      return false;
    }
    auto used = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    mover.clock_cs -= int(used / 10);
    if (mover.clock_cs < 0) {
      std::printf("game %d: %s lost on time at ply %d\n", game, mover.name.c_str(), ply);
      if (mover.ours) return false;
      break;
    }
    if (!ref.play(move)) {
      std::printf("game %d: %s played the illegal move %s at ply %d\n", game, mover.name.c_str(), move.c_str(), ply);
      return false;
    }
    last = move;
    std::string st = ref.state();
    if (!st.empty() || ref.draw_claim_ok()) {
      std::printf("game %d: %s after %d plies\n", game, st.empty() ? "draw" : st.c_str(), ply + 1);
      break;
    }
  }
  // Both sides leave the game: the engine in force mode takes no more moves of its own.
  white.proc->send("force\n");
  black.proc->send("force\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int games = argc > 1 ? std::atoi(argv[1]) : 20;
  Player ours{"MirkolUCI", std::make_unique<Child>(program_path("MirkolUCI"), std::vector<std::string>{}), true};
  Player theirs{"fairymax", std::make_unique<Child>(FAIRYMAX, std::vector<std::string>{}), false};
  ours.proc->send("xboard\n");
  theirs.proc->send("xboard\n");
  int failures = 0;
  for (int g = 1; g <= games; g++)
    if (!(g % 2 ? play_game(ours, theirs, g) : play_game(theirs, ours, g))) failures++;
  ours.proc->send("quit\n");
  theirs.proc->send("quit\n");
  RunResult r = ours.proc->finish(20000);
  theirs.proc->finish(20000);
  if (r.exit_code != 0) {
    std::printf("MirkolUCI ended with status %d, signal %d\n", r.exit_code, r.signal);
    failures++;
  }
  std::printf("%d games, %d failed\n", games, failures);
  return failures == 0 ? 0 : 1;
}
