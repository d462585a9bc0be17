#include "model/container.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "util/g_time.h"

namespace zel {

namespace {

// Seconds in 365 days: the stamp counts microseconds within a year.
constexpr long long kSecondsPerStampYear = 31536000;
// Characters of a module name per drawing unit of a state's diameter.
constexpr double kCharsPerUnit = 3.4;

// The two report lines of a reader given an index that names no element.
void report_misuse(const char* quoted_operation, const String& detail) {
  std::cerr << "PROBLEME DANS L'UTILISATION DE " << quoted_operation << ":\n"
            << detail << std::endl;
}

String ident_detail(int i, const char* tail) { return "IDENT " + std::to_string(i) + tail; }

template <typename Table>
bool in_table(const Table& table, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < table.size();
}

template <typename Table>
int first_with_name(const Table& table, const String& nom) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].nom() == nom) return static_cast<int>(i);
  }
  return -1;
}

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

// ---------------------------------------------------------------- construction

zel_tpen_fichier::zel_tpen_fichier() { change_modif_signature(); }

zel_tpen_fichier::zel_tpen_fichier(
    const String& nom_module, int modele, const list_String& types,
    const list_declaration_variables& inputs, const list_declaration_variables& sensors,
    const list_declaration_variables& outputs, const list_declaration_variables& locals,
    const list_declaration_variables& variables, const list_declaration_progs& progs,
    const list_declaration_functions& functions, const list_declaration_constants& constants,
    const list_declaration_pres& pres, const list_String& actions)
    : types_(types),
      inputs_(inputs),
      outputs_(outputs),
      locals_(locals),
      variables_(variables),
      sensors_(sensors),
      progs_(progs),
      functions_(functions),
      constants_(constants),
      pres_(pres),
      actions_(actions),
      nom_module_(nom_module),
      modele_(modele) {
  change_modif_signature();
}

zel_tpen_fichier::zel_tpen_fichier(const zel_tpen_fichier& other) = default;
zel_tpen_fichier& zel_tpen_fichier::operator=(const zel_tpen_fichier& other) = default;
zel_tpen_fichier::~zel_tpen_fichier() = default;

void zel_tpen_fichier::clear() {
  etats_.clear();
  transitions_.clear();
  capacite_transitions_ = kInitialTransitionCapacity;
  composantes_.clear();
  composantes_stale_ = false;
  pending_singletons_ = 0;
  types_.clear();
  inputs_.clear();
  outputs_.clear();
  locals_.clear();
  variables_.clear();
  sensors_.clear();
  progs_.clear();
  functions_.clear();
  constants_.clear();
  pres_.clear();
  actions_.clear();
  change_modif_signature();
}

// ---------------------------------------------------------------- model

void zel_tpen_fichier::def_modele(int n) {
  // Pending components belong to the model under which they went stale.
  flush_components();
  modele_ = n;
  switch (n) {
    case 0:
    case 1:
      locals_.clear();
      variables_.clear();
      sensors_.clear();
      pres_.clear();
      break;
    case 2:
      locals_.insert(locals_.end(), variables_.begin(), variables_.end());
      variables_.clear();
      inputs_.insert(inputs_.end(), sensors_.begin(), sensors_.end());
      sensors_.clear();
      break;
    case 3:
      pres_.clear();
      break;
    default:
      break;
  }
  change_modif_signature();
}

void zel_tpen_fichier::def_nom_module(const String& nom) {
  nom_module_ = nom;
  change_modif_signature();
}

void zel_tpen_fichier::change_modif_signature() {
  time_of_day now{};
  gettimeofday(&now, nullptr);
  const long long seconds =
      ((now.tv_sec % kSecondsPerStampYear) + kSecondsPerStampYear) % kSecondsPerStampYear;
  const std::uint64_t micros =
      static_cast<std::uint64_t>(seconds) * 1000000u + static_cast<std::uint64_t>(now.tv_usec);
  signature_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(micros));
}

// ---------------------------------------------------------------- adding

void zel_tpen_fichier::add_fin_etat(const zel_tpen_etat& etat) {
  add_fin_etat(zel_tpen_etat(etat));
}

void zel_tpen_fichier::add_fin_etat(zel_tpen_etat&& etat) {
  flush_components();
  etats_.push_back(std::move(etat));
  // Its one-state component joins the list when the list is next read.
  ++pending_singletons_;
  change_modif_signature();
}

void zel_tpen_fichier::append_transition_slot() {
  // The slot count is kept for what it shows (capacite_transitions()); the
  // storage itself grows on its own, or was reserved by reserve_transitions.
  if (nbr_transitions() < capacite_transitions_) return;
  capacite_transitions_ = std::max(1, capacite_transitions_ * 2);
}

void zel_tpen_fichier::reserve_etats(int n) {
  if (n > 0) etats_.reserve(static_cast<std::size_t>(n));
}

void zel_tpen_fichier::reserve_transitions(int n) {
  if (n > 0) transitions_.reserve(static_cast<std::size_t>(n));
}

void zel_tpen_fichier::register_new_transition() {
  const int id = nbr_transitions() - 1;
  const zel_tpen_transition& t = transitions_.back();
  if (etat_existe(t.mon_ident_etat_amont()))
    etats_[t.mon_ident_etat_amont()].add_post_transition(id);
  if (etat_existe(t.mon_ident_etat_aval())) etats_[t.mon_ident_etat_aval()].add_pre_transition(id);
  components_changed();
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

// ---------------------------------------------------------------- removing, replacing

void zel_tpen_fichier::sup_transition(int i) {
  if (!transition_existe(i)) {
    std::cerr << "ERROR in zel_tpen_fichier::sup_transition: out of range" << std::endl;
    return;
  }
  transitions_.erase(transitions_.begin() + i);
  raj_pre_post_transitions();
  components_changed();
  change_modif_signature();
}

void zel_tpen_fichier::sup_etat(int i) {
  if (!etat_existe(i)) {
    std::cerr << "ERROR in zel_tpen_fichier::sup_etat: out of range" << std::endl;
    return;
  }
  add_pending_components();
  // The state's own lists say which transitions go with it.
  std::vector<char> doomed(transitions_.size(), 0);
  for (const state_transitions* ids :
       {&etats_[i].transitions_post(), &etats_[i].transitions_pre()}) {
    for (int id : *ids) {
      if (transition_existe(id)) doomed[static_cast<std::size_t>(id)] = 1;
    }
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < transitions_.size(); ++k) {
    if (doomed[k]) continue;
    if (kept != k) transitions_[kept] = std::move(transitions_[k]);
    ++kept;
  }
  transitions_.erase(transitions_.begin() + static_cast<std::ptrdiff_t>(kept), transitions_.end());
  etats_.erase(etats_.begin() + i);
  for (zel_tpen_transition& t : transitions_) {
    if (t.mon_ident_etat_amont() > i) t.modif_ident_etat_amont(t.mon_ident_etat_amont() - 1);
    if (t.mon_ident_etat_aval() > i) t.modif_ident_etat_aval(t.mon_ident_etat_aval() - 1);
  }
  raj_pre_post_transitions();
  if (modele_ == 0 || modele_ == -1) {
    // Components are not computed under these models: keep the list in step
    // with the renumbered states rather than naming states that moved.
    for (list_int& component : composantes_) {
      component.erase(std::remove(component.begin(), component.end(), i), component.end());
      for (int& s : component) {
        if (s > i) --s;
      }
    }
    composantes_.erase(std::remove_if(composantes_.begin(), composantes_.end(),
                                      [](const list_int& c) { return c.empty(); }),
                       composantes_.end());
  } else {
    components_changed();
  }
  change_modif_signature();
}

void zel_tpen_fichier::sup_output(int i) {
  if (!in_table(outputs_, i)) return;
  outputs_.erase(outputs_.begin() + i);
  change_modif_signature();
}

void zel_tpen_fichier::renumber_actions_above(int i, int count, bool reverse_lists) {
  auto lower = [=](int id) { return id > i && id < count ? id - 1 : id; };
  auto renumber = [&](list_int& ids) {
    if (reverse_lists) std::reverse(ids.begin(), ids.end());
    for (int& id : ids) id = lower(id);
  };
  for (zel_tpen_etat& e : etats_) {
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
  renumber_actions_above(i, count, steps % 2 == 1);
  actions_.erase(actions_.begin() + i);
  change_modif_signature();
}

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
  for (int id = 0; id < count; ++id) {
    if (!used[static_cast<std::size_t>(id)]) continue;
    renumbered[static_cast<std::size_t>(id)] = static_cast<int>(kept.size());
    kept.push_back(std::move(actions_[static_cast<std::size_t>(id)]));
  }
  auto renumber = [&](list_int ids) {
    for (int& id : ids) {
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
  current = t;
}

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

// ---------------------------------------------------------------- loading

void zel_tpen_fichier::parse_etats(const list_etats& etats) {
  add_pending_components();
  etats_ = etats;
}

void zel_tpen_fichier::parse_etats(list_etats&& etats) {
  add_pending_components();
  etats_ = std::move(etats);
}

void zel_tpen_fichier::parse_transitions(const list_transitions& transitions) {
  flush_components();
  adopt_transition_count(static_cast<int>(transitions.size()));
  transitions_ = transitions;
}

void zel_tpen_fichier::parse_transitions(list_transitions&& transitions) {
  flush_components();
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

// ---------------------------------------------------------------- components

void zel_tpen_fichier::update_simple_connexite() {
  if (modele_ == 0 || modele_ == -1) return;
  composantes_stale_ = false;
  compute_components();
}

void zel_tpen_fichier::components_changed() {
  if (modele_ == 0 || modele_ == -1) return;
  composantes_stale_ = true;
}

void zel_tpen_fichier::flush_components() const {
  if (!composantes_stale_) return;
  composantes_stale_ = false;
  compute_components();
}

void zel_tpen_fichier::add_pending_components() const {
  flush_components();
  for (int s = nbr_etats() - pending_singletons_; s < nbr_etats(); ++s) {
    composantes_.push_back(list_int{s});
  }
  pending_singletons_ = 0;
}

const list_composantes& zel_tpen_fichier::mes_composantes() const {
  add_pending_components();
  return composantes_;
}

void zel_tpen_fichier::compute_components() const {
  // Breadth-first, arcs followed both ways: from a state, first the upstream
  // states of its entering transitions, then the downstream states of its
  // leaving ones, each in transition-table order. Initial and final
  // transitions, and identifiers that name no state, are ignored.
  const int n = nbr_etats();
  const adjacency upstream_of = build_adjacency(
      transitions_, n, [](const zel_tpen_transition& t) { return t.mon_ident_etat_aval(); },
      [](const zel_tpen_transition& t) { return t.mon_ident_etat_amont(); });
  const adjacency downstream_of = build_adjacency(
      transitions_, n, [](const zel_tpen_transition& t) { return t.mon_ident_etat_amont(); },
      [](const zel_tpen_transition& t) { return t.mon_ident_etat_aval(); });

  composantes_.clear();
  pending_singletons_ = 0;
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
    composantes_.push_back(queue);
  }
}

// ---------------------------------------------------------------- reading

zel_tpen_etat* zel_tpen_fichier::ma_table_etats() {
  // Changes made through the pointer must not leak into components still due.
  flush_components();
  return etats_.data();
}

zel_tpen_transition* zel_tpen_fichier::ma_table_transitions() {
  flush_components();
  return transitions_.data();
}

int zel_tpen_fichier::nbr_actions(int i) const {
  if (!etat_existe(i)) {
    report_misuse("`nbr_actions()'", "IDENT ETAT " + std::to_string(i) + " DEMANDE");
    return 0;
  }
  return static_cast<int>(etats_[static_cast<std::size_t>(i)].actions().size());
}

String zel_tpen_fichier::nom_input(int i) const {
  if (!in_table(inputs_, i)) {
    report_misuse("'nom_input()'", "AUCUNE VARIABLE DE CE TYPE");
    return kUnknownName;
  }
  return inputs_[static_cast<std::size_t>(i)].nom();
}

String zel_tpen_fichier::type_input(int i) const {
  if (!in_table(inputs_, i)) {
    report_misuse("'type_input()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return inputs_[static_cast<std::size_t>(i)].typev();
}

String zel_tpen_fichier::nom_output(int i) const {
  if (!in_table(outputs_, i)) {
    report_misuse("'nom_output()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return outputs_[static_cast<std::size_t>(i)].nom();
}

String zel_tpen_fichier::type_output(int i) const {
  if (!in_table(outputs_, i)) {
    report_misuse("'type_output()'", "IDENT HORS LIMITE");
    return kUnknownName;
  }
  return outputs_[static_cast<std::size_t>(i)].typev();
}

String zel_tpen_fichier::nom_local(int i) const {
  if (!in_table(locals_, i)) {
    report_misuse("'nom_local()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return locals_[static_cast<std::size_t>(i)].nom();
}

String zel_tpen_fichier::type_local(int i) const {
  if (!in_table(locals_, i)) {
    report_misuse("'type_local()'", "IDENT HORS LIMITE");
    return kUnknownName;
  }
  return locals_[static_cast<std::size_t>(i)].typev();
}

String zel_tpen_fichier::nom_module_prog_externe(int i) const {
  if (!in_table(progs_, i)) {
    report_misuse("'nom_module_prog_externe()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return progs_[static_cast<std::size_t>(i)].nom_module();
}

String zel_tpen_fichier::nom_fichier_prog_externe(int i) const {
  if (!in_table(progs_, i)) {
    report_misuse("'nom_fichier_prog_externe()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return progs_[static_cast<std::size_t>(i)].nom_fichier();
}

String zel_tpen_fichier::chemin_prog_externe(int i) const {
  if (!in_table(progs_, i)) {
    report_misuse("'chemin_prog_externe()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return progs_[static_cast<std::size_t>(i)].chemin();
}

String zel_tpen_fichier::action(int i) const {
  if (!in_table(actions_, i)) {
    report_misuse("'action()'", ident_detail(i, " HORS LIMITE"));
    return kUnknownName;
  }
  return actions_[static_cast<std::size_t>(i)];
}

String zel_tpen_fichier::nom_etat(int i) const {
  if (!etat_existe(i)) {
    report_misuse("'nom_etat()'", ident_detail(i, " DEMANDE"));
    return String();
  }
  return etats_[static_cast<std::size_t>(i)].mon_nom();
}

String zel_tpen_fichier::receptivite_transition(int i) const {
  if (!transition_existe(i)) {
    report_misuse("'receptivite_transition()'", ident_detail(i, " DEMANDE"));
    return String();
  }
  return transitions_[static_cast<std::size_t>(i)].ma_receptivite();
}

int zel_tpen_fichier::ident_output(const String& nom) const {
  return first_with_name(outputs_, nom);
}

int zel_tpen_fichier::ident_output(const char* nom) const {
  return nom == nullptr ? -1 : ident_output(String(nom));
}

int zel_tpen_fichier::ident_local(const String& nom) const { return first_with_name(locals_, nom); }

int zel_tpen_fichier::ident_local(const char* nom) const {
  return nom == nullptr ? -1 : ident_local(String(nom));
}

int zel_tpen_fichier::ident_action(const String& nom) const {
  const auto it = std::find(actions_.begin(), actions_.end(), nom);
  return it == actions_.end() ? -1 : static_cast<int>(it - actions_.begin());
}

int zel_tpen_fichier::ident_etat(const String& nom) const {
  for (std::size_t i = 0; i < etats_.size(); ++i) {
    if (etats_[i].mon_nom() == nom) return static_cast<int>(i);
  }
  return -1;
}

int zel_tpen_fichier::nbr_inputs_bool() const {
  return static_cast<int>(std::count_if(inputs_.begin(), inputs_.end(),
                                        [](const auto& v) { return v.typev() == "bool"; }));
}

std::set<String> zel_tpen_fichier::ens_entrees(const String& type) const {
  std::set<String> names;
  for (const zel_declaration_variables& v : inputs_) {
    if (v.typev() == type) names.insert(v.nom());
  }
  return names;
}

list_int zel_tpen_fichier::liste_etats_puits() const {
  std::vector<char> leaves(etats_.size(), 0);
  for (const zel_tpen_transition& t : transitions_) {
    if (etat_existe(t.mon_ident_etat_amont()))
      leaves[static_cast<std::size_t>(t.mon_ident_etat_amont())] = 1;
  }
  list_int sinks;
  for (int s = 0; s < nbr_etats(); ++s) {
    if (!leaves[static_cast<std::size_t>(s)]) sinks.push_back(s);
  }
  return sinks;
}

list_int zel_tpen_fichier::ident_etats_pre(int i) const {
  list_int result;
  if (!etat_existe(i)) return result;
  for (int id : etats_[static_cast<std::size_t>(i)].transitions_pre()) {
    if (!transition_existe(id)) continue;
    const int amont = transitions_[static_cast<std::size_t>(id)].mon_ident_etat_amont();
    if (etat_existe(amont)) result.push_back(amont);
  }
  return result;
}

list_int zel_tpen_fichier::ident_etats_post(int i) const {
  list_int result;
  if (!etat_existe(i)) return result;
  for (int id : etats_[static_cast<std::size_t>(i)].transitions_post()) {
    if (!transition_existe(id)) continue;
    const int aval = transitions_[static_cast<std::size_t>(id)].mon_ident_etat_aval();
    if (etat_existe(aval)) result.push_back(aval);
  }
  return result;
}

}  // namespace zel
