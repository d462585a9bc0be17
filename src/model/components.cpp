#include "model/components.h"

#include <algorithm>

namespace zel {

namespace {

// Transitions by upstream and by downstream state, in table order, as a
// compressed adjacency: the neighbours of state s are
// ends[start[s]] .. ends[start[s + 1] - 1].
struct adjacency {
  std::vector<int> start;
  std::vector<int> ends;
};

template <typename Key, typename Value>
adjacency build_adjacency(const list_transitions& transitions, int nbr_etats, Key key,
                          Value value) {
  adjacency adj;
  adj.start.assign(static_cast<std::size_t>(nbr_etats) + 1, 0);
  auto usable = [&](const zel_tpen_transition& t) {
    const int k = key(t);
    const int v = value(t);
    return k >= 0 && k < nbr_etats && v >= 0 && v < nbr_etats;
  };
  for (const zel_tpen_transition& t : transitions) {
    if (usable(t)) ++adj.start[static_cast<std::size_t>(key(t)) + 1];
  }
  for (int s = 0; s < nbr_etats; ++s) adj.start[s + 1] += adj.start[s];
  adj.ends.resize(static_cast<std::size_t>(adj.start[nbr_etats]));
  std::vector<int> fill(adj.start.begin(), adj.start.end() - 1);
  for (const zel_tpen_transition& t : transitions) {
    if (usable(t)) adj.ends[static_cast<std::size_t>(fill[key(t)]++)] = value(t);
  }
  return adj;
}

}  // namespace

void state_components::clear() {
  list_.clear();
  stale_ = false;
  owed_states_ = 0;
}

const list_composantes& state_components::current(const state_graph& graph) const {
  catch_up_with_new_states(graph);
  return list_;
}

void state_components::catch_up(const state_graph& graph) const {
  if (!stale_) return;
  stale_ = false;
  compute(graph);
}

void state_components::catch_up_with_new_states(const state_graph& graph) const {
  catch_up(graph);
  for (int s = graph.states - owed_states_; s < graph.states; ++s) list_.push_back(list_int{s});
  owed_states_ = 0;
}

void state_components::state_appended(const state_graph& graph) {
  catch_up(graph);
  ++owed_states_;
}

void state_components::recompute(const state_graph& graph) {
  stale_ = false;
  compute(graph);
}

void state_components::state_removed(int i) {
  for (list_int& component : list_) {
    component.erase(std::remove(component.begin(), component.end(), i), component.end());
    for (int& s : component) {
      if (s > i) --s;
    }
  }
  list_.erase(
      std::remove_if(list_.begin(), list_.end(), [](const list_int& c) { return c.empty(); }),
      list_.end());
}

void state_components::compute(const state_graph& graph) const {
  // Breadth-first, arcs followed both ways: from a state, first the upstream
  // states of its entering transitions, then the downstream states of its
  // leaving ones, each in transition-table order. Initial and final
  // transitions, and identifiers that name no state, are ignored.
  const int n = graph.states;
  const adjacency upstream_of = build_adjacency(
      graph.transitions, n, [](const zel_tpen_transition& t) { return t.mon_ident_etat_aval(); },
      [](const zel_tpen_transition& t) { return t.mon_ident_etat_amont(); });
  const adjacency downstream_of = build_adjacency(
      graph.transitions, n, [](const zel_tpen_transition& t) { return t.mon_ident_etat_amont(); },
      [](const zel_tpen_transition& t) { return t.mon_ident_etat_aval(); });

  list_.clear();
  owed_states_ = 0;
  std::vector<char> seen(static_cast<std::size_t>(n), 0);  // waiting or visited
  std::vector<int> queue;
  queue.reserve(static_cast<std::size_t>(n));
  for (int s = 0; s < n; ++s) {
    if (seen[static_cast<std::size_t>(s)]) continue;
    queue.clear();
    queue.push_back(s);
    seen[static_cast<std::size_t>(s)] = 1;
    // The queue, read front to back, is the order states leave it.
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int v = queue[head];
      for (const adjacency* adj : {&upstream_of, &downstream_of}) {
        for (int k = adj->start[v]; k < adj->start[v + 1]; ++k) {
          const int w = adj->ends[static_cast<std::size_t>(k)];
          if (seen[static_cast<std::size_t>(w)]) continue;
          seen[static_cast<std::size_t>(w)] = 1;
          queue.push_back(w);
        }
      }
    }
    list_.push_back(queue);
  }
}

}  // namespace zel
