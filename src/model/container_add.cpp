// zel_tpen_fichier (container.h): adding states, transitions and declarations.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "model/container.h"
#include "util/platform.h"

namespace zel {

void zel_tpen_fichier::add_fin_etat(const zel_tpen_etat& etat) {
  add_fin_etat(zel_tpen_etat(etat));
}

void zel_tpen_fichier::add_fin_etat(zel_tpen_etat&& etat) {
  // Its one-state component joins the list when the list is next read.
  composantes_.state_appended(graph());
  etats_.push_back(std::move(etat));
  change_modif_signature();
}

void zel_tpen_fichier::append_transition_slot() {
  // The slot count is kept for what it shows (capacite_transitions()); the
  // storage itself grows on its own, or was reserved by reserve_transitions.
  if (nbr_transitions() < capacite_transitions_) return;
  capacite_transitions_ = std::max(1, capacite_transitions_ * 2);
}

// A reserved table is written for the first time as it fills: in large pages
// where the system offers them (platform.h), as first touches of fresh memory
// are most of what a large table costs.
void zel_tpen_fichier::reserve_etats(int n) {
  if (n <= 0 || static_cast<std::size_t>(n) <= etats_.capacity()) return;
  etats_.reserve(static_cast<std::size_t>(n));
  platform::prefer_large_pages(etats_.data(), etats_.capacity() * sizeof(zel_tpen_etat));
}

void zel_tpen_fichier::reserve_transitions(int n) {
  if (n <= 0 || static_cast<std::size_t>(n) <= transitions_.capacity()) return;
  transitions_.reserve(static_cast<std::size_t>(n));
  platform::prefer_large_pages(transitions_.data(),
                               transitions_.capacity() * sizeof(zel_tpen_transition));
}

void zel_tpen_fichier::register_new_transition() {
  const int id = nbr_transitions() - 1;
  const zel_tpen_transition& t = transitions_.back();
  if (etat_existe(t.mon_ident_etat_amont()))
    etats_[t.mon_ident_etat_amont()].add_post_transition(id);
  if (etat_existe(t.mon_ident_etat_aval())) etats_[t.mon_ident_etat_aval()].add_pre_transition(id);
  if (computes_components()) composantes_.arcs_changed();
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_transition(const zel_tpen_transition& transition) {
  append_transition_slot();
  transitions_.push_back(transition);
  register_new_transition();
}

void zel_tpen_fichier::add_fin_transition(zel_tpen_transition&& transition) {
  append_transition_slot();
  transitions_.push_back(std::move(transition));
  register_new_transition();
}

void zel_tpen_fichier::add_fin_input(const zel_declaration_variables& v) {
  inputs_.push_back(v);
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_output(const zel_declaration_variables& v) {
  outputs_.push_back(v);
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_local(const zel_declaration_variables& v) {
  locals_.push_back(v);
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_pre(const zel_declaration_pres& p) {
  pres_.push_back(p);
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_progs_externes(const zel_declaration_progs& p) {
  progs_.push_back(p);
  change_modif_signature();
}

void zel_tpen_fichier::add_fin_action(const String& nom) {
  actions_.push_back(nom);
  change_modif_signature();
}

void zel_tpen_fichier::add_type(const String& nom) {
  if (std::find(types_.begin(), types_.end(), nom) == types_.end()) types_.push_back(nom);
  change_modif_signature();
}

void zel_tpen_fichier::add_type(const char* nom) {
  if (nom == nullptr) {
    change_modif_signature();
    return;
  }
  add_type(String(nom));
}

int zel_tpen_fichier::ident_et_add_prog_externe(const String& nom_module) {
  for (std::size_t i = 0; i < progs_.size(); ++i) {
    if (progs_[i].nom_module() == nom_module) return static_cast<int>(i);
  }
  add_fin_progs_externes(zel_declaration_progs(".", nom_module, nom_module, {}, {}, {}));
  return nbr_progs_externes() - 1;
}

void zel_tpen_fichier::add_bootstate() {
  if (modele_ != 0) {
    std::cerr << "ERROR: adding a boot state is not implemented about this model ..." << std::endl;
    std::exit(1);
  }
  zel_tpen_etat boot;
  boot.replace_nom("bootstate");
  add_fin_etat(std::move(boot));
  const int b = nbr_etats() - 1;
  int target = -1;
  bool found = false;
  // Redirected without touching the pre lists: raj_pre_post_transitions
  // brings them back in step.
  for (zel_tpen_transition& t : transitions_) {
    if (t.mon_ident_etat_amont() != -1) continue;
    target = t.mon_ident_etat_aval();
    t.modif_ident_etat_aval(b);
    found = true;
  }
  if (!found) {
    std::cerr << "ERROR: no initial state found !" << std::endl;
    std::exit(1);
  }
  zel_tpen_transition start(b, target, 0.0, 0.0);
  start.modif_receptivite("1");
  add_fin_transition(std::move(start));
}

}  // namespace zel
