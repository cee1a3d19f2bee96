// ab_match: plays many games between two engines (or two settings of one engine) in parallel,
// from balanced openings with colours swapped, and checks every move with a validator engine
// that lists the legal moves ("go perft 1") and shows the position ("d"), as uci_match does.
// It prints the score, the Elo difference with its 95% error bar and, with -sprt, stops when the
// sequential test decides. Run without arguments for the usage.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "match/uci_referee.h"
#include "process_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

// One -engine option as parse_engine reads it. Every game starts its own processes from it, so it
// stays unchanged while the workers run.
struct EngineSpec {
  std::string name, path;
  std::vector<std::string> args, env, init;
  bool xboard = false;
};

// Filled by parse_args and main before the worker threads start. The workers read it without a
// lock, so nothing may write to it after that.
struct Settings {
  EngineSpec eng[2];
  int games = 96;
  int first = 0;              // index of the first game (its opening and colours)
  int concurrency = 4;
  long nodes = 0;             // fixed nodes per move, 0 = a clock
  long base_ms = 10000, inc_ms = 100;
  int moves_per_period = 0;   // 40 in "40/300000": the base comes again every 40 moves
  std::string validator = "/usr/games/stockfish";
  std::string openings_file;
  bool sprt = false;
  double elo0 = 0, elo1 = 10;
  std::string timelog;
  int max_plies = 400;
  int adjudicate_pawns = 6;   // a side this far ahead in material for 10 plies wins; 0 = never
};

const char* usage =
    "usage: ab_match [options] -engine SPEC -engine SPEC\n"
    "  SPEC: words separated by blanks: cmd=PATH (required), name=NAME, proto=uci|xboard,\n"
    "        arg=WORD (a program argument), env=VAR=VALUE, init=LINE (sent after the handshake;\n"
    "        \\n in LINE starts a new line)\n"
    "  -games N         games in all (default 96: 48 openings, each with both colours)\n"
    "  -concurrency N   games at the same time (default 4)\n"
    "  -first K         the first game is game K + 1 (its opening K / 2 + 1), for runs in parts\n"
    "  -nodes N         fixed nodes per move (UCI engines only)\n"
    "  -tc BASE+INC     clock in ms, e.g. 10000+100; or MOVES/BASE, e.g. 40/300000\n"
    "  -validator PATH  engine that checks the moves (default /usr/games/stockfish)\n"
    "  -openings FILE   opening lines in coordinates, one a line (default: ab_openings.txt beside\n"
    "                   this program, which the build copies from tools/ab_match/openings.txt)\n"
    "  -sprt ELO0 ELO1  stop when the sequential test (alpha = beta = 0.05) decides\n"
    "  -timelog FILE    one line per move of every engine: game, engine, ply, clock, used ms\n"
    "  -maxplies N      a game this long is a draw (default 400)\n"
    "  -material N      a side ahead by N pawns of material (P 1, N B 3, R 5, Q 9) for 10 plies in\n"
    "                   a row wins the game (default 6; 0: games are played to their end)\n";

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// Each word is cut at its first '=', so "env=A=1" gives the key "env" and the value "A=1".
// Repeated arg, env and init words add up in order, while a repeated cmd, name or proto replaces
// the earlier one. An unknown key or a word without '=' rejects the whole spec.
bool parse_engine(const std::string& spec, EngineSpec& e) {
  for (const std::string& w : split_words(spec)) {
    size_t eq = w.find('=');
    if (eq == std::string::npos) return false;
    std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    if (key == "cmd") e.path = value;
    else if (key == "name") e.name = value;
    else if (key == "proto") e.xboard = value == "xboard";
    else if (key == "arg") e.args.push_back(value);
    else if (key == "env") e.env.push_back(value);
    else if (key == "init") {
      for (size_t p; (p = value.find("\\n")) != std::string::npos;) value.replace(p, 2, "\n");
      // The spec is split at blanks, so an init line writes them as '+':
      // "init=setoption+name+Hash+value+64" is sent as "setoption name Hash value 64". A real plus
      // sign therefore cannot be sent this way.
      for (size_t p; (p = value.find('+')) != std::string::npos;) value[p] = ' ';
      e.init.push_back(value);
    } else return false;
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the name.
  if (e.name.empty()) e.name = e.path.substr(e.path.rfind('/') + 1);
  return !e.path.empty();
}

// ---- the validator ----

// The referee's view and what the adjudication reads off its placement.
struct Position : REFEREE_VIEW {
  bool bare = false;  // neither side can mate: kings and at most one minor piece
  int material = 0;   // White's material minus Black's, in pawns
};

// Clears out before asking, so nothing of the previous position is left over. When it returns
// false the material and bare fields have not been worked out, and play_game ends the game.
bool describe(Child& v, const std::vector<std::string>& moves, Position& out) {
  out = Position{};
  if (!referee_view(v, moves, out)) return false;
  int minors = 0, others = 0;
  for (char ch : out.placement) {
    const char* kinds = "PNBRQpnbrq";
    // Runs parallel to kinds, so both must keep the same order. Kings, digits and slashes are not
    // in kinds and add nothing; a white rook against a black knight gives 5 - 3 = 2.
    static const int worth[] = {1, 3, 3, 5, 9, -1, -3, -3, -5, -9};
    if (const char* k = std::strchr(kinds, ch)) out.material += worth[k - kinds];
    if (std::strchr("nbNB", ch)) minors++;
    if (std::strchr("pqrPQR", ch)) others++;
  }
  // Pawns, rooks and queens count as others. King and bishop against king is bare, but one bishop
  // on each side makes two minors and is played on.
  out.bare = others == 0 && minors <= 1;
  return true;
}

// ---- the engines ----

struct Player {
  // Points into Settings, which has to outlive the player.
  const EngineSpec* spec = nullptr;
  // Declared before proc because members are destroyed in reverse order: the process object goes
  // first, then the directory it was started in.
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<Child> proc;
  bool usermove = false;
  bool forced = true;  // xboard: in force mode, the next move needs "go"
  size_t sent = 0;     // xboard: moves of the game the engine has been told
};

// Starts the process in a fresh directory and brings it to the point where ask_move can take over.
// For UCI that means "readyok" has arrived; for xboard it means force mode, which matches the
// initial value of Player::forced.
bool start_player(Player& p, const EngineSpec& spec) {
  p.spec = &spec;
  p.dir = std::make_unique<TempDir>();
  std::string path = spec.path;
  std::vector<std::string> args = spec.args;
  // Variables are set by running the engine through env. The two inserts at the front build the
  // order it expects: the VAR=VALUE words, then the program, then the program's arguments.
  if (!spec.env.empty()) {
    args.insert(args.begin(), path);
    args.insert(args.begin(), spec.env.begin(), spec.env.end());
    path = "/usr/bin/env";
  }
  p.proc = std::make_unique<Child>(path, args, p.dir->path.string());
  Child& c = *p.proc;
  if (spec.xboard) {
    c.send("xboard\nprotover 2\n");
    std::string line;
    // Feature lines are optional in the xboard protocol, so running out of time or input here is
    // no failure. Such an engine simply gets its moves without the "usermove" prefix.
    auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until && c.read_line(line, 1000)) {
      if (line.find("usermove=1") != std::string::npos) p.usermove = true;
      if (line.find("done=1") != std::string::npos) break;
    }
    for (const std::string& l : spec.init) c.send(l + "\n");
    // "easy" turns thinking on the opponent's time off, and "force" keeps the engine from
    // answering until ask_move sends "go".
    c.send("new\neasy\nforce\n");
    return true;
  }
  c.send("uci\n");
  if (!expect_line(c, "uciok", 10000)) return false;
  for (const std::string& l : spec.init) c.send(l + "\n");
  // The answer to "isready" comes after the engine has worked through the init lines, so slow
  // options such as a large hash table do not eat into the clock of the first move.
  c.send("ucinewgame\nisready\n");
  return expect_line(c, "readyok", 10000);
}

// Does nothing for a player without a process. Only death by a signal is reported through problem;
// an ordinary exit code is not looked at.
void stop_player(Player& p, std::string* problem) {
  if (!p.proc) return;
  p.proc->send("quit\n");
  RunResult r = p.proc->finish(5000);
  if (r.signal && problem) *problem = "ended by signal " + std::to_string(r.signal);
  p.proc.reset();
}

// The level command takes moves, base as minutes:seconds and increment in seconds: 40/300000
// becomes "level 40 5:00 0". Whole-number division drops parts of a second; the finer clock goes
// out with the "time" and "otim" lines of each move.
std::string xboard_level(const Settings& s) {
  long secs = s.base_ms / 1000;
  char t[96];
  std::snprintf(t, sizeof t, "level %d %ld:%02ld %ld\n", s.moves_per_period, secs / 60, secs % 60, s.inc_ms / 1000);
  return t;
}

// Asks the player for its move; "" when it gave none (the reason in problem).
std::string ask_move(const Settings& s, Player& p, const std::vector<std::string>& moves, const long clock[2],
                     int colour, int moves_to_go, long* used_ms, std::string* problem) {
  Child& c = *p.proc;
  std::string line;
  // The five seconds beyond the clock let a late move still arrive, so that play_game can score it
  // as a loss on time and not as a hang.
  int timeout = s.nodes ? 120000 : int(clock[colour] + 5000);
  if (!p.spec->xboard) {
    std::string go;
    if (s.nodes) {
      go = "go nodes " + std::to_string(s.nodes) + "\n";
    } else {
      char t[160];
      std::snprintf(t, sizeof t, "go wtime %ld btime %ld winc %ld binc %ld", clock[0], clock[1], s.inc_ms, s.inc_ms);
      go = t;
      if (s.moves_per_period) go += " movestogo " + std::to_string(moves_to_go);
      go += "\n";
    }
    // Sent before t0 is taken, so that writing a long move list is not charged to the engine.
    c.send(startpos_line(moves));
    auto t0 = Clock::now();
    c.send(go);
    if (!expect_line(c, "bestmove", timeout, &line)) {
      *problem = "gave no move (hang or crash)";
      return "";
    }
    *used_ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    std::vector<std::string> w = split_words(line);
    // From "bestmove e2e4 ponder e7e5" this takes "e2e4". A line without a move gives "", which is
    // not among the legal moves and so counts as an illegal move.
    return w.size() >= 2 ? w[1] : "";
  }
  if (s.nodes) {
    *problem = "xboard engines play with a clock only";
    return "";
  }
  std::string out;
  // True only at the engine's first move, whichever colour it has, since both fields change once
  // it has answered. The level is thus sent once a game.
  if (p.sent == 0 && p.forced) out += xboard_level(s);
  // An engine out of force mode answers an opponent's move by itself. If it moved after 8 opening
  // moves, sent is 9; at its next turn the list holds 10 moves, so exactly one is new and no "go"
  // is needed.
  bool one_reply = !p.forced && p.sent + 1 == moves.size();
  // With any other number of new moves the engine must not answer them one by one, so it goes back
  // to force mode first.
  if (!one_reply && !p.forced) out += "force\n";
  char t[96];
  // The xboard protocol counts in hundredths of a second, hence the division: 10000 ms is sent as
  // "time 1000".
  std::snprintf(t, sizeof t, "time %ld\notim %ld\n", clock[colour] / 10, clock[1 - colour] / 10);
  std::string told;
  for (size_t k = p.sent; k < moves.size(); k++) told += (p.usermove ? "usermove " : "") + moves[k] + "\n";
  // In the one-reply case the move itself starts the engine thinking, so the clocks have to come
  // before it. Otherwise the moves are fed in force mode and "go" comes last.
  if (one_reply) out += t + told;
  else out += told + t + "go\n";
  auto t0 = Clock::now();
  c.send(out);
  for (;;) {
    // The limit covers the whole answer. Lines of thinking output use it up and do not start it
    // afresh.
    int left = timeout - int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    if (left <= 0 || !c.read_line(line, left)) {
      *problem = "gave no move (hang or crash)";
      return "";
    }
    if (line.rfind("Illegal move", 0) == 0 || line.rfind("Error", 0) == 0) {
      *problem = "refused a move: " + line;
      return "";
    }
    // Covers the bare command and a result line such as "0-1 {White resigns}". play_game compares
    // problem with exactly "resign" and scores it as a plain loss without a failure.
    if (line == "resign" || line.find("resigns") != std::string::npos) {
      *problem = "resign";
      return "";
    }
    if (line.rfind("move ", 0) == 0) break;
  }
  *used_ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
  p.forced = false;
  // Counts the engine's own reply as known to it, as play_game appends that move to the list if it
  // is legal.
  p.sent = moves.size() + 1;
  std::vector<std::string> w = split_words(line);
  std::string m = w.size() >= 2 ? w[1] : "";
  // Castling written as O-O or O-O-O: the king's move in coordinates.
  const char* rank = colour == 0 ? "1" : "8";
  if (m == "O-O" || m == "0-0") m = std::string("e") + rank + "g" + rank;
  if (m == "O-O-O" || m == "0-0-0") m = std::string("e") + rank + "c" + rank;
  return m;
}

// ---- one game ----

struct GameResult {
  // The default is a draw, so the endings by repetition, fifty moves, bare kings and length need
  // not set it.
  double score_a = 0.5;  // points of engine A
  std::string how;
  int plies = 0;
  // 0 and 1 are the engines, 2 stands for the match itself (validator or opening line) and -1 for
  // no failure. The number is used directly as the index into Tally::failures.
  int failure_of = -1;   // engine that broke a rule of the match (illegal move, hang, crash, time)
  bool time_loss = false;
};

struct TimeRecord {
  int game, engine, ply;
  long clock_ms, used_ms;
};

GameResult play_game(const Settings& s, int g, const std::vector<std::string>& opening, Child& validator,
                     std::vector<TimeRecord>& times) {
  GameResult r;
  int a_colour = g % 2;  // A plays White in even games
  Player players[2];     // by engine
  // An engine that does not start loses the game. The early return leaves it to the destructors to
  // dispose of the players.
  for (int e = 0; e < 2; e++)
    if (!start_player(players[e], s.eng[e])) {
      r.how = s.eng[e].name + " did not start";
      r.failure_of = e;
      r.score_a = e == 0 ? 0 : 1;
      return r;
    }
  std::vector<std::string> moves, keys;
  long clock[2] = {s.base_ms, s.base_ms};
  int made[2] = {0, 0};
  int ahead_plies = 0, ahead_side = 0;
  // Each turn has the validator judge the position before anyone moves, so a game that is over is
  // noticed before an engine is asked. Only moves found in pos.legal are appended, which keeps the
  // list valid for the next describe and ask_move.
  for (int ply = 0;; ply++) {
    Position pos;
    if (!describe(validator, moves, pos)) {
      r.how = "validator failed";
      r.failure_of = 2;
      break;
    }
    keys.push_back(pos.key);
    // The current key is already in the list and counts itself, so 3 means the third occurrence.
    int repeats = 0;
    for (const std::string& k : keys) repeats += k == pos.key;
    int colour = ply % 2;
    if (pos.legal.empty()) {
      r.how = pos.in_check ? "mate" : "stalemate";
      // The side to move is the one mated, so engine A loses when that is its own colour.
      r.score_a = !pos.in_check ? 0.5 : colour == a_colour ? 0 : 1;
      break;
    }
    int side = pos.material >= s.adjudicate_pawns ? 1 : pos.material <= -s.adjudicate_pawns ? -1 : 0;
    // The first position with the lead gives 0, because ahead_side still differs. The count
    // reaches 10 after ten more plies with the same side ahead, and one position below the limit
    // resets it. With adjudicate_pawns at 0 it stays 0.
    ahead_plies = s.adjudicate_pawns && side && side == ahead_side ? ahead_plies + 1 : 0;
    ahead_side = side;
    // The count also runs through the opening moves, but a game is not decided before the engines
    // have taken over.
    if (ahead_plies >= 10 && ply >= int(opening.size())) {
      r.how = "material";
      r.score_a = (side > 0) == (a_colour == 0) ? 1 : 0;
      break;
    }
    // Comes after the test for mate, so a mate on the hundredth half-move still wins.
    if (repeats >= 3 || pos.halfmove >= 100 || pos.bare || ply >= s.max_plies) {
      r.how = repeats >= 3 ? "repetition" : pos.halfmove >= 100 ? "fifty moves" : pos.bare ? "no mating material" : "length";
      break;
    }
    std::string move;
    if (ply < int(opening.size())) {
      move = opening[ply];
      // A bad opening line is charged to the match and not to an engine, and it makes main stop
      // the run.
      if (!pos.legal.count(move)) {
        r.how = "opening move " + move + " is illegal";
        r.failure_of = 2;
        break;
      }
    } else {
      int e = colour == a_colour ? 0 : 1;
      Player& p = players[e];
      long used = 0;
      std::string problem;
      // Moves left in the period, this one included: with 40 a period it is 40 at the first move,
      // 1 at the fortieth and 40 again after that.
      int to_go = s.moves_per_period ? s.moves_per_period - made[colour] % s.moves_per_period : 0;
      move = ask_move(s, p, moves, clock, colour, to_go, &used, &problem);
      if (!s.nodes) {
        times.push_back({g, e, ply, clock[colour], used});
        clock[colour] -= used;
        // Tested before the increment is added: with 50 ms left, a move of 60 ms loses even if the
        // increment is 100 ms. Using up exactly the last millisecond is still in time.
        if (clock[colour] < 0 && problem.empty()) {
          r.how = s.eng[e].name + " lost on time";
          r.time_loss = true;
          r.failure_of = e;
          r.score_a = e == 0 ? 0 : 1;
          break;
        }
        clock[colour] += s.inc_ms;
        made[colour]++;
        // The new base is added to what is left, so saved time carries over into the next period.
        if (s.moves_per_period && made[colour] % s.moves_per_period == 0) clock[colour] += s.base_ms;
      }
      if (problem == "resign") {
        r.how = s.eng[e].name + " resigned";
        r.score_a = e == 0 ? 0 : 1;
        break;
      }
      if (!problem.empty() || !pos.legal.count(move)) {
        r.how = s.eng[e].name + (problem.empty() ? " played the illegal move " + move : " " + problem);
        r.failure_of = e;
        r.score_a = e == 0 ? 0 : 1;
        break;
      }
    }
    moves.push_back(move);
  }
  r.plies = int(moves.size());
  for (int e = 0; e < 2; e++) {
    std::string problem;
    stop_player(players[e], &problem);
    // A crash during shutdown is recorded as a failure unless the game already has one. The score
    // of the finished game stands.
    if (!problem.empty() && r.failure_of < 0) {
      r.how += ", " + s.eng[e].name + " " + problem;
      r.failure_of = e;
    }
  }
  return r;
}

// ---- the statistics ----

struct Tally {
  int wins = 0, losses = 0, draws = 0;  // of engine A
  int failures[3] = {0, 0, 0};
  int time_losses[2] = {0, 0};
  // Games that failed on the match's side are not scored, so they are not in this number.
  int n() const { return wins + losses + draws; }
};

// Inverts the logistic Elo formula: 0.5 gives 0 and 0.75 gives about 191. The ends are cut off
// because the logarithm has no finite value there, and the error limits from print_summary can
// fall outside 0 to 1.
double elo_of(double score) {
  if (score <= 0) return -999;
  if (score >= 1) return 999;
  return -400 * std::log10(1 / score - 1);
}

// Mean score and its standard error per game.
void score_stats(const Tally& t, double* mean, double* sd) {
  int n = t.n();
  double s = n ? (t.wins + 0.5 * t.draws) / n : 0.5;
  // The mean squared distance of the results from the mean. One win, one loss and two draws give
  // (0.25 + 0.25) / 4 = 0.125, so sd is about 0.35. Without games it assumes 0.25, which avoids
  // dividing by zero.
  double var = n ? (t.wins * (1 - s) * (1 - s) + t.losses * s * s + t.draws * (0.5 - s) * (0.5 - s)) / n : 0.25;
  *mean = s;
  *sd = std::sqrt(var);
}

double llr(const Tally& t, double elo0, double elo1) {
  double s, sd;
  score_stats(t, &s, &sd);
  // A spread of zero, when all games ended alike, would divide by zero. The 0 returned lies
  // between the bounds, so the test goes on.
  if (t.n() < 2 || sd <= 0) return 0;
  double s0 = 1 / (1 + std::pow(10, -elo0 / 400)), s1 = 1 / (1 + std::pow(10, -elo1 / 400));
  // Normal approximation of the log-likelihood ratio, positive when the mean lies above the middle
  // of s0 and s1. For Elo 0 and 10 these are 0.5 and about 0.5144; 1000 games with mean 0.55 and
  // sd 0.35 give about 5.0, above the upper bound of 2.94.
  return t.n() * (s1 - s0) * (2 * s - s0 - s1) / (2 * sd * sd);
}

void print_summary(const Settings& s, const Tally& t) {
  double m, sd;
  score_stats(t, &m, &sd);
  // Dividing by the root of the number of games turns the spread of one game into the error of the
  // mean; 1.96 such errors to each side make the 95% range.
  double se = t.n() ? sd / std::sqrt(double(t.n())) : 0.5;
  double elo = elo_of(m), lo = elo_of(m - 1.96 * se), hi = elo_of(m + 1.96 * se);
  std::printf("Score of %s vs %s: %d - %d - %d  [%.3f] %d\n", s.eng[0].name.c_str(), s.eng[1].name.c_str(), t.wins,
              t.losses, t.draws, m, t.n());
  std::printf("Elo difference: %.1f +/- %.1f (95%%: %.1f .. %.1f)\n", elo, (hi - lo) / 2, lo, hi);
  if (s.sprt)
    std::printf("SPRT: elo0 %.1f elo1 %.1f llr %.2f (bounds %.2f %.2f)\n", s.elo0, s.elo1, llr(t, s.elo0, s.elo1),
                std::log(0.05 / 0.95), std::log(0.95 / 0.05));
  std::printf("Failures: %s %d, %s %d, match %d; lost on time: %s %d, %s %d\n", s.eng[0].name.c_str(), t.failures[0],
              s.eng[1].name.c_str(), t.failures[1], t.failures[2], s.eng[0].name.c_str(), t.time_losses[0],
              s.eng[1].name.c_str(), t.time_losses[1]);
}

// An option that lacks its value fails its own test and falls through to the last else, so it is
// refused like an unknown one. A third -engine is refused the same way.
bool parse_args(int argc, char** argv, Settings& s) {
  int engines = 0;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "-engine" && more && engines < 2) {
      if (!parse_engine(argv[++i], s.eng[engines++])) return false;
    } else if (a == "-games" && more) s.games = std::atoi(argv[++i]);
    else if (a == "-concurrency" && more) s.concurrency = std::atoi(argv[++i]);
    else if (a == "-first" && more) s.first = std::atoi(argv[++i]);
    else if (a == "-nodes" && more) s.nodes = std::atol(argv[++i]);
    else if (a == "-tc" && more) {
      std::string tc = argv[++i];
      // A slash takes precedence over a plus. The number conversions stop at the first character
      // that is no digit, so "40/300000" gives 40 and 300000, and a plain "10000" is a base
      // without increment.
      size_t slash = tc.find('/'), plus = tc.find('+');
      if (slash != std::string::npos) {
        s.moves_per_period = std::atoi(tc.c_str());
        s.base_ms = std::atol(tc.c_str() + slash + 1);
        s.inc_ms = 0;
      } else {
        s.base_ms = std::atol(tc.c_str());
        s.inc_ms = plus == std::string::npos ? 0 : std::atol(tc.c_str() + plus + 1);
      }
    } else if (a == "-validator" && more) s.validator = argv[++i];
    else if (a == "-openings" && more) s.openings_file = argv[++i];
    else if (a == "-sprt" && i + 2 < argc) {
      s.sprt = true;
      s.elo0 = std::atof(argv[++i]);
      s.elo1 = std::atof(argv[++i]);
    } else if (a == "-timelog" && more) s.timelog = argv[++i];
    else if (a == "-maxplies" && more) s.max_plies = std::atoi(argv[++i]);
    else if (a == "-material" && more) s.adjudicate_pawns = std::atoi(argv[++i]);
    else return false;
  }
  return engines == 2 && s.games > 0 && s.concurrency > 0;
}

// A file that cannot be opened gives an empty list, which main reports as having no openings.
std::vector<std::vector<std::string>> read_openings(const std::string& file) {
  std::vector<std::vector<std::string>> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(split_words(line));
  return out;
}

}  // namespace

// Exits with 2 for bad arguments or missing openings, 1 when any failure was counted, time losses
// included, and 0 otherwise. The outcome of the sequential test does not affect the code.
int main(int argc, char** argv) {
  Settings s;
  if (!parse_args(argc, argv, s)) {
    std::fputs(usage, stderr);
    return 2;
  }
  if (s.openings_file.empty()) {
    std::string self = argv[0];
    s.openings_file = self.substr(0, self.rfind('/') + 1) + "ab_openings.txt";
  }
  std::vector<std::vector<std::string>> openings = read_openings(s.openings_file);
  if (openings.empty()) {
    std::fprintf(stderr, "no openings in %s\n", s.openings_file.c_str());
    return 2;
  }
  for (const EngineSpec& e : s.eng)
    if (e.xboard && s.nodes) {
      std::fprintf(stderr, "%s: xboard engines play with a clock only\n", e.name.c_str());
      return 2;
    }

  // Guards tally, all_times and the printing of results. next and stop are atomic because the
  // workers use them without holding it.
  std::mutex lock;
  Tally tally;
  std::vector<TimeRecord> all_times;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  auto worker = [&]() {
    // Each worker keeps one validator for all its games, so no two threads talk to the same
    // process.
    Child validator(s.validator, {});
    validator.send("uci\n");
    if (!expect_line(validator, "uciok", 10000)) {
      std::lock_guard<std::mutex> g(lock);
      std::fprintf(stderr, "validator %s did not start\n", s.validator.c_str());
      tally.failures[2]++;
      stop = true;
      return;
    }
    for (;;) {
      int g = s.first + next++;
      // stop is looked at only between games. Games already running are finished and counted, so
      // the final score can hold a few more games than the one that decided the test.
      if (g >= s.first + s.games || stop) break;
      // Games 2k and 2k + 1 share an opening, and play_game swaps the colours by the parity of g.
      // The list starts again when it runs out: with 48 openings, g = 96 uses the first one.
      const std::vector<std::string>& opening = openings[size_t(g / 2) % openings.size()];
      std::vector<TimeRecord> times;
      GameResult r = play_game(s, g, opening, validator, times);
      // Taken only after the game is over, so the games themselves run in parallel.
      std::lock_guard<std::mutex> guard(lock);
      all_times.insert(all_times.end(), times.begin(), times.end());
      if (r.failure_of >= 0) tally.failures[r.failure_of]++;
      if (r.time_loss && r.failure_of >= 0 && r.failure_of < 2) tally.time_losses[r.failure_of]++;
      if (r.failure_of == 2) {
        stop = true;
      } else if (r.score_a == 1) tally.wins++;
      else if (r.score_a == 0) tally.losses++;
      else tally.draws++;
      // Written from White's side: in odd games engine A has Black, so its win prints as "0-1".
      const char* res = r.score_a == 1 ? (g % 2 ? "0-1" : "1-0") : r.score_a == 0 ? (g % 2 ? "1-0" : "0-1") : "1/2-1/2";
      std::printf("game %d (opening %d, %s white): %s %s, %d plies\n", g + 1, g / 2 % int(openings.size()) + 1,
                  s.eng[g % 2].name.c_str(), res, r.how.c_str(), r.plies);
      if (tally.n() % 20 == 0) print_summary(s, tally);
      std::fflush(stdout);
      if (s.sprt && tally.n() >= 10) {
        double l = llr(tally, s.elo0, s.elo1);
        // With both error rates at 0.05 the bounds are about -2.94 and 2.94. Fewer than ten scored
        // games are not tested.
        if (l <= std::log(0.05 / 0.95) || l >= std::log(0.95 / 0.05)) stop = true;
      }
    }
    validator.send("quit\n");
    validator.finish(5000);
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < s.concurrency; i++) pool.emplace_back(worker);
  // After the joins no worker is left, so the code below reads tally and all_times without the
  // lock.
  for (std::thread& t : pool) t.join();

  print_summary(s, tally);
  if (!all_times.empty()) {
    // Time use per engine: share of the time it had that it spent, the lowest clock it kept.
    for (int e = 0; e < 2; e++) {
      long used = 0, lowest = -1;
      int moves = 0;
      for (const TimeRecord& t : all_times)
        if (t.engine == e) {
          used += t.used_ms;
          moves++;
          long left = t.clock_ms - t.used_ms;
          if (lowest < 0 || left < lowest) lowest = left;
        }
      if (moves)
        std::printf("Time %s: %d moves, %.0f ms per move, lowest clock left %ld ms\n", s.eng[e].name.c_str(), moves,
                    double(used) / moves, lowest);
    }
    // Records stand in the order in which games finished, so with several workers the game numbers
    // need not rise. They start at 1, as in the printed results.
    if (!s.timelog.empty()) {
      std::FILE* f = std::fopen(s.timelog.c_str(), "w");
      if (f) {
        std::fprintf(f, "game engine ply clock_ms used_ms\n");
        for (const TimeRecord& t : all_times)
          std::fprintf(f, "%d %s %d %ld %ld\n", t.game + 1, s.eng[t.engine].name.c_str(), t.ply, t.clock_ms, t.used_ms);
        std::fclose(f);
      }
    }
  }
  return tally.failures[0] + tally.failures[1] + tally.failures[2] ? 1 : 0;
}
