/*
 * Checks construct_random_automaton by running it on many shapes with known seeds and comparing
 * the result with properties worked out again from the shape. build() runs one construction and
 * returns the automaton with its status, its messages and whether the seeding callback ran;
 * check_automaton() then walks the declarations, states, transitions, conditions, actions and
 * messages of a finished one. Other tests pin down exact positions, texts, refusals, memory
 * estimates and the number of random draws. Much of this goes through the shared generator behind
 * srand15 and rand15, so tests that count draws must reseed it and let nothing else draw in
 * between.
 */
#include "generator/random_automaton.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/condition_check.h"
#include "generator/independent_cases.h"
#include "generator/shapes.h"
#include "util/random_source.h"

namespace zel {
namespace {

using testing_conditions::bad_valuation_counts;
using testing_conditions::cube;
using testing_conditions::exclusive_and_exhaustive;
using testing_conditions::read_condition;

// Gives the shape in the order N D I O plus flags, for instance "4 50 1 1 -a", so that a failure
// trace names the arguments needed to repeat the case.
std::string describe(const automaton_shape& s) {
  std::ostringstream text;
  text << s.states << ' ' << s.density << ' ' << s.inputs << ' ' << s.outputs
       << (s.alone ? " -a" : "") << (s.graph_only ? " -go" : "");
  return text.str();
}

// Outcome of one construction. A refusal is told by status and err together, and seeded tells a
// refusal made before the seeding callback from one made after it.
struct built {
  zel_tpen_fichier automaton;
  construction_status status = construction_status::built;
  std::string err;
  bool seeded = false;
};

// The construction under model 0 with the source seeded by the test.
built build(const automaton_shape& s, unsigned seed, double memory_limit = 0) {
  built b;
  b.automaton.def_modele(0);
  construction_options options;
  // The callback holds a reference to the local b, which is valid because options ends with this
  // function and the construction runs before b is returned. Setting the flag here is how the
  // refusal tests learn that seeding was never reached.
  options.seed_source = [&b, seed] {
    b.seeded = true;
    srand15(seed);
  };
  options.memory_limit = memory_limit;
  std::ostringstream err;
  b.status = construct_random_automaton(b.automaton, s, err, options);
  b.err = err.str();
  return b;
}

// The progress text expected for n states: "etat 0\netat 1\n" for 2, and an empty text for zero or
// fewer.
std::string state_lines(int n) {
  std::string lines;
  for (int k = 0; k < n; ++k) lines += "etat " + std::to_string(k) + "\n";
  return lines;
}

list_String input_names(const zel_tpen_fichier& a) {
  list_String names;
  for (int i = 0; i < a.nbr_inputs(); ++i) names.push_back(a.ma_table_inputs()[i].nom());
  return names;
}

// Every property the construction promises, for one automaton it built.
void check_automaton(const built& b, const automaton_shape& s) {
  // The ASSERT lines below leave just this function, not the calling test, so a caller that loops
  // over many shapes has to look at HasFatalFailure itself.
  SCOPED_TRACE(describe(s));
  ASSERT_EQ(b.status, construction_status::built);
  const zel_tpen_fichier& a = b.automaton;
  const int n = s.states;
  // Random transitions per state, one less than M, the count derived from density and states: 4
  // states at 50% give M = 2 and extra = 1. With M = 0 the difference is negative, hence the
  // clamp.
  const int extra = static_cast<int>(std::max(0LL, counts_of(s).extra));

  // Declarations: type bool, I0.., O0.., and action k named after output k.
  ASSERT_EQ(a.nbr_types(), 1);
  EXPECT_EQ(a.ma_table_types()[0], "bool");
  // Negative counts of inputs or outputs are accepted in some shapes and must then leave empty
  // tables, the same as zero.
  ASSERT_EQ(a.nbr_inputs(), std::max(0, s.inputs));
  ASSERT_EQ(a.nbr_outputs(), std::max(0, s.outputs));
  ASSERT_EQ(a.nbr_actions(), std::max(0, s.outputs));
  for (int i = 0; i < a.nbr_inputs(); ++i) {
    EXPECT_EQ(a.ma_table_inputs()[i].nom(), "I" + std::to_string(i));
    EXPECT_EQ(a.ma_table_inputs()[i].typev(), "bool");
  }
  for (int i = 0; i < a.nbr_outputs(); ++i) {
    EXPECT_EQ(a.ma_table_outputs()[i].nom(), "O" + std::to_string(i));
    EXPECT_EQ(a.ma_table_outputs()[i].typev(), "bool");
    EXPECT_EQ(a.ma_table_actions()[i], "O" + std::to_string(i));
  }

  // States: named in order, normal, no run, no action, each on its own spot.
  ASSERT_EQ(a.nbr_etats(), n);
  const zel_tpen_etat* states = a.ma_table_etats();
  std::set<std::pair<double, double>> spots;
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(states[k].mon_nom(), "state" + std::to_string(k));
    EXPECT_EQ(states[k].mon_type(), 1);
    EXPECT_EQ(states[k].mon_ident_run(), -1);
    EXPECT_TRUE(states[k].mes_actions().empty());
    // Equal positions collapse in the set, so a size of n afterwards proves that no two states
    // share a spot.
    spots.insert({states[k].ma_posx(), states[k].ma_posy()});
  }
  EXPECT_EQ(spots.size(), static_cast<std::size_t>(n));

  // The initial transition, the chain, then extra random transitions per state.
  ASSERT_EQ(a.nbr_transitions(), n + n * extra);
  const zel_tpen_transition* t = a.ma_table_transitions();
  // An upstream state of -1 marks the initial transition, which starts from no state.
  EXPECT_EQ(t[0].mon_ident_etat_amont(), -1);
  EXPECT_EQ(t[0].mon_ident_etat_aval(), 0);
  EXPECT_EQ(t[0].posx_receptivite(), 2.0);
  EXPECT_EQ(t[0].posy_receptivite(), 1.0);
  EXPECT_EQ(t[0].points(), (list_double{1.0, 0.0}));
  EXPECT_EQ(t[0].receptivite(), "1");
  EXPECT_TRUE(t[0].actions().empty());
  // Exact comparison of doubles works here because grid coordinates are whole numbers, and half of
  // such a sum has an exact binary form.
  auto midpoint_x = [&](int p, int q) { return (states[p].ma_posx() + states[q].ma_posx()) / 2; };
  auto midpoint_y = [&](int p, int q) { return (states[p].ma_posy() + states[q].ma_posy()) / 2; };
  // Identifiers follow the construction order: transition k, for k from 1 to n - 1, links state k
  // - 1 to state k.
  for (int k = 1; k < n; ++k) {
    EXPECT_EQ(t[k].mon_ident_etat_amont(), k - 1);
    EXPECT_EQ(t[k].mon_ident_etat_aval(), k);
    EXPECT_EQ(t[k].posx_receptivite(), midpoint_x(k - 1, k));
    EXPECT_EQ(t[k].posy_receptivite(), midpoint_y(k - 1, k));
    EXPECT_TRUE(t[k].points().empty());
  }
  for (int k = 0; k < n; ++k) {
    std::set<int> targets;
    list_int expected_post;
    // The chain transition leaving state k has identifier k + 1 and must stand before the random
    // ones. The last state has none, so its list starts with a random transition or stays empty.
    if (k < n - 1) expected_post.push_back(k + 1);
    for (int j = 0; j < extra; ++j) {
      // Random transitions are stored state by state after the chain. With n = 4 and extra = 1,
      // the one leaving state 2 has identifier 4 + 2 * 1 + 0 = 6.
      const int id = n + k * extra + j;
      expected_post.push_back(id);
      const zel_tpen_transition& r = t[id];
      ASSERT_EQ(r.mon_ident_etat_amont(), k);
      const int target = r.mon_ident_etat_aval();
      ASSERT_GE(target, 0);
      ASSERT_LT(target, n);
      // The next state is already served by the chain. The modulo extends the ban to the last
      // state, which may not lead back to state 0 although no chain transition goes there.
      EXPECT_NE(target, (k + 1) % n) << "state " << k;
      // insert() reports false for a target already in the set, so two random transitions from one
      // state to the same target fail here.
      EXPECT_TRUE(targets.insert(target).second) << "state " << k << " twice to " << target;
      EXPECT_EQ(r.posx_receptivite(), midpoint_x(k, target));
      EXPECT_EQ(r.posy_receptivite(), midpoint_y(k, target));
      const double x = states[k].ma_posx();
      const double y = states[k].ma_posy();
      if (target == k) {
        // A loop is drawn through two points, half a unit to either side of the state and one unit
        // further in y: a state at (3, 2) gives 2.5, 3, 3.5, 3.
        EXPECT_EQ(r.points(), (list_double{x - 0.5, y + 1.0, x + 0.5, y + 1.0}));
      } else {
        EXPECT_EQ(r.points(), (list_double{midpoint_x(k, target), midpoint_y(k, target)}));
      }
    }
    EXPECT_EQ(states[k].mes_transitions_post(), expected_post) << "state " << k;
  }

  // Every state is reached from the initial transition.
  std::vector<bool> reached(n, false);
  // Breadth-first walk from state 0, the target of the initial transition. It follows the outgoing
  // lists of the states, so it also depends on those lists agreeing with the transition table.
  std::deque<int> queue{0};
  reached[0] = true;
  while (!queue.empty()) {
    const int k = queue.front();
    queue.pop_front();
    for (int id : states[k].mes_transitions_post()) {
      const int next = t[id].mon_ident_etat_aval();
      if (!reached[next]) {
        // Marking a state when it is queued, not when it is taken out, keeps it from entering the
        // queue twice.
        reached[next] = true;
        queue.push_back(next);
      }
    }
  }
  EXPECT_EQ(std::count(reached.begin(), reached.end(), true), n);

  // Receptivities: per state, exclusive and exhaustive over the inputs.
  const list_String inputs = input_names(a);
  const std::set<std::string> declared(inputs.begin(), inputs.end());
  for (int k = 0; k < n; ++k) {
    const list_int post = states[k].mes_transitions_post();
    if (s.graph_only) {
      for (int id : post) EXPECT_EQ(t[id].receptivite(), "") << "transition " << id;
      continue;
    }
    // A lone outgoing transition has no rival to exclude, so its condition must be the constant
    // "1". The case still goes through the general check below.
    if (post.size() == 1) {
      EXPECT_EQ(t[post[0]].receptivite(), "1") << "state " << k;
    }
    std::vector<cube> cubes;
    for (int id : post) {
      // Conditions are read back from the text form; one that cannot be read stops the check,
      // since the value is dereferenced right after.
      const std::optional<cube> c = read_condition(t[id].ma_receptivite());
      ASSERT_TRUE(c.has_value()) << "transition " << id << ": " << t[id].receptivite();
      for (const auto& l : *c) EXPECT_EQ(declared.count(l.name), 1u) << l.name;
      cubes.push_back(*c);
    }
    // The last state has no outgoing transition when extra is 0, and an empty set of conditions
    // cannot be exhaustive.
    if (post.empty()) continue;
    // Eight inputs make at most 256 valuations, few enough to try one by one; larger input sets
    // are checked on the conditions themselves.
    if (inputs.size() <= 8) {
      EXPECT_EQ(bad_valuation_counts(cubes, inputs), std::vector<int>()) << "state " << k;
    } else {
      EXPECT_TRUE(exclusive_and_exhaustive(cubes)) << "state " << k;
    }
  }

  // Actions: none on the initial transition; distinct outputs, at most O, at
  // most one with "-a"; none at all with "-go".
  for (int id = 0; id < a.nbr_transitions(); ++id) {
    const list_int& actions = t[id].actions();
    if (s.graph_only || id == 0) {
      EXPECT_TRUE(actions.empty()) << "transition " << id;
      continue;
    }
    EXPECT_LE(static_cast<int>(actions.size()), s.alone ? 1 : s.outputs) << "transition " << id;
    // A set drops repeats, so equal sizes mean that no action is listed twice on the transition.
    EXPECT_EQ(std::set<int>(actions.begin(), actions.end()).size(), actions.size());
    for (int action : actions) {
      EXPECT_GE(action, 0);
      EXPECT_LT(action, s.outputs);
    }
  }

  // One progress line per state; "compensation" only after them.
  ASSERT_EQ(b.err.compare(0, state_lines(n).size(), state_lines(n)), 0) << b.err;
  std::string rest = b.err.substr(state_lines(n).size());
  // "compensation\n" is 13 characters long. Stepping by that length rejects foreign text between
  // the messages as well as a cut one at the end, whose shorter piece compares unequal.
  for (std::size_t at = 0; at < rest.size(); at += 13) {
    EXPECT_EQ(rest.substr(at, 13), "compensation\n");
  }
}

TEST(random_automaton, properties_over_shapes_and_seeds) {
  const int counts[] = {1, 2, 3, 4, 5, 8, 13, 40, 97, 200};
  const int densities[] = {0, 1, 3, 10, 25, 50, 75, 100};
  for (int n : counts) {
    for (int d : densities) {
      // Dense large automata cost much to check and add nothing new.
      if (n * d > 2500) continue;
      for (int flags = 0; flags < 4; ++flags) {
        const bool alone = (flags & 1) != 0;
        const bool graph_only = (flags & 2) != 0;
        // A state with M outgoing transitions needs at least M - 1 inputs, which is extra. 8
        // states at 50% give M = 4, so 3 inputs are just enough.
        const long long extra = std::max(0LL, counts_of(shape(n, d, 0, 0)).extra);
        // Exactly enough inputs, and a few more.
        for (int spare : {0, 3}) {
          // The output count runs from 1 to 5 and never reaches 0, which would be refused unless
          // graph_only is set.
          const automaton_shape s =
              shape(n, d, static_cast<int>(extra) + spare, 1 + (n + d) % 5, alone, graph_only);
          // The seed is computed from the case, so a failing combination fails again in the same
          // way on the next run.
          const unsigned seed = static_cast<unsigned>(n * 1009 + d * 31 + flags * 7 + spare);
          check_automaton(build(s, seed), s);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(random_automaton, same_seed_same_automaton) {
  const automaton_shape s = shape(30, 20, 6, 4);
  const built first = build(s, 77);
  const built second = build(s, 77);
  const built other = build(s, 78);
  // Writes out the transitions alone; states and declarations take no part in the comparison.
  auto text = [](const built& b) {
    std::string all;
    for (int id = 0; id < b.automaton.nbr_transitions(); ++id) {
      b.automaton.ma_table_transitions()[id].append_zel(all, 0);
      all += '\n';
    }
    return all;
  };
  EXPECT_EQ(text(first), text(second));
  EXPECT_NE(text(first), text(other));
}

// A source of the caller's own (zel's threads) gives the automaton that the
// shared source seeded alike gives vortigen; of the shared source, only the
// generated state names draw (16 letters a state).
TEST(random_automaton, a_source_of_its_own_draws_as_the_shared_source) {
  auto text = [](const zel_tpen_fichier& a) {
    std::string all;
    for (int id = 0; id < a.nbr_transitions(); ++id) {
      a.ma_table_transitions()[id].append_zel(all, 0);
      all += '\n';
    }
    return all;
  };
  for (const automaton_shape& s : {shape(30, 20, 6, 4), shape(17, 50, 8, 3, true)}) {
    const built shared = build(s, 4242);
    random_source own;
    zel_tpen_fichier automaton;
    automaton.def_modele(0);
    construction_options options;
    options.source = &own;
    options.seed_source = [&own] { own.seed(4242); };
    std::ostringstream err;
    // Puts the shared source in a known state, so that the draws the construction still takes from
    // it can be counted afterwards. It has to come after build(), which reseeds that source.
    srand15(99);
    ASSERT_EQ(construct_random_automaton(automaton, s, err, options), construction_status::built);
    // Taken at once after the construction: any other use of rand15 before this line would shift
    // the value compared below.
    const int shared_next = rand15();
    EXPECT_EQ(text(automaton), text(shared.automaton)) << describe(s);
    EXPECT_EQ(err.str(), shared.err) << describe(s);
    // Replays the shared source from the same seed. For 30 states at 16 letters, 480 draws are
    // skipped and the 481st must equal shared_next, which shows that targets, conditions and
    // actions drew from own.
    random_source expected(99);
    for (std::size_t k = 0; k < s.states * kGeneratedNameLength; ++k) expected.draw();
    EXPECT_EQ(shared_next, expected.draw()) << describe(s);
  }
}

// Targets first, state after state; then the receptivities, state after
// state; then the actions, transition after transition.
TEST(random_automaton, order_of_draws) {
  for (const automaton_shape& s :
       {shape(12, 25, 3, 4), shape(12, 25, 5, 3, true), shape(7, 100, 6, 2)}) {
    SCOPED_TRACE(describe(s));
    const unsigned seed = 2024;
    const built b = build(s, seed);
    ASSERT_EQ(b.status, construction_status::built);
    const zel_tpen_fichier& a = b.automaton;
    const int n = s.states;
    const long long extra = counts_of(s).extra;

    // The receptivities of each state are those that the same source gives
    // right after the draws of the random transitions.
    srand15(seed);
    // One draw per random transition. 12 states at 25% have M = 3 and extra = 2, so 24 draws are
    // passed over before the first condition.
    for (long long i = 0; i < n * extra; ++i) rand15();
    ::testing::internal::CaptureStderr();
    long long draws = n * extra;
    for (int k = 0; k < n; ++k) {
      const list_int post = a.ma_table_etats()[k].mes_transitions_post();
      // A state with fewer than two outgoing transitions uses no draw for its conditions, so
      // calling the builder for it would put the replay out of step.
      if (post.size() < 2) continue;
      const int count = static_cast<int>(post.size());
      const std::unique_ptr<String[]> expected =
          build_independant_case(count, s.inputs, a.ma_table_inputs());
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(a.ma_table_transitions()[post[i]].receptivite(), expected[i])
            << "state " << k << ", condition " << i;
      }
      // Building count conditions takes two draws for each one beyond the first. In the 12-state
      // shapes, eleven states with 3 transitions take 4 each and the last, with 2, takes 2: 46 in
      // all.
      draws += 2 * (count - 1);
    }
    ::testing::internal::GetCapturedStderr();

    // One draw for the number of actions and one per action.
    for (int id = 1; id < a.nbr_transitions(); ++id) {
      draws += 1 + static_cast<long long>(a.ma_table_transitions()[id].actions().size());
    }
    // Skips the computed total from the same seed and notes the draw that follows. After a fresh
    // construction the source must stand at that very draw. Letters of state names are not in the
    // total, so they must be drawn before the seed is set.
    srand15(seed);
    for (long long i = 0; i < draws; ++i) rand15();
    const int next = rand15();
    build(s, seed);
    EXPECT_EQ(rand15(), next) << "the construction made another number of draws";
  }
}

// Positions are 3 + 5 * column and 2 + 5 * row, filled row by row. With 10 states a row holds 4,
// so state 9 is in row 2, column 1, at (8, 12).
TEST(random_automaton, grid_rows_about_the_square_root_of_the_count) {
  const struct {
    int n;
    std::vector<std::pair<double, double>> spots;
  } cases[] = {
      {1, {{3, 2}}},
      {2, {{3, 2}, {8, 2}}},
      {3, {{3, 2}, {8, 2}, {3, 7}}},
      {5, {{3, 2}, {8, 2}, {13, 2}, {3, 7}, {8, 7}}},
      {10, {{3, 2}, {8, 2}, {13, 2}, {18, 2}, {3, 7}, {8, 7}, {13, 7}, {18, 7}, {3, 12}, {8, 12}}},
  };
  for (const auto& c : cases) {
    const built b = build(shape(c.n, 0, 0, 1), 1);
    ASSERT_EQ(b.automaton.nbr_etats(), c.n);
    for (int k = 0; k < c.n; ++k) {
      const zel_tpen_etat& state = b.automaton.ma_table_etats()[k];
      EXPECT_EQ(std::make_pair(state.ma_posx(), state.ma_posy()), c.spots[k])
          << "N " << c.n << ", state " << k;
    }
  }
}

// Even at 100% a single state has M = 1, which leaves no random transition, and it has no
// successor for a chain.
TEST(random_automaton, one_state_has_only_the_initial_transition) {
  for (int d : {0, 50, 100}) {
    const automaton_shape s = shape(1, d, 1, 2);
    const built b = build(s, 5);
    check_automaton(b, s);
    EXPECT_EQ(b.automaton.nbr_transitions(), 1);
    EXPECT_EQ(b.err, "etat 0\n");
  }
}

// Covers densities that round down to M = 1 (19% of 6, 3% of 50), a negative density, and a
// negative input count, which is accepted here because at most one transition leaves a state.
TEST(random_automaton, without_random_transitions_the_chain_is_always_taken) {
  // M is 0 or 1: no random transition.
  for (const automaton_shape& s : {shape(6, 0, 0, 1), shape(6, 19, 0, 1), shape(50, 3, 0, 2),
                                   shape(6, -40, 0, 1), shape(6, 0, -1, 1)}) {
    SCOPED_TRACE(describe(s));
    const built b = build(s, 9);
    check_automaton(b, s);
    const zel_tpen_transition* t = b.automaton.ma_table_transitions();
    for (int k = 1; k < s.states; ++k) EXPECT_EQ(t[k].receptivite(), "1");
    EXPECT_TRUE(b.automaton.ma_table_etats()[s.states - 1].mes_transitions_post().empty());
  }
}

// M is 2, so states 0 to 2 have the chain and one random transition, while state 3 has just the
// random one.
TEST(random_automaton, four_states_half_density_one_input) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const automaton_shape s = shape(4, 50, 1, 1);
    const built b = build(s, seed);
    check_automaton(b, s);
    const zel_tpen_fichier& a = b.automaton;
    for (int k = 0; k < 3; ++k) {
      const list_int post = a.ma_table_etats()[k].mes_transitions_post();
      ASSERT_EQ(post.size(), 2u);
      // Compared as a set because the draws decide which of the two transitions gets the plain
      // input and which its negation.
      const std::set<std::string> conditions = {a.ma_table_transitions()[post[0]].ma_receptivite(),
                                                a.ma_table_transitions()[post[1]].ma_receptivite()};
      EXPECT_EQ(conditions, (std::set<std::string>{"I0", "not I0"}));
    }
    const list_int last = a.ma_table_etats()[3].mes_transitions_post();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(a.ma_table_transitions()[last[0]].receptivite(), "1");
    EXPECT_NE(a.ma_table_transitions()[last[0]].mon_ident_etat_aval(), 0);
    EXPECT_EQ(b.err, state_lines(4));
  }
}

// M is 9 and extra is 8, so the 8 inputs are the minimum. A state before the last has its chain
// target plus 8 others; the last has 8 targets, with state 0 left out.
TEST(random_automaton, full_density_leads_everywhere_but_the_next_state) {
  const automaton_shape s = shape(9, 100, 8, 3);
  const built b = build(s, 31);
  check_automaton(b, s);
  // With the chain, every state but the last reaches every state once.
  for (int k = 0; k < 9; ++k) {
    const list_int targets = b.automaton.ident_etats_post(k);
    const std::set<int> distinct(targets.begin(), targets.end());
    EXPECT_EQ(distinct.size(), targets.size());
    EXPECT_EQ(distinct.size(), k < 8 ? 9u : 8u);
    if (k == 8) {
      EXPECT_EQ(distinct.count(0), 0u);
    }
  }
}

TEST(random_automaton, refusals_come_before_any_state_and_any_draw) {
  const std::string too_few_4_2 =
      "ERREUR: pas assez d'entrees (2) pour caracteriser toutes les transition (4) partant d'un "
      "etat!!!\n";
  // The rows fix the exact text as well as the status. Some break two rules at once to settle
  // which is reported, and others set graph_only to show that the density and size checks still
  // apply. 102% of 99 states gives M = 100, one more than there are states to lead to.
  const struct {
    automaton_shape s;
    construction_status status;
    std::string err;
  } cases[] = {
      {shape(4, 100, 2, 2), construction_status::too_few_inputs, too_few_4_2},
      {shape(4, 100, 2, 2, true), construction_status::too_few_inputs, too_few_4_2},
      {shape(4, 50, -1, 1), construction_status::too_few_inputs,
       "ERREUR: pas assez d'entrees (-1) pour caracteriser toutes les transition (2) partant "
       "d'un etat!!!\n"},
      // The input check comes first, as without the density check.
      {shape(4, 150, 1, 1), construction_status::too_few_inputs,
       "ERREUR: pas assez d'entrees (1) pour caracteriser toutes les transition (6) partant "
       "d'un etat!!!\n"},
      {shape(4, 50, 1, 0), construction_status::no_outputs,
       "ERREUR: pas de sorties detectees!!!\n"},
      {shape(4, 0, 0, -3), construction_status::no_outputs,
       "ERREUR: pas de sorties detectees!!!\n"},
      {shape(4, 150, 9, 1), construction_status::too_dense,
       "ERREUR: densite de transitions trop forte (150%): 6 transitions par etat pour 4 "
       "etats!!!\n"},
      {shape(4, 150, 0, 0, false, true), construction_status::too_dense,
       "ERREUR: densite de transitions trop forte (150%): 6 transitions par etat pour 4 "
       "etats!!!\n"},
      {shape(99, 102, 200, 1), construction_status::too_dense,
       "ERREUR: densite de transitions trop forte (102%): 100 transitions par etat pour 99 "
       "etats!!!\n"},
      // D * N beyond the int range is not wrapped around into a small M.
      {shape(30000000, 100, 0, 0, false, true), construction_status::too_large,
       "ERREUR: automate trop grand: 900000000000000 transitions, au plus 2147483647!!!\n"},
      {shape(50000, 100, 0, 0, false, true), construction_status::too_large,
       "ERREUR: automate trop grand: 2500000000 transitions, au plus 2147483647!!!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.s));
    // Such a high memory limit keeps the estimate from deciding, so the too_large rows are refused
    // for their transition count, as their messages show.
    const built b = build(c.s, 1, 1e18);
    EXPECT_EQ(b.status, c.status);
    EXPECT_EQ(b.err, c.err);
    // A refusal must leave no trace: the callback has not run and the automaton holds no state or
    // transition.
    EXPECT_FALSE(b.seeded);
    EXPECT_EQ(b.automaton.nbr_etats(), 0);
    EXPECT_EQ(b.automaton.nbr_transitions(), 0);
  }
}

// The first shape, 4 states at 100% with 2 inputs, is refused as too_few_inputs when graph_only is
// off. The expected messages are the state lines alone, since no action is drawn and nothing can
// be compensated.
TEST(random_automaton, graph_only_skips_the_input_and_output_checks) {
  for (const automaton_shape& s : {shape(4, 100, 2, 2, false, true), shape(4, 50, 1, 0, true, true),
                                   shape(5, 100, -3, -3, false, true)}) {
    const built b = build(s, 3);
    check_automaton(b, s);
    EXPECT_EQ(b.err, state_lines(s.states));
  }
}

TEST(random_automaton, shapes_that_cannot_fit_are_refused_before_building) {
  const double megabyte = 1024.0 * 1024.0;
  // The declarations alone, even without states.
  built b = build(shape(0, 0, INT_MAX, 0), 1, 64 * megabyte);
  EXPECT_EQ(b.status, construction_status::too_large);
  EXPECT_EQ(b.automaton.nbr_inputs(), 0);
  // rfind() with position 0 tests for a prefix. The estimated amount between the two fixed parts
  // is left unchecked, so the estimate may change without breaking this test.
  EXPECT_EQ(b.err.rfind("ERREUR: automate trop grand: il faudrait environ ", 0), 0u) << b.err;
  EXPECT_NE(b.err.find(" Mo de memoire pour 64 Mo disponibles!!!\n"), std::string::npos) << b.err;

  // A million states at 10% would mean 100000 transitions each, 10^11 in all. That is beyond the
  // int range as well as the memory limit, and the status is the same for both.
  b = build(shape(1000000, 10, 0, 0, false, true), 1, 256 * megabyte);
  EXPECT_EQ(b.status, construction_status::too_large);
  EXPECT_EQ(b.automaton.nbr_etats(), 0);
  EXPECT_FALSE(b.seeded);

  // Absurd counts on whatever machine runs the test.
  b = build(shape(INT_MAX, 0, 1, 1), 1);
  EXPECT_EQ(b.status, construction_status::too_large);
  EXPECT_EQ(b.automaton.nbr_etats(), 0);
  b = build(shape(1, 0, 1, INT_MAX), 1);
  EXPECT_EQ(b.status, construction_status::too_large);
  EXPECT_EQ(b.automaton.nbr_outputs(), 0);

  // The same shapes within the limit are built.
  EXPECT_EQ(build(shape(2000, 1, 19, 3), 1, 256 * megabyte).status, construction_status::built);
}

TEST(random_automaton, estimate_is_linear_in_the_size_of_the_automaton) {
  // The fixed cost of an automaton with no states, inputs or outputs; it is subtracted so that the
  // ratios below compare the graph alone.
  const double base = estimated_declaration_bytes(shape(0, 0, 0, 0));
  auto graph = [base](int n, int d) {
    return estimated_automaton_bytes(shape(n, d, 0, 0, false, true)) - base;
  };
  // Twice the states: twice the chain, and four times the random transitions
  // at the same density.
  EXPECT_NEAR(graph(200000, 0) / graph(100000, 0), 2.0, 0.01);
  // Transitions come to N * M: 1000 * 100 = 100000 against 2000 * 200 = 400000. States merely
  // double, which pulls the ratio a little below 4 and explains the wider tolerance.
  EXPECT_NEAR(graph(2000, 10) / graph(1000, 10), 4.0, 0.1);
  // Receptivities and actions weigh only without "-go".
  EXPECT_GT(estimated_automaton_bytes(shape(1000, 10, 99, 5)),
            estimated_automaton_bytes(shape(1000, 10, 99, 5, false, true)));
}

TEST(random_automaton, a_draw_of_every_output_plus_one_is_compensated) {
  // Two states at full density: two draws for the targets, two for the
  // conditions of state 0, then the number of actions of transition 1.
  unsigned seed = 1;
  // Searches for a seed whose fifth draw is 32767, the top of the 15-bit range. The loop has no
  // bound and ends at the first such seed; about one in 32768 can be expected to fit.
  for (;; ++seed) {
    srand15(seed);
    // These four draws stand for the two targets and the two draws of state 0's conditions. State
    // 1 has a single transition and takes none. A change in the construction's order of draws
    // would make this count wrong.
    for (int i = 0; i < 4; ++i) rand15();
    if (rand15() == 32767) break;
  }
  const automaton_shape s = shape(2, 100, 1, 3);
  const built b = build(s, seed);
  check_automaton(b, s);
  EXPECT_EQ(b.err, "etat 0\netat 1\ncompensation\n");
  // The top draw asks for one action more than the 3 outputs; after compensation the transition
  // carries all three.
  EXPECT_EQ(b.automaton.ma_table_transitions()[1].actions().size(), 3u);
}

}  // namespace
}  // namespace zel
