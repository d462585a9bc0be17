// The determinism test of an automaton, state by state: in each state, at most
// one leaving transition may fire for any valuation of the inputs, locals and
// previous-value signals once priorities are applied, and under models 0 and 1
// some transition must fire for every valuation. The container's members
// (test_determinisme and its auto-completing variant, element_neutre_transitions,
// expression_valide) are defined in determinism.cpp on the pieces below, which
// work on one state's receptivity functions in a BDD manager of the caller.
#pragma once

#include <vector>

#include "bdd/bddpp_manager.h"
#include "bdd/cube_set.h"
#include "bdd/cube_text.h"
#include "model/shared_text.h"
#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;

// The transitions that leave each state, in transition-table order:
// ids[start[j] .. start[j + 1]) for state j. Initial transitions, and those
// whose upstream state does not exist, belong to no state.
struct outgoing_transitions {
  list_int start;
  list_int ids;
};

// Taken from the states' post lists when they agree with the transition table
// (the usual case, linear in the number of transitions); rebuilt from the table
// otherwise, in one pass as well.
outgoing_transitions collect_outgoing_transitions(const zel_tpen_fichier& automaton);

// Priorities of one state's kept transitions after the replacement of -1 (no
// priority) by P + 1, P being the largest priority, or 0 when all are negative:
// such a transition ranks after every other. Wider than int so that the rank
// after the largest int is still larger.
std::vector<long long> effective_priorities(const list_int& priorities);

// The masked functions: transition k loses what any other transition i fires
// on when first_masking <= priority(i) < priority(k). Masking uses the
// unmasked functions.
std::vector<bdd> mask_by_priority(bddpp_manager& manager, const std::vector<bdd>& functions,
                                  const std::vector<long long>& priorities,
                                  long long first_masking);

// How the pairs of a state are searched for overlaps.
enum class exclusion_search {
  // One pass of conjunctions against the running disjunction; the pairs are
  // examined only when that pass finds an overlap.
  automatic,
  // Every pair, always.
  pairwise,
};

struct exclusion_findings {
  bdd covered;              // the disjunction of the masked functions
  long long ambiguous = 0;  // the number of overlapping pairs
};

// The overlapping pairs of one state written out in full; the others are
// counted. A state whose n transitions all overlap has n (n - 1) / 2 pairs:
// written out, 10,000 such transitions would make a report of gigabytes,
// where the first pairs already tell what is wrong.
constexpr long long kListedAmbiguousPairs = 100;

// Appends to report one entry per overlapping pair (k before i, k outer):
// "ERROR: in state " + state_name + " :", a line break, "  several behaviors
// possible when " + the overlap as a level-2 sum, two line breaks; the first
// kListedAmbiguousPairs pairs only, then, when more pairs overlap, one entry
// that counts them: the state line, "  several behaviors possible for " + their
// number + " more pairs of transitions", two line breaks. Both searches write
// exactly the same entries. A long search collects its garbage (Bdd_gc) as
// it goes; reaching the node limit throws, as the manager's operations do.
exclusion_findings append_exclusion_findings(bddpp_manager& manager, const String& state_name,
                                             const std::vector<bdd>& masked, String& report,
                                             exclusion_search how = exclusion_search::automatic);

// A verdict on one state's receptivities without any function, for states
// whose receptivities are all conjunctions of literals, as the generator
// writes them: the test builds functions only for the states it cannot settle
// this way.
class conjunction_check {
 public:
  // True when every receptivity is read as a conjunction of literals
  // (cube_text.h), no two of them overlap and, when completeness is asked,
  // together they cover every valuation. The state then has nothing to
  // report, whatever the priorities: masking takes nothing from functions
  // that exclude each other. False when that cannot be shown this way,
  // findings or not.
  // The check remembers texts read for one manager: forget() before it
  // serves another.
  // A cube takes a word for every 64 variables of the manager, or, past
  // kDirectVariables, for every 64 variables that the texts name; when that
  // would be much more than the texts' literals, the check declines.
  bool settles(bddpp_manager& manager, const std::vector<const String*>& receptivities,
               bool completeness);
  // The same verdict on texts kept in blocks of texts: a text that shares
  // the beginning of another of its block is read from where they differ.
  bool settles(bddpp_manager& manager, const std::vector<const shared_text*>& receptivities,
               bool completeness);
  void forget() { reader_.forget(); }

 private:
  bool read(bddpp_manager& manager, const String& text) {
    return reader_.read(manager, text, reading_);
  }
  bool read(bddpp_manager& manager, const shared_text& text) {
    return reader_.read(manager, text.head(), text.tail(), reading_);
  }
  template <class Text>
  bool settles_texts(bddpp_manager& manager, const std::vector<const Text*>& receptivities,
                     bool completeness);
  // The generator's form, settled from the texts' shapes: one text is a
  // base "l1 and l2 and ... and lm", and each other text is the base's
  // first k literals followed by the negation of the next, "l1 and ... and
  // lk and not l(k+1)", for a k of its own. Whatever the literals (repeated
  // or contradictory ones included), text k holds exactly where l(k+1) is
  // the first literal of the base to fail, and the base where none fails:
  // the texts exclude each other pairwise, and with m + 1 texts they cover
  // every valuation. decided is false when the texts are not of that form
  // (the answer is then meaningless); the base's literals are read once,
  // and of every other text only its own literal.
  bool settles_decision_list(bddpp_manager& manager,
                             const std::vector<const shared_text*>& receptivities,
                             bool completeness, bool& decided);
  std::vector<long> base_literals_;
  std::vector<long> own_literals_;  // per text of the list: its own literal
  std::vector<std::size_t> taken_;  // per text of the list: its k
  std::vector<std::uint8_t> seen_;  // scratch: the ks taken
  static constexpr std::size_t kDirectVariables = 1024;
  cube_text_reader reader_;
  cube_reading reading_;
  cube_set cubes_;
  // Reads the texts into the cube set with the variables they name numbered
  // from 0 in the order met; false when a text is not a conjunction of
  // literals, or the cubes would take too much room.
  template <class Text>
  bool add_renumbered(bddpp_manager& manager, const std::vector<const Text*>& receptivities);
  // The renumbered literals, each cube ending at its entry of cube_ends_; by
  // manager id, the new number (-1 between two calls); the ids numbered.
  std::vector<long> literals_;
  std::vector<std::size_t> cube_ends_;
  std::vector<long> local_of_id_;
  std::vector<std::size_t> named_ids_;
};

// An automaton as the memory estimate of its determinism test sees it. The
// bounds may be loose; the estimate grows with them.
struct determinism_test_size {
  long long states = 0;
  long long declarations = 0;       // inputs, locals and pre names
  long long transitions = 0;        // those that leave a state
  long long receptivity_bytes = 0;  // the texts of those transitions, in all
  long long named = 0;              // at most this many names in the texts
  long long largest_state = 0;      // the transitions that leave the busiest state
  long long largest_text = 0;       // the bytes of the longest text
};

// What test_determinisme may take in memory beyond the automaton, in bytes:
// the variables it declares (a fresh manager replaces the old one now and
// then, both alive for a moment), its tables of transitions, and the room of
// its busiest state when the state is settled on its conjunctions or tested
// on functions of a few thousand nodes. A receptivity whose function grows
// takes up to the node limit more (bddpp_manager::Bdd_default_node_limit, a
// share of the memory), and is then reported as too complex.
double estimated_determinism_test_bytes(const determinism_test_size& size);

// The receptivity syntax of the reports and of the completion transitions:
// " or ", " and ", "not ".
String receptivity_text(bddpp_manager& manager, const bdd& f, int level);

}  // namespace zel
