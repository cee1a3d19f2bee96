/*
 * Decodes terminal output into a grid of cells, so that tests can ask what a viewer would see.
 * feed() splits the bytes: printable characters go to put() and ESC [ sequences to
 * control_sequence(), which share one cursor. Sequences and control bytes it does not handle are
 * collected in unknown_. An incomplete tail waits in partial_ for the next call, so the result
 * does not depend on where reads cut the stream.
 */
#include "screen_model.h"

#include <algorithm>
#include <cstdlib>

ScreenModel::ScreenModel() : cells_(ROWS, std::vector<Cell>(COLUMNS)) {}

// n counts columns, not bytes, as a cell may hold a character of several bytes. Columns outside
// the grid are left out, so the result can be shorter.
std::string ScreenModel::text(int column, int row, int n) const {
  std::string out;
  if (row < 0 || row >= ROWS) return out;
  for (int c = column; c < column + n && c < COLUMNS; c++)
    if (c >= 0) out += cells_[row][c].ch;
  return out;
}

bool ScreenModel::reverse(int column, int row) const {
  return row >= 0 && row < ROWS && column >= 0 && column < COLUMNS && cells_[row][column].reverse;
}

std::string ScreenModel::dump() const {
  std::string out;
  for (int r = 0; r < ROWS; r++) out += row(r) + "|\n";
  return out;
}

// On the last row the screen scrolls: the top row goes, a blank one is added below and the cursor
// stays. The column is kept in both cases.
void ScreenModel::line_feed() {
  if (row_ < ROWS - 1) {
    row_++;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.push_back(std::vector<Cell>(COLUMNS));
}

// A character in column 79 leaves the cursor there and only marks a wrap; the next character
// carries it out. So 80 characters fill a row, even the last one, without scrolling.
void ScreenModel::put(const std::string& ch) {
  if (wrap_pending_) {
    column_ = 0;
    line_feed();
    wrap_pending_ = false;
  }
  cells_[row_][column_] = Cell{ch, reverse_on_};
  if (column_ == COLUMNS - 1) wrap_pending_ = true;
  else column_++;
}

// to_column is exclusive and to_row inclusive. From column 5 of row 3 to the end, row 3 loses
// columns 5 to 79 and the rows below lose everything. Erased cells take the current reverse
// setting.
void ScreenModel::erase(int from_column, int from_row, int to_column, int to_row) {
  for (int r = from_row; r <= to_row; r++)
    for (int c = r == from_row ? from_column : 0; c < (r == to_row ? to_column : COLUMNS); c++)
      cells_[r][c] = Cell{" ", reverse_on_};
}

void ScreenModel::control_sequence(const std::string& params, char final_byte) {
  bool is_private = !params.empty() && params[0] == '?';
  std::vector<int> n;
  std::string p = is_private ? params.substr(1) : params;
  size_t start = 0;
  // The <= makes an empty string yield one parameter 0, so n[0] exists for J, K and m. ";7" gives
  // 0 and 7.
  while (start <= p.size()) {
    size_t semi = p.find(';', start);
    if (semi == std::string::npos) semi = p.size();
    n.push_back(semi > start ? std::atoi(p.substr(start, semi - start).c_str()) : 0);
    start = semi + 1;
  }
  // A missing or zero parameter takes the fallback, so ESC[H alone goes to the top left corner.
  auto arg = [&](size_t i, int fallback) { return i < n.size() && n[i] > 0 ? n[i] : fallback; };
  if (is_private) {
    if (p == "25" && (final_byte == 'h' || final_byte == 'l')) cursor_visible_ = final_byte == 'h';
    else unknown_.push_back("ESC[" + params + final_byte);
    return;
  }
  wrap_pending_ = false;
  switch (final_byte) {
    case 'H':
    case 'f':
      // Sequences count from 1 and the grid from 0: ESC[14;6H is row 13, column 5. Addresses
      // beyond the edge are clamped.
      row_ = std::min(arg(0, 1), ROWS) - 1;
      column_ = std::min(arg(1, 1), COLUMNS) - 1;
      break;
    case 'J':
      if (n[0] == 2) erase(0, 0, COLUMNS, ROWS - 1);
      else if (n[0] == 0) erase(column_, row_, COLUMNS, ROWS - 1);
      else unknown_.push_back("ESC[" + params + final_byte);
      break;
    case 'K':
      if (n[0] == 0) erase(column_, row_, COLUMNS, row_);
      else unknown_.push_back("ESC[" + params + final_byte);
      break;
    case 'm':
      for (int v : n) {
        if (v == 0) reverse_on_ = false;
        else if (v == 7) reverse_on_ = true;
        else unknown_.push_back("ESC[" + params + final_byte);
      }
      break;
    case 'D':
      column_ = std::max(0, column_ - arg(0, 1));
      break;
    default:
      unknown_.push_back("ESC[" + params + final_byte);
  }
}

void ScreenModel::feed(const std::string& bytes) {
  std::string data = partial_ + bytes;
  partial_.clear();
  size_t i = 0;
  while (i < data.size()) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == 0x1b) {
      if (i + 1 >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      // Only these two bytes are consumed; what follows is read as ordinary text.
      if (data[i + 1] != '[') {
        unknown_.push_back(data.substr(i, 2));
        i += 2;
        continue;
      }
      // Digits, ';' and '?' lie below 0x40, so the first byte from 0x40 to 0x7e ends the sequence.
      size_t k = i + 2;
      while (k < data.size() && !(data[k] >= 0x40 && data[k] <= 0x7e)) k++;
      if (k >= data.size()) {
        partial_ = data.substr(i);
        return;
      }
      control_sequence(data.substr(i + 2, k - i - 2), data[k]);
      i = k + 1;
      continue;
    }
    if (c >= 0x80) {
      // The lead byte gives the length: 0xe2, which starts the arrows, means 3 bytes. A stray
      // continuation byte takes one cell of its own.
      int len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
      if (i + len > data.size()) {
        partial_ = data.substr(i);
        return;
      }
      put(data.substr(i, len));
      i += len;
      continue;
    }
    i++;
    switch (c) {
      case '\r':
        column_ = 0;
        wrap_pending_ = false;
        break;
      case '\n':
        wrap_pending_ = false;
        line_feed();
        break;
      case '\b':
        wrap_pending_ = false;
        if (column_ > 0) column_--;
        break;
      case '\t':
        // The next multiple of 8, held at the last column: 5 goes to 8, 8 to 16, and 79 stays.
        column_ = std::min(COLUMNS - 1, (column_ / 8 + 1) * 8);
        break;
      case 0x07:
        bells_++;
        break;
      case 0x0e:
      case 0x0f:
        shift_codes_++;
        break;
      default:
        if (c >= 32 && c != 127) put(std::string(1, char(c)));
        else unknown_.push_back(std::string(1, char(c)));
    }
  }
}
