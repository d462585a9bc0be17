#include "model/simulation.h"

#include <iostream>
#include <set>

#include "bdd/bddpp_manager.h"
#include "model/container.h"
#include "model/determinism.h"

namespace zel {

namespace {

// The smallest priority that masks others, as in the determinism test.
constexpr long long kFirstMasking = 0;

bool exists(const zel_tpen_fichier& automaton, int state) {
  return state >= 0 && state < automaton.nbr_etats();
}

String list_of_transitions(const list_int& ids) {
  String text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += i + 1 == ids.size() ? " and " : ", ";
    text += std::to_string(ids[i]);
  }
  return text;
}

}  // namespace

bool step_succeeded(step_outcome outcome) {
  return outcome == step_outcome::fired || outcome == step_outcome::stayed ||
         outcome == step_outcome::ended;
}

// The transitions that leave one state (or, for the slot of "before the
// initial transition", the initial transitions), their functions and their
// priorities once -1 is ranked last. Built the first time a step needs it.
struct automaton_simulation::compiled_state {
  list_int ids;  // the parsed transitions, in table order
  std::vector<bdd> functions;
  std::vector<long long> priorities;
  list_int unparsed;    // the transitions whose receptivity does not parse
  bool leaves = false;  // any transition at all, parsed or not
};

// The manager is declared first so that it is released last: no handle of
// the compiled states may outlive it.
struct automaton_simulation::engine {
  bddpp_manager manager;
  outgoing_transitions outgoing;
  list_int initial;  // the initial transitions, in table order
  // Slot 0 is "before the initial transition", slot j + 1 state j.
  std::vector<std::unique_ptr<compiled_state>> states;
  std::vector<int> literals;  // the values of a step, by variable index
};

automaton_simulation::automaton_simulation(const zel_tpen_fichier& automaton)
    : automaton_(automaton), engine_(new engine) {
  const int model = automaton.mon_modele();
  completeness_ = model == -1 || model == 0 || model == 1;
  // The variables of the determinism test, in its order; a name declared
  // twice is one variable, as in the test's manager.
  std::set<String> seen;
  auto declare = [&](const String& name) {
    if (!seen.insert(name).second) return;
    signals_.push_back(name);
    engine_->manager.New_var_last(name);
  };
  for (int i = 0; i < automaton.nbr_inputs(); ++i) declare(automaton.ma_table_inputs()[i].nom());
  for (int i = 0; i < automaton.nbr_locals(); ++i) declare(automaton.ma_table_locals()[i].nom());
  for (int i = 0; i < automaton.nbr_pres(); ++i) declare(automaton.ma_table_pres()[i].prename());
  engine_->outgoing = collect_outgoing_transitions(automaton);
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  for (int t = 0; t < automaton.nbr_transitions(); ++t)
    if (table[t].est_initiale()) engine_->initial.push_back(t);
  engine_->states.resize(static_cast<std::size_t>(automaton.nbr_etats()) + 1);
  engine_->literals.assign(signals_.size(), 0);
}

automaton_simulation::~automaton_simulation() = default;

int automaton_simulation::signal_index(const String& name) const {
  for (std::size_t i = 0; i < signals_.size(); ++i)
    if (signals_[i] == name) return static_cast<int>(i);
  return -1;
}

const automaton_simulation::compiled_state& automaton_simulation::compiled(int state) {
  std::unique_ptr<compiled_state>& slot = engine_->states[static_cast<std::size_t>(state + 1)];
  if (slot) return *slot;
  slot.reset(new compiled_state);
  compiled_state& c = *slot;
  list_int ids;
  if (state < 0) {
    ids = engine_->initial;
  } else {
    const outgoing_transitions& out = engine_->outgoing;
    ids.assign(out.ids.begin() + out.start[state], out.ids.begin() + out.start[state + 1]);
  }
  c.leaves = !ids.empty();
  const zel_tpen_transition* table = automaton_.ma_table_transitions();
  list_int priorities;
  for (int id : ids) {
    // An empty receptivity leaves the status unwritten: like the determinism
    // test, it counts as one that does not parse.
    int status = 1;
    bdd f = engine_->manager.Parse_expression(table[id].receptivite().str(), status);
    if (status != 0) {
      c.unparsed.push_back(id);
      continue;
    }
    c.ids.push_back(id);
    c.functions.push_back(std::move(f));
    priorities.push_back(table[id].ma_priorite());
  }
  c.priorities = effective_priorities(priorities);
  return c;
}

step_result automaton_simulation::step(int from, const std::vector<int>& values) {
  step_result result;
  result.from = from;
  result.state = from;
  if (from < -1 || from >= automaton_.nbr_etats() || values.size() != signals_.size()) {
    std::cerr << "ERROR in automaton_simulation::step: state " << from << " with " << values.size()
              << " values for " << automaton_.nbr_etats() << " states and " << signals_.size()
              << " signals\n";
    return result;
  }
  const compiled_state& c = compiled(from);
  if (from < 0 && !c.leaves) {
    result.outcome = step_outcome::no_initial;
    return result;
  }
  if (!c.unparsed.empty()) {
    result.outcome = step_outcome::unparsable;
    result.transitions = c.unparsed;
    return result;
  }

  // Which transitions hold, and the strongest priority among them that masks.
  for (std::size_t i = 0; i < values.size(); ++i) engine_->literals[i] = values[i] != 0 ? 1 : 0;
  std::vector<char> holds(c.ids.size(), 0);
  bool any_masking = false;
  long long strongest = 0;
  for (std::size_t k = 0; k < c.ids.size(); ++k) {
    holds[k] = engine_->manager.Bdd_eval_for_literal(c.functions[k], engine_->literals.data()) == 1;
    if (holds[k] && c.priorities[k] >= kFirstMasking) {
      strongest = any_masking ? std::min(strongest, c.priorities[k]) : c.priorities[k];
      any_masking = true;
    }
  }
  // A transition fires when it holds and no holding transition of a smaller
  // priority (from kFirstMasking on) masks it.
  list_int firing;
  for (std::size_t k = 0; k < c.ids.size(); ++k)
    if (holds[k] && (!any_masking || c.priorities[k] <= strongest)) firing.push_back(c.ids[k]);

  const zel_tpen_etat* states = automaton_.ma_table_etats();
  if (firing.size() > 1) {
    result.outcome = step_outcome::ambiguous;
    result.transitions = firing;
    return result;
  }
  if (firing.empty()) {
    if (c.leaves && completeness_) {
      result.outcome = step_outcome::incomplete;
      return result;
    }
    result.outcome = step_outcome::stayed;
    if (from >= 0) result.actions = states[from].mes_actions();
    return result;
  }
  const zel_tpen_transition& taken = automaton_.ma_table_transitions()[firing.front()];
  result.transition = firing.front();
  result.actions = taken.mes_actions();
  const int to = taken.mon_ident_etat_aval();
  if (!exists(automaton_, to)) {
    result.outcome = step_outcome::ended;
    result.state = -1;
    return result;
  }
  result.outcome = step_outcome::fired;
  result.state = to;
  const list_int& entered = states[to].actions();
  result.actions.insert(result.actions.end(), entered.begin(), entered.end());
  return result;
}

String simulation_state_name(const zel_tpen_fichier& automaton, int i) {
  if (!exists(automaton, i)) return "-";
  const String& name = automaton.ma_table_etats()[i].mon_nom();
  return name.empty() ? "#" + std::to_string(i) : name;
}

String simulation_action_names(const zel_tpen_fichier& automaton, const list_int& actions) {
  String text;
  for (int id : actions) {
    if (!text.empty()) text += ", ";
    text += id >= 0 && id < automaton.nbr_actions() ? automaton.ma_table_actions()[id]
                                                    : "#" + std::to_string(id);
  }
  return text;
}

String simulation_problem(const zel_tpen_fichier& automaton, const step_result& result) {
  const String where = result.from < 0 ? String("before the initial transition")
                                       : "state " + simulation_state_name(automaton, result.from);
  switch (result.outcome) {
    case step_outcome::fired:
    case step_outcome::stayed:
    case step_outcome::ended:
      return "";
    case step_outcome::incomplete:
      return where + ": incomplete: no transition holds";
    case step_outcome::ambiguous:
      return where + ": non-deterministic: transitions " + list_of_transitions(result.transitions) +
             " hold";
    case step_outcome::unparsable: {
      String text;
      for (int id : result.transitions) {
        if (!text.empty()) text += "; ";
        text += "the receptivity of transition " + std::to_string(id) +
                " does not parse: " + automaton.ma_table_transitions()[id].receptivite().str();
      }
      return where + ": " + text;
    }
    case step_outcome::no_initial:
      return "no initial transition";
    case step_outcome::misuse:
      return "no such state or wrong number of values";
  }
  return "";
}

}  // namespace zel
