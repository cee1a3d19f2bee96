// The worker's side of the pipe: whole words, integers and bounded texts.
#pragma once

enum READ_STATUS : int {
  READ_OK = 0,
  READ_END = 1,     // the pipe ended or failed: the engine is gone
  READ_DESYNC = 2,  // the bytes cannot be a message: what follows cannot be trusted
};

extern int pipe_in;  // the pipe's read end

// The next command word (4 bytes); prints "%d Bytes read: <%.*s>".
int read_word(char word[5]);
// A 32-bit integer.
int read_int(int* v);
// A text of at most max bytes with its NUL, as its length and the bytes; a length out of
// 1 .. max or a text whose last byte is no NUL is logged and gives READ_DESYNC.
int read_text(char* out, int max, const char* what);
