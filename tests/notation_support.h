// Helpers for the notation, position-text and draw tests.
#pragma once

#include <cstdio>
#include <string>

#include "base/types.h"

// Sets board and the search board from a FEN with zugnr 0; fails the test on a bad FEN.
void setup_position(const std::string& fen);
// The zugliste entry with these coordinates ("e2e4", "e7e8q"), or 0; gen_game_moves first.
MOVE legal_move(const std::string& coords);

// Catches what the readers show and log while it lives.
class MessageCatcher {
 public:
  MessageCatcher();
  ~MessageCatcher();
  MessageCatcher(const MessageCatcher&) = delete;
  MessageCatcher& operator=(const MessageCatcher&) = delete;
  const std::string& shown() const;  // the messages shown, each ended by '|'
  std::string logged() const;        // the main log's text
 private:
  void (*saved_show_)(const char*);
  FILE* saved_log_;
  FILE* log_;
};
