// The determinism test on the automata the generator builds: every one
// passes; one receptivity made to overlap another is reported in the right
// state with the right sums; and the end of the run shows a failed report
// instead of writing the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "bdd/bddpp.h"
#include "generator/command_line.h"
#include "generator/random_automaton.h"
#include "generator/shapes.h"
#include "model/container.h"
#include "util/random_source.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The automaton of vortigen's construction under model 0, seeded by the test.
void build(zel_tpen_fichier& automaton, const automaton_shape& s, unsigned seed) {
  automaton.def_modele(0);
  construction_options options;
  options.seed_source = [seed] { srand15(seed); };
  std::ostringstream err;
  ASSERT_EQ(construct_random_automaton(automaton, s, err, options), construction_status::built);
}

// The level-2 sum of a receptivity over the automaton's inputs, as the
// report writes it.
String report_sum(const zel_tpen_fichier& automaton, const String& receptivity) {
  bddpp_manager m;
  for (int i = 0; i < automaton.nbr_inputs(); ++i) m.New_var_last(automaton.nom_input(i));
  int status = 1;
  bdd f = m.Parse_expression(receptivity, status);
  EXPECT_EQ(status, 0) << receptivity;
  return m.Print_sop_to_String(" or ", " and ", "not ", "", f, 2);
}

TEST(generated_determinism, every_generated_automaton_passes) {
  const automaton_shape shapes[] = {
      shape(1, 100, 1, 1),  shape(2, 100, 1, 1), shape(4, 50, 1, 1),    shape(5, 0, 0, 1),
      shape(7, 100, 6, 2),  shape(10, 30, 2, 3), shape(12, 100, 11, 1), shape(25, 40, 9, 2, true),
      shape(40, 20, 7, 4),  shape(60, 10, 5, 1), shape(100, 5, 4, 2),   shape(200, 25, 49, 3),
      shape(150, 40, 59, 1)};
  for (const automaton_shape& s : shapes) {
    for (unsigned seed : {1u, 7u, 2024u}) {
      zel_tpen_fichier automaton;
      build(automaton, s, seed);
      String report = "left over";
      EXPECT_EQ(automaton.test_determinisme(report), 1)
          << s.states << " " << s.density << " " << s.inputs << " seed " << seed << "\n"
          << report;
      EXPECT_EQ(report, "");
    }
  }
}

TEST(generated_determinism, an_overlap_is_reported_in_its_state) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    zel_tpen_fichier automaton;
    build(automaton, shape(20, 25, 6, 2), seed);
    // A state with at least two leaving transitions, chosen by the seed.
    const int j = static_cast<int>(seed % 19);
    list_int post = automaton.ma_table_etats()[j].mes_transitions_post();
    ASSERT_GE(post.size(), 2u);
    const int k = post[seed % post.size()];
    const int i = post[(seed + 1) % post.size()];
    // Transition k now fires where transition i does: its own valuations are
    // left uncovered and i's are ambiguous.
    const String lost = automaton.receptivite_transition(k);
    const String shared = automaton.receptivite_transition(i);
    automaton.ma_table_transitions()[k].modif_receptivite(shared);
    const String state = "ERROR: in state state" + std::to_string(j) + " :\n";
    const String expected = state + "  behavior not defined when " + report_sum(automaton, lost) +
                            "\n" + state + "  several behaviors possible when " +
                            report_sum(automaton, shared) + "\n\n";
    String report;
    EXPECT_EQ(automaton.test_determinisme(report), 0);
    EXPECT_EQ(report, expected) << "seed " << seed;
    ++checked;
  }
  EXPECT_EQ(checked, 30);
}

// The end of the run without a display: the windows write on standard error.
class end_of_run : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    char pattern[] = "/tmp/zel_end_of_run_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    std::remove(file().c_str());
    rmdir(directory.c_str());
  }
  vortigen_arguments arguments(bool graph_only = false) {
    vortigen_arguments a;
    a.request = vortigen_request::generate;
    a.name = directory + "/demo";
    a.file_name = a.name + ".zel";
    a.graph_only = graph_only;
    return a;
  }
  String file() const { return directory + "/demo.zel"; }
  bool file_exists() const { return std::ifstream(file()).good(); }
  std::string directory;
};

TEST_F(end_of_run, a_failed_test_shows_its_report_and_writes_nothing) {
  // The file is written to a temporary name while the test runs: a failed
  // test must leave neither it nor a changed file behind.
  { std::ofstream(file()) << "previous"; }
  zel_tpen_fichier automaton;
  build(automaton, shape(6, 50, 3, 1), 5);
  list_int post = automaton.ma_table_etats()[2].mes_transitions_post();
  ASSERT_GE(post.size(), 2u);
  automaton.ma_table_transitions()[post[0]].modif_receptivite(String("1"));
  String report;
  ASSERT_EQ(automaton.test_determinisme(report), 0);
  std::ostringstream err;
  CaptureStderr();
  EXPECT_EQ(test_and_write_automaton(automaton, arguments(), err), 1);
  EXPECT_EQ(GetCapturedStderr(), report + "\n");
  EXPECT_EQ(err.str(), "");
  std::ifstream previous(file());
  std::string content((std::istreambuf_iterator<char>(previous)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "previous");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"demo.zel"});
}

TEST_F(end_of_run, a_passed_test_writes_the_file) {
  zel_tpen_fichier automaton;
  build(automaton, shape(6, 50, 3, 1), 5);
  std::ostringstream err;
  CaptureStderr();
  EXPECT_EQ(test_and_write_automaton(automaton, arguments(), err), 0);
  EXPECT_EQ(GetCapturedStderr(), "automaton " + file() + " generated\n");
  EXPECT_TRUE(file_exists());
}

TEST_F(end_of_run, a_graph_alone_is_not_tested) {
  // Its receptivities are empty, which the test would refuse.
  zel_tpen_fichier automaton;
  build(automaton, shape(6, 50, 0, 0, false, true), 5);
  String report;
  ASSERT_EQ(automaton.test_determinisme(report), 0);
  std::ostringstream err;
  CaptureStderr();
  EXPECT_EQ(test_and_write_automaton(automaton, arguments(true), err), 0);
  EXPECT_EQ(GetCapturedStderr(), "automaton " + file() + " generated\n");
  EXPECT_TRUE(file_exists());
}

}  // namespace
}  // namespace zel
