// Fuzz target of the book readers: the text reader (whose image must always read back) and
// the image reader with lookups get arbitrary bytes. Not part of the tests.
//   cmake -S . -B build-fuzz -DMIRKOL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fconstexpr-steps=100000000"
//   cmake --build build-fuzz --target book_fuzz
//   mkdir -p /tmp/fuzz && cd /tmp/fuzz && <build-fuzz>/bin/book_fuzz -max_total_time=60
// The first byte chooses the reader: bit 0 the image, bit 1 repair mode, bit 2 "bec" off.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "books/book_image.h"
#include "books/book_text.h"
#include "books/opening_book.h"
#include "perft_count.h"

namespace {

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

uint32_t word(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; k++) v = (v << 8) | (at + k < size ? data[at + k] : 0);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  set_program_path((*argv)[0]);
  perft_init();
  install_silent_display_hooks();
  logfile = std::fopen("/dev/null", "w");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t mode = data[0];
  data++, size--;
  swbec = (mode & 4) ? 0 : 1;
  if (!(mode & 1)) {
    write_file("fuzz.bok", data, size);
    std::snprintf(book_text_name, sizeof book_text_name, "fuzz.bok");
    std::snprintf(book_image_file, sizeof book_image_file, "fuzz.bin");
    FILE* text = std::fopen("fuzz.bok", "r");
    if (text && read_ascii_book(text, logfile, mode & 2)) {
      FILE* image = std::fopen("fuzz.bin", "rb");
      if (!image || read_binary_book(image, logfile, false) != 0) std::abort();  // the writer's image reads back
    }
  } else {
    write_file("fuzz.bin", data, size);
    std::snprintf(book_text_name, sizeof book_text_name, "none.bok");
    std::snprintf(book_image_file, sizeof book_image_file, "fuzz.bin");
    FILE* image = std::fopen("fuzz.bin", "rb");
    if (image && read_binary_book(image, logfile) == 0) {
      for (size_t at = 0; at + 8 <= size; at += 8) {
        find_book_record(main_book, 0, word(data, size, at), word(data, size, at + 4));
        find_book_record(main_book, 1, word(data, size, at + 4), word(data, size, at));
      }
    }
  }
  release_book(&main_book);
  return 0;
}
