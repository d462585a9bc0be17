/*
 * Compares the bytes put_zel writes for an automaton with a golden file, with text assembled by
 * file_text, or with lines spelled out in the test. A container is built in memory and handed to
 * written, which saves it to a temporary file, reads it back and removes it; tests about existing
 * files and failures call put_zel themselves and look at its result and the file left behind. A
 * container needs a model first, since without one put_zel succeeds and writes nothing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <sstream>

#include "french_locale.h"
#include "model/container.h"

namespace zel {
namespace {

using testing_support::french_locale;

// Binary mode keeps line ends as stored, so comparisons see the exact bytes. A file that cannot be
// opened gives an empty string rather than an error.
String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps test programs that run at the same time apart. Within one process the same
// name gives the same path, so written reuses one file from call to call.
String temp_path(const String& name) {
  return testing::TempDir() + "zel_writer_" + std::to_string(getpid()) + "_" + name;
}

// Writes the automaton and returns the file's bytes.
String written(const zel_tpen_fichier& a, const String& name) {
  const String path = temp_path("out.zel");
  String reason;
  // A failed write is recorded but does not stop here, since the ASSERT macros cannot return from
  // a function with a result; the caller then compares whatever the file holds.
  EXPECT_TRUE(a.put_zel(path, name, &reason)) << reason;
  const String text = read_file(path);
  std::remove(path.c_str());
  return text;
}

// The example automaton: one input, one output, two states, three transitions,
// built the way the generator builds its automata.
zel_tpen_fichier two_states() {
  zel_tpen_fichier a;
  a.def_modele(0);
  a.add_type("bool");
  a.add_fin_input(zel_declaration_variables("bool", "I0"));
  a.add_fin_output(zel_declaration_variables("bool", "O0"));
  a.add_fin_action("O0");
  // States and actions are referred to by their position: {0} on state1 and on the forward
  // transition is the action O0, and the transitions below join states 0 and 1.
  a.add_fin_etat(zel_tpen_etat(1, "state0", 3.0, 2.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(1, "state1", 8.0, 2.0, zel_run_instance(), {0}));
  zel_tpen_transition initial(-1, 0, 2.0, 1.0);
  initial.add_point(1.0, 0.0);
  initial.modif_receptivite("1");
  a.add_fin_transition(initial);
  zel_tpen_transition forward(0, 1, 5.5, 2.0);
  forward.modif_receptivite("I0");
  forward.add_actions({0});
  a.add_fin_transition(forward);
  zel_tpen_transition loop(0, 0, 3.0, 2.0);
  loop.add_point(2.5, 3.0);
  loop.add_point(3.5, 3.0);
  loop.modif_receptivite("not I0");
  a.add_fin_transition(loop);
  return a;
}

// The position in this array is the section number that file_text takes, so {6, ...} fills Run:
// and 11 and 12 are Star: and Transition:.
const char* const kKeywords[] = {
    "Type:",     "Input:",    "Sensor:", "Output:", "Local:", "Variable:",  "Run:",
    "Function:", "Constant:", "Pre:",    "Action:", "Star:",  "Transition:"};

// A file whose thirteen sections hold the given bodies (empty ones by default).
String file_text(const String& header, const std::vector<std::pair<int, String>>& bodies = {}) {
  String text = header + "\n\n";
  for (int k = 0; k < 13; ++k) {
    // The separator goes before each section but the first. A body brings its own line end: {0,
    // "bool\n"} gives "Type:\nbool\n;\n\nInput:\n".
    if (k > 0) text += ";\n\n";
    text += String(kKeywords[k]) + "\n";
    for (const auto& body : bodies) {
      if (body.first == k) text += body.second;
    }
  }
  return text + ";\n";
}

TEST(zel_writer, example_file_byte_for_byte) {
  const String golden = read_file(String(ZEL_MODEL_TEST_DATA) + "/two_states.zel");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(written(two_states(), "test"), golden);
}

TEST(zel_writer, empty_automaton_under_each_model) {
  // Beyond model 3 the header holds the model less one: 4 is written as 3 and 12 as 11, because
  // the reader adds one to a positive number.
  const struct {
    int modele;
    const char* header;
  } cases[] = {{0, "Name: n : basic_model:;"},
               {1, "Name: n : par_automata_model:;"},
               {2, "Name: n : light_esterel_model:;"},
               {3, "Name: n : synccharts_model:;"},
               // Beyond the four models: the numeric header form, read back
               // as the same model number.
               {4, "Name: n : 3;"},
               {12, "Name: n : 11;"}};
  for (const auto& c : cases) {
    zel_tpen_fichier a;
    a.def_modele(c.modele);
    EXPECT_EQ(written(a, "n"), file_text(c.header)) << c.modele;
  }
}

TEST(zel_writer, transition_kind_only_under_models_2_and_3) {
  for (int modele : {0, 1, 2, 3}) {
    zel_tpen_fichier a;
    a.def_modele(modele);
    a.add_fin_transition(zel_tpen_transition(0, 1, 0, 1.5, 2, 0, "a", {}));
    const String line = modele >= 2 ? "From: 0 To: 1 Type: 0 By: : 1.5 2 0 \"a\" / \n"
                                    : "From: 0 To: 1 By: : 1.5 2 0 \"a\" / \n";
    EXPECT_NE(written(a, "n").find("Transition:\n" + line + ";\n"), String::npos) << modele;
  }
}

TEST(zel_writer, every_section_with_entries) {
  // The header takes its name from put_zel's argument, "auto", not from the "ignored" given here.
  // Variables are declared type first but written name first.
  const zel_tpen_fichier a(
      "ignored", 2, {"bool", "int"}, {{"bool", "i1"}, {"int", "i2"}}, {{"bool", "s"}},
      {{"pure", "o"}}, {{"bool", "l"}}, {{"int", "v"}},
      {zel_declaration_progs("path", "f", "m", {{"bool", "a"}, {"bool", "b"}}, {}, {{"bool", "c"}}),
       zel_declaration_progs(".", "g", "g", {}, {}, {})},
      {zel_declaration_functions("int", "f", {"int", "bool"}),
       zel_declaration_functions("int", "g", {})},
      {zel_declaration_constants("int", "N", list_assign_values{{0, "3"}, {1, "3u"}}),
       zel_declaration_constants("int", "M", list_assign_values{{5, "v"}})},
      {zel_declaration_pres("pA", "A"), zel_declaration_pres("pB", "B", "c0")}, {"o", "p"});
  // Star: and Transition: get no body and stay empty. A constant's value 0 is written bare, value
  // 1 after c_assign: and value 5 after esterel_assign:, so M has no bare value. A run's own lists
  // end in ";\n", which puts the comma between two runs on a line of its own.
  const String expected =
      file_text("Name: auto : light_esterel_model:;",
                {{0, "bool,\nint\n"},
                 {1, "i1: bool,\ni2: int\n"},
                 {2, "s: bool\n"},
                 {3, "o: pure\n"},
                 {4, "l: bool\n"},
                 {5, "v: int\n"},
                 {6,
                  "\"path\": f: m: \nInput:\na: bool,\nb: bool;\nSensor:\n;\nOutput:\nc: bool;\n,\n"
                  "\".\": g: g: \nInput:\n;\nSensor:\n;\nOutput:\n;\n\n"},
                 {7, "int f(int,bool),\nint g()\n"},
                 {8, "int N \"3\" c_assign: \"3u\",\nint M esterel_assign: \"v\"\n"},
                 {9, "pA A ---,\npB B c0\n"},
                 {10, "\"o\",\n\"p\"\n"}});
  EXPECT_EQ(written(a, "auto"), expected);
}

// The renaming text is quoted only when the state has a run and the text is not empty: run 2 with
// "" and run -1 with X\Y both leave the field blank, while run 0 keeps "A\B". Numbers have six
// significant digits, so 1234567.8 becomes 1.23457e+06 and 0.00001 becomes 1e-05.
TEST(zel_writer, state_runs_and_label_numbers) {
  zel_tpen_fichier a;
  a.def_modele(3);
  a.add_fin_etat(zel_tpen_etat(1, "a", 0, 0, zel_run_instance(2, "")));
  a.add_fin_etat(zel_tpen_etat(2, "b", 13, 7, zel_run_instance(0, "A\\B"), {0, 1}));
  a.add_fin_etat(zel_tpen_etat(1, "c", 0, 0, zel_run_instance(-1, "X\\Y")));
  a.add_fin_transition(zel_tpen_transition(0, 1, 1234567.8, 0.1));
  a.add_fin_transition(zel_tpen_transition(1, 2, -0.5, 0.00001));
  const String text = written(a, "n");
  EXPECT_NE(text.find("Star:\n"
                      "NS: \"a\" 0 0 : 2 :  ,\n"
                      "FS: \"b\" 13 7 : 0 \"A\\B\" : 0 1  ,\n"
                      "NS: \"c\" 0 0 : -1 :  \n;\n"),
            String::npos)
      << text;
  EXPECT_NE(text.find("Transition:\n"
                      "From: 0 To: 1 Type: 1 By: : 1.23457e+06 0.1 0 \"\" / ,\n"
                      "From: 1 To: 2 Type: 1 By: : -0.5 1e-05 0 \"\" / \n;\n"),
            String::npos)
      << text;
}

TEST(zel_writer, decimal_point_whatever_the_locale) {
  french_locale french;
  ASSERT_TRUE(french.active()) << "the fr_FR.UTF-8 locale is not installed";
  // The French locale really writes a comma and groups thousands.
  std::ostringstream french_stream;
  french_stream << 5.5 << ' ' << 1234567;
  ASSERT_NE(french_stream.str(), "5.5 1234567");

  EXPECT_EQ(written(two_states(), "test"),
            read_file(String(ZEL_MODEL_TEST_DATA) + "/two_states.zel"));

  // This stream too is created under the French locale. A comma separates the two coordinates of a
  // point, so a decimal comma would make -2.25,1e-05 ambiguous.
  std::ostringstream entry;
  zel_tpen_transition t(1234567, 0, 5.5, 1.0 / 3);
  t.add_point(-2.25, 1e-5);
  t.put_zel(entry, 0);
  EXPECT_EQ(entry.str(), "From: 1234567 To: 0 By: -2.25,1e-05 : 5.5 0.333333 0 \"\" / ");
}

TEST(zel_writer, no_model_writes_nothing) {
  const String path = temp_path("untouched.zel");
  {
    std::ofstream existing(path);
    existing << "keep me";
  }
  zel_tpen_fichier a;
  // A type alone does not make the container writable; the missing model decides, and the call
  // still counts as a success.
  a.add_type("bool");
  EXPECT_TRUE(a.put_zel(path, "n"));
  EXPECT_EQ(read_file(path), "keep me");
  std::remove(path.c_str());

  const String missing = temp_path("never.zel");
  EXPECT_TRUE(a.put_zel(missing, "n"));
  EXPECT_FALSE(std::ifstream(missing).good());
}

TEST(zel_writer, overwrites_an_existing_file) {
  const String path = temp_path("overwrite.zel");
  {
    std::ofstream existing(path);
    // Longer than the new text, so bytes left over from the old file would break the comparison.
    existing << String(100000, 'x');
  }
  zel_tpen_fichier a;
  a.def_modele(1);
  EXPECT_TRUE(a.put_zel(path, "n"));
  EXPECT_EQ(read_file(path), file_text("Name: n : par_automata_model:;"));
  std::remove(path.c_str());
}

TEST(zel_writer, failures_are_reported_with_the_reason) {
  zel_tpen_fichier a = two_states();
  const struct {
    String path;
    const char* reason;
  } cases[] = {
      {temp_path("no/such/dir/x.zel"), "No such file or directory"},
      {testing::TempDir(), "Is a directory"},
      // A device is never replaced by a file.
      {"/dev/full", "not a regular file"},
  };
  for (const auto& c : cases) {
    String reason;
    EXPECT_FALSE(a.put_zel(c.path, "test", &reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_FALSE(a.put_zel(c.path, "test")) << c.path;
  }
}

TEST(zel_writer, large_file_survives_buffering) {
  // Several hundred kilobytes, so the text goes to the file in many blocks.
  zel_tpen_fichier a;
  a.def_modele(0);
  const int n = 20000;
  for (int k = 0; k < n; ++k) {
    a.add_fin_etat(zel_tpen_etat(1, "state" + std::to_string(k), k * 0.5, 2, zel_run_instance()));
  }
  for (int k = 0; k < n; ++k) {
    // The transitions form a ring, the last one leading back to state 0. Repeated actions are
    // written as given: k = 0 adds {0, 0} and its line ends in "0 0".
    zel_tpen_transition t(k, (k + 1) % n, 0.25 * k, 1);
    t.modif_receptivite("I" + std::to_string(k));
    t.add_actions({k % 7, k % 3});
    a.add_fin_transition(std::move(t));
  }
  const String text = written(a, "big");
  ASSERT_GT(text.size(), 1000000u);

  std::istringstream lines(text);
  String line;
  while (std::getline(lines, line) && line != "Star:") {
  }
  for (int k = 0; k < n; ++k) {
    ASSERT_TRUE(std::getline(lines, line));
    std::ostringstream expected;
    // The comma separates entries, so the last state ends in blanks alone. The values stay exact
    // in the default six digits, 9999.5 being the largest here.
    expected << "NS: \"state" << k << "\" " << k * 0.5 << " 2 : -1 :  " << (k + 1 < n ? "," : "");
    ASSERT_EQ(line, expected.str()) << k;
  }
  while (std::getline(lines, line) && line != "Transition:") {
  }
  for (int k = 0; k < n; ++k) {
    ASSERT_TRUE(std::getline(lines, line));
    std::ostringstream expected;
    expected << "From: " << k << " To: " << (k + 1) % n << " By: : " << 0.25 * k << " 1 0 \"I" << k
             << "\" / " << k % 7 << ' ' << k % 3 << (k + 1 < n ? "," : "");
    ASSERT_EQ(line, expected.str()) << k;
  }
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, ";");
  EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
}  // namespace zel
