#include "model/determinism.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <numeric>

#include "model/container.h"
#include "util/stringexp.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// Between states no function of the test is held any more: every node but
// the variables is garbage. Once the manager holds this many nodes it is
// replaced by a fresh one with the same variables, which frees them all at
// once, cheaper than a collection that visits each of them. Renewing about
// every state that built a few thousand nodes keeps the tables of the next
// state small enough to stay in the processor's caches, which matters more
// than the cost of a fresh manager.
constexpr std::size_t kRenewAbove = std::size_t{1} << 12;

// One BDD variable per input, then per local, then per pre name, each group in
// table order.
void declare_variables(const zel_tpen_fichier& automaton, bddpp_manager& manager) {
  for (int i = 0; i < automaton.nbr_inputs(); ++i)
    manager.New_var_last(automaton.ma_table_inputs()[i].nom());
  for (int i = 0; i < automaton.nbr_locals(); ++i)
    manager.New_var_last(automaton.ma_table_locals()[i].nom());
  for (int i = 0; i < automaton.nbr_pres(); ++i)
    manager.New_var_last(automaton.ma_table_pres()[i].prename());
}

// The manager of a test, with the variables of the automaton.
class test_manager {
 public:
  explicit test_manager(const zel_tpen_fichier& automaton) : automaton_(automaton) { renew(); }
  bddpp_manager& get() { return *manager_; }
  // Between states, when no function of the test is held any more. True
  // when the manager was replaced.
  bool between_states() {
    if (manager_->Bdd_node_count() <= kRenewAbove) return false;
    renew();
    return true;
  }

 private:
  void renew() {
    // The new manager is made before the old one is released: the next
    // renewal then finds the memory of this one free, already in use by the
    // process, instead of asking the system for fresh pages.
    std::unique_ptr<bddpp_manager> fresh(new bddpp_manager);
    declare_variables(automaton_, *fresh);
    manager_.swap(fresh);
  }
  const zel_tpen_fichier& automaton_;
  std::unique_ptr<bddpp_manager> manager_;
};

String state_line(const String& state_name) { return "ERROR: in state " + state_name + " :\n"; }

// How a test reads one state.
struct state_rules {
  bool priorities_from_text = false;  // else the transitions' priority field
  long long first_masking = 0;        // the smallest priority that masks others
  bool completeness = true;
  int missing_level = 2;  // sum-of-products level of the uncovered valuations
};

// What the test found in one state. The receptivities refer to the
// transition table, which the state's test leaves untouched.
struct state_outcome {
  std::vector<const String*> unparsed;
  bool incomplete = false;
  String missing;  // when incomplete: what no transition fires on
  String pairs;    // the ambiguity entries
  int ambiguous = 0;
};

// What the states share: the quick verdict and its room.
struct state_workspace {
  conjunction_check quick;
  std::vector<const String*> receptivities;
};

// Tests the receptivities of state j: settled at once when they are
// conjunctions that exclude each other (and cover every valuation, when that
// is asked), parsed and tested on their functions otherwise. No function
// outlives the call, so the manager may be renewed after it.
state_outcome test_state(bddpp_manager& manager, const zel_tpen_fichier& automaton,
                         const outgoing_transitions& outgoing, int j, const state_rules& rules,
                         state_workspace& workspace) {
  state_outcome found;
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  workspace.receptivities.clear();
  for (int at = outgoing.start[j]; at < outgoing.start[j + 1]; ++at)
    workspace.receptivities.push_back(&table[outgoing.ids[at]].receptivite());
  if (workspace.quick.settles(manager, workspace.receptivities, rules.completeness)) return found;
  std::vector<bdd> functions;
  list_int priorities;
  for (int at = outgoing.start[j]; at < outgoing.start[j + 1]; ++at) {
    const zel_tpen_transition& t = table[outgoing.ids[at]];
    const String& text = t.receptivite();
    // An empty receptivity leaves the status unwritten: it counts as a
    // parsing error, not as a transition that never fires.
    int status = 1;
    int priority = t.ma_priorite();
    bdd f = rules.priorities_from_text ? manager.Parse_expression(text, priority, status)
                                       : manager.Parse_expression(text, status);
    if (status != 0) {
      found.unparsed.push_back(&text);
      continue;
    }
    functions.push_back(std::move(f));
    priorities.push_back(priority);
  }
  if (functions.empty()) return found;
  std::vector<bdd> masked =
      mask_by_priority(manager, functions, effective_priorities(priorities), rules.first_masking);
  exclusion_findings pairs = append_exclusion_findings(
      manager, automaton.ma_table_etats()[j].mon_nom(), masked, found.pairs);
  found.ambiguous = pairs.ambiguous;
  if (rules.completeness && !manager.Bdd_is_tautology(pairs.covered, 1)) {
    found.incomplete = true;
    found.missing = receptivity_text(manager, manager.Bdd_not(pairs.covered), rules.missing_level);
  }
  return found;
}

}  // namespace

// ===================================================================== shared pieces

outgoing_transitions collect_outgoing_transitions(const zel_tpen_fichier& automaton) {
  const int states = automaton.nbr_etats();
  const int transitions = automaton.nbr_transitions();
  const zel_tpen_etat* etats = automaton.ma_table_etats();
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  outgoing_transitions out;
  out.start.assign(states + 1, 0);

  // The post lists are used when they hold exactly the transitions whose
  // upstream state is theirs, in table order.
  long long belonging = 0;
  for (int t = 0; t < transitions; ++t) {
    int upstream = table[t].mon_ident_etat_amont();
    if (upstream >= 0 && upstream < states) ++belonging;
  }
  bool lists_agree = true;
  long long listed = 0;
  for (int j = 0; j < states && lists_agree; ++j) {
    int previous = -1;
    for (int id : etats[j].transitions_post()) {
      if (id <= previous || id >= transitions || table[id].mon_ident_etat_amont() != j) {
        lists_agree = false;
        break;
      }
      previous = id;
      ++listed;
    }
  }
  lists_agree = lists_agree && listed == belonging;

  out.ids.reserve(static_cast<std::size_t>(belonging));
  if (lists_agree) {
    for (int j = 0; j < states; ++j) {
      const auto& post = etats[j].transitions_post();
      out.ids.insert(out.ids.end(), post.begin(), post.end());
      out.start[j + 1] = static_cast<int>(out.ids.size());
    }
    return out;
  }
  // Counting sort by upstream state keeps table order within each state.
  for (int t = 0; t < transitions; ++t) {
    int upstream = table[t].mon_ident_etat_amont();
    if (upstream >= 0 && upstream < states) ++out.start[upstream + 1];
  }
  for (int j = 0; j < states; ++j) out.start[j + 1] += out.start[j];
  out.ids.assign(static_cast<std::size_t>(belonging), 0);
  list_int next(out.start.begin(), out.start.end() - 1);
  for (int t = 0; t < transitions; ++t) {
    int upstream = table[t].mon_ident_etat_amont();
    if (upstream >= 0 && upstream < states) out.ids[next[upstream]++] = t;
  }
  return out;
}

std::vector<long long> effective_priorities(const list_int& priorities) {
  long long largest = 0;
  for (int p : priorities) largest = std::max<long long>(largest, p);
  std::vector<long long> effective(priorities.begin(), priorities.end());
  for (long long& p : effective)
    if (p == -1) p = largest + 1;
  return effective;
}

std::vector<bdd> mask_by_priority(bddpp_manager& manager, const std::vector<bdd>& functions,
                                  const std::vector<long long>& priorities,
                                  long long first_masking) {
  const std::size_t n = functions.size();
  std::vector<bdd> masked(functions);
  // By increasing priority, below holds what the transitions of every smaller
  // priority from first_masking on fire on: each transition is masked by it
  // once, instead of once per stronger transition.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return priorities[x] < priorities[y]; });
  bdd below = manager.Bdd_zero();
  for (std::size_t g = 0; g < n;) {
    std::size_t end = g;
    const long long priority = priorities[order[g]];
    while (end < n && priorities[order[end]] == priority) ++end;
    if (priority >= first_masking) {
      if (!manager.Bdd_is_zero_tautologic(below)) {
        bdd allowed = manager.Bdd_not(below);
        for (std::size_t k = g; k < end; ++k)
          masked[order[k]] = manager.Bdd_and(functions[order[k]], allowed);
      }
      if (end < n)  // the last group masks nothing
        for (std::size_t k = g; k < end; ++k) below = manager.Bdd_or(below, functions[order[k]]);
    }
    g = end;
  }
  return masked;
}

bool conjunction_check::settles(bddpp_manager& manager,
                                const std::vector<const String*>& receptivities,
                                bool completeness) {
  cubes_.clear(static_cast<std::size_t>(manager.Bdd_var_count()));
  for (const String* text : receptivities) {
    if (!reader_.read(manager, *text, reading_)) return false;
    if (!reading_.zero) cubes_.add(reading_.literals.data(), reading_.literals.size());
  }
  if (cubes_.pairwise_exclusion() != cube_set::exclusion::exclusive) return false;
  return !completeness || cubes_.exclusive_cubes_cover_all();
}

String receptivity_text(bddpp_manager& manager, const bdd& f, int level) {
  return manager.Print_sop_to_String(" or ", " and ", "not ", "", f, level);
}

exclusion_findings append_exclusion_findings(bddpp_manager& manager, const String& state_name,
                                             const std::vector<bdd>& masked, String& report,
                                             exclusion_search how) {
  exclusion_findings found;
  found.covered = manager.Bdd_zero();
  bool overlap = how == exclusion_search::pairwise;
  // Any order finds an overlap, since of two overlapping functions the later
  // meets the earlier in the disjunction. Functions of fewer variables first
  // keep that disjunction small: for a decision list (x, not x and y, ...)
  // it stays a disjunction of literals, where the order of the list could
  // make it grow with the square of the number of variables.
  std::vector<std::size_t> order(masked.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return manager.Bdd_support_size(masked[x]) < manager.Bdd_support_size(masked[y]);
  });
  for (std::size_t k : order) {
    if (!overlap && !manager.Bdds_excl(masked[k], found.covered)) overlap = true;
    found.covered = manager.Bdd_or(found.covered, masked[k]);
  }
  // Without an overlap with what came before, no pair overlaps: the pairs
  // need examining only when one did.
  if (!overlap) return found;
  for (std::size_t k = 0; k < masked.size(); ++k) {
    for (std::size_t i = k + 1; i < masked.size(); ++i) {
      bdd both = manager.Bdd_and(masked[k], masked[i]);
      if (manager.Bdd_is_tautology(both, 0)) continue;
      report += state_line(state_name);
      report += "  several behaviors possible when ";
      report += receptivity_text(manager, both, 2);
      report += "\n\n";
      ++found.ambiguous;
    }
  }
  return found;
}

// ===================================================================== the tests

int zel_tpen_fichier::test_determinisme(String& rapport) const {
  rapport.clear();
  if (mon_modele() == -1) {
    rapport = "Automaton Model undefined ...";
    return 0;
  }
  state_rules rules;
  rules.priorities_from_text = false;
  rules.first_masking = 0;
  rules.completeness = mon_modele() == 0 || mon_modele() == 1;
  rules.missing_level = 2;
  int result = 1;
  test_manager managers(*this);
  state_workspace workspace;
  const outgoing_transitions outgoing = collect_outgoing_transitions(*this);
  for (int j = 0; j < nbr_etats(); ++j) {
    state_outcome found = test_state(managers.get(), *this, outgoing, j, rules, workspace);
    if (managers.between_states()) workspace.quick.forget();
    for (const String* text : found.unparsed)
      rapport += "PARSING ERROR about transition :" + *text + "\n";
    // The entries of a state: behaviour not defined first, then the pairs.
    if (found.incomplete) {
      rapport += state_line(ma_table_etats()[j].mon_nom());
      rapport += "  behavior not defined when " + found.missing + "\n";
    }
    rapport += found.pairs;
    if (!found.unparsed.empty() || found.incomplete || found.ambiguous > 0) result = 0;
  }
  return result;
}

int zel_tpen_fichier::test_determinisme_avec_auto_completion() {
  if (mon_modele() == -1) return 1;
  state_rules rules;
  rules.priorities_from_text = true;
  rules.first_masking = 1;  // in the texts, 0 is no priority and 1 the first rank
  rules.completeness = true;
  rules.missing_level = 0;
  int result = 1;
  test_manager managers(*this);
  state_workspace workspace;
  // Collected before any completion is added: a completion is not part of the
  // test of its state.
  const outgoing_transitions outgoing = collect_outgoing_transitions(*this);
  const int states = nbr_etats();
  for (int j = 0; j < states; ++j) {
    state_outcome found = test_state(managers.get(), *this, outgoing, j, rules, workspace);
    if (managers.between_states()) workspace.quick.forget();
    for (const String* text : found.unparsed)
      std::cerr << "PARSING ERROR about transition :" << *text << std::endl;
    if (found.incomplete) {
      zel_tpen_transition completion(j, j, 0.0, 0.0);
      completion.modif_receptivite(std::move(found.missing));
      add_fin_transition(std::move(completion));
    }
    if (found.ambiguous > 0) std::cerr << found.pairs << std::flush;
    if (!found.unparsed.empty() || found.ambiguous > 0) result = 0;
  }
  return result;
}

void zel_tpen_fichier::element_neutre_transitions(const String& token) {
  change_modif_signature();
  zel_tpen_transition* table = ma_table_transitions();
  for (int i = 0; i < nbr_transitions(); ++i)
    table[i].modif_receptivite(substitute_token(table[i].receptivite(), token, "1"));
}

int zel_tpen_fichier::expression_valide(const String& texte) const {
  expressions_checker checker;
  checker.accept_numbers();
  for (const char* op : {"+", "or", "OR", "*", "and", "AND"}) checker.add_operator(op, 2);
  for (const char* op : {"!", "not", "NOT"}) checker.add_operator(op, 1);
  for (const char* op : {">", ">=", "<", "<=", "==", "!="}) checker.add_operator(op, 2);
  checker.add_factor("(", ")");
  checker.add_factor("[", "]");
  for (int i = 0; i < nbr_inputs(); ++i) checker.add_variable(ma_table_inputs()[i].nom());
  for (int i = 0; i < nbr_locals(); ++i) checker.add_variable(ma_table_locals()[i].nom());
  for (int i = 0; i < nbr_pres(); ++i) checker.add_variable(ma_table_pres()[i].prename());
  for (const char* constant : {"1", "0", "tick"}) checker.add_variable(constant);
  return checker.check(texte) == 0 ? 1 : 0;
}

}  // namespace zel
