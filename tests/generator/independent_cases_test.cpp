/*
 * Checks the generator of conditions for the transitions leaving a state: exactly one condition
 * must hold for any valuation of the inputs. The texts are compared with a simple reference
 * construction, and also parsed back and tested as logic, by enumeration for few inputs and by
 * shares for many. Since the texts depend on random draws, the number and order of draws are part
 * of what is checked: the tests seed the generator, make the call, then look at the next draw. The
 * last test holds the many-state writer to the same texts, errors and draws.
 */
#include "generator/independent_cases.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/condition_check.h"
#include "util/random_source.h"

namespace zel {
namespace {

using testing_conditions::bad_valuation_counts;
using testing_conditions::cube;
using testing_conditions::exclusive_and_exhaustive;
using testing_conditions::read_condition;

// A zero or negative n gives an empty table, which the refusal tests rely on.
std::vector<zel_declaration_variables> inputs(int n) {
  std::vector<zel_declaration_variables> table;
  for (int i = 0; i < n; ++i) table.emplace_back("bool", "I" + std::to_string(i));
  return table;
}

// The position in this list is the bit number used by bad_valuation_counts, so I0 is bit 0.
std::vector<std::string> names(int n) {
  std::vector<std::string> result;
  for (int i = 0; i < n; ++i) result.push_back("I" + std::to_string(i));
  return result;
}

struct outcome {
  std::vector<std::string> conditions;
  std::string err;
};

// Seeds the shared generator and leaves it just after the function's last draw, so a caller can
// check the number of draws with one more rand15(). A negative n reaches the function unchanged,
// with a null table.
outcome call(int count, int n, unsigned seed) {
  const std::vector<zel_declaration_variables> table = inputs(n);
  srand15(seed);
  ::testing::internal::CaptureStderr();
  const std::unique_ptr<String[]> result =
      build_independant_case(count, n, table.empty() ? nullptr : table.data());
  outcome o;
  o.err = ::testing::internal::GetCapturedStderr();
  for (int i = 0; i < count; ++i) o.conditions.push_back(result[i]);
  return o;
}

// The first seed whose first draws satisfy the predicates, in order.
template <typename... Tests>
unsigned seed_with_draws(Tests... tests) {
  // There is no upper bound: predicates that no seed satisfies would loop forever. The generator
  // is left in the middle of a sequence, so the caller has to seed again with the result, as
  // call() does.
  for (unsigned seed = 1;; ++seed) {
    srand15(seed);
    bool all = true;
    ((all = all && tests(rand15())), ...);
    if (all) return seed;
  }
}

// The conditions grown pass by pass, one literal at a time, with marks over
// every condition and every variable: the plain form of the decision list,
// which the function must match text for text and draw for draw.
std::vector<std::string> grown_pass_by_pass(int count, int n) {
  // Gives 0 to range inclusive, but range itself only for the largest draw, 32767; all others are
  // truncated below it.
  auto draw = [](int range) { return static_cast<int>(hasard() * range); };
  std::vector<std::string> c(count);
  std::vector<bool> chosen(count, false);
  std::vector<bool> used(n, false);
  // The condition is drawn before the variable, here and in each pass. Swapping the two would give
  // other texts for the same seed. With one condition the first draw can only give 0, yet it is
  // still consumed.
  int r = draw(count - 1);
  int s = draw(n - 1);
  c[r] = "I" + std::to_string(s);
  chosen[r] = true;
  used[s] = true;
  for (int q = 0; q < count; ++q) {
    if (q != r) c[q] = "not I" + std::to_string(s);
  }
  // One condition is already chosen, so count - 2 passes leave exactly one that is never chosen.
  // They use count - 1 variables in total; with fewer inputs the search for an unused one would
  // never end.
  for (int pass = 0; pass < count - 2; ++pass) {
    // A taken index moves on to the next free one, wrapping at the end, instead of drawing again.
    // Each pass therefore costs two draws however many are taken.
    for (r = draw(count - 1); chosen[r];) r = (r + 1) % count;
    for (s = draw(n - 1); used[s];) s = (s + 1) % n;
    c[r] += " and I" + std::to_string(s);
    // Marked before the loop below, so that the condition just given the positive literal does not
    // receive its negation too.
    chosen[r] = true;
    used[s] = true;
    for (int q = 0; q < count; ++q) {
      if (!chosen[q]) c[q] += " and not I" + std::to_string(s);
    }
  }
  return c;
}

// Counts run from 1 to 10, then 17, 24, 31 and 38, with inputs from the bare minimum to plenty.
// Comparing the next draw as well catches a function that gives the right texts but consumes a
// different number of draws.
TEST(independent_cases, same_texts_as_conditions_grown_pass_by_pass) {
  for (int count = 1; count <= 40; count += (count < 10 ? 1 : 7)) {
    for (int n : {count - 1, count, count + 3, 3 * count + 100}) {
      // One condition with n = 0 is left to the test of one condition: the reference would index
      // an empty table.
      if (n < 1) continue;
      for (unsigned seed = 1; seed <= 25; ++seed) {
        srand15(seed);
        const std::vector<std::string> expected = grown_pass_by_pass(count, n);
        const int next = rand15();
        EXPECT_EQ(call(count, n, seed).conditions, expected)
            << "count " << count << " n " << n << " seed " << seed;
        EXPECT_EQ(rand15(), next);
      }
    }
  }
}

// Enumerates at most 2^9 = 512 valuations per call, which is why n stops at 9.
TEST(independent_cases, conditions_exclude_each_other_and_cover_every_valuation) {
  for (int count = 2; count <= 8; ++count) {
    for (int n = count - 1; n <= 9; ++n) {
      for (unsigned seed = 1; seed <= 12; ++seed) {
        const outcome o = call(count, n, seed * 7919u + n);
        ASSERT_EQ(o.err, "");
        std::vector<cube> cubes;
        std::set<std::string> used;
        for (const std::string& text : o.conditions) {
          const std::optional<cube> c = read_condition(text);
          ASSERT_TRUE(c.has_value()) << text;
          for (const auto& l : *c) used.insert(l.name);
          cubes.push_back(*c);
        }
        EXPECT_EQ(bad_valuation_counts(cubes, names(n)), std::vector<int>())
            << "count " << count << " n " << n << " seed " << seed;
        // A decision list over count - 1 variables, all of them declared.
        EXPECT_EQ(used.size(), static_cast<std::size_t>(count - 1));
        for (const std::string& name : used) EXPECT_LT(std::stoi(name.substr(1)), n) << name;
      }
    }
  }
}

// Too many inputs to enumerate, so each pair must contain a variable with opposite signs and the
// shares must add up to 1: "I1", "not I1 and I0" and "not I1 and not I0" give 1/2 + 1/4 + 1/4.
TEST(independent_cases, large_counts_and_far_more_inputs_than_conditions) {
  const struct {
    int count;
    int n;
  } cases[] = {{100, 99}, {50, 49}, {40, 100000}, {2, 200000}};
  for (const auto& c : cases) {
    const outcome o = call(c.count, c.n, 12345u);
    ASSERT_EQ(o.err, "");
    std::vector<cube> cubes;
    for (const std::string& text : o.conditions) {
      const std::optional<cube> parsed = read_condition(text);
      ASSERT_TRUE(parsed.has_value()) << text;
      cubes.push_back(*parsed);
    }
    EXPECT_TRUE(exclusive_and_exhaustive(cubes)) << "count " << c.count << " n " << c.n;
  }
}

TEST(independent_cases, with_as_many_inputs_as_needed_every_input_occurs) {
  for (int count = 2; count <= 12; ++count) {
    const outcome o = call(count, count - 1, 99u + count);
    // The one condition never chosen negates every input.
    int all_negated = 0;
    for (const std::string& text : o.conditions) {
      std::set<std::string> negated;
      const std::optional<cube> c = read_condition(text);
      ASSERT_TRUE(c.has_value()) << text;
      for (const auto& l : *c) {
        if (!l.positive) negated.insert(l.name);
      }
      // A chosen condition ends with a positive literal, so it negates at most count - 2 inputs.
      // For three conditions the numbers of negations are 0, 1 and 2, and just the last reaches
      // count - 1.
      if (negated.size() == static_cast<std::size_t>(count - 1)) ++all_negated;
    }
    EXPECT_EQ(all_negated, 1) << "count " << count;
  }
}

TEST(independent_cases, two_conditions_are_a_name_and_its_negation) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    const outcome o = call(2, 5, seed);
    ASSERT_EQ(o.conditions.size(), 2u);
    // The first condition is trunc(d * 1 / 32767), which is 0 for any draw below 32767. The loop
    // relies on none of these seeds starting with that draw.
    EXPECT_EQ(o.conditions[1], "not " + o.conditions[0]) << "seed " << seed;
  }
  // Only the draw 32767 scales to the last condition.
  const unsigned seed = seed_with_draws([](int d) { return d == 32767; });
  const outcome o = call(2, 5, seed);
  EXPECT_EQ(o.conditions[0], "not " + o.conditions[1]);
}

TEST(independent_cases, example_of_three_conditions_over_three_inputs) {
  // Draws that give r = 1, s = 1, then r = 0, s = 0.
  auto high = [](int d) { return d >= 16384; };
  // Both ranges are 2 here: 16383 * 2 / 32767 is just under 1 and gives 0, while 16384 * 2 / 32767
  // is just over 1 and gives 1.
  auto low = [](int d) { return d < 16384; };
  // The first pair leaves "not I1", "I1", "not I1"; the second appends I0 to condition 0 and its
  // negation to condition 2.
  const outcome o = call(3, 3, seed_with_draws(high, high, low, low));
  EXPECT_EQ(o.conditions, (std::vector<std::string>{"not I1 and I0", "I1", "not I1 and not I0"}));
}

TEST(independent_cases, one_condition) {
  EXPECT_EQ(call(1, 0, 3).conditions, std::vector<std::string>{"1"});
  EXPECT_EQ(call(1, -4, 3).conditions, std::vector<std::string>{"1"});
  // With inputs, the one picked by the second draw: trunc(d * (n - 1) / 32767).
  for (unsigned seed = 1; seed <= 20; ++seed) {
    srand15(seed);
    // Skips the draw that picks the condition, which is made even when there is only one.
    rand15();
    const int second = rand15();
    const int picked = static_cast<int>(second * 6.0L / 32767);
    EXPECT_EQ(call(1, 7, seed).conditions, std::vector<std::string>{"I" + std::to_string(picked)});
  }
}

// Two draws for the first choice and two for each of the count - 2 passes make 2 * (count - 1), so
// 20 conditions take 38. A single condition with inputs takes 2. The constant "1" and the refused
// calls take none, leaving the sequence untouched.
TEST(independent_cases, draws_two_values_per_condition_after_the_first) {
  const struct {
    int count;
    int n;
    int draws;
  } cases[] = {{1, 3, 2},    {2, 3, 2}, {3, 3, 4}, {6, 5, 10},
               {20, 30, 38}, {1, 0, 0}, {4, 0, 0}, {5, 2, 0}};
  for (const auto& c : cases) {
    srand15(4242);
    std::vector<int> sequence;
    // One value more than the call should consume, so that the last entry is the draw expected
    // next.
    for (int i = 0; i <= c.draws; ++i) sequence.push_back(rand15());
    call(c.count, c.n, 4242);
    EXPECT_EQ(rand15(), sequence[c.draws]) << "count " << c.count << " n " << c.n;
  }
}

// Having no inputs is reported before a bad count: (0, 0) gives the first message and (0, 4) the
// second. Otherwise count - 1 inputs are needed, so five conditions over three are refused. The
// array still has count entries, all empty.
TEST(independent_cases, refused_calls_write_one_line_and_give_empty_texts) {
  const std::string not_enough =
      "ERREUR: pas assez d'entrees pour selectionner chaque transition!!!\n";
  const struct {
    int count;
    int n;
    const char* err;
  } cases[] = {
      {3, 0, not_enough.c_str()},
      {2, -1, not_enough.c_str()},
      {0, 0, not_enough.c_str()},
      {5, 3, not_enough.c_str()},
      {10, 1, not_enough.c_str()},
      {0, 4, "ERROR in build_independant_case: 0 conditions asked\n"},
      {-2, 4, "ERROR in build_independant_case: -2 conditions asked\n"},
  };
  for (const auto& c : cases) {
    const outcome o = call(c.count, c.n, 1);
    EXPECT_EQ(o.err, c.err) << "count " << c.count << " n " << c.n;
    EXPECT_EQ(o.conditions, std::vector<std::string>(std::max(0, c.count), ""));
  }
}

// The writer of many states gives, state after state, the texts, the error
// lines and the draws of the one-state form, refusals included; its texts
// read back whole once the writer is gone.
TEST(independent_cases, writer_matches_the_texts_state_by_state) {
  const std::vector<zel_declaration_variables> table = inputs(40);
  const struct {
    int count;
    int n;
  } states[] = {{2, 40},  {41, 40}, {7, 3},   {1, 0}, {1, 40},  {3, 0}, {0, 4},
                {30, 40}, {-2, 4},  {12, 12}, {5, 3}, {40, 40}, {2, 1}, {13, 13}};
  // Two sources with the same seed advance side by side through all the states. A single extra or
  // missing draw, even in a refused state, would shift what follows and show in the final
  // comparison.
  random_source expected_source(99);
  random_source writer_source(99);
  std::vector<std::vector<std::string>> expected;
  // Declared outside the writer's block on purpose: the texts are read after its destruction, so
  // they must keep their own hold on the storage.
  std::vector<std::vector<shared_text>> written;
  std::string expected_err;
  std::string writer_err;
  {
    independent_cases_writer writer;
    for (int round = 0; round < 40; ++round) {  // enough states to fill several blocks
      for (const auto& s : states) {
        std::ostringstream err;
        const std::unique_ptr<String[]> texts =
            build_independant_case(s.count, s.n, table.data(), err, expected_source);
        expected.emplace_back(texts.get(), texts.get() + std::max(0, s.count));
        expected_err += err.str();
        std::ostringstream werr;
        written.emplace_back();
        writer.build(s.count, s.n, table.data(), werr, writer_source, written.back());
        writer_err += werr.str();
      }
    }
  }
  EXPECT_EQ(writer_err, expected_err);
  EXPECT_EQ(writer_source.draw(), expected_source.draw());
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t k = 0; k < written.size(); ++k) {
    ASSERT_EQ(written[k].size(), expected[k].size()) << "state " << k;
    for (std::size_t i = 0; i < written[k].size(); ++i)
      EXPECT_EQ(written[k][i].str(), expected[k][i]) << "state " << k << " condition " << i;
  }
}

}  // namespace
}  // namespace zel
