// A step-by-step run of an automaton: given the current state (or none, before
// the initial transition) and the values of the signals for one step, which
// transition the automaton takes, where it goes and what it emits. The rules
// are those of the determinism test (determinism.h), applied to one valuation
// instead of all of them:
//
// - the signals of a step are the test's BDD variables: the inputs, then the
//   locals, then the pre names, each in table order; a signal is present (1)
//   or absent (0);
// - the transitions that leave a state are taken in transition-table order,
//   each with its receptivity and its priority field; a priority of -1 ranks
//   after every other, and a transition of priority p >= 0 masks every
//   transition of the state whose priority is greater than p;
// - before the initial transition, the transitions with no upstream state
//   (the initial transitions) play the part of the leaving transitions.
//
// A step never guesses. Two transitions that hold after masking are a
// non-deterministic state, a receptivity that does not parse makes its state
// unusable, and no transition holding in a state that has leaving ones is an
// incomplete state under the models that ask for completeness (-1, 0 and 1);
// each is answered as such, and the automaton stays where it was. Under models
// 2 and 3, and in a state that nothing leaves, the automaton stays in its state.
//
// Receptivities are parsed once, the first time a step needs their state, into
// a BDD manager that the simulation owns; a step then only evaluates them. The
// simulation reads the automaton it was made from, which must outlive it and
// keep its states and transitions as they were.
#pragma once

#include <memory>
#include <vector>

#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;

enum class step_outcome {
  fired,       // a transition was taken
  stayed,      // nothing leaves the state, or (models 2, 3) nothing holds: no move
  incomplete,  // models -1, 0, 1: no leaving transition holds
  ambiguous,   // two or more transitions hold once priorities are applied
  unparsable,  // a receptivity of the state does not parse
  no_initial,  // before the initial transition: the automaton has none
  ended,       // a final transition was taken: it leads to no state
  misuse,      // the current state names no state, or the values do not fit
};

// True for the outcomes after which the run goes on: fired, stayed, ended.
bool step_succeeded(step_outcome outcome);

struct step_result {
  step_outcome outcome = step_outcome::misuse;
  int from = -1;        // the state the step started in, -1 before the initial transition
  int transition = -1;  // the transition taken (fired, or ended by a final transition)
  // The state after the step: the transition's downstream state, the state
  // stayed in, or `from` when the step failed; -1 once the run has ended.
  int state = -1;
  // The action identifiers emitted: those of the transition taken, then those
  // of the state the step ends in.
  list_int actions;
  // ambiguous: the transitions that hold after masking; unparsable: those
  // whose receptivity does not parse. In transition-table order.
  list_int transitions;
};

class automaton_simulation {
 public:
  explicit automaton_simulation(const zel_tpen_fichier& automaton);
  ~automaton_simulation();
  automaton_simulation(const automaton_simulation&) = delete;
  automaton_simulation& operator=(const automaton_simulation&) = delete;

  // The signals of a step, in the order their values are given.
  const list_String& signals() const { return signals_; }
  // The position of a signal among signals(); -1 when there is none. The
  // first signal of that name when a name is declared twice.
  int signal_index(const String& name) const;

  // One step from state `from` (-1: before the initial transition) with one
  // value per signal (non-zero: present). A step from a state that does not
  // exist, or with the wrong number of values, is a misuse: one line on the
  // error stream, nothing else. A final transition ends the run (state -1):
  // the next step from -1 takes the initial transition again.
  step_result step(int from, const std::vector<int>& values);

  // Whether the model asks every state to be complete (-1, 0, 1).
  bool completeness_required() const { return completeness_; }

 private:
  struct compiled_state;
  const compiled_state& compiled(int state);

  const zel_tpen_fichier& automaton_;
  bool completeness_;
  list_String signals_;
  struct engine;
  std::unique_ptr<engine> engine_;
};

// The display name of state i: its name, or "#i" when it has none (the
// generated name changes from one load to the next); "-" for -1.
String simulation_state_name(const zel_tpen_fichier& automaton, int i);

// The names of the actions, in order, separated by ", ".
String simulation_action_names(const zel_tpen_fichier& automaton, const list_int& actions);

// What a failed step means for the user, in one line, without the step
// number: "state s2: non-deterministic: transitions 3 and 7 hold", "state s2:
// incomplete: no transition holds", "state s2: the receptivity of transition
// 5 does not parse: a /", "no initial transition". Empty after a step that
// succeeded.
String simulation_problem(const zel_tpen_fichier& automaton, const step_result& result);

}  // namespace zel
