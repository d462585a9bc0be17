// How fast this machine hands out memory: the rate of first writes to fresh
// pages next to the rate of writing the same pages once they are mapped.
// A large automaton is mostly fresh memory (its tables, its receptivity
// texts), so the first rate bounds how fast one can be built, whatever the
// code does. Prints one line; nothing is asserted.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "measure.h"

namespace {

using bench::clock_type;
using bench::seconds_since;

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kPage = 4096;

// One byte per page, so that the time is the pages' and not the writes'.
void touch_pages(char* block, std::size_t bytes, char value) {
  for (std::size_t i = 0; i < bytes; i += kPage) block[i] = value;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  const std::size_t bytes = megabytes * kMegabyte;
  std::unique_ptr<char[]> block(new char[bytes]);

  auto start = clock_type::now();
  touch_pages(block.get(), bytes, 1);
  const double fresh = seconds_since(start);

  start = clock_type::now();
  std::memset(block.get(), 3, bytes);
  const double filled = seconds_since(start);

  std::printf(
      "memory, %zu MB: first touch of fresh pages %.0f MB/s (%.1f us per 4 KB page), writing "
      "pages already mapped %.0f MB/s\n",
      megabytes, megabytes / fresh, fresh * 1e6 / (bytes / kPage), megabytes / filled);
  return block[bytes / 2] == 3 ? 0 : 1;
}
