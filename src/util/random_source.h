// The generator's random source: draws over exactly 0 to 32767 whatever the
// platform's RAND_MAX, seeded like srand/rand. The generator's formulas
// (hasard, the generated state names) rely on that range.
//
// random_source is one generator as a value: the construction draws from the
// source it is given, so that threads building automata side by side each
// draw from a source of their own and a seed always gives the same sequence.
// The library's shared source (shared_random_source) is one such object: the
// free functions srand15, rand15, init_hasard and hasard, and the generated
// names of new states, use it. There is one per thread, so that no two threads
// ever step one generator; a single-threaded program such as vortigen sees the
// one process-wide source it always had, starting from seed 1 until seeded.
#pragma once

#include <cstdint>

namespace zel {

constexpr int kRandMax15 = 32767;

class random_source {
 public:
  // Unseeded, a source starts from seed 1, as rand does.
  constexpr random_source() = default;
  constexpr explicit random_source(std::uint32_t seed) : state_(seed) {}

  // Same role as srand.
  void seed(std::uint32_t seed) { state_ = seed; }

  // One draw, uniform over 0 to 32767 (same role as rand). The classic
  // portable linear congruential generator: 32-bit state, the 15 high-order
  // bits of each step are the draw.
  int draw() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

  // One draw divided by 32767: a value in [0, 1], exactly 1.0 for the draw 32767.
  long double hasard() { return static_cast<long double>(draw()) / 32767.0L; }

  // Seeds from the time of day: the seconds are the seed, then as many draws
  // as the microseconds are discarded.
  void seed_from_clock();

 private:
  std::uint32_t state_ = 1;
};

// The calling thread's shared source.
random_source& shared_random_source();

// Seeds the shared source (same role as srand).
void srand15(unsigned int seed);

// One draw of the shared source, uniform over 0 to 32767 (same role as rand).
int rand15();

// Seeds the shared source from the time of day (random_source::seed_from_clock).
void init_hasard();

// One draw of the shared source divided by 32767: a value in [0, 1], exactly
// 1.0 for the draw 32767.
long double hasard();

}  // namespace zel
