// The LE export: the forms of every element, the data part and interface
// blocks, the single automaton and the main module with its sub-modules (the
// signals each one gathers), the warnings, and golden texts of the sample
// automaton under models 0, 1 and 3.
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
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Checks the LE text first element by element, then for whole automata. The element tests call
// put_le on one object, with small state, program and action tables where it needs them, and
// compare the exact text. The others go through run_export, which also collects the user warnings
// and standard error, so a test can tell a text that is incomplete from one that was reported as
// such. Comparisons are exact down to trailing blanks, except where a test looks for one fragment
// of a longer export.
template <typename T>
String le_form(const T& element) {
  std::ostringstream os;
  element.put_le(os);
  return os.str();
}

// The type decides the ending of a variable: "pure" leaves the bare name, while an empty type
// still writes the colon and its blank. Constants come out in slot order whatever the order given,
// so the last case lists slots 5 down to 0 and expects them from 0 up.
TEST(le_export, declaration_forms) {
  const struct {
    // Holds a String because le_form returns a temporary, which a plain pointer would outlive.
    String form;
    const char* expected;
  } cases[] = {
      {le_form(zel_declaration_variables("pure", "a")), "a"},
      {le_form(zel_declaration_variables("bool", "b")), "b: bool"},
      {le_form(zel_declaration_variables("", "e")), "e: "},
      {le_form(zel_declaration_pres("pA", "A")), "pA : A"},
      {le_form(zel_declaration_pres("pA", "A", "C")), "pA : A $ C"},
      {le_form(zel_declaration_progs("dir/sub", "f.zel", "mod", {{"bool", "i"}}, {}, {})),
       "\"dir/sub\": f.zel: mod"},
      {le_form(zel_declaration_functions("int", "f", {"int", "bool"})), "int f(int,bool)"},
      {le_form(zel_declaration_functions("bool", "g", {})), "bool g()"},
      {le_form(zel_declaration_constants("int", "N")), "int N"},
      {le_form(zel_declaration_constants("int", "N", list_assign_values{{0, "3"}})),
       "int N := \"3\""},
      {le_form(zel_declaration_constants("int", "N", list_assign_values{{0, "3"}, {1, "3u"}})),
       "int N :default= \"3\" :c= \"3u\""},
      // Slot 0 is ":default=" beside any other slot, not only the C one.
      {le_form(zel_declaration_constants("int", "N", list_assign_values{{0, "3"}, {5, "e"}})),
       "int N :default= \"3\" :esterel= \"e\""},
      {le_form(zel_declaration_constants("int", "N", list_assign_values{{4, "l"}})),
       "int N :lustre= \"l\""},
      {le_form(zel_declaration_constants(
           "t", "K",
           list_assign_values{{5, "e"}, {4, "l"}, {3, "n"}, {2, "v"}, {1, "c"}, {0, "d"}})),
       "t K :default= \"d\" :c= \"c\" :vhdl= \"v\" :nusmv= \"n\" :lustre= \"l\" :esterel= \"e\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.form, c.expected);
}

TEST(le_export, constant_without_type_or_name_is_reported_not_written) {
  const struct {
    const char* type;
    const char* name;
    const char* line;
  } cases[] = {
      {"", "N", "internal definition constant error: \"\",\"N\"\n"},
      {"int", "", "internal definition constant error: \"int\",\"\"\n"},
      {"", "", "internal definition constant error: \"\",\"\"\n"},
  };
  for (const auto& c : cases) {
    // Reading the captured text also ends the capture, so each case opens its own and sees only
    // the line that it caused.
    CaptureStderr();
    EXPECT_EQ(le_form(zel_declaration_constants(c.type, c.name, list_assign_values{{0, "1"}})), "");
    EXPECT_EQ(GetCapturedStderr(), c.line);
  }

  // In the data part the entry keeps its ";".
  zel_tpen_fichier a("", 1, {}, {}, {}, {}, {}, {}, {}, {},
                     {zel_declaration_constants("", "N", list_assign_values{{0, "1"}}),
                      zel_declaration_constants("int", "M", list_assign_values{{0, "2"}})},
                     {}, {});
  // The text is cut before the first "module", which leaves the data part alone. The rejected
  // constant still takes its place there as an indented ";", and the one after it is written as
  // usual.
  const auto r = run_export(a, exporter::le);
  EXPECT_EQ(r.text.substr(0, r.text.find("module")),
            "data:\nConstant:\n  ;\n  int M := \"2\";\nend data\n\n");
  // One rejected constant gives one line on standard error for the whole export.
  EXPECT_EQ(r.err, "internal definition constant error: \"\",\"N\"\n");
}

// The tables hold one program and two actions, and their sizes are passed beside them. Program 0
// and actions 0 and 1 therefore have names, and any higher identifier has to come out as "?".
String state_form(const zel_tpen_etat& s) {
  const zel_declaration_progs progs[] = {zel_declaration_progs("p", "f", "sub", {}, {}, {})};
  const String actions[] = {"o", "p"};
  std::ostringstream os;
  s.put_le(os, progs, 1, actions, 2);
  return os.str();
}

TEST(le_export, state_forms) {
  zel_tpen_etat wide(1, "w", 1.0, 2.0, zel_run_instance());
  wide.change_mon_diametre(4.0);
  // Kept in a variable because its expected text asks this same object for the generated name that
  // stands in for the empty one.
  const zel_tpen_etat unnamed(1, "", 0.0, 0.0, zel_run_instance());
  // Kind 2 adds "final" after the name. A run instance without arguments writes no run, one with
  // an empty renaming writes "run sub", and one with a renaming adds it in brackets. Actions keep
  // the order of the list, so {1, 0} gives "p,o".
  const struct {
    zel_tpen_etat state;
    String expected;
  } cases[] = {
      {zel_tpen_etat(1, "s", 3.0, 2.0, zel_run_instance()), "state: s geometry: <3.0,2.0> 1.0;"},
      // The coordinates as the automaton file writes them, then ".0".
      {zel_tpen_etat(1, "s", 5.5, 2.0, zel_run_instance()), "state: s geometry: <5.5.0,2.0> 1.0;"},
      {zel_tpen_etat(1, "s", -0.25, 1e6, zel_run_instance()),
       "state: s geometry: <-0.25.0,1e+06.0> 1.0;"},
      // "1.0" whatever the diameter.
      {wide, "state: w geometry: <1.0,2.0> 1.0;"},
      {zel_tpen_etat(2, "f", 0.0, 0.0, zel_run_instance()),
       "state: f final geometry: <0.0,0.0> 1.0;"},
      {zel_tpen_etat(2, "r", 0.0, 0.0, zel_run_instance(0, "A\\B,C\\D"), {1, 0}),
       "state: r final run sub[A\\B,C\\D] / p,o geometry: <0.0,0.0> 1.0;"},
      {zel_tpen_etat(1, "r", 0.0, 0.0, zel_run_instance(0, "")),
       "state: r run sub geometry: <0.0,0.0> 1.0;"},
      // Identifiers that name no program or action.
      {zel_tpen_etat(1, "r", 0.0, 0.0, zel_run_instance(3, ""), {2}),
       "state: r run ? / ? geometry: <0.0,0.0> 1.0;"},
      {unnamed, "state: " + unnamed.mon_nom_genere() + " geometry: <0.0,0.0> 1.0;"},
  };
  for (const auto& c : cases) EXPECT_EQ(state_form(c.state), c.expected);
}

TEST(le_export, transition_forms) {
  // Only indexes 0 and 1 exist in both tables, so source 5 and action 4 below are the cases
  // without a name.
  const zel_tpen_etat states[] = {zel_tpen_etat(1, "s1", 0.0, 0.0, zel_run_instance()),
                                  zel_tpen_etat(1, "s2", 0.0, 0.0, zel_run_instance())};
  const String actions[] = {"o", "p"};
  const char* const suspend_warning =
      "Warning in  zel_tpen_transition::put_le(): a suspend transition is not exportable in le "
      "format ...\n";
  const char* const abnormal_warning =
      "Warning in  zel_tpen_transition::put_le(): found abnormal transition ...\n";
  const struct {
    // A source of -1 writes "initial->" in place of a state. A target of -1 puts "final->" before
    // the source and leaves out both the arrow of the kind and the target.
    int from;
    int to;
    // Kinds 0, 1 and 3 are written as weak, strong and normalterm. Kind 2 warns and leaves a bare
    // arrow with a blank before the target; 9 and -1, outside the known kinds, give another
    // warning and an arrow without that blank.
    int kind;
    // A positive priority is written as its number, 0 is left out and -1 becomes "other".
    int priority;
    // A receptivity with a data operator gets the "value:" prefix. The last two rows mark the
    // limit: a lone "=" or "!" is not enough, so "a = b" and "not a!" stay as they are.
    const char* recept;
    list_int actions;
    const char* expected;
    // Compared exactly, so an empty text demands that nothing at all is written on standard error.
    const char* err;
  } cases[] = {
      {0, 1, 1, 2, "a", {0}, "s1 2  [a] / o strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 0, 0, "a and b", {0, 1}, "s1  [a and b] / o,p weak-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 3, -1, "a", {}, "s1 other  [a]  normalterm-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 2, 0, "a", {}, "s1  [a]  -> s2 geometry: <5.5,0.25>;", suspend_warning},
      {0, 1, 9, 0, "a", {}, "s1  [a]  ->s2 geometry: <5.5,0.25>;", abnormal_warning},
      {0, 1, -1, 0, "a", {}, "s1  [a]  ->s2 geometry: <5.5,0.25>;", abnormal_warning},
      {-1, 0, 1, 0, "1", {}, "initial->  [1]  strong-> s1 geometry: <5.5,0.25>;", ""},
      {1, -1, 1, 0, "a", {}, "final-> s2  [a]  geometry: <5.5,0.25>;", ""},
      {-1, -1, 1, 0, "a", {}, "initial-> final->  [a]  geometry: <5.5,0.25>;", ""},
      // Identifiers that name no state or action.
      {5, 1, 1, 0, "a", {4}, "?  [a] / ? strong-> s2 geometry: <5.5,0.25>;", ""},
      // Data expressions: any of # < > <= >= == != anywhere in the text.
      {0, 1, 1, 0, "x >= 3", {}, "s1  [value:x >= 3]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "x<=3", {}, "s1  [value:x<=3]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "x == y", {}, "s1  [value:x == y]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "x != y", {}, "s1  [value:x != y]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "#a", {}, "s1  [value:#a]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "<2> a", {}, "s1  [value:<2> a]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "a = b", {}, "s1  [a = b]  strong-> s2 geometry: <5.5,0.25>;", ""},
      {0, 1, 1, 0, "not a!", {}, "s1  [not a!]  strong-> s2 geometry: <5.5,0.25>;", ""},
  };
  for (const auto& c : cases) {
    zel_tpen_transition t(c.from, c.to, c.kind, 5.5, 0.25, c.priority, c.recept, c.actions);
    std::ostringstream os;
    CaptureStderr();
    t.put_le(os, states, 2, actions, 2);
    // The capture ends before the text is compared, and the expected form is added to the message
    // because it is what tells the rows apart.
    EXPECT_EQ(GetCapturedStderr(), c.err) << c.expected;
    EXPECT_EQ(os.str(), c.expected);
  }
}

TEST(le_export, without_data_the_program_starts_with_the_module) {
  zel_tpen_fichier a;
  // Under model 1 a single connected group of states is written as one automaton, without a main
  // module running sub-modules.
  a.def_modele(1);
  a.add_fin_input(zel_declaration_variables("pure", "a"));
  a.add_fin_etat(zel_tpen_etat(1, "s", 3.0, 2.0, zel_run_instance()));
  a.add_fin_transition(zel_tpen_transition(-1, 0, 1, 2.0, 1.0, 0, "1", {}));
  const auto r = run_export(a, exporter::le, "top");
  // In a whole program each state and transition line has a blank after its ";", which the single
  // forms above do not. State coordinates get ".0" added, while the label position of a transition
  // stays "2,1".
  EXPECT_EQ(r.text,
            "module top : \n"
            "Input:\n"
            "a\n"
            ";\n"
            "automaton\n"
            "state: s geometry: <3.0,2.0> 1.0; \n"
            "\n"
            "transition:\n"
            "initial->  [1]  strong-> s geometry: <2,1>; \n"
            "end\n\n");
  EXPECT_TRUE(r.warnings.empty());
}

TEST(le_export, data_part_and_interface_blocks) {
  const zel_tpen_fichier a(
      "", 1, {"bool", "int"}, {{"pure", "a"}, {"bool", "b"}}, {}, {{"bool", "o"}},
      {{"pure", "l"}, {"int", "k"}}, {},
      {zel_declaration_progs("p", "f", "m1", {}, {}, {}),
       zel_declaration_progs("q", "g", "m2", {}, {}, {})},
      {zel_declaration_functions("int", "f", {"int"}), zel_declaration_functions("bool", "g", {})},
      {zel_declaration_constants("int", "N", list_assign_values{{0, "3"}})},
      {zel_declaration_pres("pa", "a"), zel_declaration_pres("pb", "b", "N")}, {});
  const auto r = run_export(a, exporter::le, "m");
  // Commas and semicolons separate the entries of a list, so the last one goes without its comma.
  // With no states the automaton part is just an empty line before "transition:".
  EXPECT_EQ(r.text,
            "data:\n"
            "Type: bool, int;\n"
            "Method:\n"
            "  int f(int); \n"
            "  bool g();\n"
            "Constant:\n"
            "  int N := \"3\";\n"
            "end data\n"
            "\n"
            "module m : \n"
            "Input:\n"
            "a,\n"
            "b: bool\n"
            ";\n"
            "Output:\n"
            "o: bool\n"
            ";\n"
            "Local: \n"
            "l,\n"
            "k: int\n"
            ";\n"
            "\n"
            "Pre: \n"
            "pa : a,\n"
            "pb : b $ N\n"
            ";\n"
            "\n"
            "Run:\n"
            "\"p\": f: m1;\n"
            "\"q\": g: m2\n"
            ";\n"
            "automaton\n"
            "\n"
            "transition:\n"
            "end\n\n");
  // Without any transition there is no initial one, and the single automaton has its own wording
  // for that. Comparing the lists also fixes the number of warnings at one.
  EXPECT_EQ(r.warnings, list_String{"WARNING: No initial transition found!\n\n"
                                    "le code generation will be incomplete ..."});
}

// The signals a sub-module declares: whole words of its receptivities and
// action names, every pre, and its programs' signals under the renaming.
TEST(le_export, sub_modules_gather_the_signals_they_use) {
  zel_tpen_fichier a(
      "", 1, {}, {{"bool", "a"}, {"bool", "ab"}, {"int", "c"}, {"bool", "unused"}}, {},
      {{"bool", "o"}, {"int", "o2"}}, {{"bool", "l"}}, {},
      {zel_declaration_progs("p", "f", "sub", {{"bool", "i"}, {"int", "j"}}, {}, {{"bool", "r"}})},
      {}, {}, {zel_declaration_pres("pz", "nothing"), zel_declaration_pres("po", "o2")},
      {"o_x", "o2+l", "o"});
  // States 0 and 1 are joined by a transition and state 2 stands alone, which makes the two
  // components exported as m_run0 and m_run1.
  a.add_fin_etat(zel_tpen_etat(1, "s0", 0.0, 0.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(1, "s1", 5.0, 0.0, zel_run_instance()));
  // Each pair of the renaming puts the new name before the program's own: i becomes a and r
  // becomes new. The action with index 2 is "o", so o is an output of this sub-module as well.
  a.add_fin_etat(zel_tpen_etat(1, "s2", 0.0, 5.0, zel_run_instance(0, "a\\i,new\\r"), {2}));
  a.add_fin_transition(zel_tpen_transition(-1, 0, 1, 0.0, 0.0, 0, "1", {}));
  // Actions 0 and 1 are "o_x" and "o2+l". Split into whole words with the receptivity, they give
  // ab and c as inputs and l and o2 as outputs; the pres po and pz then join the inputs.
  a.add_fin_transition(zel_tpen_transition(0, 1, 1, 0.0, 0.0, 0, "ab and not(c)", {0, 1}));
  a.add_fin_transition(zel_tpen_transition(-1, 2, 1, 0.0, 0.0, 0, "1", {}));
  // Fatal because the searches below name m_run0 and m_run1, which exist only if the states fall
  // into two components.
  ASSERT_EQ(a.mes_composantes().size(), 2u);

  const auto r = run_export(a, exporter::le, "m");
  // "a" is no whole word of "ab and not(c)"; "o" none of "o_x"; "o2+l"
  // names both o2 and l. A pre whose signal is no output has an empty type.
  EXPECT_NE(r.text.find("module m_run0 : \n"
                        "Input:\n"
                        "ab: bool,\n"
                        "c: int,\n"
                        "po: int,\n"
                        "pz: \n"
                        ";\n"
                        "\n"
                        "Output:\n"
                        "l: bool,\n"
                        "o2: int\n"
                        ";\n\n"
                        "Run:\n"),
            String::npos)
      << r.text;
  // The program's signals under the renaming: i is a, r is new, j stays.
  EXPECT_NE(r.text.find("module m_run1 : \n"
                        "Input:\n"
                        "a: bool,\n"
                        "j: int,\n"
                        "po: int,\n"
                        "pz: \n"
                        ";\n"
                        "\n"
                        "Output:\n"
                        "new: bool,\n"
                        "o: bool\n"
                        ";\n\n"),
            String::npos)
      << r.text;
  // Both components have an initial transition, so neither sub-module has anything to report.
  EXPECT_TRUE(r.warnings.empty());
}

TEST(le_export, sub_module_without_initial_transition_is_shown) {
  zel_tpen_fichier a;
  a.def_modele(1);
  // Three states with no transition between them make three components, one sub-module each.
  for (int k = 0; k < 3; ++k) {
    a.add_fin_etat(zel_tpen_etat(1, "s" + std::to_string(k), 0.0, 0.0, zel_run_instance()));
  }
  // Only s0 gets an initial transition, so the sub-modules of s1 and s2 are the two that are
  // reported.
  a.add_fin_transition(zel_tpen_transition(-1, 0, 1, 0.0, 0.0, 0, "1", {}));
  const auto r = run_export(a, exporter::le, "m");
  // The main module runs the sub-modules in the order of their numbers, with "||" between them and
  // none before "end".
  EXPECT_NE(r.text.find("run m_run0\n||\nrun m_run1\n||\nrun m_run2\nend\n\n"), String::npos);
  const String warning =
      "WARNING: No initial transition found about one of automata at least!\n\n"
      "le code generation will be incomplete ...";
  // The same text twice, one for each component without a start. The extra parentheses keep the
  // comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(r.warnings, (list_String{warning, warning}));
  // The file is written whole all the same.
  EXPECT_NE(r.text.find("module m_run2 : \nautomaton\nstate: s2 "), String::npos);
}

TEST(le_export, golden_texts_of_the_sample_automaton) {
  // The sample has one suspend transition and one of kind 5, both from state 2 to state 3 and
  // added in this order. Model 0 keeps only the first two states, so its export writes nothing on
  // standard error.
  const String suspend_and_abnormal =
      "Warning in  zel_tpen_transition::put_le(): a suspend transition is not exportable in le "
      "format ...\n"
      "Warning in  zel_tpen_transition::put_le(): found abnormal transition ...\n";
  const struct {
    int modele;
    const char* file;
    // Only the number is checked here. Under models 1 and 3 each of the two components has an
    // initial transition, hence 0.
    std::size_t warnings;
    String err;
  } cases[] = {
      // Under model 0 the components are one per state: s1 gets a
      // sub-module of its own, without an initial transition.
      {0, "sample_model0.le", 1, ""},
      {1, "sample_model1.le", 0, suspend_and_abnormal},
      {3, "sample_model3.le", 0, suspend_and_abnormal},
  };
  for (const auto& c : cases) {
    // The name "m" is part of the golden texts, since the modules and sub-modules are named after
    // it.
    const auto r = run_export(sample_automaton(c.modele), exporter::le, "m");
    // A missing or empty golden file is reported by golden() under its own message, beside the
    // mismatch this line then shows.
    EXPECT_EQ(r.text, golden(c.file)) << c.file;
    EXPECT_EQ(r.warnings.size(), c.warnings) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

}  // namespace
}  // namespace zel
