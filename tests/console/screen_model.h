// A small model of an 80 x 25 terminal: it decodes what a program wrote (the ECMA-48 cursor,
// erase and video sequences, UTF-8 text) into cells, and counts what it does not know.
#pragma once

#include <string>
#include <vector>

class ScreenModel {
 public:
  static constexpr int COLUMNS = 80, ROWS = 25;

  ScreenModel();
  // Decodes the bytes; a sequence cut at the end waits for the next call.
  void feed(const std::string& bytes);

  // The characters of cells (column .. column + n - 1) of a row.
  std::string text(int column, int row, int n) const;
  // The whole row.
  std::string row(int r) const { return text(0, r, COLUMNS); }
  bool reverse(int column, int row) const;
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool reverse_on() const { return reverse_on_; }
  int bells() const { return bells_; }
  int shift_codes() const { return shift_codes_; }  // SO and SI
  // Escape sequences the model does not know (empty for a well-behaved program).
  const std::vector<std::string>& unknown() const { return unknown_; }
  std::string dump() const;

 private:
  struct Cell {
    std::string ch = " ";
    bool reverse = false;
  };
  void put(const std::string& ch);
  void line_feed();
  void erase(int from_column, int from_row, int to_column, int to_row);
  void control_sequence(const std::string& params, char final_byte);

  std::vector<std::vector<Cell>> cells_;
  int column_ = 0, row_ = 0;
  bool wrap_pending_ = false, reverse_on_ = false, cursor_visible_ = true;
  int bells_ = 0, shift_codes_ = 0;
  std::vector<std::string> unknown_;
  std::string partial_;  // an escape sequence or UTF-8 character not yet complete
};
