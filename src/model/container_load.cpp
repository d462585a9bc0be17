// zel_tpen_fichier (container.h): the loading operations the reader calls, and
// the post-load steps.
#include <utility>

#include "model/container.h"
#include "model/container_internal.h"

namespace zel {

namespace {

// Characters of a module name per drawing unit of a state's diameter.
constexpr double kCharsPerUnit = 3.4;

}  // namespace

using container_internal::in_table;

void zel_tpen_fichier::parse_etats(const list_etats& etats) {
  composantes_.catch_up_with_new_states(graph());
  etats_ = etats;
}

void zel_tpen_fichier::parse_etats(list_etats&& etats) {
  composantes_.catch_up_with_new_states(graph());
  etats_ = std::move(etats);
}

void zel_tpen_fichier::parse_transitions(const list_transitions& transitions) {
  composantes_.catch_up(graph());
  adopt_transition_count(static_cast<int>(transitions.size()));
  transitions_ = transitions;
}

void zel_tpen_fichier::parse_transitions(list_transitions&& transitions) {
  composantes_.catch_up(graph());
  adopt_transition_count(static_cast<int>(transitions.size()));
  transitions_ = std::move(transitions);
}

void zel_tpen_fichier::adopt_transition_count(int n) {
  // A list that fits keeps the slots; a longer one sets the capacity to its length.
  if (n >= capacite_transitions_) capacite_transitions_ = n;
}

void zel_tpen_fichier::normalise_diametre_etats() {
  const bool runs_shape_states = modele_ == 2 || modele_ == 3;
  for (zel_tpen_etat& e : etats_) {
    if (!runs_shape_states) {
      e.change_mon_diametre(1.0);
      continue;
    }
    const int run = e.mon_ident_run();
    if (run == -1) continue;
    // A run naming no program is drawn like one with an empty module name.
    const double length =
        in_table(progs_, run)
            ? static_cast<double>(progs_[static_cast<std::size_t>(run)].nom_module().size())
            : 0.0;
    const double diametre = length / kCharsPerUnit;
    e.change_mon_diametre(diametre > 1.0 ? diametre : 1.0);
  }
}

void zel_tpen_fichier::raj_pre_post_transitions() {
  for (zel_tpen_etat& e : etats_) e.clear_pre_post_transitions();
  for (int id = 0; id < nbr_transitions(); ++id) {
    const zel_tpen_transition& t = transitions_[static_cast<std::size_t>(id)];
    if (etat_existe(t.mon_ident_etat_amont()))
      etats_[t.mon_ident_etat_amont()].add_post_transition(id);
    if (etat_existe(t.mon_ident_etat_aval()))
      etats_[t.mon_ident_etat_aval()].add_pre_transition(id);
  }
}

void zel_tpen_fichier::update_simple_connexite() {
  if (!computes_components()) return;
  composantes_.recompute(graph());
}

}  // namespace zel
