#include "util/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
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

// The shared source is a random_source: vortigen (the shared source) and
// zel (a source of its own) draw the same sequence from the same seed.
TEST(random_source, an_object_draws_as_the_shared_source) {
  for (unsigned seed : {0u, 1u, 12345u, 4294967295u}) {
    zel::srand15(seed);
    zel::random_source own(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(own.draw(), zel::rand15()) << seed << " " << i;
    own.seed(seed);
    zel::srand15(seed);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(own.hasard(), zel::hasard());
  }
  EXPECT_EQ(zel::random_source().draw(), 16838);
}

// Each thread has a shared source of its own, unseeded (seed 1) until it
// seeds it: no two threads step one generator.
TEST(random_source, shared_source_per_thread) {
  zel::srand15(7);
  zel::rand15();
  std::vector<int> other;
  std::thread thread([&other] {
    for (int i = 0; i < 3; ++i) other.push_back(zel::rand15());
    zel::srand15(8);
    zel::rand15();
  });
  thread.join();
  EXPECT_EQ(other, (std::vector<int>{16838, 5758, 10113}));
  zel::random_source expected(7);
  expected.draw();
  EXPECT_EQ(zel::rand15(), expected.draw()) << "another thread moved this thread's source";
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
