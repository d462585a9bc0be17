#include "bdd/slot_arena.h"

#include <atomic>
#include <chrono>
#include <new>

#include "util/platform.h"

namespace zel {

namespace {

constexpr std::align_val_t kRegionAlignment{bdd_slot_arena::kRegionBytes};

// A large page the system has at hand costs 0.05 ms on its first touch; on
// a virtual machine whose host takes back the memory its guest frees (free
// page reporting), a large page the host must supply again costs about
// 4 ms, eight times the 512 ordinary pages it replaces (n-queens 9 run
// alone, after a pause: 46 ms against 28 with ordinary pages). A first
// touch slower than this tells such a host.
constexpr std::chrono::microseconds kSlowFirstTouch{1000};
std::atomic<bool> large_pages_slow{false};

}  // namespace

// The first touch of each region is made and timed here; once one was
// slow, the regions that follow keep ordinary pages, for the rest of the
// process. The results never depend on it.
void* new_large_page_region(std::size_t bytes) {
  void* region = ::operator new(bytes, kRegionAlignment);
  if (large_pages_slow.load(std::memory_order_relaxed)) return region;
  platform::prefer_large_pages(region, bytes);
  const auto start = std::chrono::steady_clock::now();
  *static_cast<volatile char*>(region) = 0;
  if (std::chrono::steady_clock::now() - start > kSlowFirstTouch)
    large_pages_slow.store(true, std::memory_order_relaxed);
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
