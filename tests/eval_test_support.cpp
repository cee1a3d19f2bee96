/*
 * Puts the engine's global state into a known shape for evaluation tests and hands the evaluator's
 * result back as a return value. A test sets up its position first and then calls one of the
 * runners, which work on that state. The mirroring and square helpers work on text alone and leave
 * the engine untouched.
 */
#include "eval_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"
#include "eval/pawn_hash.h"

void eval_setup(const std::string& fen) {
  free_pawnhash();
  setup_fen(fen);
  alpha[0] = -32767;
  beta[0] = 32767;
  mvi[-1] = 0;
  locations[zugnr].halfmove = 0;
  develop_off = 1;
  for (auto& side : pawn_advance)
    for (int& w : side) w = 0;
}

int node_eval() { return run_evaluator(); }

int evalu8_value() {
  EVALU8();
  return value_slot();
}

std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, ep, rest;
  in >> placement >> side >> castling >> ep;
  std::getline(in, rest);
  std::vector<std::string> ranks;
  std::stringstream ps(placement);
  for (std::string r; std::getline(ps, r, '/');) ranks.insert(ranks.begin(), r);
  std::string out;
  for (size_t i = 0; i < ranks.size(); i++) {
    // Flipping bit 0x20 swaps the case of an ASCII letter, so 'P' becomes 'p'; digits must pass
    // unchanged.
    for (char c : ranks[i]) out += std::isalpha(static_cast<unsigned char>(c)) ? (c ^ 0x20) : c;
    if (i + 1 < ranks.size()) out += '/';
  }
  std::string rights;
  // Walking "KQkq" keeps the rights in FEN order: "Kq" becomes "Qk", not "kQ".
  for (char c : std::string("KQkq"))
    if (castling.find(char(c ^ 0x20)) != std::string::npos) rights += c;
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return out + (side == "w" ? " b " : " w ") + (rights.empty() ? std::string("-") : rights) + " " + ep + rest;
}

int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

void pawn_hash_on() {
  phash_preset = 0;
  ASSERT_EQ(PawnHashsize(), 1);
  phash_preset = -1;
}
