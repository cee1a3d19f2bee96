/*
 * Turns a UCI engine's text output into facts about a position. The full move list is sent from
 * the start position each time, so no query depends on an earlier one. The legal moves are read
 * first, then the board display, and each listing is read to its last needed line.
 */
#include "match/uci_referee.h"

#include <cstdlib>

namespace {

// A run of blanks yields no empty fields.
std::vector<std::string> fields_of(const std::string& s) {
  std::vector<std::string> f;
  size_t p = 0;
  while (p < s.size()) {
    size_t q = s.find(' ', p);
    if (q != p) f.push_back(s.substr(p, q - p));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  return f;
}

}  // namespace

bool expect_line(Child& c, const std::string& word, int timeout_ms, std::string* last) {
  std::string line;
  while (c.read_line(line, timeout_ms))
    if (line.rfind(word, 0) == 0) {
      if (last) *last = line;
      return true;
    }
  return false;
}

std::string startpos_line(const std::vector<std::string>& moves) {
  std::string s = "position startpos";
  if (!moves.empty()) {
    s += " moves";
    for (const std::string& m : moves) s += " " + m;
  }
  return s + "\n";
}

bool referee_view(Child& referee, const std::vector<std::string>& moves, REFEREE_VIEW& out) {
  referee.send(startpos_line(moves));
  referee.send("go perft 1\n");
  out = REFEREE_VIEW{};
  std::string line;
  while (referee.read_line(line, 10000)) {
    if (line.rfind("Nodes searched", 0) == 0) break;
    size_t colon = line.find(':');
    // Accepts "e2e4: 1" (colon at 4) and "e7e8q: 1" (colon at 5); the blank test rejects lines
    // with an earlier space.
    if (colon >= 4 && colon <= 5 && line.find(' ') == colon + 1) out.legal.insert(line.substr(0, colon));
  }
  referee.send("d\n");
  while (referee.read_line(line, 10000)) {
    if (line.rfind("Fen: ", 0) == 0) {
      std::vector<std::string> f = fields_of(line.substr(5));
      if (f.size() >= 5) out.halfmove = std::atoi(f[4].c_str());
      if (!f.empty()) out.placement = f[0];
      // The two move counters are left out, because they differ between repetitions of one
      // position.
      out.key = f.size() >= 4 ? f[0] + " " + f[1] + " " + f[2] + " " + f[3] : line;
    }
    if (line.rfind("Checkers:", 0) == 0) {
      // "Checkers:" and one blank make 10 characters; anything longer names a checking piece's
      // square.
      out.in_check = line.size() > 10;
      return true;
    }
  }
  return false;
}
