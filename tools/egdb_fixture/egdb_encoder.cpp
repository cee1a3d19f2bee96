/*
 * Compresses a sparse table of byte values into one byte image. encode_table picks the special
 * values, then LeafWalker cuts the table into blocks and packs nkeys symbols at a time into one
 * number, a leaf. The table is walked twice: the first pass counts leaves and literals for two
 * Huffman trees, the second writes their codes through BitWriter. Both passes must yield the same
 * leaves, since the second looks up codes built from the first one's counts.
 */
#include "egdb_encoder.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_map>

namespace egdb_fixture {

namespace {

// Bit 23 marks a tree entry as a leaf with its symbol in the bits below, so symbols must stay
// under LEAF_LIMIT. Entries without the flag give the position of a child pair.
constexpr uint32_t LEAF = 0x800000;
constexpr uint64_t LEAF_LIMIT = uint64_t(1) << 23;

struct Code {
  uint64_t bits = 0;  // most significant bit first
  int len = 0;
};

// A Huffman tree as the file stores it (pairs of entries, root pair at 0) and each symbol's code.
struct Tree {
  std::vector<uint32_t> entries;
  std::unordered_map<uint32_t, Code> codes;
};

// Merges the two lightest nodes until one is left, then lays the tree out from the root. The heap
// breaks ties by node index, so equal input gives an equal tree. Counts 5, 1, 1 for symbols 0, 1,
// 2 give the entries 2, LEAF|0, LEAF|1, LEAF|2 and the codes 1, 00, 01.
Tree build_tree(const std::vector<std::pair<uint32_t, uint64_t>>& counts) {
  Tree t;
  if (counts.empty()) return t;
  // A lone symbol would get a code of length zero, so both entries of the root pair name it and it
  // costs one bit.
  if (counts.size() == 1) {
    t.entries = {LEAF | counts[0].first, LEAF | counts[0].first};
    t.codes[counts[0].first] = Code{0, 1};
    return t;
  }
  struct Node {
    uint64_t count;
    int left, right;  // children, -1 for a leaf
    uint32_t symbol;
  };
  std::vector<Node> nodes;
  using Item = std::pair<uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  for (auto [symbol, count] : counts) {
    nodes.push_back({count, -1, -1, symbol});
    heap.push({count, int(nodes.size()) - 1});
  }
  while (heap.size() > 1) {
    Item a = heap.top();
    heap.pop();
    Item b = heap.top();
    heap.pop();
    nodes.push_back({a.first + b.first, a.second, b.second, 0});
    heap.push({a.first + b.first, int(nodes.size()) - 1});
  }
  // Pairs in breadth-first order; each internal node's children form one pair.
  std::vector<int> queue{heap.top().second};
  std::vector<Code> code_of(nodes.size());
  for (size_t q = 0; q < queue.size(); q++) {
    const Node& n = nodes[size_t(queue[q])];
    const Code c = code_of[size_t(queue[q])];
    int children[2] = {n.left, n.right};
    for (int b = 0; b < 2; b++) {
      int ch = children[b];
      Code cc{(c.bits << 1) | uint64_t(b), c.len + 1};
      code_of[size_t(ch)] = cc;
      if (nodes[size_t(ch)].left < 0) {
        t.entries.push_back(LEAF | nodes[size_t(ch)].symbol);
        t.codes[nodes[size_t(ch)].symbol] = cc;
      } else {
        queue.push_back(ch);
        // Queue element q writes its pair at entries 2q and 2q + 1, so the child just queued will
        // find its pair at twice its queue position.
        t.entries.push_back(uint32_t(2 * (queue.size() - 1)));
      }
    }
  }
  return t;
}

class BitWriter {
 public:
  void put(Code c) {
    for (int i = c.len - 1; i >= 0; i--) {
      acc_ = (acc_ << 1) | ((c.bits >> i) & 1);
      if (++nacc_ == 8) {
        bytes_.push_back(uint8_t(acc_));
        acc_ = 0;
        nacc_ = 0;
      }
    }
    bits_ += uint64_t(c.len);
  }
  uint64_t bits() const { return bits_; }
  // Pads the last partial byte with zero bits on the right and gives the buffer away, so call it
  // once, after the last put.
  std::vector<uint8_t> finish() {
    if (nacc_) bytes_.push_back(uint8_t(acc_ << (8 - nacc_)));
    nacc_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t acc_ = 0;
  int nacc_ = 0;
  uint64_t bits_ = 0;
};

void put_word(std::vector<uint8_t>& out, uint32_t w) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(w >> s));
}

// Walks the leaves of every block: f(leaf value, literals of the leaf, count) for each leaf,
// with count > 1 for a run of equal leaves without literals.
class LeafWalker {
 public:
  LeafWalker(const SparseTable& t, const EncodeOptions& o, const std::array<int, 256>& digit, int nspecial, int nkeys)
      : t_(t), o_(o), digit_(digit), base_(uint32_t(nspecial) + 1), nkeys_(nkeys), nspecial_(nspecial) {}

  template <typename Block, typename Leaf>
  void walk(Block on_block, Leaf on_leaf) const {
    uint64_t bs = uint64_t(o_.blocksize);
    size_t cursor = 0;
    std::vector<uint8_t> literals;
    for (uint64_t start = 0; start < t_.size; start += bs) {
      on_block();
      uint64_t end = std::min(t_.size, start + bs);
      for (uint64_t leaf = start; leaf < end;) {
        uint64_t next = cursor < t_.entries.size() ? t_.entries[cursor].first : t_.size;
        // Skipping zeros in one step needs 0 to be a special value; otherwise they have literals
        // to write. With nkeys 3, a block of 10 and the next entry at 8, the run is two leaves (0
        // to 5); 6 to 8 are read singly, and 9 starts a leaf padded with two zeros.
        if (nspecial_ > 0 && next >= leaf + uint64_t(nkeys_) && leaf + uint64_t(nkeys_) <= end) {
          // A run of all-zero leaves up to the next entry or the block's last full leaf.
          uint64_t limit = std::min(next, end);
          uint64_t run = (limit - leaf) / uint64_t(nkeys_);
          literals.clear();
          on_leaf(uint32_t(0), literals, run);
          leaf += run * uint64_t(nkeys_);
          continue;
        }
        uint32_t value = 0;
        literals.clear();
        for (int k = 0; k < nkeys_; k++) {
          uint64_t pos = leaf + uint64_t(k);
          uint8_t v = 0;
          // Without pos < end, the padding of a block's last leaf would consume entries of the
          // next block.
          if (pos < end && cursor < t_.entries.size() && t_.entries[cursor].first == pos) v = t_.entries[cursor++].second;
          int d = digit_[v];  // padding past the block's end is the value 0
          // The digit nspecial stands for a value that is not special, whose byte goes to literals
          // in symbol order. With specials 0 and 7 and nkeys 3, the values 7, 0, 5 give 1*9 + 0*3
          // + 2 = 11 and the literal 5.
          if (d == nspecial_) literals.push_back(v);
          value = value * base_ + uint32_t(d);
        }
        on_leaf(value, literals, 1);
        leaf += uint64_t(nkeys_);
      }
    }
  }

 private:
  const SparseTable& t_;
  const EncodeOptions& o_;
  const std::array<int, 256>& digit_;
  uint32_t base_;
  int nkeys_, nspecial_;
};

}  // namespace

SparseTable sparse_from(const std::vector<uint8_t>& values) {
  SparseTable t;
  t.size = values.size();
  for (size_t i = 0; i < values.size(); i++)
    if (values[i]) t.entries.push_back({uint32_t(i), values[i]});
  return t;
}

std::vector<uint8_t> encode_table(const SparseTable& table, const EncodeOptions& o, std::string& error) {
  if (o.blocksize < 1) {
    error = "block size below 1";
    return {};
  }
  // 1. Special values: 0 and the most frequent others.
  std::array<uint64_t, 256> freq{};
  for (auto& e : table.entries) freq[e.second]++;
  freq[0] += table.size - table.entries.size();
  std::vector<int> specials;
  if (!o.literal_only) {
    specials.push_back(0);
    std::vector<int> others;
    for (int v = 1; v < 256; v++)
      if (freq[size_t(v)]) others.push_back(v);
    std::stable_sort(others.begin(), others.end(), [&](int a, int b) { return freq[size_t(a)] > freq[size_t(b)]; });
    for (int i = 0; i < o.frequent && i < int(others.size()); i++) specials.push_back(others[size_t(i)]);
  }
  int nspecial = int(specials.size());
  uint64_t base = uint64_t(nspecial) + 1;
  int nkeys = o.nkeys;
  // With 0 as the sole special value the base is 2 and this gives 22 symbols; base 3 gives 14.
  // Under literal_only the base is 1, so the product stays 1 and the cap of 32 applies.
  if (nkeys == 0) {
    uint64_t p = base;
    nkeys = 1;
    while (nkeys < 32 && p * base < LEAF_LIMIT) p *= base, nkeys++;
  }
  uint64_t limit = 1;
  for (int k = 0; k < nkeys && limit < LEAF_LIMIT; k++) limit *= base;
  if (nkeys < 1 || nkeys > 32 || limit >= LEAF_LIMIT) {
    error = "leaf values do not fit below 2^23";
    return {};
  }
  std::array<int, 256> digit;
  digit.fill(nspecial);
  for (int i = 0; i < nspecial; i++) digit[size_t(specials[size_t(i)])] = i;

  // 2. Counts of leaf values and literals.
  LeafWalker walker(table, o, digit, nspecial, nkeys);
  std::unordered_map<uint32_t, uint64_t> leaf_counts;
  std::array<uint64_t, 256> literal_counts{};
  uint64_t blocks = 0;
  walker.walk([&] { blocks++; },
              [&](uint32_t value, const std::vector<uint8_t>& lits, uint64_t n) {
                leaf_counts[value] += n;
                for (uint8_t l : lits) literal_counts[l]++;
              });
  std::vector<std::pair<uint32_t, uint64_t>> lc(leaf_counts.begin(), leaf_counts.end());
  std::sort(lc.begin(), lc.end());
  std::vector<std::pair<uint32_t, uint64_t>> zc;
  for (int v = 0; v < 256; v++)
    if (literal_counts[size_t(v)]) zc.push_back({uint32_t(v), literal_counts[size_t(v)]});
  Tree tree = build_tree(lc), ztree = build_tree(zc);

  // 3. The stream, block by block.
  BitWriter w;
  std::vector<uint64_t> index;
  Code zero = tree.codes.count(0) ? tree.codes[0] : Code{};
  // Blocks start at bit offsets, not on byte boundaries. A leaf's code is followed directly by the
  // codes of its literals.
  walker.walk([&] { index.push_back(w.bits()); },
              [&](uint32_t value, const std::vector<uint8_t>& lits, uint64_t n) {
                const Code c = value == 0 ? zero : tree.codes[value];
                for (uint64_t i = 0; i < n; i++) w.put(c);
                for (uint8_t l : lits) w.put(ztree.codes[l]);
              });
  // The header stores block offsets as 32-bit words, which would wrap in a longer stream.
  if (w.bits() >= (uint64_t(1) << 32)) {
    error = "stream longer than 2^32 bits";
    return {};
  }

  // 4. Header, then the stream.
  std::vector<uint8_t> out;
  put_word(out, uint32_t(nkeys));
  put_word(out, uint32_t(nspecial));
  // The order written here is the digit numbering used inside the leaves.
  for (int s : specials) put_word(out, uint32_t(s));
  put_word(out, uint32_t(tree.entries.size()));
  for (uint32_t e : tree.entries) put_word(out, e);
  put_word(out, uint32_t(ztree.entries.size()));
  for (uint32_t e : ztree.entries) put_word(out, e);
  put_word(out, uint32_t(o.blocksize));
  put_word(out, uint32_t(blocks));
  for (uint64_t i : index) put_word(out, uint32_t(i));
  std::vector<uint8_t> stream = w.finish();
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

}  // namespace egdb_fixture
