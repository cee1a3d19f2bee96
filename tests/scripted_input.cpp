#include "scripted_input.h"

#include "shared/run_mode.h"

ScriptedInput::ScriptedInput(const std::string& lines) : file_(std::tmpfile()), saved_(cmd_input), size_(long(lines.size())) {
  std::fputs(lines.c_str(), file_);
  std::rewind(file_);
  cmd_input = file_;
}

// The interpreter closes the file itself when it reads past its end.
ScriptedInput::~ScriptedInput() {
  if (cmd_input == file_) std::fclose(file_);
  cmd_input = saved_;
}

bool ScriptedInput::used_up() const { return cmd_input != file_ || std::ftell(file_) >= size_; }
