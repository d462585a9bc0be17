// The arena of the unique table's slot arrays: blocks aligned on their
// length, never two held blocks overlapping, and freed blocks merged back
// into whole regions (else a table that grows and shrinks would take ever
// more regions).
#include "bdd/slot_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace zel_test {
namespace {

using zel::bdd_slot_arena;

struct held {
  std::uintptr_t address;
  int log_bytes;
};

void expect_aligned_and_disjoint(const std::vector<held>& blocks) {
  std::map<std::uintptr_t, std::uintptr_t> ranges;  // start -> end
  for (const held& b : blocks) {
    const std::uintptr_t bytes = std::uintptr_t{1} << b.log_bytes;
    EXPECT_EQ(b.address % bytes, 0u) << "a block of 2^" << b.log_bytes;
    ranges[b.address] = b.address + bytes;
  }
  ASSERT_EQ(ranges.size(), blocks.size()) << "two blocks at one address";
  std::uintptr_t end = 0;
  for (const auto& [start, stop] : ranges) {
    EXPECT_GE(start, end) << "blocks overlap";
    end = stop;
  }
}

TEST(slot_arena, blocks_are_aligned_disjoint_and_merge_back_into_their_region) {
  bdd_slot_arena arena;
  // The first block opens the first region, at its start.
  void* first = arena.allocate(bdd_slot_arena::kMinLog);
  const auto region = reinterpret_cast<std::uintptr_t>(first);
  EXPECT_EQ(region % bdd_slot_arena::kRegionBytes, 0u);
  std::vector<held> blocks{{region, bdd_slot_arena::kMinLog}};
  std::size_t bytes_asked = std::size_t{1} << bdd_slot_arena::kMinLog;

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> size(bdd_slot_arena::kMinLog, bdd_slot_arena::kRegionLog - 2);
  for (int step = 0; step < 600; ++step) {
    if (!blocks.empty() && rng() % 3 == 0) {
      std::size_t k = rng() % blocks.size();
      arena.release(reinterpret_cast<void*>(blocks[k].address), blocks[k].log_bytes);
      blocks.erase(blocks.begin() + static_cast<long>(k));
      continue;
    }
    const int log_bytes = size(rng);
    void* block = arena.allocate(log_bytes);
    // Written whole: the sanitizers see a block that runs past its region.
    std::memset(block, 0xab, std::size_t{1} << log_bytes);
    blocks.push_back({reinterpret_cast<std::uintptr_t>(block), log_bytes});
    bytes_asked += std::size_t{1} << log_bytes;
  }
  expect_aligned_and_disjoint(blocks);

  for (const held& b : blocks) arena.release(reinterpret_cast<void*>(b.address), b.log_bytes);
  // Everything free again: the regions are whole, and the first one is
  // handed out again rather than a new one (the arena cannot hold more
  // regions than the bytes asked for fill).
  const std::size_t most_regions = bytes_asked / bdd_slot_arena::kRegionBytes + 1;
  std::size_t handed_out = 0;
  for (;;) {
    const auto r = reinterpret_cast<std::uintptr_t>(arena.allocate(bdd_slot_arena::kRegionLog));
    if (r == region) break;
    ASSERT_LT(++handed_out, most_regions) << "the first region never came back whole";
  }
}

TEST(slot_arena, a_block_larger_than_a_region_stands_alone) {
  bdd_slot_arena arena;
  const int log_bytes = bdd_slot_arena::kRegionLog + 1;
  void* big = arena.allocate(log_bytes);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big) % (std::uintptr_t{1} << log_bytes) %
                bdd_slot_arena::kRegionBytes,
            0u);
  std::memset(big, 0, std::size_t{1} << log_bytes);
  void* small = arena.allocate(bdd_slot_arena::kMinLog);
  const auto b = reinterpret_cast<std::uintptr_t>(big);
  const auto s = reinterpret_cast<std::uintptr_t>(small);
  EXPECT_TRUE(s + (std::uintptr_t{1} << bdd_slot_arena::kMinLog) <= b ||
              s >= b + (std::uintptr_t{1} << log_bytes));
  arena.release(big, log_bytes);
  arena.release(small, bdd_slot_arena::kMinLog);
}

}  // namespace
}  // namespace zel_test
