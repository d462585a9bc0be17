// One step of a simulation: small automata whose steps are known (priorities,
// the initial transition, incomplete, ambiguous and unparsable states, sinks,
// final transitions, emitted actions), then random automata whose steps are
// checked against a brute-force evaluation of their receptivities that shares
// nothing with the simulation: the receptivities are drawn as trees, written
// as text for the automaton and evaluated as trees for the reference.
#include "model/simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/container.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A transition of a test automaton; actions are identifiers in the action
// table (one action per input name: "A", "B", "C").
struct arc {
  // -1 is the point before the first state, which makes the arc an initial transition.
  int from;
  // The index of the state entered, or -1 for a final transition.
  int to;
  // Not owned: the characters must stay alive until automaton() has copied them into a String.
  const char* receptivity;
  // Smaller numbers mask larger ones, -1 ranks after the others, and a value below -1 takes no
  // part in masking.
  int priority = 0;
  // Indices into the action table, in the order of emission and with repeats kept: {2, 0} means C,
  // then A.
  list_int actions = {};
};

// Inputs a, b, c; actions A, B, C; states s0 .. s(n-1), state k emitting the
// actions of state_actions[k] when given.
zel_tpen_fichier automaton(int model, int states, const std::vector<arc>& arcs,
                           const std::vector<list_int>& state_actions = {}) {
  zel_tpen_fichier z;
  z.def_modele(model);
  // This order is also the order of the values passed to step(), which abc() follows.
  for (const char* name : {"a", "b", "c"}) z.add_fin_input(zel_declaration_variables("bool", name));
  for (const char* name : {"A", "B", "C"}) z.add_fin_action(name);
  for (int k = 0; k < states; ++k) {
    // States past the end of state_actions get an empty list, so a test may describe just the
    // first few or none.
    const list_int actions =
        k < static_cast<int>(state_actions.size()) ? state_actions[k] : list_int();
    z.add_fin_etat(
        zel_tpen_etat(1, "s" + std::to_string(k), 5.0 * k, 2.0, zel_run_instance(), actions));
  }
  // A transition's number is its position in arcs; the numbers expected by the tests rest on this.
  for (const arc& t : arcs) {
    zel_tpen_transition transition(t.from, t.to, 0.0, 0.0);
    transition.modif_receptivite(String(t.receptivity));
    transition.modif_priorite(t.priority);
    transition.modif_actions(t.actions);
    z.add_fin_transition(transition);
  }
  return z;
}

// Values of a, b, c.
std::vector<int> abc(int a, int b, int c) { return {a, b, c}; }

// Each case builds its own three-state automaton and takes a single step from a given state, so no
// case depends on another.
TEST(simulation, steps) {
  const std::vector<arc> initial = {{-1, 0, "1"}};
  // Puts the initial transition in front as number 0, so the arcs written in a case count from 1.
  // In "the transition that holds", a is 0, the second arc holds, and the expected transition is
  // 2.
  auto with_initial = [&](std::vector<arc> arcs) {
    arcs.insert(arcs.begin(), initial.begin(), initial.end());
    return arcs;
  };
  struct Case {
    const char* name;
    int model;
    std::vector<arc> arcs;
    int from;
    std::vector<int> values;
    step_outcome outcome;
    // -1 unless a transition is taken, whether the run goes on or ends with it.
    int transition;
    // The target of the transition taken, which is -1 for a final one; when nothing is taken, the
    // state the step began in.
    int state;
    // The transitions that explain a failure, in increasing order: those that hold together when
    // ambiguous, those that do not parse when unparsable. It stays empty for the other outcomes in
    // the table.
    list_int transitions;
  } cases[] = {
      {"the initial transition first",
       0,
       with_initial({{0, 1, "a"}}),
       -1,
       abc(0, 0, 0),
       step_outcome::fired,
       0,
       0,
       {}},
      {"no initial transition",
       0,
       {{0, 1, "1"}},
       -1,
       abc(1, 1, 1),
       step_outcome::no_initial,
       -1,
       -1,
       {}},
      // Initial transitions are the leaving transitions of "before".
      {"initial transitions chosen by their receptivities",
       0,
       {{-1, 0, "a"}, {-1, 1, "not a"}},
       -1,
       abc(0, 0, 0),
       step_outcome::fired,
       1,
       1,
       {}},
      {"two initial transitions hold",
       0,
       {{-1, 0, "1"}, {-1, 1, "1"}},
       -1,
       abc(0, 0, 0),
       step_outcome::ambiguous,
       -1,
       -1,
       {0, 1}},
      {"the transition that holds",
       0,
       with_initial({{0, 1, "a"}, {0, 2, "not a"}}),
       0,
       abc(0, 1, 0),
       step_outcome::fired,
       2,
       2,
       {}},
      // A smaller priority number masks a larger one, whatever the table order.
      {"priority 0 masks priority 1",
       0,
       with_initial({{0, 2, "b", 1}, {0, 1, "a", 0}}),
       0,
       abc(1, 1, 0),
       step_outcome::fired,
       2,
       1,
       {}},
      {"a masked transition fires alone",
       0,
       with_initial({{0, 2, "b", 1}, {0, 1, "a", 0}}),
       0,
       abc(0, 1, 0),
       step_outcome::fired,
       1,
       2,
       {}},
      {"equal priorities both hold",
       0,
       with_initial({{0, 1, "a"}, {0, 2, "b"}}),
       0,
       abc(1, 1, 0),
       step_outcome::ambiguous,
       -1,
       0,
       {1, 2}},
      // -1 ranks after every other transition of the state.
      {"no priority ranks last",
       0,
       with_initial({{0, 1, "a", -1}, {0, 2, "b", 7}}),
       0,
       abc(1, 1, 0),
       step_outcome::fired,
       2,
       2,
       {}},
      {"all without priority rank together",
       0,
       with_initial({{0, 1, "a", -1}, {0, 2, "b", -1}}),
       0,
       abc(1, 1, 0),
       step_outcome::ambiguous,
       -1,
       0,
       {1, 2}},
      // Below -1: masks nothing and is masked by nothing.
      {"below -1",
       0,
       with_initial({{0, 1, "a", -2}, {0, 2, "1", 0}}),
       0,
       abc(1, 0, 0),
       step_outcome::ambiguous,
       -1,
       0,
       {1, 2}},
      {"incomplete under model 0",
       0,
       with_initial({{0, 1, "a and b"}}),
       0,
       abc(1, 0, 0),
       step_outcome::incomplete,
       -1,
       0,
       {}},
      {"incomplete under model 1",
       1,
       with_initial({{0, 1, "a and b"}}),
       0,
       abc(1, 0, 0),
       step_outcome::incomplete,
       -1,
       0,
       {}},
      {"stays under model 2",
       2,
       with_initial({{0, 1, "a and b"}}),
       0,
       abc(1, 0, 0),
       step_outcome::stayed,
       -1,
       0,
       {}},
      {"stays under model 3",
       3,
       with_initial({{0, 1, "a and b"}}),
       0,
       abc(1, 0, 0),
       step_outcome::stayed,
       -1,
       0,
       {}},
      {"a sink stays under model 0",
       0,
       with_initial({{1, 0, "1"}}),
       0,
       abc(1, 1, 1),
       step_outcome::stayed,
       -1,
       0,
       {}},
      // One receptivity that does not parse makes its state unusable, even
      // when another one holds.
      {"unparsable",
       0,
       with_initial({{0, 1, "1"}, {0, 2, "a /"}, {0, 2, ""}}),
       0,
       abc(0, 0, 0),
       step_outcome::unparsable,
       -1,
       0,
       {2, 3}},
      {"unparsable elsewhere",
       0,
       with_initial({{0, 1, "1"}, {1, 2, "a /"}}),
       0,
       abc(0, 0, 0),
       step_outcome::fired,
       1,
       1,
       {}},
      {"a name that is not a signal",
       0,
       with_initial({{0, 1, "O1"}}),
       0,
       abc(0, 0, 0),
       step_outcome::unparsable,
       -1,
       0,
       {1}},
      {"a final transition ends the run",
       0,
       with_initial({{0, -1, "a"}, {0, 1, "not a"}}),
       0,
       abc(1, 0, 0),
       step_outcome::ended,
       1,
       -1,
       {}},
      {"self-loop",
       0,
       with_initial({{0, 0, "c"}, {0, 1, "not c"}}),
       0,
       abc(0, 0, 1),
       step_outcome::fired,
       1,
       0,
       {}},
  };
  for (const Case& k : cases) {
    const zel_tpen_fichier z = automaton(k.model, 3, k.arcs);
    automaton_simulation simulation(z);
    // Googletest allows one stderr capture at a time, so each one has to be closed by
    // GetCapturedStderr before the next case opens its own.
    CaptureStderr();  // the parser's messages
    const step_result r = simulation.step(k.from, k.values);
    GetCapturedStderr();
    EXPECT_EQ(r.outcome, k.outcome) << k.name;
    EXPECT_EQ(r.from, k.from) << k.name;
    EXPECT_EQ(r.transition, k.transition) << k.name;
    EXPECT_EQ(r.state, k.state) << k.name;
    EXPECT_EQ(r.transitions, k.transitions) << k.name;
    // The two functions must agree: the problem text is empty exactly when the outcome counts as a
    // success. An outcome added to one has to be handled in the other.
    EXPECT_EQ(step_succeeded(r.outcome), simulation_problem(z, r).empty()) << k.name;
  }
}

TEST(simulation, emitted_actions) {
  // Those of the transition taken, in its order, then those of the state entered.
  const zel_tpen_fichier z = automaton(
      2, 3, {{-1, 0, "1", 0, {1}}, {0, 1, "a", 0, {2, 0}}, {1, -1, "b", 0, {1}}}, {{}, {1, 1}, {}});
  // Model 2 matters here: it lets s1 stay when b is 0, where model 0 would report an incomplete
  // state.
  automaton_simulation simulation(z);
  EXPECT_EQ(simulation.step(-1, abc(0, 0, 0)).actions, (list_int{1}));
  // 2 and 0 come from transition 1, then 1 and 1 from s1; the repeated action is not merged.
  const step_result entered = simulation.step(0, abc(1, 0, 0));
  EXPECT_EQ(entered.actions, (list_int{2, 0, 1, 1}));
  EXPECT_EQ(simulation_action_names(z, entered.actions), "C, A, B, B");
  // Staying emits the state's own actions; a final transition only its own.
  EXPECT_EQ(simulation.step(1, abc(0, 0, 0)).actions, (list_int{1, 1}));
  // The final transition leaves -1 in ended.state, which is also the number of the point before
  // the run, so the result can be passed straight to the next step.
  const step_result ended = simulation.step(1, abc(0, 1, 0));
  EXPECT_EQ(ended.outcome, step_outcome::ended);
  EXPECT_EQ(ended.actions, (list_int{1}));
  // The run starts again with the initial transition.
  EXPECT_EQ(simulation.step(ended.state, abc(0, 0, 0)).state, 0);
}

TEST(simulation, signals_are_the_test_variables) {
  zel_tpen_fichier z;
  z.def_modele(3);
  z.add_fin_input(zel_declaration_variables("bool", "i"));
  z.add_fin_input(zel_declaration_variables("bool", "i"));  // declared twice: one signal
  z.add_fin_local(zel_declaration_variables("bool", "l"));
  z.add_fin_pre(zel_declaration_pres("pre_o", "o"));
  z.add_fin_etat(zel_tpen_etat(1, "", 0, 0, zel_run_instance()));
  zel_tpen_transition initial(-1, 0, 0, 0);
  initial.modif_receptivite(String("1"));
  z.add_fin_transition(initial);
  zel_tpen_transition loop(0, 0, 0, 0);
  loop.modif_receptivite(String("l and pre_o"));
  z.add_fin_transition(loop);

  automaton_simulation simulation(z);
  // The second "i" takes no slot of its own, so pre_o has index 2 and step() expects three values.
  // Only the first name of the pre declaration is a signal; "o" is unknown.
  EXPECT_EQ(simulation.signals(), (list_String{"i", "l", "pre_o"}));
  EXPECT_EQ(simulation.signal_index("pre_o"), 2);
  EXPECT_EQ(simulation.signal_index("o"), -1);
  // Values go by position: l and pre_o are 1 here, so the loop is taken. In the next step pre_o is
  // 0, and model 3 stays instead of failing.
  EXPECT_EQ(simulation.step(0, {0, 1, 1}).transition, 1);
  EXPECT_EQ(simulation.step(0, {1, 1, 0}).outcome, step_outcome::stayed);
  // A state without a name is shown by its number.
  EXPECT_EQ(simulation_state_name(z, 0), "#0");
}

TEST(simulation, misuse_and_messages) {
  const zel_tpen_fichier z = automaton(0, 3, {{-1, 0, "1"}, {0, 1, "a"}, {0, 2, "a or b"}});
  automaton_simulation simulation(z);
  CaptureStderr();
  // With three states the last valid number is 2, so 3 is just out of range; the call after it
  // gives two values for three signals. Both are reported through the outcome, with a message on
  // stderr.
  const step_result no_state = simulation.step(3, abc(0, 0, 0));
  const step_result too_few = simulation.step(0, {1, 0});
  const String errors = GetCapturedStderr();
  EXPECT_EQ(no_state.outcome, step_outcome::misuse);
  EXPECT_EQ(too_few.outcome, step_outcome::misuse);
  EXPECT_NE(errors.find("ERROR in automaton_simulation::step"), String::npos) << errors;

  // a alone makes both "a" and "a or b" hold at the same priority, so neither masks the other.
  // With only c set, as in the next check, neither holds and model 0 calls the state incomplete.
  EXPECT_EQ(simulation_problem(z, simulation.step(0, abc(1, 0, 0))),
            "state s0: non-deterministic: transitions 1 and 2 hold");
  EXPECT_EQ(simulation_problem(z, simulation.step(0, abc(0, 0, 1))),
            "state s0: incomplete: no transition holds");
  const zel_tpen_fichier bad = automaton(0, 1, {{-1, 0, "a /"}});
  automaton_simulation bad_simulation(bad);
  CaptureStderr();
  // Stepping from -1 leaves no state to name, so the message speaks of the point before the
  // initial transition and quotes the receptivity.
  const step_result unparsable = bad_simulation.step(-1, abc(0, 0, 0));
  GetCapturedStderr();
  EXPECT_EQ(simulation_problem(bad, unparsable),
            "before the initial transition: the receptivity of transition 0 does not parse: a /");
}

// ---------------------------------------------------------------- reference model

// A receptivity drawn as a tree over a, b, c.
struct expression {
  enum kind { constant, variable, negation, conjunction, disjunction } what;
  int value = 0;  // the constant, or the variable's number
  // Both are null in a leaf, and right is also null under a negation; eval() and text() follow
  // just the children that the kind has.
  std::unique_ptr<expression> left, right;

  // Works on the tree alone, without the text or the parser, so a parsing error cannot hide in
  // both sides of the comparison. A variable's number indexes values, which therefore needs three
  // entries.
  bool eval(const std::vector<int>& values) const {
    switch (what) {
      case constant:
        return value != 0;
      case variable:
        return values[value] != 0;
      case negation:
        return !left->eval(values);
      case conjunction:
        return left->eval(values) && right->eval(values);
      case disjunction:
        return left->eval(values) || right->eval(values);
    }
    return false;
  }
  // Fully bracketed, so that the text means the tree whatever the precedence.
  String text() const {
    // Must keep the order of the inputs in automaton(), or text() and eval() would mean different
    // variables.
    static const char* const names[] = {"a", "b", "c"};
    switch (what) {
      case constant:
        return std::to_string(value);
      case variable:
        return names[value];
      case negation:
        return "not (" + left->text() + ")";
      case conjunction:
        // The conjunction of a and the negation of b becomes "(a) and (not (b))".
        return "(" + left->text() + ") and (" + right->text() + ")";
      case disjunction:
        return "(" + left->text() + ") or (" + right->text() + ")";
    }
    return "";
  }
};

// Draws a random tree at most depth operators deep. Each operator passes depth - 1 down, and at 0
// only the two leaf picks remain, which ends the recursion; a depth of 3 gives at most 8 leaves.
std::unique_ptr<expression> draw_expression(std::mt19937& random, int depth) {
  auto e = std::make_unique<expression>();
  const int pick = static_cast<int>(random() % (depth == 0 ? 2 : 5));
  if (pick == 0) {
    e->what = random() % 8 == 0 ? expression::constant : expression::variable;
    // The range depends on the kind just drawn: 0 or 1 for a constant, 0 to 2 for a variable.
    e->value = static_cast<int>(random() % (e->what == expression::constant ? 2 : 3));
  } else if (pick == 1) {
    e->what = expression::variable;
    e->value = static_cast<int>(random() % 3);
  } else {
    e->what = pick == 2   ? expression::negation
              : pick == 3 ? expression::conjunction
                          : expression::disjunction;
    e->left = draw_expression(random, depth - 1);
    // Drawn in a statement of its own, after left, so the order in which the subtrees use the
    // generator is fixed and a seed gives the same trees again.
    if (e->what != expression::negation) e->right = draw_expression(random, depth - 1);
  }
  return e;
}

// What a step must answer, from the rules alone: a transition fires when it
// holds and no holding transition of the state has a priority from 0 up to
// below its own, -1 counting as one more than the largest priority (at least 0).
struct reference_step {
  step_outcome outcome;
  // The same mark for "nothing taken" as in step_result, so the two can be compared directly.
  int transition = -1;
};

// leaving holds the numbers of the transitions out of one state, while holds and priority are
// indexed by transition number over the whole automaton. completeness says whether a state with
// leaving transitions fails when none of them holds.
reference_step reference(const std::vector<int>& leaving, const std::vector<bool>& holds,
                         const std::vector<int>& priority, bool completeness) {
  // Starting at 0 ranks -1 at 1 or more, hence behind priority 0. The wide type keeps largest + 1
  // from overflowing even for the largest int.
  long long largest = 0;
  for (int t : leaving) largest = std::max<long long>(largest, priority[t]);
  auto rank = [&](int t) { return priority[t] == -1 ? largest + 1 : priority[t]; };
  std::vector<int> firing;
  for (int k : leaving) {
    // A transition that does not hold neither fires nor masks another.
    if (!holds[k]) continue;
    // With priorities -1, 1 and -2 all holding, the ranks are 2, 1 and -2. The first is masked by
    // the second; the third is below 0, so it masks nothing and nothing ranks between 0 and it.
    // Two remain, and the step is ambiguous.
    bool masked = false;
    for (int i : leaving)
      if (i != k && holds[i] && rank(i) >= 0 && rank(i) < rank(k)) masked = true;
    if (!masked) firing.push_back(k);
  }
  if (firing.size() > 1) return {step_outcome::ambiguous};
  if (firing.size() == 1) return {step_outcome::fired, firing[0]};
  // A state without leaving transitions is a sink and stays even when completeness is asked for.
  if (leaving.empty() || !completeness) return {step_outcome::stayed};
  return {step_outcome::incomplete};
}

// Each random automaton is tried from all its states and from before the initial transition, with
// all eight combinations of a, b and c.
TEST(simulation, random_automata_against_brute_force) {
  std::mt19937 random(20240616);
  for (int round = 0; round < 60; ++round) {
    const int model = static_cast<int>(random() % 4);
    const int states = 1 + static_cast<int>(random() % 4);
    std::vector<arc> arcs;
    // trees, texts, arcs and priority run in parallel: the same index means the same transition,
    // with 0 for the initial one.
    std::vector<std::unique_ptr<expression>> trees;
    std::vector<String> texts;
    const int transitions = 1 + static_cast<int>(random() % 10);
    texts.reserve(static_cast<std::size_t>(transitions) + 1);
    for (int t = 0; t <= transitions; ++t) {
      trees.push_back(draw_expression(random, 3));
      texts.push_back(trees.back()->text());
    }
    // The arcs keep pointers into texts, so texts must already be complete here; adding to it or
    // changing it before automaton() has run could leave them dangling.
    arcs.push_back({-1, 0, texts[0].c_str(), 0});
    std::vector<int> priority = {0};
    for (int t = 1; t <= transitions; ++t) {
      const int p = static_cast<int>(random() % 5) - 2;  // -2 .. 2
      // Both ends are real states, so self-loops can occur but final transitions cannot.
      arcs.push_back({static_cast<int>(random() % states), static_cast<int>(random() % states),
                      texts[t].c_str(), p});
      priority.push_back(p);
    }
    const zel_tpen_fichier z = automaton(model, states, arcs);
    automaton_simulation simulation(z);
    for (int from = -1; from < states; ++from) {
      std::vector<int> leaving;
      for (int t = 0; t <= transitions; ++t)
        if (arcs[t].from == from) leaving.push_back(t);
      for (int bits = 0; bits < 8; ++bits) {
        // Bit 0 is a, bit 1 is b and bit 2 is c: bits = 5 gives 1, 0, 1.
        const std::vector<int> values = abc(bits & 1, (bits >> 1) & 1, (bits >> 2) & 1);
        std::vector<bool> holds;
        // Evaluated for all transitions, not just the leaving ones, so that reference() can index
        // by transition number.
        for (const auto& tree : trees) holds.push_back(tree->eval(values));
        reference_step expected = reference(leaving, holds, priority, model == 0 || model == 1);
        // reference() answers stayed for an empty list, but before the first state that outcome is
        // called no_initial.
        if (from == -1 && leaving.empty()) expected = {step_outcome::no_initial};
        const step_result r = simulation.step(from, values);
        const String where = "round " + std::to_string(round) + " state " + std::to_string(from) +
                             " values " + std::to_string(bits);
        // The reference does not look at targets, so an ended run counts as fired for it.
        ASSERT_EQ(r.outcome == step_outcome::ended ? step_outcome::fired : r.outcome,
                  expected.outcome)
            << where;
        EXPECT_EQ(r.transition, expected.transition) << where;
        // For the other outcomes expected.transition is -1, which must not be used as an index
        // into arcs.
        if (expected.outcome == step_outcome::fired) {
          EXPECT_EQ(r.state, arcs[expected.transition].to) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zel
