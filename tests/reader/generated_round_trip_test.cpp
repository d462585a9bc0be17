// Every automaton vortigen builds reads back into a container that writes the
// same file: the construction of the generator over many seeds and shapes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "generator/random_automaton.h"
#include "model/container.h"
#include "reader/parse_zel.h"
#include "reader/reader_test_support.h"
#include "util/random_source.h"

namespace zel {
namespace {

using testing_support::load;
using testing_support::scratch_dir;
using testing_support::written;

TEST(generated_round_trip, every_shape_reads_back_to_the_same_file) {
  // The fixed seed draws the same shapes in each run, and taking remainders keeps them independent
  // of the library's distributions.
  std::mt19937 pick(2024);
  scratch_dir dir;
  int built = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    automaton_shape shape;
    // States run from 0 to 59, density from 0 to 100, inputs from 1 to 8 and outputs from 1 to 4.
    // The draws come before the construction, so a shape that cannot be built does not shift the
    // later ones.
    shape.states = static_cast<int>(pick() % 60);
    shape.density = static_cast<int>(pick() % 101);
    shape.inputs = 1 + static_cast<int>(pick() % 8);
    shape.outputs = 1 + static_cast<int>(pick() % 4);
    shape.alone = pick() % 2 == 0;
    shape.graph_only = pick() % 4 == 0;

    zel_tpen_fichier a;
    a.def_modele(0);
    std::ostringstream err;
    construction_options options;
    // Reseeds from the loop's number, so the seed in a failure message identifies the automaton.
    options.seed_source = [seed] { srand15(seed); };
    if (construct_random_automaton(a, shape, err, options) != construction_status::built) continue;
    ++built;

    const String first = written(a, dir, "demo", "demo.zel");
    const auto r = load(dir / "demo.zel");
    ASSERT_NE(r.container, nullptr) << "seed " << seed << ": " << r.err;
    EXPECT_EQ(r.err, "") << seed;
    const zel_tpen_fichier& back = *r.container;
    EXPECT_EQ(written(back, dir, "demo", "again.zel"), first) << "seed " << seed;
    // The loops below index both containers up to these counts, so a difference must stop the test
    // here.
    ASSERT_EQ(back.nbr_etats(), a.nbr_etats()) << seed;
    ASSERT_EQ(back.nbr_transitions(), a.nbr_transitions()) << seed;
    EXPECT_EQ(back.nbr_inputs(), a.nbr_inputs()) << seed;
    EXPECT_EQ(back.nbr_actions(), a.nbr_actions()) << seed;
    // The file holds no pre and post lists; the loader rebuilds them from the transitions, so
    // equal bytes say nothing about them.
    for (int s = 0; s < back.nbr_etats(); ++s) {
      EXPECT_EQ(back.ma_table_etats()[s].mes_transitions_post(),
                a.ma_table_etats()[s].mes_transitions_post())
          << seed;
      EXPECT_EQ(back.ma_table_etats()[s].mes_transitions_pre(),
                a.ma_table_etats()[s].mes_transitions_pre())
          << seed;
    }
    for (int t = 0; t < back.nbr_transitions(); ++t) {
      EXPECT_EQ(back.receptivite_transition(t), a.receptivite_transition(t)) << seed;
      EXPECT_EQ(back.ma_table_transitions()[t].mes_actions(),
                a.ma_table_transitions()[t].mes_actions())
          << seed;
      EXPECT_EQ(back.ma_table_transitions()[t].liste_positions(),
                a.ma_table_transitions()[t].liste_positions())
          << seed;
    }
  }
  // The shapes drawn must mostly be buildable, or the test proves little.
  EXPECT_GT(built, 60);
}

}  // namespace
}  // namespace zel
