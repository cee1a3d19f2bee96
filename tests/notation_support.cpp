#include "notation_support.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "engine_test_support.h"

void setup_position(const std::string& fen) {
  setup_fen(fen);
  zugnr = 0;
  jntk = 0;
}

MOVE legal_move(const std::string& coords) {
  gen_game_moves();
  for (int i = 1; i < zugliste_len; i++) {
    char text[6];
    coord_text(zugliste[i], text);
    if (coords == text) return zugliste[i];
  }
  return 0;
}

namespace {
std::string shown_text;
void keep(const char* text) { shown_text += std::string(text) + "|"; }
}  // namespace

MessageCatcher::MessageCatcher() {
  shown_text.clear();
  saved_show_ = display_hooks.show_message;
  saved_log_ = logfile;
  log_ = std::tmpfile();
  logfile = log_;
  display_hooks.show_message = keep;
}

MessageCatcher::~MessageCatcher() {
  display_hooks.show_message = saved_show_;
  logfile = saved_log_;
  if (log_) std::fclose(log_);
}

const std::string& MessageCatcher::shown() const { return shown_text; }

std::string MessageCatcher::logged() const {
  FILE* f = log_;
  if (!f) return "";
  std::fflush(f);
  long end = std::ftell(f);
  std::string text(size_t(end > 0 ? end : 0), '\0');
  std::rewind(f);
  size_t n = std::fread(text.data(), 1, text.size(), f);
  text.resize(n);
  std::fseek(f, 0, SEEK_END);
  return text;
}
