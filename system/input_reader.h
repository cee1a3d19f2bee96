// The one reader of standard input: a file descriptor with our own buffer, so that a line
// read ahead is never hidden from a poll that asks whether input is waiting.
#pragma once

// Reads one line without its line end into buf (at most size - 1 characters). The rest of a
// longer line is dropped. Returns the line's length (NUL bytes included), or -1 at the end of
// input. A terminal in key mode gets its saved modes back first.
int input_read_line(char* buf, int size);
// Bytes waiting to be read without blocking.
int input_bytes_waiting();
// True when a whole line (or the end of input) can be read without blocking.
bool input_line_waiting();
// Reads one byte; -1 at the end of input.
int input_read_char();
// The next byte without taking it; -1 at the end of input.
int input_peek_char();
// True when a byte (or the end of input) can be read within ms milliseconds: one poll.
bool input_byte_within(int ms);
// The next whole line that no peek has shown since the last read, left waiting: its text
// without the line end (at most size - 1 characters) in out. 1: a line; 0: no further whole
// line is waiting yet; -1: the end of input follows the lines shown. Never blocks. Of a line
// longer than PEEK_LINE_MAX only its first PEEK_LINE_MAX bytes stay waiting (a read would
// drop the rest too).
constexpr int PEEK_LINE_MAX = 16384;
int input_peek_line(char* out, int size);
// The next peek shows the first waiting line again.
void input_peek_restart();
// True once the end of input was met.
bool input_ended();
// Reads from this descriptor from now on (tests; the default is standard input).
void input_set_fd(int fd);
