// zel_tpen_fichier (container.h): the tables, the readers by index, lookups by
// name and the queries on the state graph.
#include <algorithm>
#include <iostream>
#include <string>

#include "model/container.h"
#include "model/container_internal.h"

namespace zel {

namespace container_internal {

// With the operation 'nom_etat()' and index 7, the second line reads "IDENT 7 DEMANDE". When after
// is null the index is left out altogether, so nom_input(9) shows only "AUCUNE VARIABLE DE CE
// TYPE".
void report_misuse(const misuse& m, int i) {
  std::cerr << "PROBLEME DANS L'UTILISATION DE " << m.operation << ":\n" << m.before;
  // std::to_string: the digits alone, whatever locale the stream has.
  if (m.after != nullptr) std::cerr << std::to_string(i) << m.after;
  std::cerr << std::endl;
}

}  // namespace container_internal

using container_internal::first_with_name;
using container_internal::misuse;
using container_internal::read_at;

// ------------------------------------------------------------ tables

zel_tpen_etat* zel_tpen_fichier::ma_table_etats() {
  // Changes made through the pointer must not leak into components still due.
  composantes_.catch_up(graph());
  // The pointer leads into the storage of etats_ itself, so it must not be kept across a call that
  // replaces or erases states, such as parse_etats or sup_etat. With no states there is nothing to
  // dereference.
  return etats_.data();
}

// Pending component work is settled before the pointer is handed out, as in ma_table_etats. A
// caller that rewrites the ends of a transition through it must run raj_pre_post_transitions
// afterwards, because the pre and post lists of the states are not refreshed here.
zel_tpen_transition* zel_tpen_fichier::ma_table_transitions() {
  composantes_.catch_up(graph());
  return transitions_.data();
}

// ------------------------------------------------------------ readers by index
// Each names the operation and the detail of its misuse report as they have
// always read, some with the index and some without.

int zel_tpen_fichier::nbr_actions(int i) const {
  // An index out of range gives 0 after the report, the same value as a state without actions, so
  // the result alone does not tell the two apart.
  return read_at(etats_, i, misuse{"`nbr_actions()'", "IDENT ETAT ", " DEMANDE"}, 0,
                 [](const zel_tpen_etat& e) { return static_cast<int>(e.actions().size()); });
}

namespace {

// Fallback of the state and transition readers. The declaration readers wrap kUnknownName in
// String(...) instead, because read_at takes its result type from the fallback and must return a
// String.
const String kNoText;

// Named functions rather than lambdas, so that the input, output and local readers can share them
// as the read argument of read_at.
String name_of(const zel_declaration_variables& v) { return v.nom(); }
String type_of(const zel_declaration_variables& v) { return v.typev(); }

}  // namespace

String zel_tpen_fichier::nom_input(int i) const {
  return read_at(inputs_, i, misuse{"'nom_input()'", "AUCUNE VARIABLE DE CE TYPE"},
                 String(kUnknownName), name_of);
}

String zel_tpen_fichier::type_input(int i) const {
  return read_at(inputs_, i, misuse{"'type_input()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName), type_of);
}

// Undoes ident_output for a name that was found. The -1 of a failed lookup is reported here and
// comes back as kUnknownName.
String zel_tpen_fichier::nom_output(int i) const {
  return read_at(outputs_, i, misuse{"'nom_output()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName), name_of);
}

// The misuse has no after part, so this report does not show the index, unlike the one of
// type_input.
String zel_tpen_fichier::type_output(int i) const {
  return read_at(outputs_, i, misuse{"'type_output()'", "IDENT HORS LIMITE"}, String(kUnknownName),
                 type_of);
}

String zel_tpen_fichier::nom_local(int i) const {
  return read_at(locals_, i, misuse{"'nom_local()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName), name_of);
}

String zel_tpen_fichier::type_local(int i) const {
  return read_at(locals_, i, misuse{"'type_local()'", "IDENT HORS LIMITE"}, String(kUnknownName),
                 type_of);
}

// A state's mon_ident_run() is an index of this kind: normalise_diametre_etats looks up progs_
// with it. That method passes over -1 quietly, whereas here -1 is reported as misuse.
String zel_tpen_fichier::nom_module_prog_externe(int i) const {
  return read_at(progs_, i, misuse{"'nom_module_prog_externe()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName),
                 [](const zel_declaration_progs& p) { return p.nom_module(); });
}

String zel_tpen_fichier::nom_fichier_prog_externe(int i) const {
  return read_at(progs_, i, misuse{"'nom_fichier_prog_externe()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName),
                 [](const zel_declaration_progs& p) { return p.nom_fichier(); });
}

String zel_tpen_fichier::chemin_prog_externe(int i) const {
  return read_at(progs_, i, misuse{"'chemin_prog_externe()'", "IDENT ", " HORS LIMITE"},
                 String(kUnknownName), [](const zel_declaration_progs& p) { return p.chemin(); });
}

String zel_tpen_fichier::action(int i) const {
  return read_at(actions_, i, misuse{"'action()'", "IDENT ", " HORS LIMITE"}, String(kUnknownName),
                 [](const String& a) { return a; });
}

// An unknown state gives kNoText, not the kUnknownName that the declaration readers return, so a
// test for kUnknownName does not detect a bad index here.
String zel_tpen_fichier::nom_etat(int i) const {
  return read_at(etats_, i, misuse{"'nom_etat()'", "IDENT ", " DEMANDE"}, kNoText,
                 [](const zel_tpen_etat& e) { return e.mon_nom(); });
}

String zel_tpen_fichier::receptivite_transition(int i) const {
  return read_at(transitions_, i, misuse{"'receptivite_transition()'", "IDENT ", " DEMANDE"},
                 kNoText, [](const zel_tpen_transition& t) { return t.ma_receptivite(); });
}

// ------------------------------------------------------------ lookups and queries

int zel_tpen_fichier::ident_output(const String& nom) const {
  // With outputs named a, b, a, looking up "a" gives 0: the first of several equal names wins and
  // the later one cannot be reached by name.
  return first_with_name(outputs_, nom);
}

// Null is answered with -1 before a String is built, since a string must not be constructed from a
// null pointer.
int zel_tpen_fichier::ident_output(const char* nom) const {
  return nom == nullptr ? -1 : ident_output(String(nom));
}

int zel_tpen_fichier::ident_local(const String& nom) const { return first_with_name(locals_, nom); }

int zel_tpen_fichier::ident_local(const char* nom) const {
  return nom == nullptr ? -1 : ident_local(String(nom));
}

// The actions are plain strings without a nom(), so first_with_name does not fit and std::find
// compares the text itself. For equal texts the lowest identifier is returned.
int zel_tpen_fichier::ident_action(const String& nom) const {
  const auto it = std::find(actions_.begin(), actions_.end(), nom);
  return it == actions_.end() ? -1 : static_cast<int>(it - actions_.begin());
}

// A state gives its name through mon_nom(), not the nom() that first_with_name calls, hence the
// separate loop with the same result: first match or -1.
int zel_tpen_fichier::ident_etat(const String& nom) const {
  for (std::size_t i = 0; i < etats_.size(); ++i) {
    if (etats_[i].mon_nom() == nom) return static_cast<int>(i);
  }
  return -1;
}

// Only the exact type text "bool" counts; "Bool" or "boolean" would not.
int zel_tpen_fichier::nbr_inputs_bool() const {
  return static_cast<int>(std::count_if(inputs_.begin(), inputs_.end(),
                                        [](const auto& v) { return v.typev() == "bool"; }));
}

// The set sorts the names and merges duplicates, so it can hold fewer names than there are inputs
// of the type, and the order of declaration is lost.
std::set<String> zel_tpen_fichier::ens_entrees(const String& type) const {
  std::set<String> names;
  for (const zel_declaration_variables& v : inputs_) {
    if (v.typev() == type) names.insert(v.nom());
  }
  return names;
}

// Marks each state that some transition starts from and returns the rest in ascending order. A
// self-loop counts as leaving: with three states and the transitions 0 to 1 and 1 to 1, the result
// is just state 2.
list_int zel_tpen_fichier::liste_etats_puits() const {
  std::vector<char> leaves(etats_.size(), 0);
  for (const zel_tpen_transition& t : transitions_) {
    // A source that names no state is skipped, which keeps the write inside leaves.
    if (etat_existe(t.mon_ident_etat_amont()))
      leaves[static_cast<std::size_t>(t.mon_ident_etat_amont())] = 1;
  }
  list_int sinks;
  for (int s = 0; s < nbr_etats(); ++s) {
    if (!leaves[static_cast<std::size_t>(s)]) sinks.push_back(s);
  }
  return sinks;
}

// Follows the state's stored list of incoming transitions instead of scanning the table, so the
// answer is as current as the last raj_pre_post_transitions. Identifiers that no longer name a
// transition or a state are dropped, and an unknown i gives an empty list without a report.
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

// Gives one entry per outgoing transition, not per distinct state: two transitions from 2 to 3
// make the result for state 2 hold 3 twice. A self-loop puts i itself in the list.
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

// Returns a reference, which spares component_extents a copy. Its contents can change when states
// or transitions are edited, so take a copy, as SC_liste_etats does, to keep them longer.
const list_composantes& zel_tpen_fichier::mes_composantes() const {
  return composantes_.current(graph());
}

}  // namespace zel
