/*
 * Turns the raw pipe into words, integers and texts for the command handlers, with a READ_STATUS
 * telling whether the stream can go on. A text is read as its length through read_int, then its
 * bytes through read_exact.
 */
#include "worker_pipe.h"

#include <cstdio>

#include "base/log_streams.h"
#include "base/pipe_command.h"
#include "search/hash_table.h"
#include "system/pipe.h"

int pipe_in = -1;

namespace {
int read_exact(void* data, int n) {
  int got = read_pipe(pipe_in, data, n, &worker_ending);
  return got == n ? READ_OK : READ_END;
}
}  // namespace

int read_word(char word[5]) {
  unsigned char raw[4];
  int got = read_pipe(pipe_in, raw, 4, &worker_ending);
  printable_word(raw, got > 0 ? got : 0, word);
  std::printf("%d Bytes read: <%s>\n", got, word);
  std::fflush(stdout);
  if (got != 4) return READ_END;
  // The caller gets the raw bytes, since the printable form is made for the output and can differ.
  for (int k = 0; k < 4; k++) word[k] = char(raw[k]);
  word[4] = 0;
  return READ_OK;
}

int read_int(int* v) {
  unsigned char raw[4];
  int r = read_exact(raw, 4);
  if (r == READ_OK) *v = pipe_get_int(raw);
  return r;
}

int read_text(char* out, int max, const char* what) {
  int len;
  int r = read_int(&len);
  if (r != READ_OK) return r;
  // Tested before the read, because out has room for max bytes.
  if (len < 1 || len > max) {
    log_printf("%s: length %d out of 1..%d, the stream is lost\n", what, len, max);
    return READ_DESYNC;
  }
  r = read_exact(out, len);
  if (r != READ_OK) return r;
  if (out[len - 1] != 0) {
    log_printf("%s: text without its end, the stream is lost\n", what);
    return READ_DESYNC;
  }
  return READ_OK;
}
