#include "util/random_source.h"

#include <cstdint>

#include "util/g_time.h"

namespace zel {

namespace {

// The classic portable linear congruential generator: 32-bit state, the 15
// high-order bits of each step are the draw. Unseeded, it starts from seed 1.
std::uint32_t state = 1;

}  // namespace

void srand15(unsigned int seed) { state = seed; }

int rand15() {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state >> 16) & 0x7fffu);
}

void init_hasard() {
  time_of_day now{};
  gettimeofday(&now, nullptr);
  srand15(static_cast<unsigned int>(now.tv_sec));
  for (long i = 0; i < now.tv_usec; ++i) rand15();
}

long double hasard() { return static_cast<long double>(rand15()) / 32767.0L; }

}  // namespace zel
