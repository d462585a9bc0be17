// How fast this machine hands out memory: the rate of first writes to fresh
// pages next to the rate of writing the same pages once they are mapped.
// A large automaton is mostly fresh memory (its tables, its receptivity
// texts), so the first rate bounds how fast one can be built, whatever the
// code does. Prints one line; nothing is asserted.
//
// With a second argument, "large" or "populated", it times instead one fill
// of fresh memory in large pages, as the generator fills its transition
// table, either alone or while another thread maps the pages
// (platform::page_populator). Only the first such fill of a process is
// timed: memory the process freed comes back mapped or ready, and on a
// virtual machine the first large pages may have to be gathered (compacted)
// or backed by the host, which is the cost the other thread takes over.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "large_page_block.h"
#include "measure.h"
#include "util/platform.h"

namespace {

using bench::clock_type;
using bench::seconds_since;

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kPage = 4096;

// One byte per page, so that the time is the pages' and not the writes'.
void touch_pages(char* block, std::size_t bytes, char value) {
  for (std::size_t i = 0; i < bytes; i += kPage) block[i] = value;
}

// Seconds of the first writes to fresh large pages, with or without the
// populator; -1 when no memory could be mapped.
double first_touch_large(std::size_t bytes, bool populated) {
  const bench::large_page_block memory(bytes);
  char* block = memory.data();
  if (block == nullptr) return -1;
  const auto start = clock_type::now();
  double seconds = 0;
  {
    std::unique_ptr<zel::platform::page_populator> pages;
    if (populated) pages = zel::platform::page_populator::start(block, bytes);
    // Written as a table is filled: every byte, in order.
    std::memset(block, 5, bytes);
    seconds = seconds_since(start);
  }
  return block[bytes / 2] == 5 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  const std::size_t bytes = megabytes * kMegabyte;
  if (argc > 2) {
    const bool populated = std::strcmp(argv[2], "populated") == 0;
    if (!populated && std::strcmp(argv[2], "large") != 0) {
      std::fprintf(stderr, "usage: %s [megabytes] [large|populated]\n", argv[0]);
      return 2;
    }
    const double seconds = first_touch_large(bytes, populated);
    std::printf("filling %zu MB of fresh large pages%s: %.0f ms of this thread's time\n", megabytes,
                populated ? ", mapped meanwhile by another thread" : "", seconds * 1e3);
    return seconds >= 0 ? 0 : 1;
  }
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
