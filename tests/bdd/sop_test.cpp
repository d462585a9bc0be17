// Sums of products at levels 0 to 3, prime and essential implicants, and the
// printing of products and sums in every notation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bdd/sop_table.h"
#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::list_bdd;

// The separators of the determinism report.
std::string receptivity(bddpp_manager& m, const bdd& f, int level) {
  return m.Print_sop_to_String(" or ", " and ", "not ", "", f, level);
}

table disjunction(const list_bdd& list) {
  table t;
  for (const bdd& p : list) t |= truth_table(p);
  return t;
}

class sop : public testing::Test {
 protected:
  // a, b, c, d at indexes 0 to 3, e at 4.
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d", "e"}) v.push_back(m.New_var_last(name));
    a = v[0], b = v[1], c = v[2], d = v[3], e = v[4];
  }
  bdd n(const bdd& x) { return m.Bdd_not(x); }
  bdd And(std::initializer_list<bdd> xs) {
    bdd r = m.Bdd_one();
    for (const bdd& x : xs) r = m.Bdd_and(r, x);
    return r;
  }
  list_bdd at(const bdd& f, int level) {
    list_bdd list{m.Bdd_one(), m.Bdd_one()};  // emptied by the call
    m.Bdd_sop(f, list, level);
    return list;
  }
  bddpp_manager m;
  std::vector<bdd> v;
  bdd a, b, c, d, e;
};

TEST_F(sop, constants_at_every_level) {
  for (int level : {0, 1, 2, 3, 7, -1}) {
    EXPECT_EQ(at(m.Bdd_one(), level), list_bdd{m.Bdd_one()}) << level;
    if (level == 1) {
      EXPECT_EQ(at(m.Bdd_zero(), level), list_bdd{m.Bdd_zero()});
    } else {
      EXPECT_TRUE(at(m.Bdd_zero(), level).empty()) << level;
    }
    EXPECT_EQ(receptivity(m, m.Bdd_zero(), level), "0");
    EXPECT_EQ(receptivity(m, m.Bdd_one(), level), "1");
  }
}

TEST_F(sop, a_or_b_at_each_level) {
  bdd f = m.Bdd_or(a, b);
  EXPECT_EQ(at(f, 0), (list_bdd{a, And({n(a), b})}));
  EXPECT_EQ(at(f, 1), (list_bdd{a, b}));
  EXPECT_EQ(at(f, 2), (list_bdd{a, b}));
  EXPECT_EQ(at(f, 3), (list_bdd{a, b}));
  EXPECT_EQ(at(f, 9), at(f, 0));  // any other level is level 0
  for (const bdd& literal : {a, n(b), e}) {
    for (int level : {0, 1, 2, 3}) EXPECT_EQ(at(literal, level), list_bdd{literal}) << level;
  }
}

TEST_F(sop, level_3_with_fewer_than_four_variables_is_level_2) {
  bddpp_manager small;
  bdd x = small.New_var_last("x"), y = small.New_var_last("y"), z = small.New_var_last("z");
  bdd f = small.Bdd_or(small.Bdd_and(x, small.Bdd_not(y)), small.Bdd_xor(y, z));
  for (const bdd& g : {f, x, small.Bdd_one(), small.Bdd_zero()}) {
    list_bdd level2, level3;
    small.Bdd_sop(g, level2, 2);
    CaptureStderr();
    small.Bdd_sop(g, level3, 3);
    EXPECT_EQ(GetCapturedStderr(), "");  // no lookup of a missing variable
    EXPECT_EQ(level3, level2);
  }
}

TEST_F(sop, tabulated_covers) {
  // Row 1, in the order of the table: b'c + b'd + ac + a'd + bc'd'.
  list_bdd row1 = {And({n(b), c}), And({n(b), d}), And({a, c}), And({n(a), d}),
                   And({b, n(c), n(d)})};
  bdd f = m.Bdd_zero();
  for (const bdd& p : row1) f = m.Bdd_or(f, p);
  EXPECT_EQ(at(f, 3), row1);
  EXPECT_NE(at(f, 2), row1);
  EXPECT_EQ(receptivity(m, f, 3),
            "not b and c or not b and d or a and c or not a and d or b and not c and not d");
  // With a fifth variable in its support the function is not tabulated.
  bdd g = m.Bdd_and(f, e);
  EXPECT_EQ(at(g, 3), at(g, 2));
  EXPECT_EQ(disjunction(at(g, 3)), truth_table(g));

  // Every row: a function of its own, recognised with its products in order.
  std::vector<table> seen;
  for (const char* cover : zel::kTabulatedCovers) {
    list_bdd products = zel::tabulated_cover_products(m, cover);
    ASSERT_FALSE(products.empty()) << cover;
    bdd h = m.Bdd_zero();
    for (const bdd& p : products) {
      EXPECT_TRUE(m.Bdd_is_cube(p)) << cover;
      h = m.Bdd_or(h, p);
    }
    EXPECT_EQ(support_of(truth_table(h), 5), (std::set<long>{0, 1, 2, 3})) << cover;
    for (const table& t : seen) EXPECT_NE(t, truth_table(h)) << cover;
    seen.push_back(truth_table(h));
    EXPECT_EQ(at(h, 3), products) << cover;
  }
  EXPECT_EQ(seen.size(), 34u);
}

TEST_F(sop, prime_and_essential_implicants) {
  // ab + a'c: primes ab, a'c and the consensus bc, which is not essential.
  bdd f = m.Bdd_or(And({a, b}), And({n(a), c}));
  list_bdd primes, essentials, others;
  m.Bdd_prime_implicants(f, primes);
  EXPECT_THAT(primes, testing::UnorderedElementsAre(And({a, b}), And({n(a), c}), And({b, c})));
  m.Bdd_essential_implicants(f, essentials, others);
  EXPECT_THAT(essentials, testing::UnorderedElementsAre(And({a, b}), And({n(a), c})));
  EXPECT_EQ(others, list_bdd{And({b, c})});
  // The essentials cover f: level 2 adds no other prime.
  EXPECT_THAT(at(f, 2), testing::UnorderedElementsAre(And({a, b}), And({n(a), c})));
  EXPECT_EQ(at(f, 2).size(), 2u);

  // Constants: one is essential, zero is not.
  m.Bdd_essential_implicants(m.Bdd_one(), essentials, others);
  EXPECT_EQ(essentials, list_bdd{m.Bdd_one()});
  EXPECT_TRUE(others.empty());
  m.Bdd_essential_implicants(m.Bdd_zero(), essentials, others);
  EXPECT_TRUE(essentials.empty());
  EXPECT_EQ(others, list_bdd{m.Bdd_zero()});

  // The cyclic function a'b + b'c + ac' (and its dual) has six primes and no
  // essential one.
  bdd cyclic = m.Bdd_or(m.Bdd_or(And({n(a), b}), And({n(b), c})), And({a, n(c)}));
  m.Bdd_prime_implicants(cyclic, primes);
  EXPECT_EQ(primes.size(), 6u);
  m.Bdd_essential_implicants(cyclic, essentials, others);
  EXPECT_TRUE(essentials.empty());
  EXPECT_EQ(others.size(), 6u);
}

TEST_F(sop, level_2_takes_level_1_only_when_strictly_shorter) {
  // Truth tables over a, b, c, d by minterm number (bit i is variable i).
  // Here the greedy choice among primes needs four products, level 1 three.
  bdd shorter = m.Bdd_function_by_id(1511, 4, v.data());
  list_bdd level1 = at(shorter, 1);
  EXPECT_EQ(level1, (list_bdd{And({a, n(b), n(d)}), And({b, c, n(d)}), And({n(a), n(c)})}));
  EXPECT_EQ(at(shorter, 2), level1);
  // Here both have three products: level 2 keeps its own.
  bdd tie = m.Bdd_function_by_id(61, 3, v.data());
  EXPECT_EQ(at(tie, 1), (list_bdd{And({n(b), c}), And({b, n(c)}), And({n(a), n(b)})}));
  EXPECT_EQ(at(tie, 2), (list_bdd{And({b, n(c)}), And({n(b), c}), And({n(a), n(c)})}));
}

// For random functions of up to 8 variables: every level's sum is the
// function and reads back through the expression parser; level 0 products are
// disjoint path cubes, the others implicants; level 1 is irredundant; level 2
// is made of primes unless it is level 1's list.
TEST(sop_property, sums_are_the_function_and_parse_back) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 160; ++round) {
    bddpp_manager m;
    int vars = 1 + round % 8;
    std::vector<bdd> x;
    for (int i = 0; i < vars; ++i) x.push_back(m.New_var_last("v" + std::to_string(i)));
    // A random truth table, sometimes sparse, sometimes dense.
    int density = std::uniform_int_distribution<int>(5, 95)(rng);
    bdd f = m.Bdd_zero();
    for (long minterm = 0; minterm < (1L << vars); ++minterm)
      if (std::uniform_int_distribution<int>(0, 99)(rng) < density)
        f = m.Bdd_or(f, m.Minterm(minterm, vars, x.data()));
    const table expected = truth_table(f);
    for (int level = 0; level <= 3; ++level) {
      list_bdd list;
      m.Bdd_sop(f, list, level);
      SCOPED_TRACE("round " + std::to_string(round) + " level " + std::to_string(level));
      EXPECT_EQ(disjunction(list), expected);
      for (size_t i = 0; i < list.size(); ++i) {
        const table p = truth_table(list[i]);
        EXPECT_EQ(p & ~expected, table());  // an implicant
        if (level == 0) {
          for (size_t j = 0; j < i; ++j) EXPECT_EQ(p & truth_table(list[j]), table());
        }
      }
      if (level == 1 && !m.Bdd_is_tautology(f)) {
        for (size_t i = 0; i < list.size(); ++i) {
          table others;
          for (size_t j = 0; j < list.size(); ++j)
            if (j != i) others |= truth_table(list[j]);
          EXPECT_NE(others, expected) << "redundant product " << i;
        }
      }
      if (level == 2) {
        list_bdd primes, level1;
        m.Bdd_prime_implicants(f, primes);
        m.Bdd_sop(f, level1, 1);
        bool all_primes = true;
        for (const bdd& p : list)
          all_primes = all_primes && std::find(primes.begin(), primes.end(), p) != primes.end();
        EXPECT_TRUE(all_primes || list == level1);
        EXPECT_LE(list.size(), level1.size());
      }
      int status = -1;
      std::string text = receptivity(m, f, level);
      bdd back = m.Parse_expression(text, status);
      EXPECT_EQ(status, 0) << text;
      EXPECT_EQ(back, f) << text;
    }
  }
}

TEST(sop_primes, each_prime_is_maximal) {
  std::mt19937 rng(5);
  for (int round = 0; round < 40; ++round) {
    bddpp_manager m;
    std::vector<bdd> x;
    for (int i = 0; i < 5; ++i) x.push_back(m.New_var_last("v" + std::to_string(i)));
    unsigned t = std::uniform_int_distribution<unsigned>()(rng);
    bdd f = m.Bdd_function_by_id(t, 5, x.data());
    list_bdd primes;
    m.Bdd_prime_implicants(f, primes);
    if (m.Bdd_is_tautology(f)) continue;
    const table tf = truth_table(f);
    table covered;
    for (const bdd& p : primes) {
      ASSERT_TRUE(m.Bdd_is_cube(p));
      EXPECT_EQ(truth_table(p) & ~tf, table());
      // Dropping any literal leaves the function.
      for (long id : support_of(truth_table(p), 5)) {
        bdd wider = m.Bdd_exist(p, x[id]);
        EXPECT_NE(truth_table(wider) & ~tf, table()) << "not prime";
      }
      covered |= truth_table(p);
    }
    EXPECT_EQ(covered, tf);
  }
}

TEST_F(sop, printing) {
  bdd a_not_b = And({a, n(b)});
  bdd a_or_b = m.Bdd_or(a, b);
  struct Case {
    std::string got;
    std::string expected;
  } cases[] = {
      {receptivity(m, a_not_b, 2), "a and not b"},
      {receptivity(m, a_or_b, 2), "a or b"},
      {receptivity(m, a_or_b, 0), "a or not a and b"},
      {receptivity(m, m.Bdd_zero(), 2), "0"},
      {receptivity(m, m.Bdd_one(), 2), "1"},
      {m.Print_sop_to_ESTEREL_String(m.Bdd_one(), 1), "tick"},
      {m.Print_sop_to_ESTEREL_String(m.Bdd_zero(), 1), "not tick"},
      {m.Print_sop_to_ESTEREL_String(a_or_b, 0), "a or not a and b"},
      {m.Print_sop_to_VHDL_String(a_or_b, 1), "(a) or (b)"},
      {m.Print_sop_to_VHDL_String(And({a, b}), 1), "a and b"},
      {m.Print_sop_to_VHDL_String(m.Bdd_one(), 1), "'1'"},
      {m.Print_sop_to_VHDL_String(m.Bdd_zero(), 1), "'0'"},
      {m.Print_product_to_String_pref_suff(" and ", "not ", "", a_not_b, "s.", "_v"),
       "s.a_v and not s.b_v"},
      {m.Print_sop_to_String_pref_suff(" | ", "&", "~", "", a_or_b, "<", ">", 1), "<a> | <b>"},
      {m.Print_product_to_String("", "", "", And({n(a), n(c), e})), "ace"},
      {m.Print_product_to_String(".", "", "'", m.Bdd_zero()), "0"},
      {m.Print_product_to_String(".", "", "'", m.Bdd_one()), "1"},
      // Literals in variable order, whatever the order of construction.
      {m.Print_product_to_String("*", "-", "", And({e, n(c), a})), "a*-c*e"},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected);

  std::ostringstream out;
  m.Print_sop(" + ", ".", "", "'", out, a_not_b, 1);
  EXPECT_EQ(out.str(), "a.b'");
  out.str("");
  m.Print_product(".", "!", "", out, a_not_b);
  m.Print_product_pref_suff(".", "!", "", out, a_not_b, "[", "]");
  m.Print_sop_pref_suff("+", ".", "!", "", out, a_or_b, "p_", "", 1);
  EXPECT_EQ(out.str(), "a.!b[a].![b]p_a+p_b");
  out.str("");
  zel::Print_debug_bdd(out, a_not_b);
  out << "|";
  zel::Print_debug_bdd(out, a_or_b);
  EXPECT_EQ(out.str(), "a . !b|a + !a . b");
  out.str("");
  m.Print_cat_product(" & ", "!", "", out, a_not_b, "x");
  out << "|";
  m.Print_cat_sop(" | ", " & ", "!", "", out, a_or_b, "x", 1);
  out << "|";
  m.Print_cat_sop(" | ", " & ", "!", "", out, m.Bdd_zero(), "x", 0);
  out << "|";
  m.Print_cat_sop(" | ", " & ", "!", "", out, And({n(a), e}), "x", 1);
  EXPECT_EQ(out.str(), "x[0] & !x[1]|x[0] | x[1]|0|!x[0] & x[4]");

  // Display names are printed; lookups still use the creation names.
  m.Rename_var("alpha", "a");
  EXPECT_EQ(receptivity(m, And({a, b}), 2), "alpha and b");
}

TEST_F(sop, misuse) {
  bddpp_manager other;
  bdd foreign = other.New_var_last("z");
  std::ostringstream handle;
  handle << foreign;
  EXPECT_EXIT(
      {
        list_bdd list;
        m.Bdd_sop(foreign, list, 1);
      },
      testing::ExitedWithCode(1),
      testing::Eq("ERROR in bddpp_manager::Bdd_sop():\n   bdd : " + handle.str() +
                  ", is not allocated or associated with a bad BDD manager...\n"));
  EXPECT_EXIT(receptivity(m, bdd(), 2), testing::ExitedWithCode(1),
              testing::StartsWith("ERROR in bddpp_manager::Bdd_sop():\n"));
  // A product of another manager is refused instead of read with this
  // manager's tables.
  CaptureStderr();
  EXPECT_EQ(m.Print_product_to_String(".", "!", "", foreign), "?");
  EXPECT_NE(GetCapturedStderr(), "");

  // The obsolete array form.
  bdd array[4];
  CaptureStderr();
  int count = m.Bdd_sop(m.Bdd_or(a, b), array, 0);
  EXPECT_EQ(GetCapturedStderr(),
            "warning: calling obsolete version of bddpp_manager::Bdd_sop() ...\n");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(array[0], a);
  EXPECT_EQ(array[1], And({n(a), b}));
}

}  // namespace
}  // namespace zel_test
