// A transition of an automaton (zel_tpen_transition): an arc between two
// states named by their identifiers in the container's state table, with its
// receptivity text, priority, kind, output actions and drawing geometry (a
// flat list of polyline points and the label position). A value class; it
// never reads its receptivity beyond a bracket count.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "model/compact_list.h"
#include "model/shared_text.h"
#include "util/lists.h"

namespace zel {

class zel_tpen_etat;

using list_double = std::vector<double>;
// Most transitions have one point and a few actions (up to five: a generated
// transition with five outputs takes 0 to 5): both lists keep that
// many inside the transition, so building millions of transitions costs no
// heap block per list, and a transition stays small (fresh memory is what a
// large automaton costs most).
using transition_points = compact_list<double, 2>;
using transition_actions = compact_list<int, 5>;

class zel_tpen_transition {
 public:
  // Kinds, used by the hierarchical models only.
  static constexpr int kWeak = 0;
  static constexpr int kStrong = 1;
  static constexpr int kSuspend = 2;
  static constexpr int kNormalTerm = 3;

  // Receptivity "???", kind strong, no state on either side.
  zel_tpen_transition();
  // The remaining forms leave the receptivity empty unless they take one.
  zel_tpen_transition(int amont, int aval, double x_recep, double y_recep);
  zel_tpen_transition(int amont, int aval, int type_trans, const list_double& points,
                      double x_recep, double y_recep);
  // The file reader's form; null pointers leave those fields at their defaults.
  zel_tpen_transition(int amont, int aval, int type_trans, const list_double* points,
                      const double* x_recep, const double* y_recep, int priorite,
                      const String& receptivite, const list_int& actions);
  zel_tpen_transition(int amont, int aval, int type_trans, double x_recep, double y_recep,
                      int priorite, const String& receptivite, const list_int& actions);
  zel_tpen_transition(const zel_tpen_transition& other);
  zel_tpen_transition(zel_tpen_transition&& other) noexcept = default;
  zel_tpen_transition& operator=(const zel_tpen_transition& other);
  zel_tpen_transition& operator=(zel_tpen_transition&& other) noexcept = default;
  ~zel_tpen_transition() = default;

  int mon_type_trans() const { return type_trans_; }
  int ma_priorite() const { return priorite_; }
  String ma_receptivite() const { return receptivite_.str(); }
  double posx_receptivite() const { return posx_recep_; }
  double posy_receptivite() const { return posy_recep_; }
  list_double liste_positions() const { return points_.to_vector(); }
  list_int mes_actions() const { return actions().to_vector(); }
  int mon_ident_etat_amont() const { return amont_; }
  int mon_ident_etat_aval() const { return aval_; }
  bool est_initiale() const { return amont_ == -1; }

  // Read-only views for code that walks many transitions; both lists iterate
  // like the vectors above and convert to them. The receptivity read here
  // follows later changes; it reads as one text (str()) or as two pieces.
  const shared_text& receptivite() const { return receptivite_; }
  const transition_points& points() const { return points_; }
  const transition_actions& actions() const { return actions_; }

  void modif_type_trans(int k) { type_trans_ = k; }
  void modif_priorite(int p) { priorite_ = p; }
  void modif_receptivite(const String& text);
  void modif_receptivite(const char* text) { modif_receptivite(String(text)); }
  // A text kept in a block of texts (shared_text.h): no copy of its bytes.
  void modif_receptivite(shared_text text) { receptivite_ = std::move(text); }
  void modif_actions(const list_int& actions);
  void add_actions(const list_int& actions);
  // The container's pre and post lists are not updated by these.
  void modif_ident_etat_amont(int id) { amont_ = id; }
  void modif_ident_etat_aval(int id) { aval_ = id; }
  // Adds n to each identifier that is not -1.
  void translate_ident_etats(int n);

  bool existe_action(int id) const;
  // True when one of the action identifiers indexes, in the table of
  // nbr_actions action texts, a text equal to action. Identifiers outside the
  // table are skipped.
  bool existe_action(const String* table_actions, int nbr_actions, const String& action) const;
  // These two rebuild the list from its last element, so it comes out reversed.
  void translate_ident_actions(int n);
  void replace_action(int old_id, int new_id);

  // Appends a point only while the polyline has fewer than two points.
  void add_point(double x, double y);
  // Point i counted from 0; an error on the error stream when there is none.
  void modif_coords_point(int i, double x, double y);
  void modif_coords_premier_point(double dx, double dy);
  void modif_coords_dernier_point(double dx, double dy);
  void modif_coords_condition(double x, double y) {
    posx_recep_ = x;
    posy_recep_ = y;
  }
  void translation_points(double dx, double dy);
  // Spreads the points evenly on the segment between the centres of the two
  // states of etats (a table of nbr_etats states) and puts the label beside its
  // middle. Nothing when the table is absent or a side names no state.
  void aligne_points(const zel_tpen_etat* etats, int nbr_etats);

  // 1 when the receptivity holds a slash, else 2 when its round brackets do
  // not balance, else 0.
  int test_syntaxe_receptivite() const;

  // Extent of the drawing, for the layout of whole automata.
  double posxmax() const;
  double posymax() const;
  double posxmin() const;
  double posymin() const;

  // The transition's line of the automaton file, without separator or newline;
  // the kind is written under models 2 and 3 only.
  void put_zel(std::ostream& os, int modele) const;
  void append_zel(String& out, int modele) const;
  // The writer's form: zel_length_bound bytes are enough for write_zel, which
  // writes the line at out and returns its end.
  std::size_t zel_length_bound() const;
  char* write_zel(char* out, int modele) const;

  // ---------------------------------------------------------- exports (le_export.cpp,
  //                                                            xfig_export.cpp)
  // States and actions are named from the container's tables (nbr_etats
  // states, nbr_actions action names); an identifier other than -1 that
  // names no entry is written "?".
  // LE form, without line end: "initial-> ", "final-> " or the upstream
  // state's name, the priority, the receptivity between brackets, the
  // actions, the arrow of the kind and the downstream state's name, the label
  // position. A suspend or unknown kind also writes a warning line on
  // standard error.
  void put_le(std::ostream& os, const zel_tpen_etat* etats, int nbr_etats, const String* actions,
              int nbr_actions) const;
  void append_le(String& out, const zel_tpen_etat* etats, int nbr_etats, const String* actions,
                 int nbr_actions) const;
  // FIG objects: the polyline with its arrow, from border to border of its
  // states' circles, and the label; the last line has no line end.
  void put_xfig(std::ostream& os, const zel_tpen_etat* etats, int nbr_etats, const String* actions,
                int nbr_actions) const;
  void append_xfig(String& out, const zel_tpen_etat* etats, int nbr_etats, const String* actions,
                   int nbr_actions) const;

 private:
  int point_count() const { return static_cast<int>(points_.size() / 2); }

  // The receptivity lives in a block of texts, shared with other transitions
  // (shared_text.h), and a few actions inside the transition: a transition
  // with both takes no heap block of its own.
  shared_text receptivite_;
  transition_actions actions_;
  double posx_recep_ = 0.0;
  double posy_recep_ = 0.0;
  transition_points points_;  // x1, y1, x2, y2, ...
  int type_trans_ = kStrong;
  int priorite_ = 0;
  int amont_ = -1;
  int aval_ = -1;
};

// ---------------------------------------------------------------- diagnostic dump (dump.cpp)
// '"receptivity" (a1, a2)  AMONT=u  AVAL=d', the transition's row in the
// container's report.
std::ostream& operator<<(std::ostream& os, const zel_tpen_transition& t);

}  // namespace zel
