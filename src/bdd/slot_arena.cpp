/*
 * Serves power-of-two blocks by splitting aligned regions and merging freed halves. allocate takes
 * the lowest address in the smallest sufficient order and opens a new region only when no free
 * block fits. Arrays larger than a region bypass the free sets and regions_, so only release frees
 * them, and it needs the same log_bytes.
 */
#include "bdd/slot_arena.h"

#include <new>

#include "util/platform.h"

namespace zel {

namespace {

constexpr std::align_val_t kRegionAlignment{bdd_slot_arena::kRegionBytes};

}  // namespace

void* new_large_page_region(std::size_t bytes) {
  void* region = ::operator new(bytes, kRegionAlignment);
  platform::prefer_large_pages(region, bytes);
  return region;
}

void delete_large_page_region(void* region) { ::operator delete(region, kRegionAlignment); }

bdd_slot_arena::~bdd_slot_arena() {
  for (void* region : regions_) delete_large_page_region(region);
}

void* bdd_slot_arena::allocate(int log_bytes) {
  if (log_bytes > kRegionLog) return new_large_page_region(std::size_t{1} << log_bytes);
  const int order = log_bytes - kMinLog;
  int k = order;
  while (k <= kRegionLog - kMinLog && free_[k].empty()) ++k;
  std::uintptr_t block;
  if (k > kRegionLog - kMinLog) {
    void* region = new_large_page_region(kRegionBytes);
    regions_.push_back(region);
    block = reinterpret_cast<std::uintptr_t>(region);
    k = kRegionLog - kMinLog;
  } else {
    block = *free_[k].begin();
    free_[k].erase(free_[k].begin());
  }
  // Split down to the order asked, the upper halves left free.
  while (k > order) {
    --k;
    free_[k].insert(block + (std::uintptr_t{1} << (k + kMinLog)));
  }
  return reinterpret_cast<void*>(block);
}

void bdd_slot_arena::release(void* memory, int log_bytes) {
  if (log_bytes > kRegionLog) {
    delete_large_page_region(memory);
    return;
  }
  auto block = reinterpret_cast<std::uintptr_t>(memory);
  int k = log_bytes - kMinLog;
  // Regions are aligned on their length: a block's buddy differs from it
  // in the bit of its size alone.
  while (k < kRegionLog - kMinLog) {
    // At offset 0x2000 with size 0x2000 the buddy is at 0; merged, they form a 0x4000 block at 0.
    // A whole region ends the loop.
    const std::uintptr_t buddy = block ^ (std::uintptr_t{1} << (k + kMinLog));
    auto found = free_[k].find(buddy);
    if (found == free_[k].end()) break;
    free_[k].erase(found);
    block &= ~(std::uintptr_t{1} << (k + kMinLog));
    ++k;
  }
  free_[k].insert(block);
}

}  // namespace zel
