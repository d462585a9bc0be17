// The process-wide random source of the generator: draws over exactly 0 to
// 32767 whatever the platform's RAND_MAX, seeded like srand/rand. The
// generator's formulas (hasard, the generated state names) rely on that range.
#pragma once

namespace zel {

constexpr int kRandMax15 = 32767;

// Seeds the process-wide source (same role as srand).
void srand15(unsigned int seed);

// One draw, uniform over 0 to 32767 (same role as rand).
int rand15();

// Seeds the source from the time of day: the seconds are the seed, then as
// many draws as the microseconds are discarded.
void init_hasard();

// One draw divided by 32767: a value in [0, 1], exactly 1.0 for the draw 32767.
long double hasard();

}  // namespace zel
