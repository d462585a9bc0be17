// The Esterel export: receptivity conversion, priority order, the module's
// declarations under each model, the branch of one state, the missing
// initial transition, and golden texts of the sample automaton.
#include "model/esterel_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "model/container.h"
#include "model/export_test_support.h"

namespace zel {
namespace {

using export_testing::exporter;
using export_testing::golden;
using export_testing::run_export;
using export_testing::sample_automaton;

TEST(esterel_export, receptivity_conversion) {
  // The conversion trims blanks and drops a leading <...> mark before it looks at the rest, so
  // "<2> 1" ends as "1" and becomes tick. An operator counts only as a separate word: "nota" and
  // "a andb" get no brackets. Each # turns into "immediate ", and the brackets go around the whole
  // expression.
  const struct {
    const char* recept;
    const char* expected;
  } cases[] = {
      {"1", "tick"},
      {"  1 ", "tick"},
      {"11", "11"},
      {"a", "a"},
      {"a and b", "[a and b]"},
      {"a AND b", "[a AND b]"},
      {"a or b", "[a or b]"},
      {"a OR b", "[a OR b]"},
      {"not a", "[not a]"},
      {"NOT a", "[NOT a]"},
      {"nota", "nota"},
      {"a andb", "a andb"},
      {"#a", "immediate a"},
      {"#a and #b", "[immediate a and immediate b]"},
      {"<2> a", "a"},
      {"<2> 1", "tick"},
      {"<other>  a or b ", "[a or b]"},
      // A '>' before the first '<' cuts nothing.
      {"x > 3 and y < 2", "[x > 3 and y < 2]"},
      {"x < 3", "x < 3"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(strl5_recept(c.recept), c.expected) << c.recept;
}

// Lower priorities come first, and -1 comes after all the others instead of before 0. Equal
// priorities keep the order of the list passed in.
TEST(esterel_export, priority_order_is_stable) {
  zel_tpen_fichier a;
  a.def_modele(3);
  // The position in this list is the transition's identifier, so the priorities by identifier are
  // 0:-1, 1:2, 2:0, 3:2, 4:-1, 5:0, 6:1. Sorting all seven gives the zeros 2 and 5, then 6, then 1
  // and 3, and last 0 and 4.
  for (int p : {-1, 2, 0, 2, -1, 0, 1}) {
    a.add_fin_transition(zel_tpen_transition(0, 0, 1, 0.0, 0.0, p, "a", {}));
  }
  const zel_tpen_transition* t = a.ma_table_transitions();
  EXPECT_TRUE(compare_prio(t[2], t[1]));  // 0 before 2
  EXPECT_FALSE(compare_prio(t[1], t[2]));
  EXPECT_TRUE(compare_prio(t[1], t[0]));  // 2 before -1
  EXPECT_FALSE(compare_prio(t[0], t[1]));
  // Equal priorities must compare false in both directions. A sort needs such a strict order, and
  // answering true for equal elements would break it.
  EXPECT_FALSE(compare_prio(t[0], t[4]));  // -1 and -1
  EXPECT_FALSE(compare_prio(t[1], t[3]));  // 2 and 2

  // The case {4, 3, 1, 0} shows that stability follows the input and not the identifiers: 3 stays
  // before 1 and 4 before 0.
  const struct {
    list_int in;
    list_int out;
  } cases[] = {
      {{}, {}},
      {{4}, {4}},
      {{0, 1, 2}, {2, 1, 0}},  // -1, 2, 0 come out 0, 2, -1
      {{0, 1, 2, 3, 4, 5, 6}, {2, 5, 6, 1, 3, 0, 4}},
      {{4, 3, 1, 0}, {3, 1, 4, 0}},
      // An identifier that names no transition goes last, in its place.
      {{9, 0, 2}, {2, 9, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(a.sort_transitions_list(c.in), c.out);
}

// Esterel puts the result type after the parameters, unlike the dump's "int f(int,bool)". The bar
// between the two calls shows that put_strl5 adds no separator or line end itself.
TEST(esterel_export, function_form) {
  std::ostringstream os;
  zel_declaration_functions("int", "f", {"int", "bool"}).put_strl5(os);
  os << '|';
  zel_declaration_functions("bool", "g", {}).put_strl5(os);
  EXPECT_EQ(os.str(), "f(int,bool): int|g(): bool");
}

// The declarations part of the module under each model.
TEST(esterel_export, declared_types_and_signals_follow_the_model) {
  // The model decides two things. Models 0 and 1 leave bool out of the type line and write bool
  // signals without a type, like pure ones; models 2 and 3 declare bool and write it. Model 3 also
  // drops boolean and integer from the type line as predefined. An int signal keeps its type under
  // each model.
  const struct {
    int modele;
    const char* expected;
  } cases[] = {
      {0,
       "module m : \ntype boolean, integer, color;\n\n"
       "input\na,\nb,\nx: int\n;\noutput\no\n;\nend module\n\n"},
      {1,
       "module m : \ntype boolean, integer, color;\n\n"
       "input\na,\nb,\nx: int\n;\noutput\no\n;\nend module\n\n"},
      {2,
       "module m : \ntype bool, boolean, integer, color;\n\n"
       "input\na,\nb: bool,\nx: int\n;\noutput\no: bool\n;\nend module\n\n"},
      {3,
       "module m : \ntype bool, color;\n\n"
       "input\na,\nb: bool,\nx: int\n;\noutput\no: bool\n;\nend module\n\n"},
  };
  for (const auto& c : cases) {
    // No states are added, so the text goes straight from the declarations to "end module" and can
    // be compared whole.
    const zel_tpen_fichier a("", c.modele, {"bool", "boolean", "integer", "color"},
                             {{"pure", "a"}, {"bool", "b"}, {"int", "x"}}, {}, {{"bool", "o"}}, {},
                             {}, {}, {}, {}, {}, {});
    EXPECT_EQ(run_export(a, exporter::strl5).text, c.expected) << c.modele;
  }

  // Only predefined types: no type line, and nothing else declared, so no
  // empty line either.
  const zel_tpen_fichier only_boolean("", 3, {"boolean", "string"}, {}, {}, {}, {}, {}, {}, {}, {},
                                      {}, {});
  EXPECT_EQ(run_export(only_boolean, exporter::strl5).text, "module m : \nend module\n\n");
}

// Without components there are no constellations, but the signals opened
// for the locals and the module itself are still closed.
TEST(esterel_export, without_components_the_module_is_still_closed) {
  const zel_tpen_fichier a("", 3, {}, {}, {}, {}, {{"bool", "l"}}, {}, {}, {}, {}, {}, {});
  ASSERT_TRUE(a.mes_composantes().empty());
  EXPECT_EQ(run_export(a, exporter::strl5).text,
            "module m : \nsignal \nl: bool\nin \nend signal\nend module\n\n");
}

TEST(esterel_export, functions_constants_and_local_signals) {
  // The number paired with a constant's value is its slot: slot 0 is written as a plain ":=",
  // while the constant that has only slot 5 is written with ":esterel=".
  zel_tpen_fichier a(
      "", 3, {}, {}, {}, {}, {{"pure", "l"}, {"int", "k"}}, {}, {},
      {zel_declaration_functions("int", "f", {"int"}), zel_declaration_functions("bool", "g", {})},
      {zel_declaration_constants("int", "N", list_assign_values{{0, "3"}}),
       zel_declaration_constants("int", "M", list_assign_values{{5, "4"}})},
      {}, {});
  // The two states share no transition, so they form two components, and each one adds a terminate
  // signal numbered after it. The signals follow the locals in the same declaration, which is why
  // they begin with a comma.
  a.add_fin_etat(zel_tpen_etat(1, "s", 0.0, 0.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(1, "t", 0.0, 0.0, zel_run_instance()));
  const String text = run_export(a, exporter::strl5).text;
  // Cuts the text at the first constellation's "weak abort", so that only the declarations are
  // compared here.
  EXPECT_EQ(text.substr(0, text.find("  weak abort")),
            "module m : \n"
            "function\n"
            "f(int): int, \n"
            "g(): bool\n"
            ";\n"
            "Constant\n"
            "  int N := \"3\", \n"
            "  int M :esterel= \"4\"\n"
            ";\n"
            "\n"
            "signal \n"
            "l,\n"
            "k: int\n"
            "  ,m_ctl0_terminate\n"
            "  ,m_ctl1_terminate\n"
            "in \n");
  // The module ends once every component has terminated, so the signals are joined with "and" in
  // one bracketed condition.
  EXPECT_NE(text.find("  when [m_ctl0_terminate and m_ctl1_terminate]\nend signal\nend module\n\n"),
            String::npos);

  // Without locals the first terminate signal has three blanks instead of
  // the comma.
  zel_tpen_fichier b;
  b.def_modele(3);
  b.add_fin_etat(zel_tpen_etat(1, "s", 0.0, 0.0, zel_run_instance()));
  const String start = "module m : \nsignal \n   m_ctl0_terminate\nin \n  weak abort\n";
  EXPECT_EQ(run_export(b, exporter::strl5).text.substr(0, start.size()), start);
}

// Writes the branch of a single state without the module around it. The component number only goes
// into the name of the terminate signal, so a test may pass one that does not match the state's
// real component.
String star(const zel_tpen_fichier& a, int etat, int component = 0) {
  std::ostringstream os;
  a.put_strl5_handling_star(os, etat, component, "m");
  return os.str();
}

// Each state's branch closes with this same text, so the expected strings below give only the part
// that differs.
const char* const kStarEnd =
    "        else\n          pause\n        end present\n        ||\n        pause\n      ]\n"
    "    end loop\n";

// State type 2 is final. With no actions and no way out, its body is a loop that emits the
// terminate signal at each tick, and no abort is opened. The 4 passed as the component appears in
// m_ctl4_terminate.
TEST(esterel_export, final_state_without_actions_only_terminates) {
  zel_tpen_fichier a;
  a.def_modele(3);
  a.add_fin_etat(zel_tpen_etat(2, "f", 0.0, 0.0, zel_run_instance()));
  EXPECT_EQ(star(a, 0, 4), String("    loop\n      [\n        % handling star f\n"
                                  "        present start_f then\n"
                                  "               loop\n"
                                  "             emit m_ctl4_terminate\n"
                                  "               each tick\n") +
                               kStarEnd);
}

TEST(esterel_export, state_branch_forms) {
  // s0 leaves by weak (kind 0) transitions of priorities -1 and 1, a strong
  // one, and two normal terminations; s1 is entered by a suspend transition
  // and leaves by a single normal termination; s2 has nothing.
  zel_tpen_fichier a("", 3, {}, {}, {}, {}, {}, {},
                     {zel_declaration_progs("p", "f", "sub", {}, {}, {})}, {}, {}, {}, {"o", "p"});
  // The action lists hold indices into {"o", "p"}, so {0, 1} emits o and then p. State s1 also
  // runs program 0, which is written as "run sub" with its renaming as the signal list.
  a.add_fin_etat(zel_tpen_etat(1, "s0", 0.0, 0.0, zel_run_instance(), {0, 1}));
  a.add_fin_etat(zel_tpen_etat(2, "s1", 0.0, 0.0, zel_run_instance(0, "x\\y"), {1}));
  a.add_fin_etat(zel_tpen_etat(1, "s2", 0.0, 0.0, zel_run_instance()));
  // The third argument is the kind: 0 weak, 1 strong, 2 suspend, 3 normal termination. The sixth
  // is the priority, which orders the cases inside one abort.
  a.add_fin_transition(zel_tpen_transition(0, 1, 0, 0.0, 0.0, -1, "a and b", {0}));
  a.add_fin_transition(zel_tpen_transition(0, 2, 0, 0.0, 0.0, 1, "#c", {}));
  // Actions are emitted in the order of the transition's own list: {1, 0} gives p before o,
  // although o has the lower index.
  a.add_fin_transition(zel_tpen_transition(0, 2, 1, 0.0, 0.0, 0, "1", {1, 0}));
  a.add_fin_transition(zel_tpen_transition(0, 1, 3, 0.0, 0.0, 0, "d", {}));
  a.add_fin_transition(zel_tpen_transition(0, 2, 3, 0.0, 0.0, 0, "e", {}));
  // A suspend transition is written in the state it enters, not in the one it leaves. It therefore
  // wraps the body of s1, while s2, its source, still has no exit and comes out as a bare halt.
  // The <1> mark is dropped from the condition.
  a.add_fin_transition(zel_tpen_transition(2, 1, 2, 0.0, 0.0, 0, "<1> s", {}));
  a.add_fin_transition(zel_tpen_transition(1, 2, 3, 0.0, 0.0, 0, "1", {1}));

  // The strong abort encloses the weak one, so each kind has its own case list. In the weak list
  // priority 1 comes before -1, which puts "immediate c" ahead of "[a and b]" although it was
  // added later.
  EXPECT_EQ(star(a, 0), String("    loop\n      [\n        % handling star s0\n"
                               "        present start_s0 then\n"
                               "          abort\n"
                               "          weak abort\n"
                               "               loop\n"
                               "                   emit o\n"
                               "             ;\n"
                               "                   emit p\n"
                               "               each tick\n"
                               // two terminations: neither is written
                               "          when\n"
                               "             case immediate c do\n"
                               "             emit start_s2\n"
                               "             case [a and b] do\n"
                               "             emit o;\n"
                               "             emit start_s1\n"
                               "          end weak abort\n"
                               "          when\n"
                               "             case tick do\n"
                               "             emit p;\n"
                               "             emit o;\n"
                               "             emit start_s2\n"
                               "          end abort\n") +
                            kStarEnd);
  // The suspension is written twice, once around the emissions and once around the run, as the two
  // stand in parallel branches. The normal termination has no case: its action and the start of s2
  // simply follow the run, and its receptivity "1" is not written.
  EXPECT_EQ(star(a, 1, 2), String("    loop\n      [\n        % handling star s1\n"
                                  "        present start_s1 then\n"
                                  "             suspend\n"
                                  "               loop\n"
                                  "                   emit p\n"
                                  "             ;\n"
                                  "             emit m_ctl2_terminate\n"
                                  "               each tick\n"
                                  "             when immediate s\n"
                                  "               ||\n"
                                  "          suspend\n"
                                  "            run sub[signal x\\y]\n"
                                  "          when immediate s\n"
                                  "          ;\n"
                                  "             emit p;\n"
                                  "             emit start_s2\n") +
                               kStarEnd);
  EXPECT_EQ(star(a, 2), String("    loop\n      [\n        % handling star s2\n"
                               "        present start_s2 then\n"
                               "          halt\n") +
                            kStarEnd);
  // No such state: nothing.
  EXPECT_EQ(star(a, 3), "");

  // Outside model 3 a weak transition is aborted as a strong one.
  a.def_modele(1);
  // With a single abort, transitions of both kinds share one case list ordered by priority alone:
  // 0 (tick), 1 (immediate c), then -1 ([a and b]).
  const String s0 = star(a, 0);
  EXPECT_EQ(s0.find("weak abort"), String::npos) << s0;
  EXPECT_NE(s0.find("          when\n"
                    "             case tick do\n"
                    "             emit p;\n"
                    "             emit o;\n"
                    "             emit start_s2\n"
                    "             case immediate c do\n"
                    "             emit start_s2\n"
                    "             case [a and b] do\n"),
            String::npos)
      << s0;
}

TEST(esterel_export, initial_transitions_start_their_constellation) {
  zel_tpen_fichier a("", 3, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"o"});
  a.add_fin_etat(zel_tpen_etat(1, "s0", 0.0, 0.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(1, "s1", 0.0, 0.0, zel_run_instance()));
  // A suspend or normal-termination initial transition starts nothing.
  a.add_fin_transition(zel_tpen_transition(-1, 1, 2, 0.0, 0.0, 0, "1", {}));
  a.add_fin_transition(zel_tpen_transition(-1, 1, 3, 0.0, 0.0, 0, "1", {}));
  // Joins s0 and s1 into one constellation, which selects the singular form of the warning. It has
  // a source state, so it does not count as an initial transition.
  a.add_fin_transition(zel_tpen_transition(0, 1, 1, 0.0, 0.0, 0, "a", {}));
  const String missing =
      "WARNING: No initial transition found!\n\nEsterel code generation will be incomplete ...";
  auto r = run_export(a, exporter::strl5);
  EXPECT_EQ(r.warnings, list_String{missing});
  // The start signals are still declared for both states, but nothing is emitted between "in" and
  // "loop".
  EXPECT_NE(r.text.find("  signal start_s0\n       , start_s1\n         in\n    loop\n"),
            String::npos)
      << r.text;

  // Weak and strong initial transitions both start their state. With equal priorities they are
  // written in the order they were added, so s1 starts before s0, and the actions follow the start
  // signal they belong to.
  a.add_fin_transition(zel_tpen_transition(-1, 1, 0, 0.0, 0.0, 0, "1", {0}));
  a.add_fin_transition(zel_tpen_transition(-1, 0, 1, 0.0, 0.0, 0, "1", {}));
  r = run_export(a, exporter::strl5);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_NE(r.text.find("         in\n"
                        "    emit start_s1;\n"
                        "             emit o;\n"
                        "    emit start_s0;\n"
                        "    loop\n"),
            String::npos)
      << r.text;

  // With two constellations the warning names one of the synccharts.
  a.add_fin_etat(zel_tpen_etat(1, "s2", 0.0, 0.0, zel_run_instance()));
  r = run_export(a, exporter::strl5);
  EXPECT_EQ(r.warnings, list_String{"WARNING: No initial transition found about one of synccharts "
                                    "at least!\n\nEsterel code generation will be incomplete ..."});
  EXPECT_NE(r.text.find("   ||\n% constellation m_1\n  signal start_s2\n         in\n    loop\n"),
            String::npos)
      << r.text;
}

TEST(esterel_export, golden_texts_of_the_sample_automaton) {
  const struct {
    int modele;
    const char* file;
    std::size_t warnings;
  } cases[] = {
      {0, "sample_model0.strl", 1},
      {1, "sample_model1.strl", 0},
      {3, "sample_model3.strl", 0},
  };
  // Only model 0 is expected to warn, and exactly once. The warnings are counted apart from the
  // error output, which must stay empty under each model listed.
  for (const auto& c : cases) {
    const auto r = run_export(sample_automaton(c.modele), exporter::strl5, "m");
    EXPECT_EQ(r.text, golden(c.file)) << c.file;
    EXPECT_EQ(r.warnings.size(), c.warnings) << c.file;
    EXPECT_EQ(r.err, "") << c.file;
  }
}

}  // namespace
}  // namespace zel
