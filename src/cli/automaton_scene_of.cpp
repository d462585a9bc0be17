/*
 * Copies an automaton container into a scene, first the states and then the transitions, each in
 * table order, with the display texts built by the simulation and Graphviz helpers.
 */
#include "cli/automaton_scene_of.h"

#include "cli/dot_export.h"
#include "model/simulation.h"

namespace zel::cli {

automaton_scene scene_of(const zel_tpen_fichier& automaton) {
  automaton_scene scene;
  scene.states.reserve(static_cast<std::size_t>(automaton.nbr_etats()));
  for (int i = 0; i < automaton.nbr_etats(); ++i) {
    const zel_tpen_etat& state = automaton.ma_table_etats()[i];
    scene_state s;
    s.x = state.ma_posx();
    s.y = state.ma_posy();
    s.diameter = state.mon_diametre();
    s.final = state.mon_type() == zel_tpen_etat::kFinal;
    s.name = simulation_state_name(automaton, i);
    // A state without actions keeps the default text, so no lone slash is shown.
    if (!state.actions().empty())
      s.actions = "/ " + simulation_action_names(automaton, state.actions());
    // One entry is pushed for each state, none skipped, so a state's index in the scene equals its
    // index in the container.
    scene.states.push_back(std::move(s));
  }
  scene.transitions.reserve(static_cast<std::size_t>(automaton.nbr_transitions()));
  for (int i = 0; i < automaton.nbr_transitions(); ++i) {
    const zel_tpen_transition& transition = automaton.ma_table_transitions()[i];
    scene_transition t;
    // Copied without a range check, so the scene's user must cope with identifiers that match no
    // state.
    t.from = transition.mon_ident_etat_amont();
    t.to = transition.mon_ident_etat_aval();
    t.points.assign(transition.points().begin(), transition.points().end());
    t.label_x = transition.posx_receptivite();
    t.label_y = transition.posy_receptivite();
    t.label = dot_transition_label(automaton, i);
    scene.transitions.push_back(std::move(t));
  }
  return scene;
}

}  // namespace zel::cli
