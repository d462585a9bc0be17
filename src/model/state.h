// A state of an automaton (zel_tpen_etat) and the run it may start
// (zel_run_instance), plus the random 16-letter name every new state gets.
// States are values; the container keeps their pre and post transition lists
// in step with its transition table and refers to them by table position.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "model/compact_list.h"
#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;
class zel_declaration_progs;

constexpr std::size_t kGeneratedNameLength = 16;

// 16 capital letters, each 'A' + trunc(d * 26 / 32768) for one draw d of the
// process-wide random source.
String zel_norm_genere_nom();

// Most states have a few entering and leaving transitions; their lists keep
// two inside the state before they need a heap block.
using state_transitions = compact_list<int, 2>;

// The external program a state starts: its identifier in the container's
// program table (-1 for none) and a renaming of signal names, made of entries
// "replacement\signal" separated by commas.
class zel_run_instance {
 public:
  zel_run_instance() = default;
  zel_run_instance(int ident, const String& renaming) : ident_(ident), renaming_(renaming) {}

  int ident() const { return ident_; }
  void ident(int n) { ident_ = n; }
  String renaming() const { return renaming_; }
  void renaming(const String& text) { renaming_ = text; }

  bool operator==(const zel_run_instance& other) const {
    return ident_ == other.ident_ && renaming_ == other.renaming_;
  }
  bool operator!=(const zel_run_instance& other) const { return !(*this == other); }

  // The name the renaming gives the signal: with "A\B,C\D", D maps to C and B
  // to A; a signal the renaming does not name maps to itself.
  String renaming_signal(const String& signal) const;

  // Gives the writer the renaming without a copy.
  const String& renaming_text() const { return renaming_; }

 private:
  int ident_ = -1;
  String renaming_;
};

class zel_tpen_etat {
 public:
  static constexpr int kNormal = 1;
  static constexpr int kFinal = 2;

  // Every constructor but the copy draws a fresh generated name.
  zel_tpen_etat();
  zel_tpen_etat(int type, const String& nom, double x, double y, const zel_run_instance& run,
                const list_int& actions = list_int());
  // The file reader's form; a null pointer leaves that field at its default.
  zel_tpen_etat(int type, const String& nom, const double* x, const double* y,
                const zel_run_instance* run, const list_int& actions = list_int());

  double ma_posx() const { return posx_; }
  double ma_posy() const { return posy_; }
  double mon_diametre() const { return diametre_; }
  int mon_type() const { return type_; }
  String mon_nom() const { return nom_; }
  // The name, or the generated name when the name is empty.
  String un_nom() const { return nom_.empty() ? mon_nom_genere() : nom_; }
  String mon_nom_genere() const { return String(nom_genere_, kGeneratedNameLength); }
  // "NS" normal, "FS" final, empty for any other type.
  String convert_type() const;
  list_int mes_actions() const { return actions_; }
  list_int mes_transitions_pre() const { return transitions_pre_.to_vector(); }
  list_int mes_transitions_post() const { return transitions_post_.to_vector(); }
  int mon_ident_run() const { return run_.ident(); }
  String mes_renomages_param_run() const { return run_.renaming(); }

  // Read-only views for code that walks many states (writer, components); the
  // transition lists iterate like vectors and convert to list_int.
  const list_int& actions() const { return actions_; }
  const state_transitions& transitions_pre() const { return transitions_pre_; }
  const state_transitions& transitions_post() const { return transitions_post_; }
  const zel_run_instance& run() const { return run_; }

  void change_ma_posx(double x) { posx_ = x; }
  void change_ma_posy(double y) { posy_ = y; }
  void change_mon_diametre(double d) { diametre_ = d; }
  void replace_nom(const String& nom) { nom_ = nom; }

  void add_action(int id) { actions_.push_back(id); }
  void efface_actions() { actions_.clear(); }
  bool existe_action(int id) const;
  // True when one of the action identifiers indexes, in the table of
  // nbr_actions action texts, a text equal to action; writes each identifier
  // examined and its text on the error stream. Identifiers outside the table
  // are skipped.
  bool existe_action(const String* table_actions, int nbr_actions, const String& action) const;
  // These two rebuild the list from its last element, so it comes out reversed.
  void replace_action(int old_id, int new_id);
  void translate_ident_actions(int n);

  void translate_ident_run(int n);
  String renaming_signal_run_instance(const String& signal) const;

  void add_post_transition(int id) { transitions_post_.push_back(id); }
  void add_pre_transition(int id) { transitions_pre_.push_back(id); }
  void sup_post_transition(int id);
  void sup_pre_transition(int id);
  void clear_pre_post_transitions();

  // Unequal unless type, position, name, run and action list all match; the
  // diameter, the generated name and the transition lists are not compared.
  bool operator!=(const zel_tpen_etat& other) const;

  // The state's line of the automaton file, without separator or newline. The
  // container is not used.
  void put_zel(std::ostream& os, const zel_tpen_fichier* container = nullptr) const;
  void append_zel(String& out) const;
  // The writer's form: zel_length_bound bytes are enough for write_zel, which
  // writes the line at out and returns its end.
  std::size_t zel_length_bound() const;
  char* write_zel(char* out) const;

  // ---------------------------------------------------------- exports (le_export.cpp,
  //                                                            xfig_export.cpp)
  // Programs and actions are named from the container's tables (nbr_progs
  // programs, nbr_actions action names); an identifier that names no entry
  // is written "?".
  // LE form: "state: name", " final", " run module[renaming]", " / a,b",
  // " geometry: <x.0,y.0> 1.0;", without line end.
  void put_le(std::ostream& os, const zel_declaration_progs* progs, int nbr_progs,
              const String* actions, int nbr_actions) const;
  void append_le(String& out, const zel_declaration_progs* progs, int nbr_progs,
                 const String* actions, int nbr_actions) const;
  // FIG objects, one per line: the circle (two for a final state), the name
  // above it, the program's module name and the actions beside it.
  void put_xfig(std::ostream& os, const zel_declaration_progs* progs, int nbr_progs,
                const String* actions, int nbr_actions) const;
  void append_xfig(String& out, const zel_declaration_progs* progs, int nbr_progs,
                   const String* actions, int nbr_actions) const;

 private:
  void draw_generated_name();

  int type_ = kNormal;
  double posx_ = 0.0;
  double posy_ = 0.0;
  double diametre_ = 1.0;
  String nom_;
  // Always 16 letters: kept inline rather than in a heap-backed text.
  char nom_genere_[kGeneratedNameLength];
  state_transitions transitions_post_;
  state_transitions transitions_pre_;
  zel_run_instance run_;
  list_int actions_;
};

// ---------------------------------------------------------------- diagnostic dump (dump.cpp)
// "(1, 2, 3)". Found from code of namespace zel (lists are std::vectors).
std::ostream& operator<<(std::ostream& os, const list_int& list);
// "ident renaming " (a final blank).
std::ostream& operator<<(std::ostream& os, const zel_run_instance& run);
// "NS name x y diameter pre trans: (,t1,t2) post trans: (,t3) ident run: r
// renommage: text", then, for a state with actions, "table des actions:", a
// newline and ": a" per action.
std::ostream& operator<<(std::ostream& os, const zel_tpen_etat& etat);

}  // namespace zel
