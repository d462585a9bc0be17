// zel_tpen_fichier: one automaton in memory. It owns every table (declarations,
// states, transitions, actions) and identifies each element by its position in
// its table; states and transitions refer to each other and to actions and
// programs by those positions. It keeps the states' pre and post transition
// lists and the connected components of the state graph in step with its
// tables, and writes the automaton file (put_zel).
//
// Tables are vectors, so adding n elements costs O(n) overall; the transition
// table also keeps a slot count (8, doubled when full) visible through
// capacite_transitions() and parse_transitions(), apart from the storage
// actually reserved.
//
// This header is the index of the class: each section below names the file
// that implements it, one file per member group. A new group of members gets
// a section of its own here and a file of its own; the files share the
// misuse report and index checks of container_internal.h.
#pragma once

#include <iosfwd>
#include <set>
#include <vector>

#include "model/components.h"
#include "model/declarations.h"
#include "model/program_loader.h"
#include "model/state.h"
#include "model/transition.h"
#include "util/lists.h"

namespace zel {

class block_writer;

using list_etats = std::vector<zel_tpen_etat>;

class zel_tpen_fichier {
 public:
  static constexpr int kInitialTransitionCapacity = 8;

  // ------------------------------------------- construction, model, module, stamp (container.cpp)
  // Model -1 (none), capacity 8, every table empty.
  zel_tpen_fichier();
  // Each table copies its list; the model's rules are not applied.
  zel_tpen_fichier(const String& nom_module, int modele, const list_String& types,
                   const list_declaration_variables& inputs,
                   const list_declaration_variables& sensors,
                   const list_declaration_variables& outputs,
                   const list_declaration_variables& locals,
                   const list_declaration_variables& variables, const list_declaration_progs& progs,
                   const list_declaration_functions& functions,
                   const list_declaration_constants& constants, const list_declaration_pres& pres,
                   const list_String& actions);
  zel_tpen_fichier(const zel_tpen_fichier& other);
  zel_tpen_fichier& operator=(const zel_tpen_fichier& other);
  virtual ~zel_tpen_fichier();

  virtual int mon_modele() const { return modele_; }
  // Sets the model number and applies its rules to the declaration tables.
  virtual void def_modele(int n);

  // Removes every state, transition and declaration; the model, the module
  // name and the encapsulation flag stay.
  void clear();

  void def_nom_module(const String& nom);
  String mon_nom_module() const { return nom_module_; }
  void set_encapsulation() { encapsulation_ = 1; }
  int encapsulated() const { return encapsulation_; }
  // Marks the container as modified (a new stamp from the time of day).
  void change_modif_signature();
  int ma_modif_signature() const { return signature_; }

  // ------------------------------------------------------------ adding (container_add.cpp)
  // Room for n states, or n transitions, in all: a caller that knows the
  // final size (the generator does) then fills the table without it ever
  // being moved or over-allocated. Like an addition, this may move the table;
  // it changes no element, no count, not the stamp, and not the slot count
  // that capacite_transitions() reports.
  void reserve_etats(int n);
  void reserve_transitions(int n);
  void add_fin_etat(const zel_tpen_etat& etat);
  void add_fin_etat(zel_tpen_etat&& etat);
  void add_fin_transition(const zel_tpen_transition& transition);
  void add_fin_transition(zel_tpen_transition&& transition);
  void add_fin_input(const zel_declaration_variables& v);
  void add_fin_output(const zel_declaration_variables& v);
  void add_fin_local(const zel_declaration_variables& v);
  void add_fin_pre(const zel_declaration_pres& p);
  void add_fin_progs_externes(const zel_declaration_progs& p);
  void add_fin_action(const String& nom);
  // Adds the type unless an equal name is already there.
  void add_type(const String& nom);
  void add_type(const char* nom);
  // Identifier of the first program with that module name; appends one
  // (path ".", file and module name both the given text) when there is none.
  int ident_et_add_prog_externe(const String& nom_module);
  // Under model 0 only: a start state "bootstate" in front of the initial
  // transitions. Ends the process on another model or without an initial
  // transition.
  void add_bootstate();

  // --------------------------------------------------- removing, replacing (container_remove.cpp)
  void sup_transition(int i);
  // Removes the state and every transition that leaves or enters it.
  void sup_etat(int i);
  void sup_output(int i);
  // Meant for an action nothing names: lowers every action identifier above i.
  void sup_action(int i);
  // Removes the actions no state and no transition names, renumbering the rest.
  void internal_raj_actions();
  // Only when t has the same upstream and downstream states as transition i.
  void replace_transition(int i, const zel_tpen_transition& t);
  void replace_action(int old_id, int new_id);
  void efface_table_inputs();
  void efface_table_locals();

  // ------------------------------------------------------------ loading (container_load.cpp)
  // These leave the pre and post lists and the components to the calls below.
  // The forms taking an rvalue move the list in rather than copy it: a loaded
  // automaton's tables are built once, not twice.
  void parse_etats(const list_etats& etats);
  void parse_etats(list_etats&& etats);
  void parse_transitions(const list_transitions& transitions);
  void parse_transitions(list_transitions&& transitions);
  void normalise_diametre_etats();
  // Recomputes the components under models other than -1 and 0.
  void update_simple_connexite();
  // Rebuilds every state's pre and post lists from the transition table.
  void raj_pre_post_transitions();

  // ------------------------------------------------------------ reading (container_read.cpp)
  int nbr_etats() const { return static_cast<int>(etats_.size()); }
  int nbr_transitions() const { return static_cast<int>(transitions_.size()); }
  int capacite_transitions() const { return capacite_transitions_; }
  int nbr_types() const { return static_cast<int>(types_.size()); }
  int nbr_inputs() const { return static_cast<int>(inputs_.size()); }
  int nbr_sensors() const { return static_cast<int>(sensors_.size()); }
  int nbr_outputs() const { return static_cast<int>(outputs_.size()); }
  int nbr_locals() const { return static_cast<int>(locals_.size()); }
  int nbr_variables() const { return static_cast<int>(variables_.size()); }
  int nbr_progs_externes() const { return static_cast<int>(progs_.size()); }
  int nbr_functions() const { return static_cast<int>(functions_.size()); }
  int nbr_constants() const { return static_cast<int>(constants_.size()); }
  int nbr_pres() const { return static_cast<int>(pres_.size()); }
  int nbr_actions() const { return static_cast<int>(actions_.size()); }
  // Number of actions of state i; 0 and an error report when there is none.
  int nbr_actions(int i) const;

  // Direct access to the tables, valid until the next addition to or removal
  // from that table. Elements may be changed in place.
  zel_tpen_etat* ma_table_etats();
  const zel_tpen_etat* ma_table_etats() const { return etats_.data(); }
  zel_tpen_transition* ma_table_transitions();
  const zel_tpen_transition* ma_table_transitions() const { return transitions_.data(); }
  String* ma_table_types() { return types_.data(); }
  const String* ma_table_types() const { return types_.data(); }
  zel_declaration_variables* ma_table_inputs() { return inputs_.data(); }
  const zel_declaration_variables* ma_table_inputs() const { return inputs_.data(); }
  zel_declaration_variables* ma_table_sensors() { return sensors_.data(); }
  const zel_declaration_variables* ma_table_sensors() const { return sensors_.data(); }
  zel_declaration_variables* ma_table_outputs() { return outputs_.data(); }
  const zel_declaration_variables* ma_table_outputs() const { return outputs_.data(); }
  zel_declaration_variables* ma_table_locals() { return locals_.data(); }
  const zel_declaration_variables* ma_table_locals() const { return locals_.data(); }
  zel_declaration_variables* ma_table_variables() { return variables_.data(); }
  const zel_declaration_variables* ma_table_variables() const { return variables_.data(); }
  zel_declaration_progs* ma_table_progs_externes() { return progs_.data(); }
  const zel_declaration_progs* ma_table_progs_externes() const { return progs_.data(); }
  zel_declaration_functions* ma_table_functions() { return functions_.data(); }
  const zel_declaration_functions* ma_table_functions() const { return functions_.data(); }
  zel_declaration_constants* ma_table_constants() { return constants_.data(); }
  const zel_declaration_constants* ma_table_constants() const { return constants_.data(); }
  zel_declaration_pres* ma_table_pres() { return pres_.data(); }
  const zel_declaration_pres* ma_table_pres() const { return pres_.data(); }
  String* ma_table_actions() { return actions_.data(); }
  const String* ma_table_actions() const { return actions_.data(); }

  // The connected components of the state graph, each a list of state
  // identifiers (kept by state_components, components.h).
  const list_composantes& mes_composantes() const;

  // Readers by index: "?" (or an empty text, or 0) and two report lines on the
  // error stream when the index names no element.
  String nom_input(int i) const;
  String type_input(int i) const;
  String nom_output(int i) const;
  String type_output(int i) const;
  String nom_local(int i) const;
  String type_local(int i) const;
  String nom_module_prog_externe(int i) const;
  String nom_fichier_prog_externe(int i) const;
  String chemin_prog_externe(int i) const;
  String action(int i) const;
  String nom_etat(int i) const;
  String receptivite_transition(int i) const;

  // Lookups by name: the first match, -1 when there is none.
  int ident_output(const String& nom) const;
  int ident_output(const char* nom) const;
  int ident_local(const String& nom) const;
  int ident_local(const char* nom) const;
  int ident_action(const String& nom) const;
  int ident_etat(const String& nom) const;

  int nbr_inputs_bool() const;
  // Names of the inputs of that type.
  std::set<String> ens_entrees(const String& type) const;
  // States no transition leaves, in increasing order.
  list_int liste_etats_puits() const;
  // Upstream states of state i's entering transitions, in pre list order.
  list_int ident_etats_pre(int i) const;
  // Downstream states of state i's leaving transitions, in post list order.
  list_int ident_etats_post(int i) const;

  // ------------------------------------------------------------ writing (zel_writer.cpp)
  // Writes the automaton file under the name fichier, with nom_automate in its
  // header. Under a negative model nothing is written and the call succeeds.
  // Returns false when the file cannot be created or written; the system's
  // reason then goes into *raison when raison is not null.
  bool put_zel(const String& fichier, const String& nom_automate, String* raison = nullptr) const;
  // The same text into a writer that its caller opened (a file with the
  // options it chose, or a stream) and closes; nothing under a negative model.
  void put_zel(block_writer& file, const String& nom_automate) const;

  // ------------------------------------------------------------ determinism (determinism.cpp)
  // 1 when every receptivity parses and no state is ambiguous or, under models
  // 0 and 1, incomplete; otherwise 0, with one entry per finding in rapport.
  int test_determinisme(String& rapport) const;
  // Priorities from the receptivity texts; an incomplete state gets a
  // self-loop on what no other transition fires on; findings on std::cerr.
  int test_determinisme_avec_auto_completion();
  // Every whole-word occurrence of token in the receptivities becomes "1".
  void element_neutre_transitions(const String& token);
  // 1 when texte is a well-formed receptivity over the declared signals.
  int expression_valide(const String& texte) const;

  // -------------------------------------------------- declaration checks (container_checks.cpp)
  // Both empty the report, append one entry per finding (each opening with a
  // line break, or closing with an empty line for the run check) and answer
  // 1 when nothing was found, 0 otherwise.
  //
  // A name declared in two kinds among inputs, outputs, locals, variables,
  // sensors and pre names; a pre of a pure signal with an initial constant, a
  // pre of another signal without a constant of its own type. 1 with an empty
  // report under model -1.
  int test_exclusion_ES_et_coherence_type_definition_pre(String& rapport) const;
  // For every external program, its file path/file.zel is loaded and the
  // inputs and outputs the run declares are compared with those the file
  // declares. A file that is missing, is no regular file, does not load or
  // holds identifiers that name nothing is "not found or unreadable". Each
  // loaded container is released before the next file is read. The first
  // form loads with the installed program loader (program_loader.h); without
  // one, every file is unreadable.
  int test_external_progs_io(String& rapport) const;
  int test_external_progs_io(String& rapport, const program_loader& load) const;

  // ------------------------------------------------------------ diagnostic dump (dump.cpp)
  // The whole container as a report with French headings: the module name,
  // each declaration table with its count, the components, the states and
  // the transitions.
  void put(std::ostream& os) const;

  // ------------------------------------------------------------ layout (container_layout.cpp)
  // Spreads the self-loops of state i evenly around it (their first two
  // points and their labels); nothing when i names no state. A self-loop
  // with fewer than two points is reported by modif_coords_point. Does not
  // change the stamp.
  void homogenise_boucles_etat(int i);
  // The greatest x among the states (at least 0) plus a margin of 10.
  double largueur_max() const;
  // The greatest y among the states, at least 0.
  double hauteur_max() const;
  // The components ("SC": one parallel automaton each).
  int nombre_SC() const;
  // Component k's states; empty when k names no component.
  list_int SC_liste_etats(int k) const;
  // The bounding box of each component, in component order: its states with
  // their diameters and the transitions that leave or enter them, with a
  // margin of 0.5. A maximum is at least 0, a minimum at most 1e12.
  list_double SC_xmax() const;
  list_double SC_ymax() const;
  list_double SC_xmin() const;
  list_double SC_ymin() const;

  // ------------------------------------------------------------ LE program (le_export.cpp)
  // The automaton as an LE program: the data part, the module's interface and
  // its automaton; with two components or more, a main module running one
  // sub-module per component, each declaring the signals it uses. A missing
  // initial transition is shown as a user warning (user_messages.h); the file
  // is written all the same. The file forms return false when the file cannot
  // be created or written (the reason in *raison when raison is not null,
  // one error line on standard error); a previous file then stays whole.
  bool put_le(const String& fichier, const String& nom_module, String* raison = nullptr) const;
  void put_le(std::ostream& os, const String& nom_module) const;

  // ------------------------------------------------------ Esterel module (esterel_export.cpp)
  // The automaton as an Esterel module: one parallel branch per component,
  // one per state inside it, started by the signals start_<state>; each
  // component ends through nom_module_ctl<j>_terminate.
  bool put_strl5(const String& fichier, const String& nom_module, String* raison = nullptr) const;
  void put_strl5(std::ostream& os, const String& nom_module) const;
  // The branch of state etat in component composante; nom_module is the
  // module's name, which a final state's terminate signal carries.
  void put_strl5_handling_star(std::ostream& os, int etat, int composante,
                               const String& nom_module) const;
  // The transition identifiers by priority (0, 1, 2, ... then -1), equal
  // priorities in their given order; an identifier that names no transition
  // goes with priority -1.
  list_int sort_transitions_list(const list_int& transitions) const;

  // ------------------------------------------------------------ FIG figure (xfig_export.cpp)
  // The drawing as a FIG 3.2 figure: states as circles with their texts,
  // transitions as arrows from border to border with their labels. nom is
  // not used.
  bool put_xfig(const String& fichier, const String& nom, String* raison = nullptr) const;
  void put_xfig(std::ostream& os) const;

 private:
  // ------------------------------------------------------------ helpers of the files above
  bool etat_existe(int i) const { return i >= 0 && i < nbr_etats(); }
  bool transition_existe(int i) const { return i >= 0 && i < nbr_transitions(); }
  // The components are computed under models other than -1 and 0.
  bool computes_components() const { return modele_ != 0 && modele_ != -1; }
  state_graph graph() const { return {nbr_etats(), transitions_}; }
  // container_add.cpp
  void append_transition_slot();
  void register_new_transition();
  // container_remove.cpp
  void renumber_actions_above(int i, int count, bool reverse_lists);
  // container_load.cpp
  void adopt_transition_count(int n);

  // ------------------------------------------------------------ data
  list_etats etats_;
  list_transitions transitions_;
  int capacite_transitions_ = kInitialTransitionCapacity;
  // Told of every change of the state and transition tables.
  state_components composantes_;
  list_String types_;
  list_declaration_variables inputs_;
  list_declaration_variables outputs_;
  list_declaration_variables locals_;
  list_declaration_variables variables_;
  list_declaration_variables sensors_;
  list_declaration_progs progs_;
  list_declaration_functions functions_;
  list_declaration_constants constants_;
  list_declaration_pres pres_;
  list_String actions_;
  String nom_module_;
  int modele_ = -1;
  int encapsulation_ = 0;
  int signature_ = 0;
};

// ---------------------------------------------------------------- diagnostic dump (dump.cpp)
// The report of put().
std::ostream& operator<<(std::ostream& os, const zel_tpen_fichier& automaton);

}  // namespace zel
