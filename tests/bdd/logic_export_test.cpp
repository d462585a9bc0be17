// Cube tables, netlists, numeric literal codes, truth tables and fixed
// points. The files that other tools read are also checked by those tools
// (logic_export_consumers.sh).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::ExitedWithCode;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// a, b, c, d appended, then the output variable o.
class logic_export : public testing::Test {
 protected:
  // Five appends in a row make id and index agree, from a = 0 to o = 4. The tests count on this
  // when they index numbers by position, key the codes by id or rename id 1 to reach b.
  void SetUp() override {
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
    d = m.New_var_last("d");
    o = m.New_var_last("o");
  }
  // The text of a writer.
  static std::string text(const std::function<void(std::ostream&)>& write) {
    // The writer runs before this returns, so the lambdas of the tests can capture their locals by
    // reference.
    std::ostringstream out;
    write(out);
    return out.str();
  }
  // Declared before the handles because members are destroyed in reverse order: the handles give
  // back their references while the manager still exists.
  bddpp_manager m;
  bdd a, b, c, d, o;
};

// Replaces each {key} of a template by the global id of the key's node.
std::string with_ids(std::string text, const std::map<std::string, const bdd_node*>& nodes) {
  // A key missing from the map leaves its marker in the text, and the comparison then fails with
  // the marker visible.
  for (const auto& [key, node] : nodes) {
    const std::string marker = "{" + key + "}";
    // The search restarts at the beginning after each replacement. It ends because a global id is
    // written in digits and cannot form a new marker.
    for (std::size_t at; (at = text.find(marker)) != std::string::npos;)
      text.replace(at, marker.size(), std::to_string(node->global_id()));
  }
  return text;
}

TEST_F(logic_export, cube_tables) {
  // Indexed by variable id: a is written as 10, b as 11 and o as 14. With d as the output and b or
  // c as the function, the header is therefore "11 12 13:".
  long numbers[] = {10, 11, 12, 13, 14};
  bdd a_or_not_c = m.Bdd_or(a, m.Bdd_not(c));
  struct {
    const char* what;
    std::function<void(std::ostream&)> write;
    const char* expected;
  } cases[] = {
      {"blif a and not b",
       [&](std::ostream& out) { m.BLIF_print(out, o, m.Bdd_and(a, m.Bdd_not(b)), 1); },
       ".names  a b o\n10 1\n"},
      {"blif one", [&](std::ostream& out) { m.BLIF_print(out, o, m.Bdd_one(), 1); },
       ".names  o\n1\n"},
      {"blif zero", [&](std::ostream& out) { m.BLIF_print(out, o, m.Bdd_zero(), 1); },
       ".names  o\n0\n"},
      {"blif two products",
       [&](std::ostream& out) { m.BLIF_print(out, o, m.Bdd_or(m.Bdd_and(a, b), c), 1); },
       ".names  a b c o\n11- 1\n--1 1\n"},
      {"lec single literal", [&](std::ostream& out) { m.LEC_print(out, numbers, a, b, 1); },
       "11 10:\n1  1;\n"},
      {"lec two products",
       [&](std::ostream& out) { m.LEC_print(out, numbers, d, m.Bdd_or(b, c), 1); },
       "11 12 13:\n1 -  1,\n- 1  1;\n"},
      {"lec constant", [&](std::ostream& out) { m.LEC_print(out, numbers, o, m.Bdd_one(), 1); },
       "14:\n1;\n"},
      // An output without a variable has no number: it is written as the constant.
      {"lec constant output",
       [&](std::ostream& out) { m.LEC_print(out, numbers, m.Bdd_one(), a, 1); }, "10 1:\n1  1;\n"},
      {"pla texts",
       [&](std::ostream& out) {
         // After the two texts put around a name come the opening text, the end of the header, the
         // separator between cubes, the text after the last cube and the one after each input
         // column. The two cubes 1- and -0 so become "1,-, 1|-,0, 1.".
         m.PLA_print_pref_suff(out, o, a_or_not_c, "<", ">", "H ", "=", "|", ".", ",", 1);
       },
       "H <a> <c> <o>=1,-, 1|-,0, 1."},
      {"pla renamed",
       [&](std::ostream& out) {
         // Same table with the numbers in place of the names: a, c and o have ids 0, 2 and 4,
         // which give v10_, v12_ and v14_. The empty column text leaves the input characters side
         // by side.
         m.PLA_print_pref_suff_with_renaming(out, o, a_or_not_c, "v", "_", "", ":", "/", "!", "", 1,
                                             numbers);
       },
       "v10_ v12_ v14_:1- 1/-0 1!"},
  };
  for (const auto& t : cases) EXPECT_EQ(text(t.write), t.expected) << t.what;
}

// The header names each column by the variable at that index, which is not
// the variable of that id once a variable was inserted.
TEST_F(logic_export, cube_table_columns_follow_the_order) {
  // z takes id 5 and index 0, which moves b from index 1 to 2. Naming the columns by id instead
  // would give a for index 0 and c for index 2.
  bdd z = m.New_var_before(0, "z");
  EXPECT_EQ(text([&](std::ostream& out) { m.BLIF_print(out, o, m.Bdd_and(m.Bdd_not(z), b), 1); }),
            ".names  z b o\n01 1\n");
}

// Every form, on f = (a and b) or not c: its root A, the node B of
// b or not c, c's node and the terminal.
TEST_F(logic_export, netlist_forms) {
  // The root tests a. Its then branch is b or not c, and its else branch is not c, reached by a
  // complemented link to c's node. B has the same complemented else link, so c's node is shared
  // and has one line in each netlist that writes it.
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_not(c));
  const bdd_node* B = f.node()->then_node;
  // The expected texts hold markers instead of numbers, because global ids depend on how many
  // nodes were created before. Nodes a and b are added further down, since just the VHDL text
  // names them.
  std::map<std::string, const bdd_node*> ids{
      {"A", f.node()}, {"B", B}, {"c", c.node()}, {"1", m.one_node}};
  // Checks that the then child really tests b before its global id is put into the expected texts.
  ASSERT_EQ(B->id, 1);
  struct {
    const char* what;
    std::function<void(std::ostream&)> write;
    const char* expected;
  } cases[] = {
      {"arrays",
       [&](std::ostream& out) {
         // The texts stand for or, and, the opening and closing of a negation, the two sides of an
         // input name, the false constant, the end of a line and the array. The terminal has no
         // input to name, so it is written as the negation of false. Children come before their
         // parents, so a line refers to entries already assigned.
         m.Print_node_for_eval(" | ", " & ", "!(", ")", "<", ">", "0", " ;", "T", out, f.node());
       },
       "   T[{1}]= !(0) ;\n"
       "  T[{c}]= <c> ;\n"
       "  T[{B}]= <b> & T[{1}] | !(<b>) & !(T[{c}]) ;\n"
       "  T[{A}]= <a> & T[{B}] | !(<a>) & !(T[{c}]) ;\n"},
      {"arrays with a line prefix",
       [&](std::ostream& out) {
         // The additional text before the array name starts each line in place of the blanks. An
         // empty closing text turns the negation into a plain prefix, as in "not b".
         m.Print_node_for_eval(" or ", " and ", "not ", "", "", "", "false", ";", "\t", "s", out,
                               f.node());
       },
       "\ts[{1}]= not false;\n"
       "\ts[{c}]= c;\n"
       "\ts[{B}]= b and s[{1}] or not b and not s[{c}];\n"
       "\ts[{A}]= a and s[{B}] or not a and not s[{c}];\n"},
      {"arrayless",
       [&](std::ostream& out) {
         // Without an array the global id is joined to the name by an underscore, so each node
         // becomes a variable of its own.
         m.Print_node_for_eval_arrayless(" | ", " & ", "!(", ")", "", "", "0", ";", "w", out,
                                         f.node());
       },
       "   w_{1}= !(0);\n"
       "  w_{c}= c;\n"
       "  w_{B}= b & w_{1} | !(b) & !(w_{c});\n"
       "  w_{A}= a & w_{B} | !(a) & !(w_{c});\n"},
      {"arrayless with a line prefix",
       [&](std::ostream& out) {
         m.Print_node_for_eval_arrayless(" | ", " & ", "!(", ")", "", "", "0", ";", "> ", "w", out,
                                         f.node());
       },
       "> w_{1}= !(0);\n"
       "> w_{c}= c;\n"
       "> w_{B}= b & w_{1} | !(b) & !(w_{c});\n"
       "> w_{A}= a & w_{B} | !(a) & !(w_{c});\n"},
      {"nusmv",
       [&](std::ostream& out) { m.Print_node_for_eval_NUSMV("in.", "", "  ", "n", out, f.node()); },
       "  n_{1}:= TRUE;\n"
       "  n_{c}:= in.c;\n"
       "  n_{B}:= in.b & n_{1} | !in.b & !n_{c};\n"
       "  n_{A}:= in.a & n_{B} | !in.a & !n_{c};\n"},
      // Variable nodes write nothing: their signals are the inputs.
      {"vhdl", [&](std::ostream& out) { m.Print_node_for_eval_VHDL("S", out, f.node()); },
       "      S({1}) <= '1';\n"
       "      S({B}) <= (S({b}) and S({1})) or (not S({b}) and not S({c}));\n"
       "      S({A}) <= (S({a}) and S({B})) or (not S({a}) and not S({c}));\n"},
      {"blif", [&](std::ostream& out) { m.Print_node_for_eval_BLIF("[", "]", "n", out, f.node()); },
       ".names n_{1}\n1\n\n"
       ".names [c] n_{c}\n1 1\n\n"
       ".names [b] n_{1} n_{c} n_{B}\n11- 1\n0-0 1\n\n"
       ".names [a] n_{B} n_{c} n_{A}\n11- 1\n0-0 1\n\n"},
  };
  ids["a"] = a.node();
  ids["b"] = b.node();
  for (const auto& t : cases) {
    // The writers mark what they write and skip marked nodes. Without this call the marks left by
    // one row would empty the text of the next.
    m.Bdd_global_clear_marks();
    EXPECT_EQ(text(t.write), with_ids(t.expected, ids)) << t.what;
    // Everything is marked now: a second call writes nothing.
    EXPECT_EQ(text(t.write), "") << t.what;
  }
}

// Two functions written one after the other share their common nodes; the
// else link decides the last row of a BLIF gate.
TEST_F(logic_export, netlists_write_shared_nodes_once) {
  // f is a ? b : 0, with a complemented else link to the terminal, so its last row is "0-0 1". The
  // plain else link of g gives "0-1 1".
  bdd f = m.Bdd_and(a, b);
  bdd g = m.Bdd_or(c, b);  // b ? 1 : c, a normal else link
  // Both functions are cleared before the first write and not in between. The terminal, written
  // with f, is thus still marked when g is written, and the second text has no gate for it.
  m.Bdd_clear_marks(f);
  m.Bdd_clear_marks(g);
  std::string first =
      text([&](std::ostream& out) { m.Print_node_for_eval_BLIF("", "", "n", out, f.node()); });
  std::string second =
      text([&](std::ostream& out) { m.Print_node_for_eval_BLIF("", "", "n", out, g.node()); });
  std::map<std::string, const bdd_node*> ids{
      {"f", f.node()}, {"g", g.node()}, {"b", b.node()}, {"c", c.node()}, {"1", m.one_node}};
  EXPECT_EQ(first, with_ids(".names b n_{b}\n1 1\n\n"
                            ".names n_{1}\n1\n\n"
                            ".names a n_{b} n_{1} n_{f}\n11- 1\n0-0 1\n\n",
                            ids));
  EXPECT_EQ(second, with_ids(".names c n_{c}\n1 1\n\n"
                             ".names b n_{1} n_{c} n_{g}\n11- 1\n0-1 1\n\n",
                             ids));
  // A null node writes nothing.
  EXPECT_EQ(
      text([&](std::ostream& out) { m.Print_node_for_eval_NUSMV("", "", "", "n", out, nullptr); }),
      "");
}

TEST_F(logic_export, vhdl_inputs_and_root_names) {
  std::string gid_a = std::to_string(a.node()->global_id());
  // Cleared first, so that the mark found on a's node below can come from the input writer alone.
  m.Bdd_global_clear_marks();
  EXPECT_EQ(text([&](std::ostream& out) {
              m.Print_node_for_eval_VHDL_input("in_", "(0)", "S", out, "a");
            }),
            "      S(" + gid_a + ") <= in_a(0);\n");
  EXPECT_NE(a.node()->mark, 0);
  // The node of a is already marked here, and the reset line is written all the same: unlike the
  // netlist writers, this helper is not held back by a mark.
  EXPECT_EQ(text([&](std::ostream& out) { m.Print_node_for_eval_VHDL_reset_input("S", out, "a"); }),
            "      S(" + gid_a + ") <= '0';\n");
  // Display names are what the helpers look for.
  m.Change_name_by_id(1, "bee");
  std::string gid_b = std::to_string(b.node()->global_id());
  EXPECT_EQ(
      text([&](std::ostream& out) { m.Print_node_for_eval_VHDL_input("", "", "S", out, "bee"); }),
      "      S(" + gid_b + ") <= bee;\n");
  // The declared name no longer matches after the renaming. An unmatched name gives an empty text
  // and not an error, as "zz" does below.
  EXPECT_EQ(
      text([&](std::ostream& out) { m.Print_node_for_eval_VHDL_input("", "", "S", out, "b"); }),
      "");
  EXPECT_EQ(
      text([&](std::ostream& out) { m.Print_node_for_eval_VHDL_reset_input("S", out, "zz"); }), "");

  bdd f = m.Bdd_and(a, b);
  std::string gid_f = std::to_string(f.node()->global_id());
  EXPECT_EQ(f.vhdl_node_name("S"), "S(" + gid_f + ")");
  // The link type belongs to the handle, so f and its complement name the same signal and differ
  // by the "not". Zero follows the same rule: it is the complemented terminal, whose global id is
  // 1.
  EXPECT_EQ(m.Bdd_not(f).vhdl_node_name("sig"), "not sig(" + gid_f + ")");
  EXPECT_EQ(m.Bdd_zero().vhdl_node_name("S"), "not S(1)");
  // A default handle has no node to take a number from.
  EXPECT_EQ(bdd().vhdl_node_name("S"), "?");
}

TEST_F(logic_export, lustre_nodes_used) {
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_not(c));
  bdd g = m.Bdd_and(a, d);
  // The array is indexed by global id. Bdd_total_size is one more than the highest id given so
  // far, so it must be read after f and g are built.
  std::vector<int> used(static_cast<std::size_t>(m.Bdd_total_size()), 0);
  m.Bdd_global_clear_marks();
  bdd_node::Lustre_writing_node_used(used.data(), c.node());  // marked: not reached again
  // The flags are wiped but the marks stay. The walk from f then stops at c's node, and the
  // terminal, reached through c or marked with it, is not flagged either.
  std::fill(used.begin(), used.end(), 0);
  bdd_node::Lustre_writing_node_used(used.data(), f.node());
  bdd_node::Lustre_writing_node_used(used.data(), nullptr);
  std::vector<int> expected(used.size(), 0);
  for (const bdd_node* n : {f.node(), f.node()->then_node}) expected[n->global_id()] = 1;
  EXPECT_EQ(used, expected);
  // The root of g is not part of f, so the walk has left it unmarked.
  EXPECT_EQ(g.node()->mark, 0);
  // With the marks gone the same walk flags four nodes: the two expected before, then c's node and
  // the terminal.
  m.Bdd_global_clear_marks();
  std::fill(used.begin(), used.end(), 0);
  bdd_node::Lustre_writing_node_used(used.data(), f.node());
  for (const bdd_node* n : {c.node(), m.one_node}) expected[n->global_id()] = 1;
  EXPECT_EQ(used, expected);
}

TEST_F(logic_export, numeric_literal_codes) {
  // Maps a variable id to its code: a is 5, b is 2 and c is 9. A positive literal prints its code
  // unchanged when the flag is false. With the flag and offset 3, a and c print 11 and 15, while
  // the negative b still prints 5.
  std::map<long, int> codes{{0, 5}, {1, 2}, {2, 9}};
  bdd product = m.Bdd_and(a, m.Bdd_and(m.Bdd_not(b), c));
  struct {
    bdd f;
    int offset;
    bool flag;
    const char* expected;
  } cases[] = {
      {m.Bdd_zero(), 3, false, "0"},
      {m.Bdd_one(), 3, true, "1"},
      // b is negative: offset 3 is not below its code 2, so 2 + 3.
      {product, 3, false, "5,5,9"},
      {product, 3, true, "11,5,15"},
      // offset 1 is below 2: 2 - 1.
      {product, 1, false, "5,1,9"},
      {m.Bdd_not(c), 4, false, "5"},
  };
  // The last row takes the subtracting branch too: offset 4 is below c's code 9, so not c prints 9
  // - 4 = 5.
  for (const auto& t : cases)
    EXPECT_EQ(
        text([&](std::ostream& out) { m.Print_cat_product(out, t.f, codes, t.offset, t.flag); }),
        t.expected);
  std::map<long, int> without_b{{0, 5}, {2, 9}};
  std::ostringstream out;
  // The call ends the process, so it runs in a child process and the test goes on. The 1 in the
  // message is the id of b, which has no code; the positive literal below is refused in the same
  // way.
  EXPECT_EXIT(m.Print_cat_product(out, m.Bdd_and(a, m.Bdd_not(b)), without_b, 1, false),
              ExitedWithCode(1),
              testing::Eq("****error:print_cat_product:1 is not a valid index \n"));
  EXPECT_EXIT(m.Print_cat_product(out, m.Bdd_and(a, b), without_b, 1, false), ExitedWithCode(1),
              testing::Eq("****error:print_cat_product:1 is not a valid index \n"));
}

TEST_F(logic_export, truth_tables) {
  // The first variable is bit 0 of the entry's position and the second is bit 1. So b over {a, b}
  // is 1 at positions 2 and 3, giving "0011".
  bdd ab[] = {a, b};
  bdd only_b[] = {b};
  struct {
    const char* what;
    bdd f;
    int k;
    const bdd* vars;
    std::string expected;
  } cases[] = {
      {"a and b", m.Bdd_and(a, b), 2, ab, "0001"},
      {"b, bit 1 of the minterm", b, 2, ab, "0011"},
      {"a or c: c is left", m.Bdd_or(a, c), 2, ab, "?1?1"},
      {"no variable", m.Bdd_one(), 0, ab, "1"},
      {"not b over b", m.Bdd_not(b), 1, only_b, "10"},
  };
  for (const auto& t : cases) {
    // One character more than the table, so that a write past the 2^k entries would change the
    // final '#'. For k = 0 the table still has one entry.
    std::string buffer(t.expected.size() + 1, '#');
    m.Truth_table(t.f, t.k, t.vars, buffer.data());
    EXPECT_EQ(buffer, t.expected + "#") << t.what;  // no terminating character
  }
  // Two variables need four entries. Where the character table shows '?', this one holds the
  // function that is left: with a = 0, a or c becomes c.
  std::vector<bdd> results(4);
  m.Bdd_truth_table(m.Bdd_or(a, c), 2, ab, results.data());
  EXPECT_EQ(results, (std::vector<bdd>{c, m.Bdd_one(), c, m.Bdd_one()}));
  // Tables beyond 2^30 entries, and negative sizes, are not filled.
  std::string untouched(8, '#');
  // Both sides of the valid range. The buffers have 8 and 4 entries, far too few for 2^31, so
  // these sizes must be refused before anything is stored.
  for (int k : {31, 32, 40, -1, -2}) {
    m.Truth_table(a, k, ab, untouched.data());
    m.Bdd_truth_table(a, k, ab, results.data());
  }
  EXPECT_EQ(untouched, std::string(8, '#'));
  EXPECT_EQ(results[0], c);
}

TEST(logic_export_fixed_points, feedback_equations) {
  // Writing F for the function associated with x, the outcome follows from F at x = 0 and x = 1.
  // For x or y these are y and 1, the two stability points. Where F(0) = 1 and F(1) = 0, x flips
  // forever: that is y for x xor y, and y'.z for the third row. The last line of such a report
  // shows the complement of that condition.
  struct {
    const char* what;
    std::function<bdd(bddpp_manager&, const bdd&, const bdd&, const bdd&)> association;
    const char* expected;
  } cases[] = {
      {"x = x or y",
       [](bddpp_manager& m, const bdd& x, const bdd& y, const bdd&) { return m.Bdd_or(x, y); },
       "\n  ==> two stability points : x'= y, x''= 1"},
      {"x = x xor y",
       [](bddpp_manager& m, const bdd& x, const bdd& y, const bdd&) { return m.Bdd_xor(x, y); },
       "\n  ==> oscillation on x  for y\n  ==> stabilisation when x = y'\n"},
      {"x = not x and not y and z",
       [](bddpp_manager& m, const bdd& x, const bdd& y, const bdd& z) {
         return m.Bdd_and(m.Bdd_not(x), m.Bdd_and(m.Bdd_not(y), z));
       },
       "\n  ==> oscillation on x  for y'.z\n  ==> stabilisation when x = y + z'\n"},
      {"x = y: no loop", [](bddpp_manager&, const bdd&, const bdd& y, const bdd&) { return y; },
       "\n  ==> no variable depends on itself through its association: y"},
  };
  for (const auto& t : cases) {
    // A new manager for each row, because an association is stored in the manager and would
    // otherwise still be there for the next row.
    bddpp_manager m;
    bdd x = m.New_var_last("x"), y = m.New_var_last("y"), z = m.New_var_last("z");
    // This closes the loop: x is now defined by a function that may depend on x itself. The
    // printer gets just the variable and finds the function through the association.
    m.Bdd_assoc_bdd_to_var(t.association(m, x, y, z), x);
    std::ostringstream out;
    m.Print_Fixes_Points(out, x);
    EXPECT_EQ(out.str(), t.expected) << t.what;
  }
}

}  // namespace
}  // namespace zel_test
