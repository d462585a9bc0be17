// The construction's one scaling of a draw: its truncation must give what
// the plain cast gives, for every draw and range, or the automata of a seed
// would change.
#include "generator/draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zel::construction {
namespace {

long long cast(long double x) { return static_cast<long long>(x); }

TEST(truncated, every_draw_of_every_range_truncates_as_the_cast) {
  // Ranges that divide 32767 (7, 31, 151) or its neighbours make products
  // that fall on or next to integers, where rounding to the nearest and
  // stepping back could go wrong.
  const long double ranges[] = {0,     1,     2,     3,     6,       7,          31,
                                99,    100,   151,   217,   4681,    9999,       10000,
                                32766, 32767, 32768, 65534, 1000000, 2147483647, 4294967296.0L};
  for (long double range : ranges)
    for (int d = 0; d <= 32767; ++d) {
      const long double x = static_cast<long double>(d) / 32767.0L * range;
      ASSERT_EQ(truncated(x), cast(x)) << "draw " << d << " range " << static_cast<double>(range);
    }
}

TEST(truncated, halves_integers_and_signs) {
  const long double below_one = std::nextafter(1.0L, 0.0L);
  const long double above_two = std::nextafter(2.0L, 3.0L);
  const long double cases[] = {0.0L,
                               -0.0L,
                               0.5L,
                               1.5L,
                               2.5L,
                               3.5L,
                               -0.5L,
                               -1.5L,
                               -2.5L,
                               1.0L,
                               -1.0L,
                               below_one,
                               -below_one,
                               above_two,
                               -above_two,
                               0.49999999999L,
                               2147483647.5L,
                               -2147483648.5L,
                               4611686018427387903.5L,
                               -4611686018427387903.5L,
                               std::numeric_limits<long double>::denorm_min()};
  for (long double x : cases) EXPECT_EQ(truncated(x), cast(x)) << static_cast<double>(x);
}

TEST(scaled_draw, follows_the_source_as_the_cast_of_its_product) {
  random_source source(2027), copy(2027);
  for (int k = 0; k < 100000; ++k) {
    const long double range = 1 + k % 97;
    ASSERT_EQ(scaled_draw(source, range), cast(copy.hasard() * range)) << "draw " << k;
  }
}

}  // namespace
}  // namespace zel::construction
