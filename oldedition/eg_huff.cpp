/*
 * Gives random access to single symbols of a block-compressed table. huff_open reads a header of
 * big-endian words, checks its counts and trees, and turns the block index into absolute bit
 * offsets. huff_decode finds the block that holds a position and decodes from that block's first
 * bit, because variable-length codes offer no entry point further in. Blocks up to
 * HUFF_CACHE_LIMIT go through a one-block cache, larger ones are decoded again for each call.
 * Cache, read buffer and file position belong to the Huff record, so two calls on the same record
 * must not overlap.
 */
#include "eg_huff.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/log_streams.h"
#include "eg_state.h"

namespace {

// Marks a tree entry as a leaf, whose other bits are its value. An entry without the mark is the
// array index of the next pair.
constexpr uint32_t LEAF = 0x800000;
constexpr uint64_t WEIGHT_CAP = uint64_t(1) << 33;  // above every leaf value
constexpr int32_t READ_SIZE = 65536;

// Opens the file as named; then with the file name lower-cased; then the whole path lower-cased.
FILE* open_database(const char* name) {
  char path[EG_PATH_SIZE];
  if (eg_dir_refused) return nullptr;
  // A path cut short by the array could name a different file, so it counts as not found.
  if (std::snprintf(path, sizeof path, "%s%s", eg_dir, name) >= int(sizeof path)) return nullptr;
  if (FILE* f = std::fopen(path, "rb")) return f;
  size_t dir_len = std::strlen(eg_dir);
  for (size_t i = dir_len; path[i]; i++) path[i] = char(std::tolower(static_cast<unsigned char>(path[i])));
  if (FILE* f = std::fopen(path, "rb")) return f;
  for (size_t i = 0; i < dir_len; i++) path[i] = char(std::tolower(static_cast<unsigned char>(path[i])));
  return std::fopen(path, "rb");
}

[[noreturn]] void short_header(long got, long wanted) {
  log_printf("unpackin: reading an eof, rc=%ld %#lx len= %ld\n", got, static_cast<unsigned long>(got), wanted);
  std::exit(1);
}

// Reads one word, counting the words left in the file.
uint32_t read_word(FILE* f, int64_t& left) {
  uint32_t w;
  unpackin(f, &w, 1, 0);
  left--;
  return w;
}

// A count of the header: refused when negative; the program ends when the file holds fewer words.
bool header_count(uint32_t raw, int64_t left, int32_t& out) {
  // A count with its top bit set turns negative here, and the caller then refuses the file instead
  // of ending the program.
  out = int32_t(raw);
  if (out < 0) return false;
  if (out > left) short_header(long(left), long(out));
  return true;
}

// Every inner entry names a pair inside the tree.
bool tree_ok(const uint32_t* tree, int32_t n) {
  // An empty tree passes because a file without literals needs no ztree; huff_open itself demands
  // two entries of the main tree.
  if (n == 0) return true;
  if (n < 2) return false;
  // With n = 6 the highest pair index allowed is 4, whose second entry is 5. This keeps the array
  // access in walk inside the tree, but entries that lead round in a circle still pass.
  for (int32_t i = 0; i < n; i++)
    if (!(tree[i] & LEAF) && uint64_t(tree[i]) + 1 >= uint64_t(n)) return false;
  return true;
}

// Asks for at least one word, since malloc(0) may return null and would look like a lack of
// memory.
uint32_t* alloc_words(int32_t n) { return static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(n > 0 ? n : 1))); }

// The record comes zeroed from calloc, so huff_close can release it at whatever point the header
// failed: arrays not yet allocated are null.
Huff* refuse(Huff* h, const char* name, const char* why) {
  log_printf("bad header in %s: %s\n", name, why);
  huff_close(h);
  return nullptr;
}

Huff* no_memory(Huff* h, const char* name, const char* array) {
  log_printf("malloc h->%s for %s returns 0\n", array, name);
  huff_close(h);
  return nullptr;
}

// Reads the stream of one block bit by bit from the file.
class BitReader {
 public:
  BitReader(Huff* h, uint64_t bit, int32_t first_read) : h_(h), bit_(bit), first_read_(first_read) {}

  // The next bit, -1 at the end of the file.
  int next() {
    int64_t byte = int64_t(bit_ >> 3);
    // len_ starts at 0, so the first call fills the window before a bit is taken.
    if (byte - start_ >= len_ || byte < start_) {
      if (!fill(byte)) return -1;
    }
    // Bits count from the top of a byte: bit 13 lies in byte 1 and needs a shift by 2.
    int b = (h_->buffer[byte - start_] >> (7 - (bit_ & 7))) & 1;
    bit_++;
    return b;
  }

 private:
  bool fill(int64_t byte) {
    // The shorter length applies to the first read alone; a block that runs on gets full buffers
    // afterwards.
    int32_t want = first_read_ > 0 ? first_read_ : h_->buffer_size;
    first_read_ = 0;
    // The window is emptied before anything can fail, so old bytes are not taken for those of the
    // new place.
    start_ = byte;
    len_ = 0;
    if (byte >= h_->file_bytes || fseeko(h_->file, byte, SEEK_SET) != 0) return false;
    len_ = int32_t(std::fread(h_->buffer, 1, size_t(want), h_->file));
    return len_ > 0;
  }

  Huff* h_;
  uint64_t bit_;
  int32_t first_read_;
  int64_t start_ = 0;
  int32_t len_ = 0;
};

enum class Walk { LEAF_FOUND, END, TOO_LONG };

// Walks a tree from its root pair to a leaf.
Walk walk(BitReader& r, const uint32_t* tree, int32_t n, uint32_t& value) {
  uint32_t p = 0;
  // The step limit ends a walk that goes round in a circle. Example: in the tree {2, LEAF|5,
  // LEAF|0, LEAF|7} the bits 0 and 1 lead from entry 0 to entry 3 and give the value 7.
  for (int32_t steps = 0; steps < n; steps++) {
    int b = r.next();
    if (b < 0) return Walk::END;
    uint32_t e = tree[p + uint32_t(b)];
    if (e & LEAF) {
      value = e & ~LEAF;
      return Walk::LEAF_FOUND;
    }
    p = e;
  }
  return Walk::TOO_LONG;
}

const char* walk_error(Walk w) { return w == Walk::END ? "stream ends early" : "tree walk longer than the tree"; }

// Decodes the first want symbols of a block into out (when given) and the last one into last;
// returns how many it decoded, fewer when the stream is bad, with the reason in why.
int32_t decode_block(Huff* h, int64_t block, int32_t want, uint8_t* out, uint8_t& last, const char*& why) {
  uint64_t start = h->index[block];
  if (start >= uint64_t(h->file_bytes) * 8) {
    why = "index past the file";
    return 0;
  }
  int32_t first_read = h->buffer_size;
  if (block + 1 < h->nindex && h->index[block + 1] > start) {
    // The 2 extra bytes cover the partly used bytes at both ends: a block of 10 bits that starts
    // at bit 7 touches bytes 0 to 2, and 10 / 8 + 2 = 3.
    uint64_t span = (h->index[block + 1] - start) / 8 + 2;
    if (span < uint64_t(first_read)) first_read = int32_t(span);
  }
  BitReader r(h, start, first_read);
  // A leaf value is a number of nkeys digits in this base, with the first symbol in the highest
  // digit. A digit below nspecial selects a special symbol, and the digit nspecial announces a
  // literal from ztree. Example: nkeys 3 and nspecial 2 give the weights 9, 3, 1, so 14 splits
  // into 1, 1, 2: special[1] twice, then a literal.
  const uint64_t base = uint64_t(h->nspecial) + 1;
  int32_t count = 0;
  while (count < want) {
    uint32_t v;
    Walk w = walk(r, h->tree, h->ntree, v);
    if (w != Walk::LEAF_FOUND) {
      why = walk_error(w);
      return count;
    }
    if (v >= h->leaf_limit) {
      why = "leaf digit above nspecial";
      return count;
    }
    // Value 0 has the digit 0 throughout, a run of special[0] that needs no divisions. With
    // nspecial 0 the same value stands for nkeys literals and must take the loop below.
    if (v == 0 && h->nspecial > 0) {
      int32_t k = want - count < h->nkeys ? want - count : h->nkeys;
      last = uint8_t(h->special[0]);
      if (out) std::memset(out + count, last, size_t(k));
      count += k;
      continue;
    }
    for (int32_t i = 0; i < h->nkeys && count < want; i++) {
      uint64_t d = (v / h->digit_weight[i]) % base;
      if (d < uint64_t(h->nspecial)) {
        last = uint8_t(h->special[d]);
      } else {
        uint32_t z;
        if (h->nztree == 0) {
          why = "literal without ztree";
          return count;
        }
        // The codes of the literals follow the leaf's code in the stream, in digit order, so both
        // walks have to share one reader.
        Walk wz = walk(r, h->ztree, h->nztree, z);
        if (wz != Walk::LEAF_FOUND) {
          why = walk_error(wz);
          return count;
        }
        last = uint8_t(z);
      }
      if (out) out[count] = last;
      count++;
    }
  }
  return count;
}

uint32_t decode_failed(int64_t pos, const char* why) {
  log_printf("huff_decode: %s at position %lld\n", why, static_cast<long long>(pos));
  return HUFF_ERROR;
}

}  // namespace

void unpackin(FILE* file, uint32_t* out, int32_t n, uint32_t add) {
  unsigned char bytes[4096];
  for (int32_t done = 0; done < n;) {
    int32_t want = n - done < 1024 ? n - done : 1024;
    // fread counts whole words, so a file that ends inside a word is reported as one word short.
    int32_t got = int32_t(std::fread(bytes, 4, size_t(want), file));
    for (int32_t i = 0; i < got; i++) {
      const unsigned char* b = bytes + 4 * i;
      // Assembled by shifts, the word comes out the same on machines of either byte order.
      out[done + i] = (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]) + add;
    }
    done += got;
    if (got < want) short_header(long(done), long(n));
  }
}

Huff* huff_open(const char* name) {
  Huff* h = static_cast<Huff*>(std::calloc(1, sizeof(Huff)));
  if (!h) {
    log_printf("calloc Huff for %s returns 0\n", name);
    return nullptr;
  }
  log_printf("trying to open %s\n", name);
  h->file = open_database(name);
  if (!h->file) {
    std::free(h);
    return nullptr;
  }
  // The 0 left by calloc would claim that block 0 is already in the cache.
  h->cached_block = -1;
  if (fseeko(h->file, 0, SEEK_END) != 0) return refuse(h, name, "no size");
  h->file_bytes = ftello(h->file);
  std::rewind(h->file);
  int64_t left = h->file_bytes / 4;

  if (left < 2) short_header(long(left), 2);
  h->nkeys = int32_t(read_word(h->file, left));
  if (h->nkeys < 1 || h->nkeys > 32) return refuse(h, name, "nkeys outside 1..32");
  if (!header_count(read_word(h->file, left), left, h->nspecial)) return refuse(h, name, "negative nspecial");
  if (!(h->special = alloc_words(h->nspecial))) return no_memory(h, name, "special");
  unpackin(h->file, h->special, h->nspecial, 0);
  left -= h->nspecial;

  if (left < 1) short_header(long(left), 1);
  if (!header_count(read_word(h->file, left), left, h->ntree)) return refuse(h, name, "negative ntree");
  if (!(h->tree = alloc_words(h->ntree))) return no_memory(h, name, "tree");
  unpackin(h->file, h->tree, h->ntree, 0);
  left -= h->ntree;

  if (left < 1) short_header(long(left), 1);
  if (!header_count(read_word(h->file, left), left, h->nztree)) return refuse(h, name, "negative nztree");
  if (!(h->ztree = alloc_words(h->nztree))) return no_memory(h, name, "ztree");
  unpackin(h->file, h->ztree, h->nztree, 0);
  left -= h->nztree;

  if (left < 2) short_header(long(left), 2);
  h->blocksize = int32_t(read_word(h->file, left));
  if (h->blocksize < 1) return refuse(h, name, "block size below 1");
  if (!header_count(read_word(h->file, left), left, h->nindex)) return refuse(h, name, "negative nindex");
  h->index = static_cast<uint64_t*>(std::malloc(sizeof(uint64_t) * size_t(h->nindex > 0 ? h->nindex : 1)));
  if (!h->index) return no_memory(h, name, "index");
  // Index entries count bits from the end of the header, which has 6 single words besides its
  // arrays. Example: nspecial 2, ntree 4, nztree 2 and nindex 3 make 17 words or 544 bits, so an
  // entry of 100 becomes 644.
  uint64_t header_bits = 8 * 4 * (uint64_t(6) + uint64_t(h->nspecial) + uint64_t(h->ntree) + uint64_t(h->nztree) + uint64_t(h->nindex));
  // The index in pieces, each entry widened to an absolute bit offset.
  for (int32_t done = 0; done < h->nindex;) {
    uint32_t part[1024];
    int32_t n = h->nindex - done < 1024 ? h->nindex - done : 1024;
    unpackin(h->file, part, n, 0);
    for (int32_t i = 0; i < n; i++) h->index[done + i] = uint64_t(part[i]) + header_bits;
    done += n;
  }
  left -= h->nindex;

  if (h->ntree < 2 || !tree_ok(h->tree, h->ntree)) return refuse(h, name, "tree entry outside the tree");
  if (!tree_ok(h->ztree, h->nztree)) return refuse(h, name, "ztree entry outside the ztree");
  const uint64_t base = uint64_t(h->nspecial) + 1;
  // Runs from the last digit to the first, and w ends as the limit for leaf values: 27 for nkeys 3
  // and nspecial 2. A capped weight exceeds every leaf value, so its digit comes out as 0, and the
  // cap keeps w from growing with nkeys.
  uint64_t w = 1;
  for (int32_t i = h->nkeys - 1; i >= 0; i--) {
    h->digit_weight[i] = w;
    w = w * base < WEIGHT_CAP ? w * base : WEIGHT_CAP;
  }
  h->leaf_limit = w;
  h->buffer_size = h->file_bytes < READ_SIZE ? int32_t(h->file_bytes) + 1 : READ_SIZE;
  if (!(h->buffer = static_cast<uint8_t*>(std::malloc(size_t(h->buffer_size))))) return no_memory(h, name, "buffer");
  return h;
}

void huff_close(Huff* h) {
  if (!h) return;
  std::free(h->special);
  std::free(h->tree);
  std::free(h->ztree);
  std::free(h->index);
  std::free(h->buffer);
  std::free(h->cache);
  if (h->file) std::fclose(h->file);
  std::free(h);
}

uint32_t huff_decode(Huff* h, int64_t pos) {
  if (pos < 0) return decode_failed(pos, "negative position");
  // Example: with a block size of 4096, position 10000 is symbol 1808 of block 2.
  int64_t block = pos / h->blocksize;
  int32_t skip = int32_t(pos % h->blocksize);
  if (block >= h->nindex) return decode_failed(pos, "position past the last block");
  uint8_t last = 0;
  const char* why = "";
  if (h->blocksize <= HUFF_CACHE_LIMIT) {
    // A block holds at most nkeys symbols per bit of the file: the cache need not be larger.
    int64_t most = int64_t(h->nkeys) * 8 * h->file_bytes;
    int32_t room = most < h->blocksize ? int32_t(most) : h->blocksize;
    if (!h->cache) h->cache = static_cast<uint8_t*>(std::malloc(size_t(room > 0 ? room : 1)));
    if (h->cache) {
      if (h->cached_block != block) {
        // A block that breaks off stays cached with its shorter count. The symbols before the bad
        // place remain readable, and the block is not decoded and logged again while it is the
        // cached one.
        h->cached_block = block;
        h->cached_count = decode_block(h, block, room, h->cache, last, why);
        if (h->cached_count < h->blocksize)
          log_printf("huff_decode: block %lld: %s after %d symbols\n", static_cast<long long>(block),
                     h->cached_count < room ? why : "the file ends", h->cached_count);
      }
      if (skip < h->cached_count) return h->cache[skip];
      return decode_failed(pos, "no symbol in the block there");
    }
  }
  // Decodes from the start of the block and keeps just the last symbol, so the cost grows with
  // skip. This path also serves when the cache could not be allocated.
  if (decode_block(h, block, skip + 1, nullptr, last, why) == skip + 1) return last;
  return decode_failed(pos, why);
}
