// The figures of zel stats: components whatever the model, and the two
// answers of the determinism test told apart.
#include "cli/stats.h"

#include <gtest/gtest.h>

namespace zel::cli {
namespace {

// States 0 .. states - 1; arcs (from, to, receptivity), ends out of the
// table allowed.
zel_tpen_fichier automaton_of(int model, int states,
                              std::initializer_list<std::tuple<int, int, const char*>> arcs) {
  zel_tpen_fichier automaton;
  automaton.def_modele(model);
  automaton.add_fin_input(zel_declaration_variables("bool", "a"));
  for (int i = 0; i < states; ++i) {
    automaton.add_fin_etat(zel_tpen_etat(1, "s" + std::to_string(i), 0, 0, zel_run_instance()));
  }
  list_transitions transitions;
  for (const auto& [from, to, receptivity] : arcs) {
    zel_tpen_transition t(from, to, 0.0, 0.0);
    t.modif_receptivite(receptivity);
    transitions.push_back(t);
  }
  // The loader's way: identifiers stored as read, even those naming nothing.
  automaton.parse_transitions(transitions);
  automaton.raj_pre_post_transitions();
  return automaton;
}

TEST(stats, components_and_answers) {
  const struct {
    const char* what;
    zel_tpen_fichier automaton;
    int components;
    answer deterministic;
    answer complete;
    int unparsed;
  } cases[] = {
      {"no state", automaton_of(0, 0, {}), 0, answer::yes, answer::yes, 0},
      {"chain and a lone state",
       automaton_of(0, 3, {{-1, 0, "1"}, {0, 1, "1"}, {1, 1, "1"}, {2, 2, "1"}}), 2, answer::yes,
       answer::yes, 0},
      {"arcs naming no state are left out",
       automaton_of(1, 2, {{0, 7, "1"}, {5, 1, "1"}, {1, -1, "1"}}), 2, answer::yes, answer::yes, 0},
      {"incomplete", automaton_of(0, 1, {{0, 0, "a"}}), 1, answer::yes, answer::no, 0},
      {"ambiguous", automaton_of(0, 1, {{0, 0, "a"}, {0, 0, "1"}}), 1, answer::no, answer::yes, 0},
      {"completeness not tested under model 2", automaton_of(2, 1, {{0, 0, "a"}}), 1, answer::yes,
       answer::not_tested, 0},
      {"unparsed", automaton_of(0, 1, {{0, 0, "a / b"}}), 1, answer::no, answer::no, 1},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    const automaton_stats stats = stats_of(c.automaton);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(stats.components, c.components) << c.what;
    EXPECT_EQ(stats.deterministic, c.deterministic) << c.what;
    EXPECT_EQ(stats.complete, c.complete) << c.what;
    EXPECT_EQ(stats.unparsed_receptivities, c.unparsed) << c.what;
  }
}

}  // namespace
}  // namespace zel::cli
