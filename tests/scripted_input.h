// Lines typed to the command interpreter, from a scratch file in place of standard input.
#pragma once

#include <cstdio>
#include <string>

// Gives the lines to the command interpreter as a command file would, while it lives.
class ScriptedInput {
 public:
  explicit ScriptedInput(const std::string& lines);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;
  // Every line was read.
  bool used_up() const;

 private:
  FILE* file_;
  FILE* saved_;
  long size_;
};
