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
#include <utility>
#include <vector>

#include "bdd/bdd_node.h"

namespace zel {

class bdd_computed_table {
 public:
  explicit bdd_computed_table(std::size_t slots = kMinSlots) { resize(slots); }

  static constexpr std::size_t kMinSlots = std::size_t{1} << 12;
  static constexpr std::size_t kMaxSlots = std::size_t{1} << 14;

  bool lookup(int a, const bdd_node* A, int b, const bdd_node* B, int& link,
              bdd_node*& result) const {
    if (A > B) {
      std::swap(A, B);
      std::swap(a, b);
    }
    const entry& e = slots_[slot_of(A, B)];
    if (e.a != tag(A, a) || e.b != tag(B, b)) return false;
    result = reinterpret_cast<bdd_node*>(e.result & ~std::uintptr_t{1});
    link = (e.result & 1) ? -1 : 1;
    return true;
  }

  void store(int a, const bdd_node* A, int b, const bdd_node* B, int link, const bdd_node* result) {
    if (A > B) {
      std::swap(A, B);
      std::swap(a, b);
    }
    entry& e = slots_[slot_of(A, B)];
    e.a = tag(A, a);
    e.b = tag(B, b);
    e.result = tag(result, link);
  }

  void clear() { std::fill(slots_.begin(), slots_.end(), entry()); }
  void resize(std::size_t slots) {
    slots_.assign(slots, entry());
    mask_ = slots - 1;
  }
  std::size_t slot_count() const { return slots_.size(); }

 private:
  // Nodes are at least 8-byte aligned: bit 0 carries the link type.
  struct entry {
    std::uintptr_t a = 0;
    std::uintptr_t b = 0;
    std::uintptr_t result = 0;
  };
  static std::uintptr_t tag(const bdd_node* node, int link) {
    return reinterpret_cast<std::uintptr_t>(node) | (link < 0 ? 1 : 0);
  }
  std::size_t slot_of(const bdd_node* A, const bdd_node* B) const {
    std::uint64_t h = (reinterpret_cast<std::uintptr_t>(A) >> 4) * 0x9e3779b97f4a7c15ULL;
    h ^= (reinterpret_cast<std::uintptr_t>(B) >> 4) * 0xc2b2ae3d27d4eb4fULL;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & mask_;
  }

  std::vector<entry> slots_;
  std::size_t mask_ = 0;
};

}  // namespace zel
