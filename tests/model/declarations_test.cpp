/*
 * Pins down how the declaration classes behave as plain values: what a default object holds, what
 * constructors and setters store, which texts equality and ordering look at, and the exact text
 * put_zel writes. Each test builds its own objects, so no test relies on another or on run order.
 * Output checks go through one helper that turns a declaration into a string, and they compare
 * whole strings, so a changed space or newline in put_zel fails here.
 */
#include "model/declarations.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace zel {
namespace {

// Accepts any declaration type with a const put_zel that takes an output stream, so the classes
// need no common base for these tests.
template <typename Declaration>
String zel_text(const Declaration& d) {
  std::ostringstream os;
  d.put_zel(os);
  return os.str();
}

TEST(declarations, defaults_show_placeholders) {
  const zel_declaration_variables v;
  EXPECT_EQ(v.nom(), "?");
  EXPECT_EQ(v.typev(), "?");

  const zel_declaration_constants c;
  EXPECT_EQ(c.typev(), "?");
  EXPECT_EQ(c.name(), "?");
  // An unset slot reads as empty text rather than "?", and put_zel skips empty slots.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.value(i), "") << i;

  const zel_declaration_functions f;
  EXPECT_EQ(f.name(), "?");
  EXPECT_EQ(f.result(), "?");
  EXPECT_TRUE(f.arguments().empty());

  const zel_declaration_progs p;
  EXPECT_EQ(p.nom_module(), "?");
  EXPECT_EQ(p.nom_fichier(), "?");
  EXPECT_EQ(p.chemin(), "?");
  EXPECT_TRUE(p.my_inputs_list().empty());
  EXPECT_TRUE(p.my_outputs_list().empty());

  // The default object holds an empty initial name; the "---" marker comes from the two-argument
  // constructor.
  const zel_declaration_pres pre;
  EXPECT_EQ(pre.prename(), "");
  EXPECT_EQ(pre.actualname(), "");
  EXPECT_EQ(pre.initialname(), "");
}

TEST(declarations, variable_constructors_keep_type_then_name) {
  const String type = "bool";
  const String name = "I0";
  const zel_declaration_variables by_ref(type, name);
  const zel_declaration_variables by_pointer(&type, &name);
  EXPECT_EQ(by_ref.typev(), "bool");
  EXPECT_EQ(by_ref.nom(), "I0");
  EXPECT_EQ(by_pointer, by_ref);
  // A null type pointer is accepted and leaves the "?" placeholder in place.
  EXPECT_EQ(zel_declaration_variables(nullptr, &name).typev(), "?");
}

TEST(declarations, variables_order_by_name_then_type) {
  const zel_declaration_variables a_bool("bool", "a");
  const zel_declaration_variables a_int("int", "a");
  const zel_declaration_variables b_bool("bool", "b");
  EXPECT_TRUE(a_bool < a_int);
  EXPECT_FALSE(a_int < a_bool);
  // The name decides first, although constructors take the type first. Comparing types first would
  // put "bool" before "int" and reverse this result.
  EXPECT_TRUE(a_int < b_bool);
  EXPECT_FALSE(a_bool < a_bool);
  EXPECT_NE(a_bool, a_int);
  EXPECT_EQ(a_bool, zel_declaration_variables("bool", "a"));

  // Four entries go in and three remain, because the repeated a_bool is equivalent to the first
  // under operator<.
  const std::set<zel_declaration_variables> ordered{b_bool, a_int, a_bool, a_bool};
  ASSERT_EQ(ordered.size(), 3u);
  EXPECT_EQ(*ordered.begin(), a_bool);
  EXPECT_EQ(*ordered.rbegin(), b_bool);
}

TEST(declarations, constant_from_pairs_ignores_bad_slots_and_keeps_last) {
  testing::internal::CaptureStderr();
  // Pairs apply in list order, so slot 1 gets "A" and then "C". Slots 7 and -1 are dropped
  // silently, unlike in the value accessors, which report a bad slot on stderr.
  const zel_declaration_constants c("int", "N",
                                    list_assign_values{{1, "A"}, {7, "B"}, {1, "C"}, {-1, "D"}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(c.value(1), "C");
  for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(c.value(i), "") << i;
}

TEST(declarations, constant_from_array_copies_six_slots) {
  // Each text equals its own index, so a shifted or swapped copy would show up.
  const String values[6] = {"0", "1", "2", "3", "4", "5"};
  const zel_declaration_constants c("int", "N", values);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.value(i), std::to_string(i));
}

TEST(declarations, constant_value_outside_slots_reports) {
  zel_declaration_constants c("int", "N");
  c.value(5, "e");
  for (int bad : {-1, 6, 1000000}) {
    // Googletest allows one stderr capture at a time, so the getter's capture is read, and thereby
    // ended, before the setter's begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.value(bad), "???");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "internal error in zel_declaration_constants::value(int)! \n");
    testing::internal::CaptureStderr();
    c.value(bad, "x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "internal error in zel_declaration_constants::value(int,String)! \n");
  }
  // The rejected writes changed nothing: slot 5 still holds "e" and the others are empty.
  EXPECT_EQ(c, zel_declaration_constants("int", "N", list_assign_values{{5, "e"}}));
}

TEST(declarations, constants_differ_on_any_of_eight_texts) {
  // Slot 0 starts as "3", so writing "9" is a real change there as well as in the five empty
  // slots.
  const zel_declaration_constants base("int", "N", list_assign_values{{0, "3"}});
  for (int slot = 0; slot < 6; ++slot) {
    zel_declaration_constants other = base;
    other.value(slot, "9");
    EXPECT_NE(other, base) << slot;
  }
  zel_declaration_constants renamed = base;
  renamed.name("M");
  EXPECT_NE(renamed, base);
  zel_declaration_constants retyped = base;
  retyped.typev("bool");
  EXPECT_NE(retyped, base);
  EXPECT_EQ(zel_declaration_constants(base), base);
}

TEST(declarations, function_equality_takes_the_whole_argument_list) {
  const zel_declaration_functions f("int", "f", {"int", "bool"});
  EXPECT_EQ(f.result(), "int");
  EXPECT_EQ(f.name(), "f");
  EXPECT_EQ(f, zel_declaration_functions("int", "f", {"int", "bool"}));
  EXPECT_NE(f, zel_declaration_functions("int", "f", {"int"}));
  // Same types in another order make a different function, so the list is compared by position.
  EXPECT_NE(f, zel_declaration_functions("int", "f", {"bool", "int"}));
  EXPECT_NE(f, zel_declaration_functions("bool", "f", {"int", "bool"}));
  zel_declaration_functions g = f;
  g.arguments({});
  g.name("g");
  g.result("real");
  EXPECT_EQ(g, zel_declaration_functions("real", "g", {}));
}

TEST(declarations, programs_compare_names_not_signals) {
  const zel_declaration_progs p("dir", "file.zel", "mod", {{"bool", "a"}}, {}, {{"bool", "c"}});
  // All that differs from p is in the signal lists, which equality ignores; path, file and module
  // names decide.
  const zel_declaration_progs q("dir", "file.zel", "mod", {{"bool", "x"}, {"bool", "y"}}, {}, {});
  EXPECT_EQ(p, q);
  EXPECT_EQ(p.chemin(), "dir");
  EXPECT_EQ(p.nom_fichier(), "file.zel");
  EXPECT_EQ(p.nom_module(), "mod");
  EXPECT_NE(p, zel_declaration_progs("dir2", "file.zel", "mod", {}, {}, {}));
  EXPECT_NE(p, zel_declaration_progs("dir", "other.zel", "mod", {}, {}, {}));
  EXPECT_NE(p, zel_declaration_progs("dir", "file.zel", "other", {}, {}, {}));
}

TEST(declarations, pre_without_initial_gets_marker) {
  const zel_declaration_pres p("pA", "A");
  EXPECT_EQ(p.initialname(), "---");
  // The marker is stored as ordinary text, so passing "---" explicitly gives an equal object.
  EXPECT_EQ(p, zel_declaration_pres("pA", "A", "---"));
  zel_declaration_pres q = p;
  q.initialname("c0");
  EXPECT_NE(q, p);
}

TEST(declarations, entry_forms) {
  EXPECT_EQ(zel_text(zel_declaration_variables("bool", "I0")), "I0: bool");
  EXPECT_EQ(zel_text(zel_declaration_functions("int", "f", {"int", "bool"})), "int f(int,bool)");
  EXPECT_EQ(zel_text(zel_declaration_functions("int", "g", {})), "int g()");
  EXPECT_EQ(zel_text(zel_declaration_pres("pA", "A")), "pA A ---");
  EXPECT_EQ(zel_text(zel_declaration_pres("pA", "A", "c0")), "pA A c0");

  // Slot 0 is written without a label, and slots 1 to 5 each have their own. An empty slot loses
  // its label too: with only slots 2 and 4 set, the text goes from the name straight to
  // vhdl_assign and then lustre_assign.
  const struct {
    list_assign_values values;
    const char* expected;
  } constants[] = {
      {{}, "int N"},
      {{{0, "3"}, {1, "3u"}}, "int N \"3\" c_assign: \"3u\""},
      {{{5, "v"}}, "int N esterel_assign: \"v\""},
      {{{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}},
       "int N \"a\" c_assign: \"b\" vhdl_assign: \"c\" nusmv_assign: \"d\" lustre_assign: \"e\" "
       "esterel_assign: \"f\""},
      {{{2, "x"}, {4, "y"}}, "int N vhdl_assign: \"x\" lustre_assign: \"y\""},
  };
  for (const auto& c : constants) {
    EXPECT_EQ(zel_text(zel_declaration_constants("int", "N", c.values)), c.expected);
  }
}

TEST(declarations, program_block_lists_inputs_and_outputs) {
  const zel_declaration_progs p("path", "f", "m", {{"bool", "a"}, {"bool", "b"}}, {{"bool", "s"}},
                                {{"bool", "c"}});
  // Entries within a section are separated by a comma and newline, and a semicolon closes the
  // section. The "s" from the middle list appears nowhere in the text.
  EXPECT_EQ(zel_text(p),
            "\"path\": f: m: \nInput:\na: bool,\nb: bool;\nSensor:\n;\nOutput:\nc: bool;\n");
  // Empty lists keep their headings, each followed by a lone semicolon.
  const zel_declaration_progs empty(".", "m", "m", {}, {}, {});
  EXPECT_EQ(zel_text(empty), "\".\": m: m: \nInput:\n;\nSensor:\n;\nOutput:\n;\n");
}

// The empty type also shows that the colon and space are written regardless, so the line ends in a
// space.
TEST(declarations, texts_are_written_unchanged) {
  // No escaping: what is stored is what is written.
  EXPECT_EQ(zel_text(zel_declaration_variables("", "a \"b\",;")), "a \"b\",;: ");
}

}  // namespace
}  // namespace zel
