// The connected components (composantes) of a container's state graph, as the
// container keeps them: each a list of state identifiers, arcs followed both
// ways. Owned by zel_tpen_fichier, which tells it of every change of its
// tables and hands it a view of the graph (state_graph) whenever it must look;
// the object keeps no pointer into the container, so copying a container
// copies its components with it.
//
// Recomputing after every change would make building an automaton quadratic:
// a change only marks the list stale, and it is rebuilt from the tables as
// they then are when next read, or before a change that would make the delay
// visible (catch_up). The states added last each owe a one-state component at
// the end of the list, appended only when the list is read: a list per state
// would cost a heap block per state.
#pragma once

#include <vector>

#include "model/transition.h"
#include "util/lists.h"

namespace zel {

using list_composantes = std::vector<list_int>;
using list_transitions = std::vector<zel_tpen_transition>;

// The graph the components are taken from: states 0 .. states - 1 and the
// transitions between them (others, initial and final ones included, are
// ignored).
struct state_graph {
  int states;
  const list_transitions& transitions;
};

class state_components {
 public:
  // No component, nothing owed.
  void clear();

  // The list as of now: caught up, owed components included.
  const list_composantes& current(const state_graph& graph) const;

  // Rebuilds a stale list from graph, before a change that a later rebuild
  // must not see (a state added, the tables handed out for writing, the
  // model changed).
  void catch_up(const state_graph& graph) const;
  // The same, and the owed one-state components are appended: before states
  // are removed or replaced.
  void catch_up_with_new_states(const state_graph& graph) const;

  // A state is being appended to graph (as it stands before the addition):
  // it owes a one-state component.
  void state_appended(const state_graph& graph);
  // The arcs changed: rebuilt when next needed.
  void arcs_changed() { stale_ = true; }
  // Rebuilt now, whatever was pending.
  void recompute(const state_graph& graph);
  // State i was removed from a graph whose components are not recomputed:
  // it leaves its component, empty components go, and the states above it
  // are renumbered. Call catch_up_with_new_states before the removal.
  void state_removed(int i);

 private:
  void compute(const state_graph& graph) const;

  mutable list_composantes list_;
  mutable bool stale_ = false;
  mutable int owed_states_ = 0;
};

}  // namespace zel
