#include "util/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(random_source, draws_cover_exactly_0_to_32767) {
  zel::srand15(12345);
  int low = zel::kRandMax15, high = 0;
  for (int i = 0; i < 1000000; ++i) {
    int r = zel::rand15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, zel::kRandMax15);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 32767);
}

TEST(random_source, same_seed_same_sequence) {
  auto draws = [](unsigned seed) {
    zel::srand15(seed);
    std::vector<int> values;
    for (int i = 0; i < 100; ++i) values.push_back(zel::rand15());
    return values;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
  // The classic portable generator: seed 1 starts 16838, 5758, 10113.
  std::vector<int> one = draws(1);
  EXPECT_EQ(std::vector<int>(one.begin(), one.begin() + 3), (std::vector<int>{16838, 5758, 10113}));
}

TEST(random_source, hasard_is_within_0_and_1) {
  zel::init_hasard();
  for (int i = 0; i < 100000; ++i) {
    long double h = zel::hasard();
    ASSERT_GE(h, 0.0L);
    ASSERT_LE(h, 1.0L);
  }
}

}  // namespace
