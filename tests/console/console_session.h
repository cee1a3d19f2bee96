// The engine at its console on a pseudo-terminal, as the console tests start it: no opening
// book, the log written, one line typed after each prompt.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "process_driver.h"
#include "pty_session.h"

constexpr int WAIT_MS = 10000;
constexpr int ROW_PROMPT = 13, ROW_MESSAGE = 14;

inline const std::string& engine_path() {
  static const std::string path = program_path("MirkolUCI");
  return path;
}

// Starts the console in dir and waits for the first move prompt.
inline std::unique_ptr<PtySession> start_console(const TempDir& dir, const std::vector<std::string>& env = {}) {
  dir.write("mirkol.rc", "logfile=true\n");
  auto s = std::make_unique<PtySession>(engine_path(), std::vector<std::string>{"-b", "aus"}, dir.path.string(), env);
  EXPECT_TRUE(s->wait_text(5, ROW_PROMPT, "Dein 1. Zug: ", WAIT_MS)) << s->screen().dump();
  return s;
}

// Types the line and its Return, then waits until the program writes the next prompt (or
// any text expected next).
inline bool answer(PtySession& s, const std::string& line, const std::string& next) {
  size_t from = s.output().size();
  s.type(line + "\r");
  bool ok = s.wait_output(next, WAIT_MS, from);
  EXPECT_TRUE(ok) << "no \"" << next << "\" after \"" << line << "\"\n" << s.screen().dump();
  return ok;
}

// A stand-in for the documentation viewer "docshow" in dir/viewer, the directory returned: it
// adds its arguments to dir/viewer_args, says "viewer says hello" and ends with the status.
inline std::string viewer_dir(const TempDir& dir, int status) {
  std::filesystem::create_directory(dir.path / "viewer");
  std::string script = (dir.path / "viewer" / "docshow").string();
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> " << (dir.path / "viewer_args").string()
                        << "\necho viewer says hello\nexit " << status << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return (dir.path / "viewer").string();
}

// The main log of the first game.
inline std::string main_log(const TempDir& dir) { return dir.has("mirkol1.out") ? dir.read("mirkol1.out") : ""; }
