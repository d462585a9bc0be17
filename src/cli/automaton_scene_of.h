// The scene of an automaton view (forms/automaton_scene.h) made from an
// automaton container: the one place that sees both the model and the forms
// library, which know nothing of each other.
//
// States keep their centre, diameter and kind; their name is the state's name
// ("#i" for a state without one, as the simulation shows it) and their
// actions are written "/ a1, a2". Transitions keep their states, points and
// label position, and are labelled as the Graphviz export labels them:
// "<priority> receptivity / actions", the priority left out when it is 0.
// Identifiers that name no state are kept: the view draws nothing for them.
#pragma once

#include "forms/automaton_scene.h"
#include "model/container.h"

namespace zel::cli {

automaton_scene scene_of(const zel_tpen_fichier& automaton);

}  // namespace zel::cli
