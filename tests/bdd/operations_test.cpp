// Boolean operations against brute-force evaluation: random functions over
// 8 variables are built through the operations while their truth tables are
// computed alongside; every result must have the expected table, and equal
// tables must give equal handles. Each case runs in a manager whose variables
// were appended (index = id) and in one where they were inserted at random
// positions (index ≠ id), so that ids and indexes cannot be confused.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

class random_functions : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    bool inserted = GetParam();
    for (int i = 0; i < kMaxVars; ++i) {
      std::string name = "x" + std::to_string(i);
      if (!inserted || i == 0) {
        m.New_var_last(name);
      } else {
        std::uniform_int_distribution<long> where(-1, m.var_count - 1);
        m.New_var_after(where(rng), name);
      }
    }
    ASSERT_EQ(m.var_count, kMaxVars);
    for (long id = 0; id < kMaxVars; ++id) {
      vars.push_back(m.Bdd_var_by_id(id));
      add(vars.back(), literal_table(id));
      add(m.Bdd_not(vars.back()), ~literal_table(id));
    }
    add(m.Bdd_one(), all_ones());
    add(m.Bdd_zero(), table());
    for (int i = 0; i < 120; ++i) grow();
  }

  // Records f with its expected table; equal tables must share one handle.
  void add(const bdd& f, const table& expected) {
    ASSERT_EQ(truth_table(f), expected);
    auto known = canonical.find(expected.to_string());
    if (known != canonical.end())
      EXPECT_EQ(known->second, f);
    else
      canonical.emplace(expected.to_string(), f);
    pool.push_back({f, expected});
  }

  struct function {
    bdd f;
    table t;
  };
  const function& pick() {
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
  }

  void grow() {
    function f = pick(), g = pick();
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0:
        add(m.Bdd_and(f.f, g.f), f.t & g.t);
        break;
      case 1:
        add(m.Bdd_or(f.f, g.f), f.t | g.t);
        break;
      default:
        add(m.Bdd_xor(f.f, g.f), f.t ^ g.t);
    }
  }

  long top_id(const table& t) {
    long best = -1;
    for (long id : support_of(t, kMaxVars))
      if (best == -1 || m.index_of_id[id] < m.index_of_id[best]) best = id;
    return best;
  }

  // A random literal array by index and the matching table predicate.
  std::vector<int> random_literals(double absent) {
    std::vector<int> literals(kMaxVars);
    for (int& entry : literals)
      entry = std::bernoulli_distribution(absent)(rng)
                  ? 2
                  : std::uniform_int_distribution<int>(0, 1)(rng);
    return literals;
  }
  table fix(table t, const std::vector<int>& literals) {
    for (long index = 0; index < kMaxVars; ++index)
      if (literals[index] != 2) t = cofactor(t, m.id_of_index[index], literals[index] == 1);
    return t;
  }

  std::mt19937 rng{GetParam() ? 4242u : 17u};
  bddpp_manager m;
  std::vector<bdd> vars;
  std::vector<function> pool;
  std::map<std::string, bdd> canonical;
};

TEST_P(random_functions, connectives) {
  for (int round = 0; round < 300; ++round) {
    function f = pick(), g = pick(), c = pick();
    add(m.Bdd_and(f.f, g.f), f.t & g.t);
    add(m.Bdd_or(f.f, g.f), f.t | g.t);
    add(m.Bdd_not(f.f), ~f.t);
    add(m.Bdd_nand(f.f, g.f), ~(f.t & g.t));
    add(m.Bdd_nor(f.f, g.f), ~(f.t | g.t));
    add(m.Bdd_xor(f.f, g.f), f.t ^ g.t);
    add(m.Bdd_xnor(f.f, g.f), ~(f.t ^ g.t));
    add(m.Bdd_eq(f.f, g.f), ~(f.t ^ g.t));
    add(m.Bdd_implication(f.f, g.f), ~f.t | g.t);
    add(m.Bdd_ite(c.f, f.f, g.f), (c.t & f.t) | (~c.t & g.t));
    long index = std::uniform_int_distribution<long>(-1, kMaxVars - 1)(rng);
    int link = std::uniform_int_distribution<int>(0, 1)(rng) ? 1 : -1;
    table condition = index == -1 ? all_ones() : literal_table(m.id_of_index[index]);
    if (link == -1) condition = ~condition;
    add(m.Bdd_ite(link, index, f.f, g.f), (condition & f.t) | (~condition & g.t));
  }
  EXPECT_EQ(m.Bdd_not(m.Bdd_not(pool[40].f)), pool[40].f);
  expect_invariants(m);
}

TEST_P(random_functions, tests) {
  for (int round = 0; round < 300; ++round) {
    function f = pick(), g = pick();
    EXPECT_EQ(m.Bdds_excl(f.f, g.f), (f.t & g.t).none());
    EXPECT_EQ(m.Bdds_exclude(f.f, g.f), (f.t & g.t).none());
    EXPECT_EQ(m.Bdd_equiv(f.f, g.f), f.t == g.t);
    EXPECT_EQ(m.Bdd_imply(f.f, g.f), (f.t & ~g.t).none());
    EXPECT_EQ(m.Bdd_is_tautology(f.f, 1), f.t.all());
    EXPECT_EQ(m.Bdd_is_tautology(f.f, 7), f.t.all());
    EXPECT_EQ(m.Bdd_is_tautology(f.f, 0), f.t.none());
    EXPECT_EQ(m.Bdd_is_tautology(f.f), f.t.all() || f.t.none());
    EXPECT_EQ(m.Bdd_is_one_tautologic(f.f), f.t.all());
    EXPECT_EQ(m.Bdd_is_zero_tautologic(f.f), f.t.none());

    std::set<long> support = support_of(f.t, kMaxVars);
    bool literal = support.size() == 1 && (f.t == literal_table(*support.begin()) ||
                                           f.t == ~literal_table(*support.begin()));
    EXPECT_EQ(m.Bdd_is_var(f.f), literal && f.t == literal_table(*support.begin()));
    EXPECT_EQ(m.Bdd_is_negvar(f.f), literal && f.t == ~literal_table(*support.begin()));
    // A cube: its satisfying valuations are all those that agree with it on its support.
    bool cube = f.t.none() || f.t.count() == (size_t{kValuations} >> support.size());
    EXPECT_EQ(m.Bdd_is_cube(f.f), cube);

    EXPECT_EQ(m.set_of_id_depend_on(f.f), support);
    EXPECT_EQ(m.Bdd_support_size(f.f), support.size());
    std::set<long> indexes;
    for (long id : support) indexes.insert(m.index_of_id[id]);
    EXPECT_EQ(m.set_of_index_depend_on(f.f), indexes);
    std::vector<int> present(kMaxVars, 7);
    m.Present_variables(f.f, present.data());
    for (long index = 0; index < kMaxVars; ++index) {
      long id = m.id_of_index[index];
      bool depends_here = support.count(id) > 0;
      EXPECT_EQ(present[index], depends_here ? 1 : 0);
      EXPECT_EQ(m.Bdd_depends_on(f.f, vars[id]), depends_here);
      EXPECT_EQ(m.Variable_awaited(f.f, index), depends_here);
      EXPECT_EQ(m.Variable_true_awaited(f.f, index), depends_here && cofactor(f.t, id, true).any());
      EXPECT_EQ(m.Variable_false_awaited(f.f, index),
                depends_here && cofactor(f.t, id, false).any());
    }
    std::set<long> other = support_of(g.t, kMaxVars);
    bool common = false;
    for (long id : other) common = common || support.count(id);
    EXPECT_EQ(m.exists_common_variables(f.f, g.f), common);
  }
  EXPECT_EQ(m.Variable_awaited(pool[30].f, -1), 0);
  EXPECT_EQ(m.Variable_awaited(pool[30].f, kMaxVars), 0);
}

TEST_P(random_functions, accessors_follow_the_top_variable) {
  for (const function& f : std::vector<function>(pool)) {
    if (f.t.all() || f.t.none()) continue;
    long top = top_id(f.t);
    EXPECT_EQ(m.Bdd_if_id(f.f), top);
    EXPECT_EQ(m.Bdd_if(f.f), vars[top]);
    EXPECT_EQ(m.Name_var_by_bdd(f.f), "x" + std::to_string(top));
    add(m.Bdd_then(f.f), cofactor(f.t, top, true));
    add(m.Bdd_else(f.f), cofactor(f.t, top, false));
  }
}

TEST_P(random_functions, cofactors_and_quantifiers) {
  for (int round = 0; round < 200; ++round) {
    function f = pick();
    std::vector<int> literals = random_literals(0.6);
    bdd cube = m.Literals_to_bdd(literals.data());
    add(m.Bdd_cube_reduce(f.f, cube), fix(f.t, literals));
    int link = 1;
    bdd_node* node = m.Bdd_cube_reduce(f.f.link_type(), f.f.node(), literals.data(), link);
    EXPECT_EQ(bdd(&m, link, node), m.Bdd_cube_reduce(f.f, cube));
    add(m.Bdd_eval(f.f, literals.data()), fix(f.t, literals));

    long id = std::uniform_int_distribution<long>(0, kMaxVars - 1)(rng);
    table when_true = cofactor(f.t, id, true), when_false = cofactor(f.t, id, false);
    add(m.Bdd_exist(f.f, vars[id]), when_true | when_false);
    add(m.Bdd_exist(f.f, m.Bdd_not(vars[id])), when_true | when_false);
    add(m.Bdd_forall(f.f, vars[id]), when_true & when_false);
    add(m.Bdd_forall(f.f, m.Bdd_not(vars[id])), when_true & when_false);

    // Three-valued evaluation: constant over every completion, or 2.
    bool seen_true = false, seen_false = false;
    for (unsigned v = 0; v < kValuations; ++v) {
      bool consistent = true;
      for (long index = 0; index < kMaxVars; ++index)
        if (literals[index] != 2 && bit(v, m.id_of_index[index]) != (literals[index] == 1))
          consistent = false;
      if (!consistent) continue;
      (f.t[v] ? seen_true : seen_false) = true;
    }
    EXPECT_EQ(m.Bdd_eval_for_literal(f.f, literals.data()), seen_true && seen_false ? 2
                                                            : seen_true             ? 1
                                                                                    : 0);

    // Keeping the first k variables: the others are quantified existentially.
    long k = std::uniform_int_distribution<long>(0, kMaxVars)(rng);
    table kept = f.t;
    for (long index = k; index < kMaxVars; ++index) {
      long q = m.id_of_index[index];
      kept = cofactor(kept, q, true) | cofactor(kept, q, false);
    }
    add(m.Bdd_keep_first_variables(f.f, k), kept);
  }
  // Quantifying over something other than a literal changes nothing.
  function f = pool[50];
  EXPECT_EQ(m.Bdd_exist(f.f, m.Bdd_and(vars[0], vars[1])), f.f);
  EXPECT_EQ(m.Bdd_forall(f.f, m.Bdd_one()), f.f);
  expect_invariants(m);
}

TEST_P(random_functions, reduction_by_a_condition) {
  for (int round = 0; round < 150; ++round) {
    function f = pick(), g = pick();
    bdd r = m.Bdd_reduce(f.f, g.f);
    table rt = truth_table(r);
    if (!m.exists_common_variables(f.f, g.f)) {
      EXPECT_EQ(r, f.f);
    } else if (m.Bdd_is_cube(g.f)) {
      EXPECT_EQ(r, m.Bdd_cube_reduce(f.f, g.f));
    }
    // Under g the reduced function implies f.
    EXPECT_TRUE((rt & g.t & ~f.t).none());
  }
}

TEST_P(random_functions, substitutions) {
  for (int round = 0; round < 150; ++round) {
    function f = pick(), g = pick();
    long id = std::uniform_int_distribution<long>(0, kMaxVars - 1)(rng);
    table composed;
    for (unsigned v = 0; v < kValuations; ++v)
      composed[v] = f.t[g.t[v] ? (v | (1u << id)) : (v & ~(1u << id))];
    add(m.Bdd_compose(f.f, vars[id], g.f), composed);

    std::vector<long> by_index(kMaxVars);
    for (long& target : by_index)
      target = std::uniform_int_distribution<long>(-1, kMaxVars - 1)(rng);
    table replaced;
    for (unsigned v = 0; v < kValuations; ++v) {
      unsigned w = 0;
      for (long index = 0; index < kMaxVars; ++index) {
        bool value = by_index[index] == -1 || bit(v, m.id_of_index[by_index[index]]);
        if (value) w |= 1u << m.id_of_index[index];
      }
      replaced[v] = f.t[w];
    }
    add(m.Bdd_replace_vars(f.f, by_index.data()), replaced);
  }
  expect_invariants(m);
}

INSTANTIATE_TEST_SUITE_P(variable_orders, random_functions, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "inserted" : "appended";
                         });

// ------------------------------------------------------------------ fixed cases

TEST(operations, constants_and_complements) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  EXPECT_EQ(m.Bdd_and(x, m.Bdd_not(x)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_or(x, m.Bdd_not(x)), m.Bdd_one());
  EXPECT_EQ(m.Bdd_xor(x, x), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_and(m.Bdd_one(), y), y);
  EXPECT_EQ(m.Bdd_and(y, m.Bdd_zero()), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_or(m.Bdd_zero(), y), y);
  EXPECT_EQ(m.Bdd_or(y, m.Bdd_one()), m.Bdd_one());
  // Complementing shares the node and builds nothing.
  long size = m.Bdd_total_size();
  bdd f = m.Bdd_and(x, y);
  EXPECT_EQ(m.Bdd_total_size(), size + 1);
  bdd not_f = m.Bdd_not(f);
  EXPECT_EQ(not_f.node(), f.node());
  EXPECT_EQ(not_f.link_type(), -1);
  EXPECT_EQ(m.Bdd_total_size(), size + 1);
  // Differently built, equal functions.
  bdd g = m.Bdd_not(m.Bdd_or(m.Bdd_not(y), m.Bdd_not(x)));
  EXPECT_EQ(g, f);
  EXPECT_EQ(m.Bdd_equiv(m.Bdd_xor(x, y),
                        m.Bdd_or(m.Bdd_and(x, m.Bdd_not(y)), m.Bdd_and(m.Bdd_not(x), y))),
            1);
  EXPECT_EQ(m.Bdd_is_cube(m.Bdd_zero()), 1);
  EXPECT_EQ(m.Bdd_is_cube(m.Bdd_one()), 1);
  EXPECT_EQ(m.Bdd_is_cube(m.Bdd_or(x, y)), 0);
  EXPECT_EQ(m.Bdd_is_cube(m.Bdd_and(m.Bdd_not(x), y)), 1);
}

TEST(operations, references_after_an_operation_are_handles_plus_parents) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd f = m.Bdd_or(m.Bdd_and(a, b), c);  // intermediate a and b is dropped
  // f: a ? (b ? 1 : c) : c. Its nodes: the root, (b ? 1 : c), and c.
  bdd_node* root = f.node();
  EXPECT_EQ(root->refs, 1);
  EXPECT_EQ(root->then_node->refs, 1);
  EXPECT_EQ(c.node()->refs, 3);  // the handle c, the root, (b ? 1 : c)
  EXPECT_EQ(a.node()->refs, 1);  // only its handle: a variable node is never a child
}

TEST(operations, dependency_tests_refuse_nodes_of_another_manager) {
  bddpp_manager m, other;
  bdd a = m.New_var_last("a");
  bdd b = other.New_var_last("b");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_depends_on(a, b), 0);
  EXPECT_EQ(m.Bdd_node_depends_on(a.node(), nullptr), 0);
  EXPECT_EQ(m.set_of_id_depend_on(b), std::set<long>());
  EXPECT_EQ(m.set_of_index_depend_on(bdd()), std::set<long>());
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not initialized!\n"
      "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not initialized!\n"
      "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n"
      "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n");
}

TEST(operations, reduction_over_a_cover_of_several_cubes) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  // a or c is covered by the cubes a, then (not a) and c.
  // (a xor b) gives not b and b on them: their conjunction is zero.
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_xor(a, b), m.Bdd_or(a, c)), m.Bdd_zero());
  // (a or b) gives 1 and b.
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_or(a, b), m.Bdd_or(a, c)), b);
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_and(a, b), m.Bdd_zero()), m.Bdd_and(a, b));
  EXPECT_EQ(m.Bdd_reduce(m.Bdd_and(a, b), m.Bdd_not(a)), m.Bdd_zero());
}

TEST(operations, if_of_a_constant) {
  bddpp_manager m;
  m.New_var_last("a");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_if(m.Bdd_one()), m.Bdd_zero());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n");
}

TEST(operations, partial_evaluation_examples) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  bdd f = m.Bdd_and(x, y);
  int x_true[] = {1, 2}, x_false[] = {0, 2}, both[] = {1, 1}, none[] = {2, 2};
  EXPECT_EQ(m.Bdd_eval_for_literal(f, x_true), 2);
  EXPECT_EQ(m.Bdd_eval_for_literal(f, x_false), 0);
  EXPECT_EQ(m.Bdd_eval_for_literal(f, both), 1);
  EXPECT_EQ(m.Bdd_eval_for_literal(m.Bdd_not(f), x_false), 1);
  EXPECT_EQ(m.Bdd_eval_for_literal(m.Bdd_or(x, m.Bdd_not(x)), none), 1);
  EXPECT_EQ(m.Bdd_eval(f, x_true), y);
  EXPECT_EQ(m.Bdd_eval(f, none), f);
}

TEST(operations, cofactor_never_builds_a_node_with_equal_children) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  // a ? (b and c) : (not b and c): fixing b leaves both branches equal to c.
  bdd f = m.Bdd_ite(a, m.Bdd_and(b, c), m.Bdd_and(m.Bdd_not(b), c));
  EXPECT_EQ(m.Bdd_cube_reduce(f, b), m.Bdd_and(a, c));
  bdd g = m.Bdd_ite(a, m.Bdd_and(b, c), m.Bdd_and(b, c));
  EXPECT_EQ(g, m.Bdd_and(b, c));
  EXPECT_EQ(m.Bdd_cube_reduce(m.Bdd_xor(a, c), m.Bdd_zero()), m.Bdd_xor(a, c));
  EXPECT_EQ(m.Bdd_cube_reduce(m.Bdd_one(), a), m.Bdd_one());
  expect_invariants(m);
}

TEST(operations, composition_needs_a_positive_literal) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_compose(m.Bdd_and(x, y), m.Bdd_not(x), y), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_compose(m.Bdd_and(x, y), m.Bdd_one(), y), m.Bdd_zero());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n"
            "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
  EXPECT_EQ(m.Bdd_compose(m.Bdd_and(x, y), x, m.Bdd_not(y)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_compose(m.Bdd_or(x, y), y, m.Bdd_not(x)), m.Bdd_one());
}

// ------------------------------------------------------------------ automatic collection

// Builds the function of a truth table by Shannon expansion in index order,
// one top-level if-then-else per node: each is a conjunction and a
// disjunction of handles, where an automatic collection may run while the
// cofactors built so far are held only by this recursion's handles.
bdd build_from_table(bddpp_manager& m, const std::vector<bdd>& vars, const table& t,
                     long index = 0) {
  if (t == all_ones()) return m.Bdd_one();
  if (t.none()) return m.Bdd_zero();
  long id = m.id_of_index[index];
  bdd high = build_from_table(m, vars, cofactor(t, id, true), index + 1);
  bdd low = build_from_table(m, vars, cofactor(t, id, false), index + 1);
  return m.Bdd_ite(vars[id], high, low);
}

// Off unless asked (the listings and counts then stay as they are); on, the
// manager frees what no handle holds once its tables fill, and every
// function still held keeps its value and its node: built again, it is the
// same handle.
TEST(operations, automatic_collection_frees_garbage_and_keeps_every_function_held) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    bddpp_manager m;
    EXPECT_FALSE(m.Bdd_auto_gc_used());
    m.Bdd_set_auto_gc(on);
    EXPECT_EQ(m.Bdd_auto_gc_used(), on);
    std::vector<bdd> vars;
    for (int i = 0; i < kMaxVars; ++i) vars.push_back(m.New_var_last("x" + std::to_string(i)));
    std::mt19937 rng(99);
    std::vector<std::pair<bdd, table>> kept;
    for (int k = 0; k < 400; ++k) {
      table t;
      for (unsigned v = 0; v < kValuations; ++v) t[v] = std::bernoulli_distribution(0.5)(rng);
      bdd f = build_from_table(m, vars, t);
      if (k % 20 == 0) kept.emplace_back(f, t);  // the others become garbage
    }
    if (on) {
      EXPECT_GT(m.gc_count, 0);
    } else {
      EXPECT_EQ(m.gc_count, 0);
    }
    for (const auto& [f, t] : kept) {
      EXPECT_EQ(truth_table(f), t);
      EXPECT_EQ(build_from_table(m, vars, t), f);
    }
    expect_invariants(m);
  }
}

// The conjunction finds a node through the last parent its else child had,
// by pool position. After a collection that position may hold another
// node: here one with the same variable and then child but another else
// child, made in the freed slot (freed slots are taken lowest first).
TEST(operations, a_parent_collected_and_its_slot_reused_is_not_found_again) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd d = m.New_var_last("d");
  const bdd e = m.Bdd_and(c, d);
  const bdd other_e = m.Bdd_and(b, d);
  bdd_node* first = m.Bdd_or(a, e).node();  // "if a then 1 else e", garbage at once
  ASSERT_EQ(first->else_node, e.node());
  m.Bdd_gc();
  const bdd reusing = m.Bdd_or(a, other_e);
  ASSERT_EQ(reusing.node(), first) << "the fixture needs the freed slot taken again";
  ASSERT_EQ(reusing.node()->else_node, other_e.node());

  const bdd again = m.Bdd_or(a, e);
  EXPECT_NE(again.node(), reusing.node());
  EXPECT_EQ(again.node()->else_node, e.node());
  EXPECT_EQ(again.node()->then_node, m.one_node);
  EXPECT_EQ(m.Bdd_and(again, m.Bdd_not(a)), m.Bdd_and(e, m.Bdd_not(a)));
  expect_invariants(m);
}

}  // namespace
}  // namespace zel_test
