// Satisfying paths, cubes and literal arrays, minterms, implicants,
// simplification and associations.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A manager with n appended variables x0, x1, ... and random functions.
struct small_world {
  // Appending gives x0, x1, ... matching ids and indexes, so an entry of vars, a position in a
  // literal array and a row bit can share one number. The fixed seed makes a failing round
  // repeatable. vars is declared after m and therefore destroyed first, while the manager still
  // exists.
  explicit small_world(int n, unsigned seed = 7) : rng(seed) {
    for (int i = 0; i < n; ++i) vars.push_back(m.New_var_last("x" + std::to_string(i)));
  }
  // Starts from one variable and folds in `steps` random literals with and, or or xor. The result
  // can collapse to a constant, for example x0 and not x0, so callers filter out the constants
  // their check can't handle.
  bdd random_function(int steps) {
    // The bounds are inclusive, hence size() - 1. With no variables that subtraction would wrap
    // around, so the world needs at least one.
    bdd f = vars[std::uniform_int_distribution<size_t>(0, vars.size() - 1)(rng)];
    for (int i = 0; i < steps; ++i) {
      bdd g = vars[std::uniform_int_distribution<size_t>(0, vars.size() - 1)(rng)];
      if (std::bernoulli_distribution(0.5)(rng)) g = m.Bdd_not(g);
      switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
        case 0:
          f = m.Bdd_and(f, g);
          break;
        case 1:
          f = m.Bdd_or(f, g);
          break;
        default:
          f = m.Bdd_xor(f, g);
      }
    }
    return f;
  }
  std::mt19937 rng;
  bddpp_manager m;
  std::vector<bdd> vars;
};

// The first satisfying path, then branches first, computed on the table:
// at the top variable of what is left, 1 when the function stays satisfiable.
std::vector<int> first_path(const table& f, int n) {
  // 2 means the variable is absent, 1 positive and 0 negated. f must be satisfiable: for the
  // constant zero no variable is ever visited, and the all-2 result would read as the empty cube,
  // which is the constant one.
  std::vector<int> literals(n, 2);
  table h = f;
  for (long id = 0; id < n; ++id) {
    if (!depends(h, id)) continue;
    table when_true = cofactor(h, id, true);
    // h stays satisfiable from step to step, so when the true cofactor is empty the false one
    // cannot be. For not x or y, setting x leaves y, which is satisfiable, so x gets 1 and then y
    // gets 1: the path is x and y, although not x alone would do.
    literals[id] = when_true.any() ? 1 : 0;
    h = when_true.any() ? when_true : cofactor(h, id, false);
  }
  return literals;
}

TEST(cubes, satisfy_follows_the_first_path) {
  small_world w(6);
  for (int round = 0; round < 200; ++round) {
    bdd f = w.random_function(6);
    table t = truth_table(f);
    if (t.none()) continue;
    std::vector<int> expected = first_path(t, 6);
    // 7 is no literal value. It marks entries the call leaves alone, and the loop below compares
    // just the variables on the path, so nothing is required of the others.
    std::vector<int> literals(6, 7);
    ASSERT_EQ(w.m.Bdd_OneSat(f.node(), f.link_type(), literals.data()), 1);
    for (int i = 0; i < 6; ++i) {
      if (expected[i] != 2) {
        EXPECT_EQ(literals[i], expected[i]);
      }
    }
    bdd cube = w.m.Bdd_satisfy(f);
    EXPECT_EQ(cube, w.m.Literals_to_bdd(expected.data()));
    // The cube has no row outside f, which means it implies f. This holds independently of which
    // path was expected.
    EXPECT_TRUE((truth_table(cube) & ~t).none());
  }
  bdd x = w.vars[0], y = w.vars[1];
  EXPECT_EQ(w.m.Bdd_satisfy(w.m.Bdd_and(x, w.m.Bdd_not(y))), w.m.Bdd_and(x, w.m.Bdd_not(y)));
  EXPECT_EQ(w.m.Bdd_satisfy(w.m.Bdd_or(w.m.Bdd_not(x), y)), w.m.Bdd_and(x, y));
  EXPECT_EQ(w.m.Bdd_satisfy(w.m.Bdd_one()), w.m.Bdd_one());
  // No path at all: the constant zero, not the empty cube.
  EXPECT_EQ(w.m.Bdd_satisfy(w.m.Bdd_zero()), w.m.Bdd_zero());
  std::vector<int> untouched(6, 7);
  // The terminal reached through link type -1 is the constant zero. The call must return 0 and
  // leave the array as it was, so a caller has to test the result before reading the literals.
  EXPECT_EQ(w.m.Bdd_OneSat(w.m.one_node, -1, untouched.data()), 0);
  EXPECT_EQ(untouched, std::vector<int>(6, 7));
}

TEST(cubes, literal_arrays_round_trip) {
  small_world w(7);
  std::vector<int> all_absent(7, 2);
  EXPECT_EQ(w.m.Literals_to_bdd(all_absent.data()), w.m.Bdd_one());
  for (int round = 0; round < 200; ++round) {
    std::vector<int> literals(7);
    for (int& entry : literals) entry = std::uniform_int_distribution<int>(0, 2)(w.rng);
    // The all-absent array stands for the constant one and is checked before the loop. Skipping it
    // keeps the rounds to cubes with at least one literal.
    if (literals == all_absent) continue;
    bdd cube = w.m.Literals_to_bdd(literals.data());
    EXPECT_EQ(w.m.Bdd_is_cube(cube), 1);
    // Filled with 9 so that an entry the call fails to write shows up. Absent variables must be
    // written too, as 2.
    std::vector<int> back(7, 9);
    w.m.Bdd_to_literals(cube, back.data());
    EXPECT_EQ(back, literals);
    // Both lists start with a stray 99: the call has to replace their content, not append to it.
    // The expected lists below are built by ascending id.
    zel::list_long positives{99}, negatives{99};
    w.m.Bdd_to_literals(cube, positives, negatives);
    zel::list_long expected_positives, expected_negatives;
    for (long i = 0; i < 7; ++i) {
      if (literals[i] == 1) expected_positives.push_back(i);
      if (literals[i] == 0) expected_negatives.push_back(i);
    }
    EXPECT_EQ(positives, expected_positives);
    EXPECT_EQ(negatives, expected_negatives);
  }
  // Zero yields the same all-absent array as one does, so the round trip does not hold for it:
  // converting the array back would give the constant one.
  std::vector<int> zero_literals(7, 5);
  w.m.Bdd_to_literals(w.m.Bdd_zero(), zero_literals.data());
  EXPECT_EQ(zero_literals, all_absent);
}

TEST(cubes, literals_of_a_non_cube_warn_and_follow_one_path) {
  small_world w(3);
  bdd a = w.vars[0], b = w.vars[1], c = w.vars[2];
  struct walk {
    bdd f;
    std::string warnings;
    std::vector<int> literals;
  };
  std::string w1 = "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n";
  std::string w2 = "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n";
  std::string w3 = "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n";
  // The expected literals show which branch is walked. For a or b the then side is the constant
  // one, so the walk goes to the else side: a is 0, b is 1. In a implies b the constant is on the
  // else side and the walk takes then. With two non-constant sides, as in ite(a, b, c), it takes
  // then as well.
  std::vector<walk> walks = {
      {w.m.Bdd_or(a, b), w1, {0, 1, 2}},
      {w.m.Bdd_ite(a, b, c), w2 + w3, {1, 1, 2}},
      {w.m.Bdd_implication(a, b), w3, {1, 1, 2}},
      {w.m.Bdd_and(w.m.Bdd_not(a), c), "", {0, 2, 1}},
  };
  for (const walk& expected : walks) {
    std::vector<int> literals(3);
    // Capture is opened and closed around each call, so the text belongs to one walk. The last
    // entry is a real cube and expects an empty string, which also proves that cubes give no
    // warning.
    CaptureStderr();
    w.m.Bdd_to_literals(expected.f, literals.data());
    EXPECT_EQ(GetCapturedStderr(), expected.warnings);
    EXPECT_EQ(literals, expected.literals);
  }
  std::vector<int> literals(3, 0);
  CaptureStderr();
  // The array starts at 0 to show that a null node still resets all entries to 2 after the
  // warning.
  w.m.Bdd_node_to_literals(1, nullptr, literals.data());
  EXPECT_EQ(GetCapturedStderr(),
            "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n");
  EXPECT_EQ(literals, std::vector<int>(3, 2));
}

TEST(cubes, minterms_and_truth_table_numbers) {
  small_world w(5);
  bdd a = w.vars[0], b = w.vars[1], c = w.vars[2];
  bdd abc[] = {a, b, c};
  // 5 is binary 101: the variables at positions 0 and 2 are positive and the one at position 1 is
  // negated, giving a and not b and c.
  EXPECT_EQ(w.m.Minterm(5, 3, abc), w.m.Bdd_and(w.m.Bdd_and(a, w.m.Bdd_not(b)), c));
  // A negative number selects no minterm and gives zero, while a product over no variables is the
  // empty one, the constant one.
  EXPECT_EQ(w.m.Minterm(-1, 3, abc), w.m.Bdd_zero());
  EXPECT_EQ(w.m.Minterm(0, 0, abc), w.m.Bdd_one());
  // Bit v of the number is the value of the function on row v. For a over itself, row 0 gives 0
  // and row 1 gives 1, so the number is binary 10. In the same way 0x80 below has just bit 7 set,
  // the row where a, b and c are all true.
  EXPECT_EQ(w.m.Id_function_by_bdd(a, 1, abc), 2);
  EXPECT_EQ(w.m.Bdd_function_by_id(0, 3, abc), w.m.Bdd_zero());
  EXPECT_EQ(w.m.Bdd_function_by_id(0x80, 3, abc), w.m.Bdd_and(w.m.Bdd_and(a, b), c));

  // Over the 5 variables: the number is the truth table, and back.
  for (int round = 0; round < 60; ++round) {
    bdd f = w.random_function(5);
    table t = truth_table(f);
    unsigned expected = 0;
    for (unsigned v = 0; v < 32; ++v)
      if (t[v]) expected |= 1u << v;
    // Five variables need 32 rows, which fill the whole int. Row 31 lands in the sign bit, so the
    // comparison is made on unsigned values.
    int number = w.m.Id_function_by_bdd(f, 5, w.vars.data());
    EXPECT_EQ(static_cast<unsigned>(number), expected);
    EXPECT_EQ(w.m.Bdd_function_by_id(expected, 5, w.vars.data()), f);
  }

  CaptureStderr();
  // The refused calls return 0, which is also the number of the constant zero, so the message is
  // what tells them apart. The array holds five handles, fewer than the counts 6 and 32 announce.
  EXPECT_EQ(w.m.Id_function_by_bdd(a, 6, w.vars.data()), 0);
  EXPECT_EQ(w.m.Id_function_by_bdd(a, 32, w.vars.data()), 0);
  EXPECT_EQ(w.m.Id_function_by_bdd(a, -1, w.vars.data()), 0);
  EXPECT_EQ(
      GetCapturedStderr(),
      "In bddpp_manager::Id_function_by_bdd(): number of variables (6) too big! avorted ...\n"
      "In bddpp_manager::Id_function_by_bdd(): number of variables (32) too big! avorted ...\n"
      "In bddpp_manager::Id_function_by_bdd(): number of variables (-1) too big! avorted ...\n");
}

TEST(cubes, one_implicant) {
  small_world w(6);
  bdd x = w.vars[0], y = w.vars[1];
  EXPECT_EQ(w.m.Bdd_one_implicant(w.m.Bdd_or(x, y)), x);
  // Unlike Bdd_satisfy, which gives x and y for this function, the implicant takes the else side,
  // where the constant one is reached at once, and stops at not x.
  EXPECT_EQ(w.m.Bdd_one_implicant(w.m.Bdd_or(w.m.Bdd_not(x), y)), w.m.Bdd_not(x));
  EXPECT_EQ(w.m.Bdd_one_implicant(w.m.Bdd_not(y)), w.m.Bdd_not(y));
  EXPECT_EQ(w.m.Bdd_one_implicant(w.m.Bdd_zero()), w.m.Bdd_zero());
  // x ? (y xor x2) : x3 has the smaller support on its else side.
  bdd f = w.m.Bdd_ite(x, w.m.Bdd_xor(y, w.vars[2]), w.vars[3]);
  // The then side depends on y and x2, the else side on x3 alone, so the walk goes to the else
  // side and yields not x and x3.
  EXPECT_EQ(w.m.Bdd_one_implicant(f), w.m.Bdd_and(w.m.Bdd_not(x), w.vars[3]));
  for (int round = 0; round < 200; ++round) {
    bdd g = w.random_function(6);
    if (w.m.Bdd_is_zero_tautologic(g)) continue;
    bdd p = w.m.Bdd_one_implicant(g);
    EXPECT_EQ(w.m.Bdd_is_cube(p), 1);
    // Zero implies everything, so the implication test below would accept it. This check rules
    // that out.
    EXPECT_FALSE(w.m.Bdd_is_zero_tautologic(p));
    EXPECT_EQ(w.m.Bdd_imply(p, g), 1);
  }
}

// Prime implicants by brute force: the cubes over the support that imply f
// and stay implicants of f when no literal can be dropped.
std::set<std::vector<int>> brute_force_primes(const table& f, int n) {
  // All n variables are tried, not just the support. A literal on a variable f ignores can always
  // be dropped, so no cube holding one passes the prime test.
  std::set<std::vector<int>> primes;
  int cubes = 1;
  for (int i = 0; i < n; ++i) cubes *= 3;
  auto cube_table = [&](const std::vector<int>& literals) {
    table t = all_ones();
    for (long i = 0; i < n; ++i)
      if (literals[i] != 2) t &= literals[i] ? literal_table(i) : ~literal_table(i);
    return t;
  };
  // Each code is read in base 3, lowest digit first, one digit per variable. With n = 4, code 5
  // has the digits 2, 1, 0, 0: variable 0 absent, 1 positive, 2 and 3 negated.
  for (int code = 0; code < cubes; ++code) {
    std::vector<int> literals(n);
    for (int i = 0, c = code; i < n; ++i, c /= 3) literals[i] = c % 3;
    if ((cube_table(literals) & ~f).any()) continue;
    bool prime = true;
    // Dropping one literal at a time is enough. If a cube with several literals removed still
    // implied f, so would the smaller cubes between it and this one.
    for (int i = 0; i < n && prime; ++i) {
      if (literals[i] == 2) continue;
      std::vector<int> larger = literals;
      larger[i] = 2;
      if ((cube_table(larger) & ~f).none()) prime = false;
    }
    if (prime) primes.insert(literals);
  }
  return primes;
}

TEST(cubes, prime_implicants) {
  small_world w(4, 99);
  bdd a = w.vars[0], b = w.vars[1];
  zel::list_bdd primes{w.m.Bdd_one()};
  w.m.Bdd_prime_implicants(w.m.Bdd_or(a, b), primes);
  EXPECT_EQ(primes, (zel::list_bdd{a, b}));
  w.m.Bdd_prime_implicants(w.m.Bdd_zero(), primes);
  // The zero function is reported as a list holding zero itself, not as an empty list. The content
  // left from the previous call must be gone.
  EXPECT_EQ(primes, zel::list_bdd{w.m.Bdd_zero()});
  for (int round = 0; round < 40; ++round) {
    bdd f = w.random_function(5);
    if (w.m.Bdd_is_tautology(f)) continue;
    w.m.Bdd_prime_implicants(f, primes);
    std::set<std::vector<int>> found;
    for (const bdd& p : primes) {
      std::vector<int> literals(4);
      w.m.Bdd_to_literals(p, literals.data());
      found.insert(literals);
    }
    // The set merges equal cubes, so comparing the sizes first catches a prime that the list
    // reports twice.
    EXPECT_EQ(found.size(), primes.size());
    EXPECT_EQ(found, brute_force_primes(truth_table(f), 4));
  }
}

// The greedy enlargement on tables: quantify each support variable in turn
// and keep the result while it stays disjoint from g.
table greedy_enlargement(table f, const table& g, int n) {
  // The support is taken once, from the original f, and is not recomputed as f grows. The order
  // matters because an early enlargement can block a later one.
  for (long id : support_of(f, n)) {
    table a = cofactor(f, id, true) | cofactor(f, id, false);
    // With f = a and b, and g = not a and not b, quantifying a gives b, which misses g and is
    // kept. Quantifying b then gives the constant one, which meets g, so the result stays b.
    if ((a & g).none()) f = a;
  }
  return f;
}

TEST(cubes, simplification_under_an_exclusion) {
  small_world w(6, 5);
  for (int round = 0; round < 150; ++round) {
    bdd f = w.random_function(4);
    // The conjunction with not f makes g disjoint from f. The enlargement needs that start: it
    // refuses steps that touch g but cannot undo an overlap already there.
    bdd g = w.m.Bdd_and(w.random_function(3), w.m.Bdd_not(f));
    table ft = truth_table(f), gt = truth_table(g);
    bdd r = w.m.Bdd_simplify(f, g);
    table rt = truth_table(r);
    EXPECT_EQ(rt, greedy_enlargement(ft, gt, 6));
    EXPECT_EQ(w.m.Bdd_simplify2(f, g), f);  // appended variables: no id below the top index

    bdd r3 = w.m.Bdd_simplify3(f, g);
    table r3t = truth_table(r3);
    EXPECT_TRUE((ft & ~r3t).none());
    EXPECT_TRUE((r3t & gt).none());
    table expected3;
    zel::list_bdd primes;
    w.m.Bdd_prime_implicants(f, primes);
    // Bdd_simplify3 is expected to enlarge each prime implicant by itself and join the results, so
    // it can cover more than the single enlargement of f. For f = zero the list holds zero, which
    // adds nothing.
    for (const bdd& p : primes) expected3 |= greedy_enlargement(truth_table(p), gt, 6);
    if (!w.m.Bdd_is_tautology(f)) {
      EXPECT_EQ(r3t, expected3);
    }
  }
  bdd a = w.vars[0], b = w.vars[1];
  bdd g = w.m.Bdd_and(w.m.Bdd_not(a), w.m.Bdd_not(b));
  EXPECT_EQ(w.m.Bdd_simplify(w.m.Bdd_and(a, b), g), b);
  EXPECT_EQ(w.m.Bdd_simplify3(w.m.Bdd_and(a, b), g), b);
  EXPECT_EQ(w.m.Bdd_simplify(w.m.Bdd_one(), g), w.m.Bdd_one());
  EXPECT_EQ(w.m.Bdd_simplify3(w.m.Bdd_zero(), g), w.m.Bdd_zero());
}

TEST(cubes, simplify2_looks_only_at_ids_below_the_top_index) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");  // id 0
  bdd b = m.New_var_last("b");  // id 1
  m.New_var_before(0, "z");     // id 2, index 0: a is now at index 1
  // f = a and b has top index 1; its support ids are 0 and 1; only id 0
  // qualifies, taken as the variable at index 0 (z), on which f does not depend.
  bdd f = m.Bdd_and(a, b);
  EXPECT_EQ(m.Bdd_simplify2(f, m.Bdd_not(b)), f);
  // Here the support variables themselves are quantified. Dropping a leaves b, which is disjoint
  // from not b, and dropping b as well would not be, so the result is b where Bdd_simplify2
  // returned f unchanged.
  EXPECT_EQ(m.Bdd_simplify(f, m.Bdd_not(b)), b);
}

TEST(associations, following_and_feedback) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  // loop is an output: the index of a followed variable whose association depends on itself, or -1
  // when there is none. 7 is neither, so a call that leaves it unset is noticed.
  int loop = 7;
  // A variable starts associated with itself, which depends on itself.
  EXPECT_EQ(m.Bdd_follow_assoc(y, loop), y);
  EXPECT_EQ(loop, 1);
  m.Bdd_assoc_bdd_to_var(m.Bdd_or(x, y), x);
  EXPECT_EQ(m.Bdd_follow_assoc(x, loop), m.Bdd_or(x, y));
  EXPECT_EQ(loop, 0);
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_one(), loop), m.Bdd_one());
  EXPECT_EQ(loop, -1);
}

TEST(associations, substitution_through_associations) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  int loop = 0;
  // y := a and b, then x := y or c: the association of y is substituted.
  m.Bdd_assoc_bdd_to_var(m.Bdd_and(a, b), y);
  m.Bdd_assoc_bdd_to_var(m.Bdd_or(y, c), x);
  // The handle given for x still mentions y, but what is stored has y already replaced by a and b.
  // Associations must therefore be made in dependency order for this to happen at once.
  EXPECT_EQ(m.Bdd_follow_assoc(x, loop), m.Bdd_or(m.Bdd_and(a, b), c));
  EXPECT_EQ(loop, -1);
  // a := not c: the associations that depend on a are updated.
  m.Bdd_assoc_bdd_to_var(m.Bdd_not(c), a);
  EXPECT_EQ(m.Bdd_follow_assoc(y, loop), m.Bdd_and(m.Bdd_not(c), b));
  EXPECT_EQ(m.Bdd_follow_assoc(x, loop), m.Bdd_or(m.Bdd_and(m.Bdd_not(c), b), c));
  // Following a function replaces each associated support variable.
  bdd followed = m.Bdd_follow_assoc(m.Bdd_and(x, m.Bdd_not(y)), loop);
  EXPECT_EQ(followed, m.Bdd_and(c, m.Bdd_not(m.Bdd_and(m.Bdd_not(c), b))));
  // The result contains c, which is associated with itself, yet nothing is reported. What counts
  // is the support of the function passed in, here x and y.
  EXPECT_EQ(loop, -1);
  // c is associated with itself: it is reported and left in place.
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_and(y, c), loop), m.Bdd_and(m.Bdd_and(m.Bdd_not(c), b), c));
  EXPECT_EQ(loop, 2);
}

TEST(associations, complemented_functions_and_inserted_variables) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd x = m.New_var_last("x");
  bdd not_a = m.Bdd_not(a);
  m.Bdd_assoc_bdd_to_var(not_a, x);
  int loop = 0;
  EXPECT_EQ(m.Bdd_follow_assoc(x, loop), not_a);
  // A variable inserted on top does not shift the association of x.
  bdd z = m.New_var_before(0, "z");
  EXPECT_EQ(m.Bdd_follow_assoc(x, loop), not_a);
  EXPECT_EQ(m.Bdd_follow_assoc(z, loop), z);
  // z was created third, so its id is 2, but it sits at index 0. The reported value is the index,
  // a difference the tests with appended variables cannot show.
  EXPECT_EQ(loop, 0);
}

TEST(associations, constants_in_place_of_a_variable) {
  bddpp_manager m;
  m.New_var_last("a");
  // A constant has no variable to associate with. Both calls must leave the manager as it was: no
  // node added, and a still associated with its own node.
  long size = m.Bdd_total_size();
  m.Bdd_assoc_bdd_to_var(m.Bdd_one(), m.Bdd_one());
  m.Bdd_assoc_bdd_to_var(m.Bdd_zero(), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_total_size(), size);
  EXPECT_EQ(m.assoc_nodes[0], m.var_nodes[0]);
}

}  // namespace
}  // namespace zel_test
