// Sets of cubes: pairwise exclusion and coverage, checked against the
// valuations of at most 8 variables one by one.
#include "bdd/cube_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zel {
namespace {

using cube = std::vector<long>;  // variable id + 1, negated for a negative literal

bool holds(const cube& c, unsigned valuation) {
  for (long literal : c) {
    bool value = (valuation >> ((literal < 0 ? -literal : literal) - 1)) & 1u;
    if (value != (literal > 0)) return false;
  }
  return true;
}

struct brute_force {
  bool exclusive = true;
  bool covering = true;
};

brute_force by_valuations(const std::vector<cube>& cubes, int variables) {
  brute_force b;
  for (unsigned v = 0; v < (1u << variables); ++v) {
    int holding = 0;
    for (const cube& c : cubes) holding += holds(c, v);
    if (holding > 1) b.exclusive = false;
    if (holding == 0) b.covering = false;
  }
  return b;
}

struct verdict {
  cube_set::exclusion exclusion;
  bool covering;
};

verdict of(const std::vector<cube>& cubes, int variables) {
  cube_set set;
  set.clear(variables);
  for (const cube& c : cubes) set.add(c.data(), c.size());
  verdict v{set.pairwise_exclusion(), false};
  if (v.exclusion == cube_set::exclusion::exclusive) v.covering = set.exclusive_cubes_cover_all();
  return v;
}

// A decision list over the variables in the given order: x1, not x1 and x2,
// ..., and the negation of them all.
std::vector<cube> decision_list(const std::vector<long>& ids) {
  std::vector<cube> cubes;
  cube prefix;
  for (long id : ids) {
    cube c = prefix;
    c.push_back(id + 1);
    cubes.push_back(c);
    prefix.push_back(-(id + 1));
  }
  cubes.push_back(prefix);
  return cubes;
}

TEST(cube_set, small_cases) {
  struct Case {
    const char* name;
    std::vector<cube> cubes;
    cube_set::exclusion exclusion;
    bool covering;
  } cases[] = {
      {"nothing", {}, cube_set::exclusion::exclusive, false},
      {"the constant one", {{}}, cube_set::exclusion::exclusive, true},
      {"one and a literal", {{}, {1}}, cube_set::exclusion::overlapping, false},
      {"a and not a", {{1}, {-1}}, cube_set::exclusion::exclusive, true},
      {"a and b", {{1}, {2}}, cube_set::exclusion::overlapping, false},
      {"a twice", {{1}, {1}}, cube_set::exclusion::overlapping, false},
      // x and not x is the constant zero: it neither overlaps nor covers.
      {"a, not a, zero", {{1}, {-1}, {2, -2}}, cube_set::exclusion::exclusive, true},
      {"repeated literal", {{1, 1}, {-1}}, cube_set::exclusion::exclusive, true},
      // Exclusive but a quarter short.
      {"a, not a and b", {{1}, {-1, 2}}, cube_set::exclusion::exclusive, false},
      // Shares that add up to 1 without covering: they overlap.
      {"a, b", {{1}, {-2}}, cube_set::exclusion::overlapping, false},
      {"ids past one word", {{70}, {-70, 130}, {-70, -130}}, cube_set::exclusion::exclusive, true},
  };
  for (const Case& k : cases) {
    verdict v = of(k.cubes, 130);
    EXPECT_EQ(v.exclusion, k.exclusion) << k.name;
    if (k.exclusion == cube_set::exclusion::exclusive) {
      EXPECT_EQ(v.covering, k.covering) << k.name;
    }
  }
}

TEST(cube_set, decision_lists_are_decided) {
  // The conditions the generator gives the transitions of one state, in any
  // order, with one condition dropped or doubled.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<long> ids(99);
    for (long i = 0; i < 99; ++i) ids[i] = i;
    std::shuffle(ids.begin(), ids.end(), rng);
    ids.resize(std::uniform_int_distribution<std::size_t>(1, 99)(rng));
    std::vector<cube> cubes = decision_list(ids);
    std::shuffle(cubes.begin(), cubes.end(), rng);
    verdict whole = of(cubes, 99);
    EXPECT_EQ(whole.exclusion, cube_set::exclusion::exclusive);
    EXPECT_TRUE(whole.covering);
    std::vector<cube> short_one(cubes.begin() + 1, cubes.end());
    verdict dropped = of(short_one, 99);
    EXPECT_EQ(dropped.exclusion, cube_set::exclusion::exclusive);
    EXPECT_FALSE(dropped.covering);
    short_one.push_back(cubes[1 % cubes.size()]);
    EXPECT_EQ(of(short_one, 99).exclusion, cube_set::exclusion::overlapping);
  }
}

TEST(cube_set, agrees_with_the_valuations) {
  std::mt19937 rng(11);
  int exclusive = 0, covering = 0;
  for (int round = 0; round < 4000; ++round) {
    const int variables = std::uniform_int_distribution<int>(1, 6)(rng);
    std::vector<cube> cubes;
    if (round % 2 == 0) {
      // A random decision list, sometimes altered: mostly near the boundary
      // between exclusive and not.
      std::vector<long> ids(variables);
      for (long i = 0; i < variables; ++i) ids[i] = i;
      std::shuffle(ids.begin(), ids.end(), rng);
      cubes = decision_list(ids);
      if (round % 4 == 0) {
        cube& c = cubes[std::uniform_int_distribution<std::size_t>(0, cubes.size() - 1)(rng)];
        if (!c.empty())
          c.erase(c.begin() + std::uniform_int_distribution<std::size_t>(0, c.size() - 1)(rng));
      }
    } else {
      const int count = std::uniform_int_distribution<int>(0, 6)(rng);
      for (int k = 0; k < count; ++k) {
        cube c;
        for (long id = 0; id < variables; ++id) {
          int pick = std::uniform_int_distribution<int>(0, 2)(rng);
          if (pick < 2) c.push_back(pick == 0 ? id + 1 : -(id + 1));
        }
        std::shuffle(c.begin(), c.end(), rng);
        cubes.push_back(c);
      }
    }
    std::shuffle(cubes.begin(), cubes.end(), rng);
    brute_force expected = by_valuations(cubes, variables);
    verdict v = of(cubes, variables);
    ASSERT_NE(v.exclusion, cube_set::exclusion::undecided) << "round " << round;
    ASSERT_EQ(v.exclusion == cube_set::exclusion::exclusive, expected.exclusive)
        << "round " << round;
    if (expected.exclusive) {
      EXPECT_EQ(v.covering, expected.covering) << "round " << round;
      ++exclusive;
      covering += expected.covering;
    }
  }
  // The rounds reached every answer.
  EXPECT_GT(exclusive, 500);
  EXPECT_GT(covering, 200);
  EXPECT_GT(exclusive - covering, 200);
}

}  // namespace
}  // namespace zel
