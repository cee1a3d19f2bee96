// Helpers for the in-process tests of the test suites, the position files and the commands.
#pragma once

#include <filesystem>
#include <string>

#include "process_driver.h"

// A fresh temporary directory is the working directory while it lives.
class InTempDir {
 public:
  InTempDir();
  ~InTempDir();
  const TempDir& dir() const { return dir_; }
  std::string path(const std::string& name) const { return (dir_.path / name).string(); }

 private:
  TempDir dir_;
  std::filesystem::path saved_;
};

// The engine tables built, the display silent, the console mode, the game at the start.
void suite_init();
// The EPD text of the game position.
std::string board_epd();
// Sets the game position from a FEN or EPD text as a new game (targets cleared, zugnr 1).
void set_game(const std::string& fen);
