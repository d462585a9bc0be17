// Storage of the unique table's slot arrays once the table is large: arrays
// of 2^k bytes carved from regions of kRegionBytes, aligned on their length
// and backed by large pages where the system has them, split and merged
// like a buddy allocator. A lookup reads one slot at a random address in
// one of the arrays: with ordinary pages, nearly every such read of a large
// table also misses the address translation cache (n-queens 10 ran a fifth
// faster with the arrays on large pages).
//
// Freed arrays merge with their free buddies and are reused by the next
// arrays; regions go back to the system only with the arena.
//
// Internal to src/bdd: the unique table holds its arena by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace zel {

// A region of the given bytes (a multiple of bdd_slot_arena::kRegionBytes),
// aligned on kRegionBytes and advised for large pages, not initialised; the
// node pool's regions, the computed table's and the arena's own come from
// here. Freed with delete_large_page_region.
void* new_large_page_region(std::size_t bytes);
void delete_large_page_region(void* region);

class bdd_slot_arena {
 public:
  static constexpr int kRegionLog = 21;
  static constexpr std::size_t kRegionBytes = std::size_t{1} << kRegionLog;
  static constexpr int kMinLog = 12;  // one ordinary page

  bdd_slot_arena() = default;
  bdd_slot_arena(const bdd_slot_arena&) = delete;
  bdd_slot_arena& operator=(const bdd_slot_arena&) = delete;
  ~bdd_slot_arena();

  // 2^log_bytes bytes, aligned on their length, not initialised
  // (kMinLog <= log_bytes). Larger than a region, an array is a region of
  // its own.
  void* allocate(int log_bytes);
  // Gives back an array that allocate(log_bytes) returned.
  void release(void* block, int log_bytes);

 private:
  // Free blocks by order (log_bytes - kMinLog), by address.
  std::set<std::uintptr_t> free_[kRegionLog - kMinLog + 1];
  std::vector<void*> regions_;
};

}  // namespace zel
