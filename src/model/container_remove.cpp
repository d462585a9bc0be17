// zel_tpen_fichier (container.h): removing and replacing states, transitions,
// outputs and actions.
#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include "model/container.h"
#include "model/container_internal.h"

namespace zel {

using container_internal::in_table;

// A transition is identified by its position, so erasing 2 out of 0 to 4 turns 3 and 4 into 2 and
// 3. The states store such positions in their pre and post lists, which is why these are rebuilt
// right after the erasure. An unknown i changes nothing, not even the signature.
void zel_tpen_fichier::sup_transition(int i) {
  if (!transition_existe(i)) {
    std::cerr << "ERROR in zel_tpen_fichier::sup_transition: out of range" << std::endl;
    return;
  }
  transitions_.erase(transitions_.begin() + i);
  raj_pre_post_transitions();
  // Nothing is needed for the other models: states keep their numbers here, so a component list
  // that is not computed still names the same ones.
  if (computes_components()) composantes_.arcs_changed();
  change_modif_signature();
}

// Removes the state with its incoming and outgoing transitions, then closes the gaps in both
// tables. Since positions serve as identifiers, the order matters: read the state's lists, compact
// the transitions, erase the state, shift the ends, and only then rebuild the pre and post lists.
void zel_tpen_fichier::sup_etat(int i) {
  if (!etat_existe(i)) {
    std::cerr << "ERROR in zel_tpen_fichier::sup_etat: out of range" << std::endl;
    return;
  }
  // Has to come before the erasures, so that it works on the graph as it stood with state i.
  composantes_.catch_up_with_new_states(graph());
  // The state's own lists say which transitions go with it.
  std::vector<char> doomed(transitions_.size(), 0);
  // These lists must be up to date, as raj_pre_post_transitions leaves them, because the ends of
  // the transitions are not compared with i. A self-loop found in both lists is simply marked
  // twice.
  for (const state_transitions* ids :
       {&etats_[i].transitions_post(), &etats_[i].transitions_pre()}) {
    for (int id : *ids) {
      if (transition_existe(id)) doomed[static_cast<std::size_t>(id)] = 1;
    }
  }
  std::size_t kept = 0;
  // Compacts in place and keeps the order; kept is the next position to fill. With five
  // transitions and 1 and 3 doomed, 2 moves to 1 and 4 to 2, kept ends at 3 and the tail from 3 on
  // is erased.
  for (std::size_t k = 0; k < transitions_.size(); ++k) {
    if (doomed[k]) continue;
    // The test avoids moving an element onto itself while nothing has been dropped yet.
    if (kept != k) transitions_[kept] = std::move(transitions_[k]);
    ++kept;
  }
  transitions_.erase(transitions_.begin() + static_cast<std::ptrdiff_t>(kept), transitions_.end());
  etats_.erase(etats_.begin() + i);
  // States above i have moved down by one. After removing state 1, a transition from 0 to 3 goes
  // from 0 to 2.
  for (zel_tpen_transition& t : transitions_) {
    if (t.mon_ident_etat_amont() > i) t.modif_ident_etat_amont(t.mon_ident_etat_amont() - 1);
    if (t.mon_ident_etat_aval() > i) t.modif_ident_etat_aval(t.mon_ident_etat_aval() - 1);
  }
  raj_pre_post_transitions();
  if (computes_components()) {
    composantes_.arcs_changed();
  } else {
    // Components are not computed under these models: keep the list in step
    // with the renumbered states rather than naming states that moved.
    composantes_.state_removed(i);
  }
  change_modif_signature();
}

// Later outputs move down by one, so an identifier obtained earlier from ident_output may name
// another output.
void zel_tpen_fichier::sup_output(int i) {
  if (!in_table(outputs_, i)) return;
  outputs_.erase(outputs_.begin() + i);
  change_modif_signature();
}

// Lowers the identifiers strictly between i and count: with i = 1 and count = 4, 2 becomes 1 and 3
// becomes 2. Those below i or from count upwards stay. It touches only the lists of states and
// transitions, not actions_.
void zel_tpen_fichier::renumber_actions_above(int i, int count, bool reverse_lists) {
  auto lower = [=](int id) { return id > i && id < count ? id - 1 : id; };
  auto renumber = [&](list_int& ids) {
    if (reverse_lists) std::reverse(ids.begin(), ids.end());
    for (int& id : ids) id = lower(id);
  };
  for (zel_tpen_etat& e : etats_) {
    // The list is taken out first, because efface_actions empties the state before the new
    // identifiers are added one by one.
    list_int ids = e.mes_actions();
    renumber(ids);
    e.efface_actions();
    for (int id : ids) e.add_action(id);
  }
  for (zel_tpen_transition& t : transitions_) {
    list_int ids = t.mes_actions();
    renumber(ids);
    t.modif_actions(ids);
  }
}

void zel_tpen_fichier::sup_action(int i) {
  if (!in_table(actions_, i)) return;
  const int count = nbr_actions();
  // One renumbering step per identifier above i, each reversing every list.
  const int steps = count - 1 - i;
  // Two reversals cancel out, so only the parity of steps matters. With five actions, removing 1
  // takes 3 steps and reverses the lists, while removing 2 takes 2 steps and keeps their order. It
  // runs before the erasure with the old count, so that the last identifier is lowered too.
  renumber_actions_above(i, count, steps % 2 == 1);
  actions_.erase(actions_.begin() + i);
  change_modif_signature();
}

// Drops the actions that no state or transition uses and renumbers the others without gaps. If all
// are used it returns early and leaves the signature alone.
void zel_tpen_fichier::internal_raj_actions() {
  if (actions_.empty()) return;
  const int count = nbr_actions();
  std::vector<char> used(static_cast<std::size_t>(count), 0);
  auto mark = [&](const auto& ids) {
    for (int id : ids) {
      if (id >= 0 && id < count) used[static_cast<std::size_t>(id)] = 1;
    }
  };
  for (const zel_tpen_etat& e : etats_) mark(e.actions());
  for (const zel_tpen_transition& t : transitions_) mark(t.actions());
  if (std::find(used.begin(), used.end(), 0) == used.end()) return;

  // New identifier of each kept action; lists keep their order.
  std::vector<int> renumbered(static_cast<std::size_t>(count), -1);
  list_String kept;
  // With four actions of which 1 is unused, renumbered becomes 0, -1, 1, 2.
  for (int id = 0; id < count; ++id) {
    if (!used[static_cast<std::size_t>(id)]) continue;
    renumbered[static_cast<std::size_t>(id)] = static_cast<int>(kept.size());
    // The texts are moved out, so actions_ is not usable again until kept replaces it below; do
    // not add a return in between.
    kept.push_back(std::move(actions_[static_cast<std::size_t>(id)]));
  }
  auto renumber = [&](list_int ids) {
    for (int& id : ids) {
      // Identifiers in range were marked as used above, so the -1 of a dropped action is not
      // looked up here, provided that actions() and mes_actions() give the same identifiers.
      if (id >= 0 && id < count) id = renumbered[static_cast<std::size_t>(id)];
    }
    return ids;
  };
  for (zel_tpen_etat& e : etats_) {
    const list_int ids = renumber(e.mes_actions());
    e.efface_actions();
    for (int id : ids) e.add_action(id);
  }
  for (zel_tpen_transition& t : transitions_) t.modif_actions(renumber(t.mes_actions()));
  actions_ = std::move(kept);
  change_modif_signature();
}

// Replaces the contents of a transition but not its place in the graph: both ends must equal the
// current ones, otherwise the old transition stays.
void zel_tpen_fichier::replace_transition(int i, const zel_tpen_transition& t) {
  if (!transition_existe(i)) return;
  change_modif_signature();
  zel_tpen_transition& current = transitions_[static_cast<std::size_t>(i)];
  if (current.mon_ident_etat_amont() != t.mon_ident_etat_amont()) {
    std::cerr << "probleme interne dans zel_tpen_fichier::replace_transition() sur l'etat amont"
              << std::endl;
    return;
  }
  if (current.mon_ident_etat_aval() != t.mon_ident_etat_aval()) {
    std::cerr << "probleme interne dans zel_tpen_fichier::replace_transition() sur l'etat aval"
              << std::endl;
    return;
  }
  // As the ends are unchanged, the pre and post lists and the components remain valid without a
  // rebuild.
  current = t;
}

// Only the references change; the text of old_id stays in actions_ until internal_raj_actions
// drops it as unused.
void zel_tpen_fichier::replace_action(int old_id, int new_id) {
  for (zel_tpen_etat& e : etats_) e.replace_action(old_id, new_id);
  for (zel_tpen_transition& t : transitions_) t.replace_action(old_id, new_id);
  change_modif_signature();
}

void zel_tpen_fichier::efface_table_inputs() {
  inputs_.clear();
  change_modif_signature();
}

void zel_tpen_fichier::efface_table_locals() {
  locals_.clear();
  change_modif_signature();
}

}  // namespace zel
