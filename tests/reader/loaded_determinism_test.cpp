// An automaton read from its file is tested as the one written: a
// receptivity whose diagram explodes is a finding with its state and
// transition, the test going on, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "bdd/bddpp_manager.h"
#include "model/container.h"
#include "reader/reader_test_support.h"

namespace zel {
namespace {

using testing_support::load;
using testing_support::scratch_dir;
using testing_support::written;

TEST(loaded_determinism, a_receptivity_past_the_node_limit) {
  // 360 bytes whose diagram doubles with each of its 22 pairs in this order.
  String exploding;
  for (int i = 0; i < 22; ++i) {
    if (i > 0) exploding += " or ";
    exploding += "(I" + std::to_string(i) + " and I" + std::to_string(i + 22) + ")";
  }
  zel_tpen_fichier automaton;
  automaton.def_modele(0);
  automaton.add_type("bool");
  for (int i = 0; i < 44; ++i)
    automaton.add_fin_input(zel_declaration_variables("bool", "I" + std::to_string(i)));
  for (const char* name : {"s0", "s1"})
    automaton.add_fin_etat(zel_tpen_etat(1, name, 3.0, 2.0, zel_run_instance()));
  for (const char* receptivity : {exploding.c_str(), "I0"}) {
    zel_tpen_transition t(0, 1, 1.0, 1.0);
    t.modif_receptivite(receptivity);
    automaton.add_fin_transition(t);
  }
  scratch_dir dir;
  written(automaton, dir, "exploding", "exploding.zel");
  testing_support::load_result loaded = load(dir / "exploding.zel");
  ASSERT_NE(loaded.container, nullptr) << loaded.err;

  bddpp_manager::Bdd_set_default_node_limit(20000);
  String report;
  ::testing::internal::CaptureStderr();
  const int result = loaded.container->test_determinisme(report);
  const String errors = ::testing::internal::GetCapturedStderr();
  bddpp_manager::Bdd_set_default_node_limit(0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(report, "ERROR: in state s0 :\n  receptivity too complex on transition 0: " +
                        exploding +
                        "\nERROR: in state s0 :\n  behavior not defined when not I0\n");
  EXPECT_EQ(errors, "PARSING ERROR about expression: \"" + exploding + "\": too complex!\n");
}

}  // namespace
}  // namespace zel
