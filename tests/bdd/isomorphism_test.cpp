// Copies of functions between managers: same positions, through a table of
// positions, by names. Each copy is checked against the source by
// evaluation and against the same function built directly in the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::Bdd_isomorphe;
using zel::Bdd_isomorphe_by_name;

constexpr int kVars = 6;

std::vector<bdd> declare(bddpp_manager& m, const std::vector<std::string>& names) {
  std::vector<bdd> vars;
  for (const std::string& name : names) vars.push_back(m.New_var_last(name));
  return vars;
}

// The function whose minterm m (vars[i] set to bit i of m) is in minterms.
bdd from_minterms(bddpp_manager& m, const std::vector<bdd>& vars,
                  const std::vector<bool>& minterms) {
  bdd f = m.Bdd_zero();
  for (std::size_t k = 0; k < minterms.size(); ++k)
    if (minterms[k])
      f = m.Bdd_or(f, m.Minterm(static_cast<long>(k), static_cast<int>(vars.size()), vars.data()));
  return f;
}

std::vector<bool> random_minterms(std::mt19937& rng, int vars) {
  std::vector<bool> minterms(std::size_t{1} << vars);
  for (std::size_t k = 0; k < minterms.size(); ++k) minterms[k] = rng() % 2;
  return minterms;
}

// The exclusive or of n variables: one node per variable, 2^n paths.
bdd parity(bddpp_manager& m, int n) {
  bdd f = m.Bdd_zero();
  for (int i = 0; i < n; ++i) f = m.Bdd_xor(f, m.New_var_last("p" + std::to_string(i)));
  return f;
}

std::string structure(bddpp_manager& m, const bdd& f) {
  std::ostringstream out;
  m.Print_bdd_structure(out, f);
  return out.str();
}

TEST(isomorphism, same_positions_into_a_copied_manager) {
  bddpp_manager source;
  std::vector<bdd> x = declare(source, {"a", "b", "c", "d", "e", "f"});
  bddpp_manager target(source);
  std::vector<bdd> y;
  for (int i = 0; i < kVars; ++i) y.push_back(target.Bdd_var_by_index(i));
  EXPECT_EQ(structure(target, Bdd_isomorphe(&target, &source, x[0])), structure(source, x[0]));

  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    std::vector<bool> minterms = random_minterms(rng, kVars);
    bdd f = from_minterms(source, x, minterms);
    bdd copy = Bdd_isomorphe(&target, &source, f);
    EXPECT_EQ(copy.manager_ref(), &target);
    EXPECT_EQ(copy, from_minterms(target, y, minterms));
    EXPECT_EQ(Bdd_isomorphe(&target, &source, f.node()), copy.node());
    EXPECT_EQ(structure(target, copy), structure(source, f));
  }
  expect_invariants(target);
}

// The source's variable at index i becomes the target's at index table[i].
TEST(isomorphism, through_a_table) {
  bddpp_manager source, target;
  std::vector<bdd> ab = declare(source, {"a", "b"});
  std::vector<bdd> xy = declare(target, {"x", "y"});
  long swap[] = {1, 0};
  bdd f = source.Bdd_and(ab[0], source.Bdd_not(ab[1]));
  bdd copy = Bdd_isomorphe(&target, &source, f, swap);
  EXPECT_EQ(copy, target.Bdd_and(xy[1], target.Bdd_not(xy[0])));
  EXPECT_EQ(Bdd_isomorphe(&target, &source, source.Bdd_one(), swap), target.Bdd_one());
  EXPECT_EQ(Bdd_isomorphe(&target, &source, source.Bdd_zero(), swap), target.Bdd_zero());
  // The node form stands for the function with a normal link.
  EXPECT_EQ(bdd(&target, f.link_type(), Bdd_isomorphe(&target, &source, f.node(), swap)), copy);
}

TEST(isomorphism, random_permutations) {
  std::mt19937 rng(5);
  for (int round = 0; round < 40; ++round) {
    bddpp_manager source, target;
    std::vector<bdd> x = declare(source, {"a", "b", "c", "d", "e", "f"});
    std::vector<bdd> y = declare(target, {"p", "q", "r", "s", "t", "u"});
    std::vector<long> table(kVars);
    for (int i = 0; i < kVars; ++i) table[i] = i;
    std::shuffle(table.begin(), table.end(), rng);
    std::vector<bdd> images;
    for (int i = 0; i < kVars; ++i) images.push_back(y[table[i]]);
    std::vector<bool> minterms = random_minterms(rng, kVars);
    bdd f = from_minterms(source, x, minterms);
    bdd expected = from_minterms(target, images, minterms);
    EXPECT_EQ(Bdd_isomorphe(&target, &source, f, table.data()), expected);
    bdd from_node(&target, f.link_type(), Bdd_isomorphe(&target, &source, f.node(), table.data()));
    EXPECT_EQ(from_node, expected);
    expect_invariants(target);
  }
}

// Two source variables sent to one target variable: a node whose children
// become equal is not made, the copy is that child.
TEST(isomorphism, a_table_that_merges_variables) {
  bddpp_manager source, target;
  std::vector<bdd> abc = declare(source, {"a", "b", "c"});
  std::vector<bdd> xy = declare(target, {"x", "y"});
  long merge[] = {0, 1, 1};
  bdd f = source.Bdd_ite(abc[0], abc[1], abc[2]);
  EXPECT_EQ(bdd(&target, f.link_type(), Bdd_isomorphe(&target, &source, f.node(), merge)), xy[1]);
  EXPECT_EQ(Bdd_isomorphe(&target, &source, f, merge), xy[1]);
  long both_to_x[] = {0, 0, 1};
  bdd g = source.Bdd_xor(abc[0], abc[1]);
  EXPECT_EQ(Bdd_isomorphe(&target, &source, g, both_to_x), target.Bdd_zero());
  EXPECT_EQ(bdd(&target, g.link_type(), Bdd_isomorphe(&target, &source, g.node(), both_to_x)),
            target.Bdd_zero());
  expect_invariants(target);
}

TEST(isomorphism, by_name_appends_missing_variables_once) {
  bddpp_manager source, target;
  std::vector<bdd> abc = declare(source, {"a", "b", "c"});
  bdd b = target.New_var_last("b");
  bdd f = source.Bdd_and(abc[0], source.Bdd_or(abc[1], abc[2]));
  bdd copy = Bdd_isomorphe_by_name(&target, &source, f);
  EXPECT_EQ(target.var_count, 3);
  EXPECT_EQ(target.Index_var_by_name("b"), 0);
  EXPECT_EQ(target.Index_var_by_name("a"), 1);
  EXPECT_EQ(target.Index_var_by_name("c"), 2);
  bdd a = target.Bdd_var_by_name("a"), c = target.Bdd_var_by_name("c");
  EXPECT_EQ(copy, target.Bdd_and(a, target.Bdd_or(b, c)));
  EXPECT_EQ(Bdd_isomorphe_by_name(&target, &source, f), copy);
  EXPECT_EQ(target.var_count, 3);
  // Display names of the source, creation names of the target.
  source.Change_name_by_id(2, "b");
  EXPECT_EQ(Bdd_isomorphe_by_name(&target, &source, source.Bdd_and(abc[0], abc[2])),
            target.Bdd_and(a, b));
  expect_invariants(target);
}

// A target whose variables were inserted has ids and indexes apart: the
// copy still follows the target's order.
TEST(isomorphism, by_name_into_a_reordered_target) {
  std::mt19937 rng(3);
  const std::vector<std::string> names{"a", "b", "c", "d", "e", "f"};
  for (int round = 0; round < 40; ++round) {
    bddpp_manager source, target;
    std::vector<bdd> x = declare(source, names);
    std::vector<std::string> order = names;
    std::shuffle(order.begin(), order.end(), rng);
    target.New_var_last(order[0]);
    for (int i = 1; i < kVars - 1; ++i)
      target.New_var_before(static_cast<long>(rng() % target.var_count), order[i]);
    // The last name is left for the copy to append, when f uses it.
    std::vector<bool> minterms = random_minterms(rng, kVars);
    bdd f = from_minterms(source, x, minterms);
    bdd copy = Bdd_isomorphe_by_name(&target, &source, f);
    std::vector<bdd> images;
    for (const std::string& name : names) images.push_back(target.New_var_last(name));
    EXPECT_EQ(copy, from_minterms(target, images, minterms)) << round;
    expect_invariants(target);
  }
}

// Parity has 2^n paths and n + 1 nodes: a copy that followed every path
// would never end.
TEST(isomorphism, copies_visit_each_node_once) {
  bddpp_manager source;
  bdd f = parity(source, 64);
  bddpp_manager same(source), by_name, through_table(source);
  bdd g = Bdd_isomorphe(&same, &source, f);
  EXPECT_EQ(same.Bdd_size(g), 65);
  bdd h = Bdd_isomorphe_by_name(&by_name, &source, f);
  EXPECT_EQ(by_name.var_count, 64);
  EXPECT_EQ(by_name.Bdd_size(h), 65);
  std::vector<long> identity(64);
  for (long i = 0; i < 64; ++i) identity[i] = i;
  EXPECT_EQ(through_table.Bdd_size(Bdd_isomorphe(&through_table, &source, f, identity.data())), 65);
  EXPECT_EQ(bdd(&through_table, f.link_type(),
                Bdd_isomorphe(&through_table, &source, f.node(), identity.data())),
            Bdd_isomorphe(&through_table, &source, f, identity.data()));
}

TEST(isomorphism, bad_calls) {
  bddpp_manager source, target, other;
  bdd a = source.New_var_last("a");
  bdd z = other.New_var_last("z");
  target.New_var_last("a");
  long table[] = {0};
  struct {
    const char* what;
    std::function<bdd()> call;
    const char* message;
    bdd result;
  } cases[] = {
      {"table, no node", [&] { return Bdd_isomorphe(&target, &source, bdd(), table); },
       "ERROR: Bad call of Bdd_isomorphe() !\n", target.Bdd_zero()},
      {"table, no source", [&] { return Bdd_isomorphe(&target, nullptr, a, table); },
       "ERROR: Bad call of Bdd_isomorphe() !\n", target.Bdd_zero()},
      {"table, no target", [&] { return Bdd_isomorphe(nullptr, &source, a, table); },
       "ERROR: Bad call of Bdd_isomorphe() !\n", bdd()},
      {"same positions, another manager's function",
       [&] { return Bdd_isomorphe(&target, &source, z); }, "ERROR: Bad call of Bdd_isomorphe() !\n",
       target.Bdd_zero()},
      {"by name, no node", [&] { return Bdd_isomorphe_by_name(&target, &source, bdd()); },
       "ERROR: Bad call of Bdd_isomorphe_by_name() !\n", target.Bdd_zero()},
  };
  for (const auto& t : cases) {
    CaptureStderr();
    bdd r = t.call();
    EXPECT_EQ(GetCapturedStderr(), t.message) << t.what;
    EXPECT_EQ(r, t.result) << t.what;
  }
  // Node forms: without a source, the target's terminal; without a target or
  // a node, nothing; a node of another manager is reported.
  EXPECT_EQ(Bdd_isomorphe(&target, nullptr, a.node()), target.one_node);
  EXPECT_EQ(Bdd_isomorphe(nullptr, &source, a.node()), nullptr);
  EXPECT_EQ(Bdd_isomorphe_by_name(&target, &source, static_cast<bdd_node*>(nullptr)), nullptr);
  EXPECT_EQ(Bdd_isomorphe(&target, &source, source.one_node, table), target.one_node);
  CaptureStderr();
  EXPECT_EQ(Bdd_isomorphe_by_name(&target, &source, z.node()), nullptr);
  EXPECT_EQ(GetCapturedStderr(), "ERROR: Bad call of Bdd_isomorphe_by_name() !\n");
}

}  // namespace
}  // namespace zel_test
