#include "model/determinism.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "model/container.h"
#include "util/stringexp.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// Between states no function of the test is held any more: every node but
// the variables is garbage. Once the manager holds more than this many nodes
// it is replaced by a fresh one with the same variables, which frees them all
// at once, cheaper than a collection that visits each of them. Renewing about
// every state that built a few thousand nodes keeps the tables of the next
// state small enough to stay in the processor's caches, which matters more
// than the cost of a fresh manager. A fresh manager declares every variable
// again, so the threshold is also at least twice the variables: the garbage
// then outnumbers them, a renewal costs no more than the nodes it frees, and
// a test over many inputs stays linear in the size of the automaton.
constexpr std::size_t kRenewAbove = std::size_t{1} << 12;

// Declaring a variable costs the manager about what reading this many bytes
// of receptivity for the names it holds costs: with more declarations than
// the receptivities could pay for, only the names they hold are declared.
constexpr long long kTextBytesPerDeclaration = 64;

// The names the receptivities of the test hold: every token, since the
// scanner of the expression parser cuts them the same way, and the blank
// that it makes of blanks at the end of a text. Asked only when the texts are
// few beside the declarations, so each name is a copy.
std::unordered_set<String> named_in(const zel_tpen_fichier& automaton,
                                    const outgoing_transitions& outgoing) {
  std::unordered_set<String> named;
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  String scratch;
  for (int id : outgoing.ids) {
    const std::string_view text = table[id].receptivite().view(scratch);
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t p = 0;
    while (p < size) {
      const std::size_t blanks = p;
      while (p < size && data[p] == ' ') ++p;
      if (p == size) {
        if (p > blanks) named.insert(" ");
        break;
      }
      const std::size_t end = Stringtoken_end(data, size, p, ' ');
      named.emplace(data + p, end - p);
      p = end;
    }
  }
  return named;
}

// The BDD variables of the test, in order: one per input, then per local,
// then per pre name, each group in table order. When the declarations far
// outnumber what the receptivities could name, only the names that the
// receptivities hold are kept, in the same order: a variable that no
// receptivity names is in no function, and the functions over the others,
// with every finding and text, are the same without it.
std::vector<String> test_variables(const zel_tpen_fichier& automaton,
                                   const outgoing_transitions& outgoing) {
  const long long declarations = static_cast<long long>(automaton.nbr_inputs()) +
                                 automaton.nbr_locals() + automaton.nbr_pres();
  long long text_bytes = 0;
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  for (int id : outgoing.ids) text_bytes += static_cast<long long>(table[id].receptivite().size());
  const bool only_named = declarations * kTextBytesPerDeclaration > text_bytes;
  std::unordered_set<String> named;
  if (only_named) named = named_in(automaton, outgoing);
  std::vector<String> names;
  auto keep = [&](String name) {
    if (!only_named || named.count(name) != 0) names.push_back(std::move(name));
  };
  for (int i = 0; i < automaton.nbr_inputs(); ++i) keep(automaton.ma_table_inputs()[i].nom());
  for (int i = 0; i < automaton.nbr_locals(); ++i) keep(automaton.ma_table_locals()[i].nom());
  for (int i = 0; i < automaton.nbr_pres(); ++i) keep(automaton.ma_table_pres()[i].prename());
  return names;
}

// Below this many nodes a collection is not worth its cost.
constexpr std::size_t kCollectAbove = std::size_t{1} << 16;

// Garbage is freed by a collection once the nodes have doubled since the
// last one, and either number kCollectAbove or fill half the node limit: a
// collection then costs no more than the nodes built since it, the garbage
// stays about the size of what is alive, and a receptivity is too complex
// only when its own nodes, with the functions kept, come near the limit.
// after_last: the nodes left by the last collection.
void collect_when_crowded(bddpp_manager& manager, std::size_t& after_last) {
  const std::size_t nodes = manager.Bdd_node_count();
  if (nodes < 2 * after_last) return;
  if (nodes < kCollectAbove && nodes < manager.Bdd_node_limit() / 2) return;
  manager.Bdd_gc();
  after_last = manager.Bdd_node_count();
}

// The collections of one manager.
class garbage_collection {
 public:
  void when_crowded(bddpp_manager& manager) { collect_when_crowded(manager, after_last_); }
  void now(bddpp_manager& manager) {
    manager.Bdd_gc();
    after_last_ = manager.Bdd_node_count();
  }
  void forget() { after_last_ = 0; }

 private:
  std::size_t after_last_ = 0;
};

// The manager of a test, with the variables of the automaton.
class test_manager {
 public:
  explicit test_manager(std::vector<String> variables) : variables_(std::move(variables)) {
    renew();
  }
  bddpp_manager& get() { return *manager_; }
  garbage_collection& collection() { return collection_; }
  // Between states, when no function of the test is held any more; always
  // after a state that reached the node limit or the end of the memory. True
  // when the manager was replaced.
  bool between_states(bool exhausted) {
    if (exhausted) {
      // The old manager goes first: there may be no room for two.
      manager_.reset();
      renew();
      return true;
    }
    const std::size_t variables = static_cast<std::size_t>(manager_->Bdd_var_count());
    if (manager_->Bdd_node_count() <= std::max(kRenewAbove, 2 * variables)) return false;
    renew();
    return true;
  }

 private:
  void renew() {
    // The new manager is made before the old one is released: the next
    // renewal then finds the memory of this one free, already in use by the
    // process, instead of asking the system for fresh pages.
    std::unique_ptr<bddpp_manager> fresh(new bddpp_manager);
    for (const String& name : variables_) fresh->New_var_last(name);
    manager_.swap(fresh);
    collection_.forget();
  }
  const std::vector<String> variables_;
  std::unique_ptr<bddpp_manager> manager_;
  garbage_collection collection_;
};

String state_line(const String& state_name) { return "ERROR: in state " + state_name + " :\n"; }

// How a test reads one state.
struct state_rules {
  bool priorities_from_text = false;  // else the transitions' priority field
  long long first_masking = 0;        // the smallest priority that masks others
  bool completeness = true;
  int missing_level = 2;  // sum-of-products level of the uncovered valuations
};

// What the test found in one state. The transitions are those of the
// transition table, which the state's test leaves untouched.
struct state_outcome {
  std::vector<int> unparsed;  // the transitions whose receptivity did not parse
  // The entries of the receptivities whose function reached the node limit
  // or the end of the memory, then, when the comparison of the functions
  // did, its entry.
  String unbuilt;
  String not_compared;
  bool incomplete = false;
  String missing;  // when incomplete: what no transition fires on
  String pairs;    // the ambiguity entries
  long long ambiguous = 0;
  bool exhausted() const { return !unbuilt.empty() || !not_compared.empty(); }
  bool found_any() const { return !unparsed.empty() || exhausted() || incomplete || ambiguous > 0; }
};

// What the states share: the quick verdict and its room.
// The state's receptivities are read as single texts, made in texts (their
// room kept from state to state) from the two pieces a transition keeps.
struct state_workspace {
  conjunction_check quick;
  std::vector<String> texts;
  std::vector<const shared_text*> receptivities;
};

// The end of the state's test when the memory ran out: std::bad_alloc, or
// std::length_error for a text or a table longer than the memory could hold.
constexpr const char* kNoMemoryToCompare = "  not enough memory to compare the receptivities\n";

String transition_too_complex(const String& state_name, int transition, const String& text,
                              int status) {
  String entry = state_line(state_name);
  if (status == bddpp_manager::kParseOutOfMemory)
    entry += "  not enough memory for the receptivity of transition ";
  else
    entry += "  receptivity too complex on transition ";
  return entry + std::to_string(transition) + ": " + text + "\n";
}

// Tests the receptivities of state j: settled at once when they are
// conjunctions that exclude each other (and cover every valuation, when that
// is asked), parsed and tested on their functions otherwise. No function
// outlives the call, so the manager may be renewed after it. A receptivity
// whose function reaches the node limit is left out, with its entry; the end
// of the memory, or the comparison of the functions reaching the node limit,
// ends the state's test, with the findings made so far and an entry.
state_outcome test_state(test_manager& managers, const zel_tpen_fichier& automaton,
                         const outgoing_transitions& outgoing, int j, const state_rules& rules,
                         state_workspace& workspace) {
  state_outcome found;
  bddpp_manager& manager = managers.get();
  garbage_collection& collection = managers.collection();
  const zel_tpen_transition* table = automaton.ma_table_transitions();
  const String& state_name = automaton.ma_table_etats()[j].mon_nom();
  try {
    const int first = outgoing.start[j];
    const std::size_t count = static_cast<std::size_t>(outgoing.start[j + 1] - first);
    // The quick check reads the texts where they are kept; the full test
    // takes them whole.
    workspace.receptivities.clear();
    for (std::size_t i = 0; i < count; ++i)
      workspace.receptivities.push_back(
          &table[outgoing.ids[first + static_cast<int>(i)]].receptivite());
    if (workspace.quick.settles(manager, workspace.receptivities, rules.completeness)) return found;
    if (workspace.texts.size() < count) workspace.texts.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      workspace.texts[i].clear();
      workspace.receptivities[i]->append_to(workspace.texts[i]);
    }
    std::vector<bdd> functions;
    list_int priorities;
    for (int at = first; at < outgoing.start[j + 1]; ++at) {
      const zel_tpen_transition& t = table[outgoing.ids[at]];
      const String& text = workspace.texts[static_cast<std::size_t>(at - first)];
      collection.when_crowded(manager);
      // An empty receptivity leaves the status unwritten: it counts as a
      // parsing error, not as a transition that never fires.
      int status = 1;
      int priority = t.ma_priorite();
      bdd f = rules.priorities_from_text ? manager.Parse_expression(text, priority, status)
                                         : manager.Parse_expression(text, status);
      if (status == bddpp_manager::kParseTooComplex) {
        found.unbuilt += transition_too_complex(state_name, outgoing.ids[at], text, status);
        collection.now(manager);
        continue;
      }
      // Without memory even a collection may fail: the state's test ends,
      // and the manager, with all it holds, is released after it.
      if (status == bddpp_manager::kParseOutOfMemory) {
        found.unbuilt += transition_too_complex(state_name, outgoing.ids[at], text, status);
        throw std::bad_alloc();
      }
      if (status != 0) {
        found.unparsed.push_back(outgoing.ids[at]);
        continue;
      }
      functions.push_back(std::move(f));
      priorities.push_back(priority);
    }
    if (functions.empty()) return found;
    collection.when_crowded(manager);
    std::vector<bdd> masked =
        mask_by_priority(manager, functions, effective_priorities(priorities), rules.first_masking);
    exclusion_findings pairs = append_exclusion_findings(manager, state_name, masked, found.pairs);
    found.ambiguous = pairs.ambiguous;
    if (rules.completeness && !manager.Bdd_is_tautology(pairs.covered, 1)) {
      found.missing =
          receptivity_text(manager, manager.Bdd_not(pairs.covered), rules.missing_level);
      found.incomplete = true;
    }
  } catch (const bdd_node_limit_reached&) {
    found.not_compared = state_line(state_name) + "  receptivities too complex to be compared\n";
  } catch (const std::bad_alloc&) {
    found.not_compared = state_line(state_name) + kNoMemoryToCompare;
  } catch (const std::length_error&) {
    found.not_compared = state_line(state_name) + kNoMemoryToCompare;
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
  return settles_texts(manager, receptivities, completeness);
}

bool conjunction_check::settles(bddpp_manager& manager,
                                const std::vector<const shared_text*>& receptivities,
                                bool completeness) {
  // The reader remembers texts by their addresses: those of one call are
  // held by the caller, those of an earlier call may have been freed since
  // and their room taken by other texts.
  reader_.forget();
  bool decided = false;
  const bool settled = settles_decision_list(manager, receptivities, completeness, decided);
  if (decided) return settled;
  return settles_texts(manager, receptivities, completeness);
}

bool conjunction_check::settles_decision_list(bddpp_manager& manager,
                                              const std::vector<const shared_text*>& receptivities,
                                              bool completeness, bool& decided) {
  decided = false;
  const std::size_t n = receptivities.size();
  if (n < 2) return false;
  // The base: the one text written whole whose bytes the others' heads are
  // taken from (the head of the first condition is empty). It is read
  // first, as a head of its own, so that the reader knows every factor of
  // it and reads of each other text its tail only. Any text that does not
  // fit ends the search at once, so that the general check reads little
  // twice.
  const char* base = nullptr;
  for (const shared_text* text : receptivities)
    if ((base = text->head_source()) != nullptr) break;
  if (base == nullptr) return false;
  const shared_text* base_text = nullptr;
  for (const shared_text* text : receptivities) {
    if (text->head_source() != nullptr || text->tail().data() != base) continue;
    if (base_text != nullptr) return false;
    base_text = text;
  }
  if (base_text == nullptr) return false;
  if (!reader_.read(manager, base_text->tail(), std::string_view(), reading_) || reading_.zero)
    return false;
  base_literals_ = reading_.literals;
  taken_.clear();
  own_literals_.clear();
  for (const shared_text* text : receptivities) {
    if (text == base_text) continue;
    if (text->head_source() != base) return false;
    if (!reader_.read(manager, text->head(), text->tail(), reading_, true) || reading_.zero ||
        reading_.from_head == cube_reading::kNotAtFactor || reading_.literals.size() != 1) {
      return false;
    }
    taken_.push_back(reading_.from_head);
    own_literals_.push_back(reading_.literals[0]);
  }
  // Each text takes its own k, below m, and negates the base's literal k.
  const std::size_t m = base_literals_.size();
  seen_.assign(m, 0);
  for (std::size_t i = 0; i < taken_.size(); ++i) {
    const std::size_t k = taken_[i];
    if (k >= m || seen_[k] != 0 || own_literals_[i] != -base_literals_[k]) return false;
    seen_[k] = 1;
  }
  decided = true;
  return !completeness || n == m + 1;
}

template <class Text>
bool conjunction_check::settles_texts(bddpp_manager& manager,
                                      const std::vector<const Text*>& receptivities,
                                      bool completeness) {
  const std::size_t variables = static_cast<std::size_t>(manager.Bdd_var_count());
  if (variables <= kDirectVariables) {
    cubes_.clear(variables);
    for (const Text* text : receptivities) {
      if (!read(manager, *text)) return false;
      if (!reading_.zero) cubes_.add(reading_.literals.data(), reading_.literals.size());
    }
  } else if (!add_renumbered(manager, receptivities)) {
    return false;
  }
  if (cubes_.pairwise_exclusion() != cube_set::exclusion::exclusive) return false;
  return !completeness || cubes_.exclusive_cubes_cover_all();
}

template <class Text>
bool conjunction_check::add_renumbered(bddpp_manager& manager,
                                       const std::vector<const Text*>& receptivities) {
  const std::size_t variables = static_cast<std::size_t>(manager.Bdd_var_count());
  if (local_of_id_.size() < variables) local_of_id_.resize(variables, -1);
  literals_.clear();
  cube_ends_.clear();
  named_ids_.clear();
  bool all_read = true;
  for (const Text* text : receptivities) {
    if (!read(manager, *text)) {
      all_read = false;
      break;
    }
    // A cube of the constant zero excludes every other and covers nothing.
    if (reading_.zero) continue;
    for (long literal : reading_.literals) {
      const std::size_t id = static_cast<std::size_t>((literal < 0 ? -literal : literal) - 1);
      long& local = local_of_id_[id];
      if (local < 0) {
        local = static_cast<long>(named_ids_.size());
        named_ids_.push_back(id);
      }
      literals_.push_back(literal < 0 ? -(local + 1) : local + 1);
    }
    cube_ends_.push_back(literals_.size());
  }
  for (std::size_t id : named_ids_) local_of_id_[id] = -1;
  if (!all_read) return false;
  // Each cube takes a word per 64 variables: when that is much more than
  // the literals themselves (many cubes, a few of them long), the functions
  // answer in less room.
  const std::size_t words = (named_ids_.size() + 63) / 64;
  if (cube_ends_.size() * words > 16 * literals_.size() + 4096) return false;
  cubes_.clear(named_ids_.size());
  std::size_t begin = 0;
  for (std::size_t end : cube_ends_) {
    cubes_.add(literals_.data() + begin, end - begin);
    begin = end;
  }
  return true;
}

String receptivity_text(bddpp_manager& manager, const bdd& f, int level) {
  return manager.Print_sop_to_String(" or ", " and ", "not ", "", f, level);
}

namespace {

// The overlapping pairs of the functions. Equal functions overlap unless
// they are the constant zero, so the pairs are counted between groups of
// equal functions: a state whose transitions share a few receptivities costs
// a conjunction per pair of receptivities, not per pair of transitions.
long long count_overlapping_pairs(bddpp_manager& manager, const std::vector<bdd>& functions) {
  std::vector<bdd> distinct;
  std::vector<long long> members;
  std::map<std::pair<const bdd_node*, int>, std::size_t> group_of;
  for (const bdd& f : functions) {
    auto placed = group_of.emplace(std::make_pair(f.node(), f.link_type()), distinct.size());
    if (placed.second) {
      distinct.push_back(f);
      members.push_back(0);
    }
    ++members[placed.first->second];
  }
  long long pairs = 0;
  std::size_t after_last = 0;
  for (std::size_t g = 0; g < distinct.size(); ++g) {
    if (manager.Bdd_is_zero_tautologic(distinct[g])) continue;
    pairs += members[g] * (members[g] - 1) / 2;
    for (std::size_t h = g + 1; h < distinct.size(); ++h) {
      if (!manager.Bdds_excl(distinct[g], distinct[h])) pairs += members[g] * members[h];
      collect_when_crowded(manager, after_last);
    }
  }
  return pairs;
}

}  // namespace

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
  std::size_t after_last = 0;
  for (std::size_t k : order) {
    if (!overlap && !manager.Bdds_excl(masked[k], found.covered)) overlap = true;
    found.covered = manager.Bdd_or(found.covered, masked[k]);
    collect_when_crowded(manager, after_last);
  }
  // Without an overlap with what came before, no pair overlaps: the pairs
  // need examining only when one did.
  if (!overlap) return found;
  for (std::size_t k = 0; k < masked.size(); ++k) {
    for (std::size_t i = k + 1; i < masked.size(); ++i) {
      bdd both = manager.Bdd_and(masked[k], masked[i]);
      collect_when_crowded(manager, after_last);
      if (manager.Bdd_is_tautology(both, 0)) continue;
      if (found.ambiguous == kListedAmbiguousPairs) {
        // The first pairs tell what is wrong; the others are counted.
        found.ambiguous = count_overlapping_pairs(manager, masked);
        report += state_line(state_name);
        report += "  several behaviors possible for " +
                  std::to_string(found.ambiguous - kListedAmbiguousPairs) +
                  " more pairs of transitions\n\n";
        return found;
      }
      report += state_line(state_name);
      report += "  several behaviors possible when ";
      report += receptivity_text(manager, both, 2);
      report += "\n\n";
      ++found.ambiguous;
    }
  }
  return found;
}

// ===================================================================== memory

namespace {

// What the engine takes, measured: a declared variable (its names, its node,
// its entries in the tables by id and by index) about 400 bytes, a node
// about 160 (bddpp_manager's own figure).
constexpr double kBytesPerVariable = 512.0;
constexpr double kBytesPerNode = 160.0;
// An entry of the set of names read from the texts, and of the names kept.
constexpr double kBytesPerName = 64.0 + sizeof(String);

}  // namespace

double estimated_determinism_test_bytes(const determinism_test_size& size) {
  // Declared: every declaration when the texts pay for them (at least
  // kTextBytesPerDeclaration bytes each), else only the names the texts hold.
  const double declared = static_cast<double>(std::min(
      size.declarations, std::max(size.named, size.receptivity_bytes / kTextBytesPerDeclaration)));
  // A manager holds up to max(kRenewAbove, 2 x declared) nodes before it is
  // renewed, and its successor is made before it goes.
  const double nodes = std::max(static_cast<double>(kRenewAbove), 2 * declared);
  const double managers = 2 * declared * kBytesPerVariable + nodes * kBytesPerNode;
  const double names =
      static_cast<double>(std::min(size.declarations, size.named)) * kBytesPerName +
      declared * sizeof(String);
  // The transitions of every state, by state.
  const double tables = static_cast<double>(size.transitions + size.states + 1) * 2 * sizeof(int);
  // The busiest state: its texts' addresses, its cubes (a pair of words per
  // 64 variables named, a name costing at least two bytes of text, once by
  // cube and once more by variable for the search), and the longest text
  // with its literals, read twice over.
  const double state_names = std::min(declared, static_cast<double>(size.largest_text) / 2 + 1);
  const double cube_words = std::floor((state_names + 63) / 64) + 1;
  const double state =
      static_cast<double>(size.largest_state) * (sizeof(void*) + 4 * 8 * cube_words + 64) +
      static_cast<double>(size.largest_text) * (2 + 3 * 8);
  return managers + names + tables + state;
}

// ===================================================================== the tests

namespace {

// The report's last entry when the memory ran out outside the test of a
// state; the report, which may be what filled the memory, makes way for it
// when there is no room left.
void report_memory_exhausted(String& report) {
  static const char* const kEntry = "ERROR: not enough memory to complete the determinism test\n";
  try {
    report += kEntry;
  } catch (const std::bad_alloc&) {
    String().swap(report);
    report = kEntry;
  }
}

}  // namespace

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
  try {
    const outgoing_transitions outgoing = collect_outgoing_transitions(*this);
    test_manager managers(test_variables(*this, outgoing));
    state_workspace workspace;
    for (int j = 0; j < nbr_etats(); ++j) {
      state_outcome found = test_state(managers, *this, outgoing, j, rules, workspace);
      if (managers.between_states(found.exhausted())) workspace.quick.forget();
      for (int id : found.unparsed) {
        rapport += "PARSING ERROR about transition :";
        ma_table_transitions()[id].receptivite().append_to(rapport);
        rapport += '\n';
      }
      rapport += found.unbuilt;
      // The entries of a state: behaviour not defined first, then the pairs.
      if (found.incomplete) {
        rapport += state_line(ma_table_etats()[j].mon_nom());
        rapport += "  behavior not defined when " + found.missing + "\n";
      }
      rapport += found.pairs;
      rapport += found.not_compared;
      if (found.found_any()) result = 0;
    }
  } catch (const std::bad_alloc&) {
    report_memory_exhausted(rapport);
    return 0;
  } catch (const std::length_error&) {
    report_memory_exhausted(rapport);
    return 0;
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
  try {
    // Collected before any completion is added: a completion is not part of
    // the test of its state.
    const outgoing_transitions outgoing = collect_outgoing_transitions(*this);
    test_manager managers(test_variables(*this, outgoing));
    state_workspace workspace;
    const int states = nbr_etats();
    for (int j = 0; j < states; ++j) {
      state_outcome found = test_state(managers, *this, outgoing, j, rules, workspace);
      if (managers.between_states(found.exhausted())) workspace.quick.forget();
      for (int id : found.unparsed)
        std::cerr << "PARSING ERROR about transition :" << ma_table_transitions()[id].receptivite()
                  << std::endl;
      std::cerr << found.unbuilt;
      if (found.incomplete) {
        zel_tpen_transition completion(j, j, 0.0, 0.0);
        completion.modif_receptivite(std::move(found.missing));
        add_fin_transition(std::move(completion));
      }
      std::cerr << found.pairs << found.not_compared << std::flush;
      if (!found.unparsed.empty() || found.exhausted() || found.ambiguous > 0) result = 0;
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "ERROR: not enough memory to complete the determinism test" << std::endl;
    return 0;
  } catch (const std::length_error&) {
    std::cerr << "ERROR: not enough memory to complete the determinism test" << std::endl;
    return 0;
  }
  return result;
}

void zel_tpen_fichier::element_neutre_transitions(const String& token) {
  change_modif_signature();
  zel_tpen_transition* table = ma_table_transitions();
  for (int i = 0; i < nbr_transitions(); ++i)
    table[i].modif_receptivite(substitute_token(table[i].receptivite().str(), token, "1"));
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
