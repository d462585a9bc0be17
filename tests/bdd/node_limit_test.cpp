// The manager's node limit: the operation that would create a node past it
// throws, the manager stays consistent and goes on, and the expression parser
// reports the limit, and the end of the memory, as statuses of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bdd_test_support.h"
#include "memory_limit.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::bdd_node_limit_reached;

// "(x0 and xk) or (x1 and xk+1) or ...": with the variables in the order
// x0, x1, ..., its diagram doubles with every pair.
std::string pairs_text(int pairs, const std::string& prefix = "x") {
  std::string text;
  for (int i = 0; i < pairs; ++i) {
    if (i > 0) text += " or ";
    text += "(" + prefix + std::to_string(i) + " and " + prefix + std::to_string(i + pairs) + ")";
  }
  return text;
}

// Variables x0 .. x(n-1), in that order.
std::vector<bdd> declare(bddpp_manager& m, int n, const std::string& prefix = "x") {
  std::vector<bdd> vars;
  for (int i = 0; i < n; ++i) vars.push_back(m.New_var_last(prefix + std::to_string(i)));
  return vars;
}

// The default limit of new managers, restored after the test.
class default_limit {
 public:
  explicit default_limit(std::size_t nodes) { bddpp_manager::Bdd_set_default_node_limit(nodes); }
  ~default_limit() { bddpp_manager::Bdd_set_default_node_limit(0); }
};

TEST(node_limit, reaching_it_throws_and_the_manager_goes_on) {
  bddpp_manager m;
  std::vector<bdd> x = declare(m, 8);
  m.Bdd_set_node_limit(m.Bdd_node_count() + 10);
  auto build = [&] {
    bdd f = m.Bdd_zero();
    for (int i = 0; i < 4; ++i) f = m.Bdd_or(f, m.Bdd_and(x[i], x[i + 4]));
    return f;
  };
  EXPECT_THROW(build(), bdd_node_limit_reached);
  EXPECT_EQ(m.Bdd_node_count(), m.Bdd_node_limit());
  expect_invariants(m);
  // The interrupted operation left complete nodes that nothing holds.
  m.Bdd_gc();
  EXPECT_EQ(m.Bdd_node_count(), 8u);
  m.Bdd_set_node_limit(1000);
  table expected;
  for (int i = 0; i < 4; ++i) expected |= literal_table(i) & literal_table(i + 4);
  EXPECT_EQ(truth_table(build()), expected);
  expect_invariants(m);
}

// A cube built from its deepest literal up, interrupted half way, must not
// leave literals behind for the next one.
TEST(node_limit, an_interrupted_cube_leaves_no_literal_behind) {
  bddpp_manager m;
  declare(m, 8);
  m.Bdd_set_node_limit(m.Bdd_node_count() + 2);
  const std::vector<long> six = {1, -2, 3, -4, 5, -6};  // id + 1, negated for "not"
  EXPECT_THROW(m.Literal_list_to_bdd(six.data(), six.size()), bdd_node_limit_reached);
  m.Bdd_set_node_limit(1000);
  const std::vector<long> two = {1, 8};
  EXPECT_EQ(truth_table(m.Literal_list_to_bdd(two.data(), two.size())),
            literal_table(0) & literal_table(7));
}

TEST(node_limit, the_parser_reports_a_function_past_it) {
  struct Case {
    const char* name;
    std::string text;
    bool with_priority;
  } cases[] = {
      {"by the grammar", pairs_text(5), false},
      {"priority form", "<2> " + pairs_text(5), true},
      // Deep enough for the parser's stacks to grow: they must not leak.
      {"bracketed", std::string(300, '(') + pairs_text(5) + std::string(300, ')'), false},
      // A conjunction of literals is built directly, one node per literal.
      {"conjunction", "x0 and not x1 and x2 and x3 and not x4 and x5 and x6 and x7", false},
  };
  for (const Case& k : cases) {
    bddpp_manager m;
    declare(m, 10);
    m.Bdd_set_node_limit(m.Bdd_node_count() + 5);
    int status = 42, priority = 99;
    CaptureStderr();
    bdd f = k.with_priority ? m.Parse_expression(k.text, priority, status)
                            : m.Parse_expression(k.text, status);
    EXPECT_EQ(GetCapturedStderr(),
              "PARSING ERROR about expression: \"" + k.text + "\": too complex!\n")
        << k.name;
    EXPECT_EQ(status, bddpp_manager::kParseTooComplex) << k.name;
    EXPECT_EQ(f, m.Bdd_zero()) << k.name;
    if (k.with_priority) {
      EXPECT_EQ(priority, 0) << k.name;
    }
    // The same manager parses again once there is room.
    m.Bdd_gc();
    m.Bdd_set_node_limit(1000);
    status = 42;
    bdd g = k.with_priority ? m.Parse_expression(k.text, priority, status)
                            : m.Parse_expression(k.text, status);
    EXPECT_EQ(status, 0) << k.name;
    EXPECT_NE(g, m.Bdd_zero()) << k.name;
    expect_invariants(m);
  }
}

// The values of a parse that failed half way must not outlive it: the next
// parse, in another manager, would release them after theirs is gone.
TEST(node_limit, a_failed_parse_leaves_nothing_to_its_successor) {
  const std::string text = "not (" + pairs_text(5) + ") or x9";
  {
    bddpp_manager gone;
    declare(gone, 10);
    gone.Bdd_set_node_limit(gone.Bdd_node_count() + 5);
    int status = 42;
    CaptureStderr();
    gone.Parse_expression(text, status);
    GetCapturedStderr();
    ASSERT_EQ(status, bddpp_manager::kParseTooComplex);
  }
  bddpp_manager m;
  std::vector<bdd> x = declare(m, 10);
  int status = 42;
  bdd f = m.Parse_expression("(x0 or x1) and x2", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f, m.Bdd_and(m.Bdd_or(x[0], x[1]), x[2]));
}

TEST(node_limit, new_managers_start_with_the_default) {
  {
    default_limit limit(1234);
    bddpp_manager m;
    EXPECT_EQ(m.Bdd_node_limit(), 1234u);
    m.Bdd_set_node_limit(77);
    bddpp_manager copy(m);
    EXPECT_EQ(copy.Bdd_node_limit(), 77u);
  }
  // Back to a share of the memory: far more than any of these tests builds.
  bddpp_manager m;
  EXPECT_EQ(m.Bdd_node_limit(), bddpp_manager::Bdd_default_node_limit());
  EXPECT_GE(m.Bdd_node_limit(), std::size_t{1} << 16);
}

// Without a node limit, the parse of a function that does not fit in memory
// ends with its own status instead of letting std::bad_alloc escape; the
// process goes on.
TEST(node_limit, the_parser_reports_the_end_of_the_memory) {
  if (!limits_address_space())
    GTEST_SKIP() << "address-space limits do not mix with the address sanitizer";
  const std::string text = pairs_text(22, "I");
  child_outcome outcome = run_within_memory(std::size_t{64} << 20, [&] {
    default_limit none(SIZE_MAX);
    int status = 42;
    {
      bddpp_manager m;
      declare(m, 44, "I");
      bdd f = m.Parse_expression(text, status);
      if (status != bddpp_manager::kParseOutOfMemory || f != m.Bdd_zero()) return 1;
    }
    bddpp_manager after;
    declare(after, 2, "I");
    bdd g = after.Parse_expression("I0 and not I1", status);
    return status == 0 && g != after.Bdd_zero() ? 0 : 2;
  });
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "PARSING ERROR about expression: \"" + text + "\": out of memory!\n");
}

// The default limit follows the memory the process may use, so that the
// parse stops at the limit well before the memory runs out.
TEST(node_limit, the_default_leaves_room_under_a_memory_limit) {
  if (!limits_address_space())
    GTEST_SKIP() << "address-space limits do not mix with the address sanitizer";
  const std::string text = pairs_text(22, "I");
  child_outcome outcome = run_within_memory(std::size_t{96} << 20, [&] {
    bddpp_manager m;
    declare(m, 44, "I");
    int status = 42;
    m.Parse_expression(text, status);
    return status == bddpp_manager::kParseTooComplex ? 0 : 1;
  });
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "PARSING ERROR about expression: \"" + text + "\": too complex!\n");
}

}  // namespace
}  // namespace zel_test
