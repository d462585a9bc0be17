// How long one read at a random address takes, by the size of the memory
// read: a chain of pointers through every cache line of a block in random
// order, on large pages, followed for a fixed number of steps. Each step
// waits for the one before, so the time per step is the latency of the
// level of the memory hierarchy that holds the block. The sizes where it
// jumps show how much memory a diagram may take before its random reads
// (nodes, unique table, computed table) leave the caches. Prints one line
// per size; nothing is asserted.
//
// Usage: bdd_memory_latency [MB ...] (default: 1 2 4 6 8 10 12 16 24 32 64).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "large_page_block.h"
#include "measure.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kLine = 64;
constexpr std::size_t kSteps = 20000000;

// Nanoseconds per step of a random chain through a block of the given size;
// negative when the memory cannot be had.
double latency_ns(std::size_t bytes) {
  const bench::large_page_block memory(bytes);
  char* block = memory.data();
  if (block == nullptr) return -1;

  // One cycle through every line: each line holds the address of the next.
  const std::size_t lines = bytes / kLine;
  std::vector<std::size_t> order(lines);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937_64(1));
  for (std::size_t i = 0; i < lines; ++i)
    *reinterpret_cast<char**>(block + order[i] * kLine) = block + order[(i + 1) % lines] * kLine;

  char* p = block + order[0] * kLine;
  for (std::size_t i = 0; i < lines; ++i) p = *reinterpret_cast<char**>(p);  // warm the caches
  const auto start = bench::clock_type::now();
  for (std::size_t i = 0; i < kSteps; ++i) p = *reinterpret_cast<char**>(p);
  const double seconds = bench::seconds_since(start);
  // The chain's end is used, so the walk cannot be left out.
  if (p == nullptr) std::printf("broken chain\n");
  return seconds * 1e9 / static_cast<double>(kSteps);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) {
    long mb = std::atol(argv[i]);
    if (mb <= 0) {
      std::fprintf(stderr, "bdd_memory_latency: not a size in MB: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(static_cast<std::size_t>(mb));
  }
  if (sizes.empty()) sizes = {1, 2, 4, 6, 8, 10, 12, 16, 24, 32, 64};
  std::printf("random reads, one after the other, on large pages\n");
  for (std::size_t mb : sizes) {
    double ns = latency_ns(mb * kMegabyte);
    if (ns < 0)
      std::printf("%5zu MB: no memory\n", mb);
    else
      std::printf("%5zu MB: %6.1f ns per read\n", mb, ns);
    std::fflush(stdout);
  }
  return 0;
}
