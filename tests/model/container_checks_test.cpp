// The declaration checks: name clashes between kinds of signal, pre
// declarations against their signal's type, and runs against the files of
// their programs (real .zel files written by the writer, loaded by the reader).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "model/container.h"
#include "model/program_loader.h"
#include "reader/program_loading.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;
using vars = list_declaration_variables;

// The constructor takes the type before the name; the helper turns the two round so that a bare
// name means a bool signal.
zel_declaration_variables var(const char* name, const char* type = "bool") {
  return zel_declaration_variables(type, name);
}

// ---------------------------------------------------------------- exclusion and pres

// The declarations of a container under model 3, in the order of the
// exclusion table; the constructor applies no model rule, so all stay.
zel_tpen_fichier decl(const vars& inputs, const vars& outputs = {}, const vars& locals = {},
                      const vars& variables = {}, const vars& sensors = {},
                      const list_declaration_pres& pres = {},
                      const list_declaration_constants& constants = {}) {
  // The constructor wants the sensors directly after the inputs, whereas the parameters above
  // follow the order in which clashes are reported, so the lists change places here. Swapping two
  // of them would still compile, since the signal tables share one type, and would show up as
  // wrong kind names in the reports. Runs, functions and actions stay empty.
  return zel_tpen_fichier("m", 3, {"bool"}, inputs, sensors, outputs, locals, variables, {}, {},
                          constants, pres, {});
}

// Each case compares the whole report, so the order of the findings counts as much as their
// wording. A result of 1 means no finding, 0 at least one. One name in all six kinds gives 6 * 5 /
// 2 = 15 pairs, starting with the input; type findings about the pres come after the clashes.
// Within a pair the second table is walked for each entry of the first: inputs a, b against
// outputs b, a, a give a twice, then b once.
TEST(exclusion_check, reports_every_clash_and_pre_in_order) {
  // Two constants share the name K and differ in type, so the order of the constant table decides
  // which one a pre gets: with int_k first the pre of the bool output is refused, with bool_k
  // first the pre of the bool input passes.
  const zel_declaration_constants int_k("int", "K");
  const zel_declaration_constants bool_k("bool", "K");
  struct Case {
    const char* what;
    zel_tpen_fichier a;
    int result;
    const char* report;
  } cases[] = {
      {"nothing declared twice", decl({var("a")}, {var("b")}, {var("c")}, {var("d")}, {var("e")}),
       1, ""},
      {"input and output", decl({var("a")}, {var("a", "int")}), 0,
       "\nSignal \"a\" is defined as input and output"},
      {"input, local and sensor", decl({var("x")}, {}, {var("x")}, {}, {var("x")}), 0,
       "\nSignal \"x\" is defined as input and local"
       "\nSignal \"x\" is defined as input and sensor"
       "\nSignal \"x\" is defined as local and sensor"},
      {"one name in every kind: the pairs in table order",
       decl({var("x")}, {var("x")}, {var("x")}, {var("x")}, {var("x")},
            {zel_declaration_pres("x", "nobody")}),
       0,
       "\nSignal \"x\" is defined as input and output"
       "\nSignal \"x\" is defined as input and local"
       "\nSignal \"x\" is defined as input and variable"
       "\nSignal \"x\" is defined as input and sensor"
       "\nSignal \"x\" is defined as input and pre"
       "\nSignal \"x\" is defined as output and local"
       "\nSignal \"x\" is defined as output and variable"
       "\nSignal \"x\" is defined as output and sensor"
       "\nSignal \"x\" is defined as output and pre"
       "\nSignal \"x\" is defined as local and variable"
       "\nSignal \"x\" is defined as local and sensor"
       "\nSignal \"x\" is defined as local and pre"
       "\nSignal \"x\" is defined as variables and sensor"
       "\nSignal \"x\" is defined as variables and pre"
       "\nSignal \"x\" is defined as sensor and pre"},
      {"first kind outer, second inner", decl({var("a"), var("b")}, {var("b"), var("a"), var("a")}),
       0,
       "\nSignal \"a\" is defined as input and output"
       "\nSignal \"a\" is defined as input and output"
       "\nSignal \"b\" is defined as input and output"},
      {"twice in one kind is no clash", decl({var("a"), var("a")}), 1, ""},
      {"pre of a pure input without constant",
       decl({var("p", "pure")}, {}, {}, {}, {}, {zel_declaration_pres("pp", "p")}), 1, ""},
      {"pre of a pure input with a constant",
       decl({var("p", "pure")}, {}, {}, {}, {}, {zel_declaration_pres("pp", "p", "K")}, {int_k}), 0,
       "\nSignal \"p\" is a pure signal: no constant have to be associated to the signal \"pp\""},
      {"pre of a bool input without constant",
       decl({var("b")}, {}, {}, {}, {}, {zel_declaration_pres("pb", "b")}), 0,
       "\nUndefined constant about pre signal \"pb\" or signal \"b\" should be pure"},
      {"pre of a bool local naming no constant",
       decl({}, {}, {var("b")}, {}, {}, {zel_declaration_pres("pb", "b", "NONE")}, {int_k}), 0,
       "\nUndefined constant about pre signal \"pb\" or signal \"b\" should be pure"},
      {"pre of a bool output with an int constant",
       decl({}, {var("b")}, {}, {}, {}, {zel_declaration_pres("pb", "b", "K")}, {int_k, bool_k}), 0,
       "\nAbout the pre signal \"pb\": Type \"int\" of the constant \"K\" is not corresponding "
       "with the type \"bool\" of the signal \"b\""},
      {"pre of a bool input with a bool constant",
       decl({var("b")}, {}, {}, {}, {}, {zel_declaration_pres("pb", "b", "K")}, {bool_k, int_k}), 1,
       ""},
      {"pres of a sensor, a variable and nothing pass unexamined",
       decl({}, {}, {}, {var("v")}, {var("s")},
            {zel_declaration_pres("ps", "s", "K"), zel_declaration_pres("pv", "v"),
             zel_declaration_pres("pn", "none", "K")}),
       1, ""},
      {"the input is found before the output of the same name",
       decl({var("s")}, {var("s", "pure")}, {}, {}, {}, {zel_declaration_pres("ps", "s")}), 0,
       "\nSignal \"s\" is defined as input and output"
       "\nUndefined constant about pre signal \"ps\" or signal \"s\" should be pure"},
      {"the local is found before the output of the same name",
       decl({}, {var("s", "pure")}, {var("s")}, {}, {}, {zel_declaration_pres("ps", "s")}), 0,
       "\nSignal \"s\" is defined as output and local"
       "\nUndefined constant about pre signal \"ps\" or signal \"s\" should be pure"},
  };
  for (const Case& c : cases) {
    // The report starts with old text so that a check that appended to it, rather than replacing
    // it, would fail.
    String report = "left over from before";
    EXPECT_EQ(c.a.test_exclusion_ES_et_coherence_type_definition_pre(report), c.result) << c.what;
    EXPECT_EQ(report, c.report) << c.what;
  }
}

// The name a is both input and output, which model 3 would report. With the model undefined the
// check returns 1 and drops the old text without mentioning the clash.
TEST(exclusion_check, undefined_model_finds_nothing) {
  zel_tpen_fichier a = decl({var("a")}, {var("a")});
  // Undefining the model after construction leaves the tables filled, so there is still a clash to
  // be found.
  a.def_modele(-1);
  String report = "old";
  EXPECT_EQ(a.test_exclusion_ES_et_coherence_type_definition_pre(report), 1);
  EXPECT_EQ(report, "");
}

// ---------------------------------------------------------------- runs against their files

// A directory of its own, removed at the end of the test.
class program_dir {
 public:
  // mkdtemp creates the directory and overwrites the six X in the buffer it is given, hence data()
  // on a non-const string. Only after the call does the pattern hold the real name that path_
  // keeps.
  program_dir() {
    String pattern = ::testing::TempDir() + "zel_checks_XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    path_ = pattern;
  }
  // This overload of remove_all reports a failure through its argument instead of throwing, which
  // matters in a destructor. A directory that cannot be removed does not fail the test.
  ~program_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const String& path() const { return path_; }
  // Joins directory, name and extension the way the check is expected to do it from a run's
  // separate path and file name; the expected reports quote this string.
  String file(const String& name) const { return path_ + "/" + name + ".zel"; }

  // The program's automaton file, written by the writer: these inputs and
  // outputs, one state.
  void write(const String& name, const vars& inputs, const vars& outputs) const {
    zel_tpen_fichier a;
    a.def_modele(0);
    a.add_type("bool");
    for (const auto& v : inputs) a.add_fin_input(v);
    for (const auto& v : outputs) a.add_fin_output(v);
    // The lone state gives the initial transition something to enter. An automaton whose
    // transition enters a missing state would be refused on loading, as the dangling case further
    // down shows.
    a.add_fin_etat(zel_tpen_etat(1, "s0", 3.0, 2.0, zel_run_instance()));
    // An upstream identifier of -1 marks an initial transition; it enters state 0, the one just
    // added.
    a.add_fin_transition(zel_tpen_transition(-1, 0, 2.0, 1.0));
    String reason;
    // A failed write is shown with the writer's own reason, so it is not mistaken for a failure of
    // the check that reads the file later.
    EXPECT_TRUE(a.put_zel(file(name), name, &reason)) << reason;
  }

 private:
  String path_;
};

// The automaton that runs the programs: one run per (file name, inputs,
// outputs), module names m0, m1, ...
struct run {
  // Base name without directory or extension; both are added when the file is looked up.
  String file;
  vars inputs;
  vars outputs;
};

// All runs share one directory, and each takes its module name from its position, so two runs of
// the same file can still be told apart: three runs become m0, m1 and m2.
zel_tpen_fichier runner(const String& path, const std::vector<run>& runs) {
  list_declaration_progs progs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    progs.emplace_back(path, runs[i].file, "m" + std::to_string(i), runs[i].inputs, vars(),
                       runs[i].outputs);
  }
  return zel_tpen_fichier("top", 3, {"bool"}, {}, {}, {}, {}, {}, progs, {}, {}, {}, {});
}

// What one check produced, kept together so that a test can look at the error text after the
// capture has ended.
struct check_result {
  int result;
  String report;
  String err;
};

// Runs the check with both output streams captured. The report is filled beforehand so that
// leftovers would be noticed. The error text is handed back because the loader explains a failed
// read there and not in the report.
check_result check_runs(const zel_tpen_fichier& a, const program_loader& load) {
  check_result r;
  r.report = "left over from before";
  CaptureStdout();
  CaptureStderr();
  r.result = a.test_external_progs_io(r.report, load);
  r.err = GetCapturedStderr();
  // The text is dropped but the call is needed: it ends the capture, and Google Test aborts when a
  // second capture of a stream starts while the first is still open.
  GetCapturedStdout();
  return r;
}

// The entry ends with a blank line, so the next entry or the closing line can be appended to it
// directly.
String unreadable_entry(const String& file, const String& module) {
  return "used file \"" + file + "\"\nto define \"" + module +
         "\" run\nnot found or unreadable...\n\n";
}

// Expected once, after the findings of the last run. A check with result 1 does not write it, nor
// does one that stops at an undefined model.
const char* const kClosing = "You have to probably update the IO/Run section ...";

// A run is compared with its file in both directions, inputs before outputs. Order within a list
// does not matter, but the type does: x declared as bool against an int x in the file gives two
// entries, one for the declaration that the file lacks and one for the signal that the run lacks.
// The wording differs by kind: an unmatched input is "not defined as such in file", an unmatched
// output "not defined in file".
TEST(run_check, runs_compared_with_their_files) {
  program_dir dir;
  dir.write("same", {var("a"), var("b", "int")}, {var("o")});
  dir.write("int_x", {var("x", "int")}, {var("o")});
  dir.write("no_outputs", {var("a")}, {});
  // A file without signals still loads, which keeps the case of nothing to compare apart from that
  // of a file that cannot be read.
  dir.write("no_signals", {}, {});
  const String& p = dir.path();
  struct Case {
    const char* what;
    run declared;
    int result;
    String report;
  } cases[] = {
      {"matching, in another order", {"same", {var("b", "int"), var("a")}, {var("o")}}, 1, ""},
      {"nothing declared on either side", {"no_signals", {}, {}}, 1, ""},
      {"an input of another type",
       {"int_x", {var("x")}, {var("o")}},
       0,
       "Input: \"x\" with type \"bool\"\n is not defined as such in file:\n\"" + dir.file("int_x") +
           "\"\n\nInput: \"x\" with type \"int\"\n is defined only in file:\n\"" +
           dir.file("int_x") + "\":\n\n" + kClosing},
      {"outputs the file does not declare",
       {"no_outputs", {var("a")}, {var("o1"), var("o2")}},
       0,
       "Output: \"o1\" with type \"bool\"\n is not defined in file:\n\"" + dir.file("no_outputs") +
           "\"\n\nOutput: \"o2\" with type \"bool\"\n is not defined in file:\n\"" +
           dir.file("no_outputs") + "\"\n\n" + kClosing},
      {"signals only the file declares",
       {"same", {}, {}},
       0,
       "Input: \"a\" with type \"bool\"\n is defined only in file:\n\"" + dir.file("same") +
           "\":\n\nInput: \"b\" with type \"int\"\n is defined only in file:\n\"" +
           dir.file("same") +
           "\":\n\nOutput: \"o\" with type \"bool\"\n is defined only in "
           "file:\n\"" +
           dir.file("same") + "\":\n\n" + kClosing},
      {"missing file",
       {"missing", {var("a")}, {}},
       0,
       unreadable_entry(dir.file("missing"), "m0") + kClosing},
  };
  // This test goes through the installed loader, where most others hand load_program_file to the
  // check themselves, so the installation is covered too.
  install_program_loader();
  for (const Case& c : cases) {
    const check_result r = check_runs(runner(p, {c.declared}), mon_program_loader());
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.report, c.report) << c.what;
  }
  // The loader stays installed beyond the test unless it is removed here.
  def_program_loader(nullptr);
}

// The first file is missing, the second run matches and adds nothing, and the third names b where
// the file has a, which gives two entries. An unreadable file therefore does not stop the
// comparison of the runs behind it.
TEST(run_check, findings_of_every_run_then_one_closing_line) {
  program_dir dir;
  dir.write("a_only", {var("a")}, {});
  const zel_tpen_fichier a = runner(
      dir.path(), {{"gone", {}, {}}, {"a_only", {var("a")}, {}}, {"a_only", {var("b")}, {}}});
  const check_result r = check_runs(a, load_program_file);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.report, unreadable_entry(dir.file("gone"), "m0") +
                          "Input: \"b\" with type \"bool\"\n is not defined as such in file:\n\"" +
                          dir.file("a_only") +
                          "\"\n\nInput: \"a\" with type \"bool\"\n is defined only in file:\n\"" +
                          dir.file("a_only") + "\":\n\n" + kClosing);
  // The loader has said why the first file could not be read.
  EXPECT_NE(r.err.find("FILE NOT FOUND !"), String::npos) << r.err;
}

// Whatever stands at the file's place that is not a usable automaton file is
// "not found or unreadable", and the check returns: a FIFO is never opened.
TEST(run_check, bad_program_files_are_unreadable) {
  program_dir dir;
  // Carries the name of a program file, extension included, so the loader meets a directory where
  // it looks for a file.
  std::filesystem::create_directory(dir.file("directory"));
  // Nothing ever writes to this FIFO: an ordinary open for reading would block, and the test would
  // hang rather than fail.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before a check reads it.
  std::ofstream(dir.file("garbage")) << "Name: broken : basic_model:; nonsense";
  std::ofstream(dir.file("empty"));
  {
    // Loads, but its transition enters a state that does not exist.
    zel_tpen_fichier broken;
    broken.def_modele(0);
    broken.add_fin_etat(zel_tpen_etat(1, "s0", 3.0, 2.0, zel_run_instance()));
    // State 5 is named while only state 0 exists. Both the container and the writer accept this,
    // so the refusal has to come from the loading side.
    broken.add_fin_transition(zel_tpen_transition(0, 5, 2.0, 1.0));
    ASSERT_TRUE(broken.put_zel(dir.file("dangling"), "dangling"));
  }
  {
    // Loads, but its state emits an action the table does not have.
    zel_tpen_fichier broken;
    broken.def_modele(0);
    // The last argument makes the state emit action 3, though no action was added to the table.
    broken.add_fin_etat(zel_tpen_etat(1, "s0", 3.0, 2.0, zel_run_instance(), {3}));
    ASSERT_TRUE(broken.put_zel(dir.file("no_action"), "no_action"));
  }
  struct Case {
    const char* file;
    const char* err;  // a piece of what goes to the error stream
  } cases[] = {
      {"directory", ""},
      {"fifo", ""},
      {"garbage", "ERROR about loading file : "},
      {"empty", "ERROR about loading file : "},
      {"dangling", "transition 0 enters state 5, which does not exist"},
      {"no_action", "state 0 names action 3, which does not exist"},
  };
  for (const Case& c : cases) {
    // The run declares no signals, so a file that loaded without any would compare as equal. The
    // result 0 can then only come from the file being refused.
    const check_result r = check_runs(runner(dir.path(), {{c.file, {}, {}}}), load_program_file);
    EXPECT_EQ(r.result, 0) << c.file;
    // The report has the same short entry for every kind of damage; what was wrong with the file
    // goes to the error stream alone.
    EXPECT_EQ(r.report, unreadable_entry(dir.file(c.file), "m0") + kClosing) << c.file;
    EXPECT_NE(r.err.find(c.err), String::npos) << c.file << ": " << r.err;
  }
  // A path that is no directory, and a program with no file name at all.
  std::ofstream(dir.path() + "/plain") << "x";
  // Here plain is a regular file, so a path that continues below it cannot be resolved. The
  // expected name is joined by hand because file() starts from the directory itself.
  const check_result r =
      check_runs(runner(dir.path() + "/plain", {{"sub", {}, {}}}), load_program_file);
  EXPECT_EQ(r.report, unreadable_entry(dir.path() + "/plain/sub.zel", "m0") + kClosing);
}

TEST(run_check, unreadable_file) {
  // Permission bits do not stop root from reading, so the file would load and the expected report
  // would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "every file is readable to root";
  program_dir dir;
  dir.write("locked", {}, {});
  // Taking the permissions away from the file does not hinder its removal at the end, which
  // depends on those of the directory.
  ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0), 0);
  const check_result r = check_runs(runner(dir.path(), {{"locked", {}, {}}}), load_program_file);
  EXPECT_EQ(r.report, unreadable_entry(dir.file("locked"), "m0") + kClosing);
}

// A container that counts how many of its kind are alive.
int live_loaded = 0;
// Wraps a copy of a loaded container and keeps the count in step with construction and
// destruction. The destructor overrides a virtual one, so the count is also right when the object
// dies through a pointer to its base, which is how the check holds it.
class counted_container : public zel_tpen_fichier {
 public:
  explicit counted_container(const zel_tpen_fichier& loaded) : zel_tpen_fichier(loaded) {
    ++live_loaded;
  }
  ~counted_container() override { --live_loaded; }
};

TEST(run_check, each_loaded_automaton_goes_before_the_next_is_read) {
  program_dir dir;
  dir.write("p", {var("a")}, {});
  int loads = 0;
  // The return type is spelled out because the branches return nullptr and a pointer to the
  // derived class, from which no single type could be deduced.
  const program_loader counting = [&](const String& file) -> std::unique_ptr<zel_tpen_fichier> {
    // The container of the previous run has to be gone at this point. A check that held on to it
    // until the new one was assigned over it would call the loader too early, and the count would
    // be 1 here.
    EXPECT_EQ(live_loaded, 0) << "a container of an earlier run is still alive";
    ++loads;
    std::unique_ptr<zel_tpen_fichier> loaded = load_program_file(file);
    if (loaded == nullptr) return nullptr;
    // The plain container is copied into a counted one and dies when the lambda returns, so the
    // caller is left with the counted copy alone.
    return std::make_unique<counted_container>(*loaded);
  };
  // The same file three times must be loaded three times, as loads are not shared between runs.
  // The last run omits the input a, which makes the result 0.
  const zel_tpen_fichier a =
      runner(dir.path(), {{"p", {var("a")}, {}}, {"p", {var("a")}, {}}, {"p", {}, {}}});
  const check_result r = check_runs(a, counting);
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(live_loaded, 0);
  EXPECT_EQ(r.result, 0);
}

// An undefined model makes this check fail with a fixed message, unlike the check for name
// clashes, which returns 1 in that case.
TEST(run_check, undefined_model_and_missing_loader) {
  program_dir dir;
  dir.write("p", {}, {});
  zel_tpen_fichier undefined = runner(dir.path(), {{"p", {}, {}}});
  undefined.def_modele(-1);
  check_result r = check_runs(undefined, load_program_file);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.report, "Automaton Model undefined ...");

  // Without a loader no file can be read; nothing crashes.
  def_program_loader(nullptr);
  String report;
  CaptureStderr();
  // With no second argument the check falls back on the installed loader, and there is none. The
  // run is then reported just like one whose file cannot be read.
  EXPECT_EQ(runner(dir.path(), {{"p", {}, {}}}).test_external_progs_io(report), 0);
  EXPECT_NE(GetCapturedStderr().find("no program loader"), String::npos);
  EXPECT_EQ(report, unreadable_entry(dir.file("p"), "m0") + kClosing);

  // A container without runs has nothing to report.
  const zel_tpen_fichier none = runner(dir.path(), {});
  r = check_runs(none, load_program_file);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.report, "");
}

}  // namespace
}  // namespace zel
