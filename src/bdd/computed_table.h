// The computed table of the conjunction (the disjunction reaches it through
// De Morgan): a direct-mapped cache from an operand pair to its result. It
// holds raw node pointers without references, so it never changes a
// reference count; the manager empties it whenever a node may disappear or
// be replaced in the Map (garbage collection, Map_integrate, Map_suppress).
// A result served from it is the very node the full recursion would find
// again in the Map, so the table changes costs, never results.
//
// Internal to src/bdd: the manager holds its table by value, which is the
// only reason its public header includes this one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "bdd/bdd_node.h"

namespace zel {

// An edge: a node pointer with bit 0 set for a complemented (inverse) link.
// Nodes are 32-byte aligned, so the bit is free.
using bdd_edge = std::uintptr_t;

class bdd_computed_table {
 public:
  explicit bdd_computed_table(std::size_t slots = kMinSlots) { resize(slots); }
  bdd_computed_table(const bdd_computed_table&) = delete;
  bdd_computed_table& operator=(const bdd_computed_table&) = delete;
  ~bdd_computed_table();

  static constexpr std::size_t kMinSlots = std::size_t{1} << 12;
  // The largest table, 512 KB, leaves half of a 1 MB second-level cache to
  // the unique table and the nodes it serves: cachegrind with a 1 MB last
  // level counts 12 % and 38 % fewer misses on n-queens 10 and the decision
  // list of 400 at 2^14 than at 2^15, for the same instructions (in time, 4
  // to 10 % and 5 to 34 % less, on a noisy machine), while at 2^13 the
  // decision list loses the few hits that spare it whole subtrees.
  // (Measured with 24-byte entries, 384 KB.)
  static constexpr std::size_t kMaxSlots = std::size_t{1} << 14;

  // An entry takes 32 bytes, a quarter of them padding, so that none lies
  // across two cache lines: at 24 bytes, one in four did, and a lookup or
  // a store there touched two lines. n-queens 8, 9 and 10 ran 0.68 to 0.69,
  // 0.79 to 0.80 and 0.83 to 0.86 times BuDDy's time against 0.71 to 0.73,
  // 0.82 to 0.83 and 0.87 to 0.93 (four series, one with both builds'
  // functions aligned otherwise, which moves all the code), for the same
  // instructions; the decision lists moved only as far as the code layout
  // alone moves them.
  struct alignas(32) entry {
    bdd_edge f = 0;
    bdd_edge g = 0;
    bdd_edge result = 0;
    bool holds(bdd_edge f_key, bdd_edge g_key) const { return f == f_key && g == g_key; }
    void set(bdd_edge f_key, bdd_edge g_key, bdd_edge r) {
      f = f_key;
      g = g_key;
      result = r;
    }
  };

  // The entry of the pair, the operands ordered (f < g: the conjunction is
  // commutative): a step looks the pair up in it (holds) and, after its
  // recursion, stores its result there (set), hashed once. Valid until the
  // next resize().
  entry& entry_for(bdd_edge f, bdd_edge g) { return slots_[slot_of(f, g)]; }

  void clear() { std::fill(slots_, slots_ + count_, entry()); }
  // An empty table of the given number of slots, a power of two from
  // kMinSlots to kMaxSlots.
  void resize(std::size_t slots);
  std::size_t slot_count() const { return count_; }

  static constexpr std::size_t kRegionBytes = std::size_t{1} << 21;  // one large-page region

 private:
  // Up to kHeapBytes the entries live on the heap. A larger table lives in
  // one region of kRegionBytes, aligned on its length and advised for large
  // pages, that every later size reuses: a fresh page costs a fault on its
  // first touch, and a virtual machine makes each such fault cost more than
  // writing the whole page (a table of 2^14 entries is 96 of them).
  static constexpr std::size_t kHeapBytes = std::size_t{1} << 17;
  static_assert(kMaxSlots * sizeof(entry) <= kRegionBytes, "the largest table fits the region");

  std::size_t slot_of(bdd_edge f, bdd_edge g) const {
    std::uint64_t h = (f * 0x9e3779b97f4a7c15ULL) ^ (g * 0xc2b2ae3d27d4eb4fULL);
    return static_cast<std::size_t>(h >> 40) & mask_;
  }

  std::unique_ptr<entry[]> heap_;
  void* region_ = nullptr;
  entry* slots_ = nullptr;
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace zel
