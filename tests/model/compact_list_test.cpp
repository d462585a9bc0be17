#include "model/compact_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace zel {
namespace {

// Random edits applied both to a compact list and to a vector, which is the
// reference: sizes wander across the inline capacity and the heap doublings in
// both directions, which is where the storage changes hands.
template <typename T, std::uint32_t N>
void check_against_vector(unsigned seed) {
  std::mt19937 random(seed);
  auto draw = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  compact_list<T, N> list;
  std::vector<T> reference;
  for (int step = 0; step < 3000; ++step) {
    const int operation = draw(9);
    switch (operation) {
      case 0:
      case 1:
      case 2: {
        const T value = static_cast<T>(draw(6));
        list.push_back(value);
        reference.push_back(value);
        break;
      }
      case 3: {
        std::vector<T> more(static_cast<std::size_t>(draw(3 * N + 2)));
        for (T& v : more) v = static_cast<T>(draw(6));
        list.append(more.data(), more.size());
        reference.insert(reference.end(), more.begin(), more.end());
        break;
      }
      case 4: {
        const T value = static_cast<T>(draw(6));
        list.erase_value(value);
        std::vector<T> kept;
        for (T v : reference) {
          if (v != value) kept.push_back(v);
        }
        reference = kept;
        break;
      }
      case 5:
        list.reverse();
        std::reverse(reference.begin(), reference.end());
        break;
      case 6: {
        // Copies, then moves, through every constructor and assignment.
        compact_list<T, N> copy(list);
        compact_list<T, N> assigned;
        assigned = copy;
        compact_list<T, N> moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        list = std::move(moved);
        EXPECT_EQ(assigned, list);
        break;
      }
      case 7:
        if (draw(8) == 0) {
          list.clear();
          reference.clear();
        } else {
          reference.resize(static_cast<std::size_t>(draw(4 * N + 1)), T(7));
          list = reference;
        }
        break;
      default: {
        // Changes through the element views reach the stored values.
        if (reference.empty()) break;
        const std::size_t i = static_cast<std::size_t>(draw(static_cast<int>(reference.size())));
        list[i] = T(9);
        reference[i] = T(9);
        break;
      }
    }
    ASSERT_EQ(list.size(), reference.size()) << "step " << step << ", operation " << operation;
    ASSERT_EQ(list.to_vector(), reference) << "step " << step << ", operation " << operation;
    ASSERT_TRUE(list == reference);
  }
}

TEST(compact_list, behaves_like_a_vector) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    check_against_vector<int, 2>(seed);
    check_against_vector<int, 5>(seed);
    check_against_vector<double, 4>(seed);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(compact_list, comparisons_and_conversion) {
  const compact_list<double, 4> zeros{0.0, 0.0};
  // Values compare as values: -0.0 equals 0.0, as in a vector.
  EXPECT_EQ(zeros, (std::vector<double>{-0.0, 0.0}));
  EXPECT_NE(zeros, (std::vector<double>{0.0}));
  const compact_list<int, 2> many{1, 2, 3, 4, 5};
  const std::vector<int> converted = many;
  EXPECT_EQ(converted, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_NE(many, (compact_list<int, 2>{1, 2, 3, 4}));
  EXPECT_EQ(many.back(), 5);
}

}  // namespace
}  // namespace zel
