/*
 * Builds transitions between two states, edits their points, label position, receptivity and
 * actions, measures their drawing extent and writes them as one line of text. Points are a flat
 * list of alternating x and y, so point i sits at indices 2i and 2i + 1, and the methods bound
 * their loops by point_count rather than by the list size. Output goes from put_zel through
 * append_zel to write_zel, which relies on zel_length_bound for room. End states are table
 * positions, with -1 for an end that has none.
 */
#include "model/transition.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "model/number_format.h"
#include "model/state.h"

namespace zel {

namespace {

// Characters of a receptivity per drawing unit, and the height of its label.
constexpr double kCharsPerUnit = 3.4;
constexpr double kLabelHeight = 0.5;
// Starting values of the extent searches: a maximum is never below 0.
constexpr double kMaxStart = 0.0;
constexpr double kMinStart = 1e12;
// How far the label sits beside the middle of an aligned transition.
constexpr double kLabelShift = 0.2;

template <typename Map>
void rebuild_reversed(transition_actions& list, Map map) {
  // The order is reversed even when the mapping changes nothing: replacing 5 by 9 in 4, 5, 6 gives
  // 6, 9, 4, and replacing an absent identifier still gives 6, 5, 4.
  list.reverse();
  for (int& id : list) id = map(id);
}

// Characters of fixed text in a transition line: "From: ", " To: ",
// " Type: ", " By:", " : ", the blanks, the quotes and " / ".
constexpr std::size_t kFixedLineChars = 40;

// Identifiers outside the table are skipped rather than read, and a null table matches nothing.
bool names_text(const transition_actions& ids, const String* table, int count, const String& text) {
  if (table == nullptr) return false;
  for (int id : ids) {
    if (id >= 0 && id < count && table[id] == text) return true;
  }
  return false;
}

}  // namespace

zel_tpen_transition::zel_tpen_transition() {
  // Every default transition shares the one text.
  static const shared_text unknown("???");
  // The static is built once, on the first default construction, and later ones only assign from
  // it.
  receptivite_ = unknown;
}

zel_tpen_transition::zel_tpen_transition(int amont, int aval, double x_recep, double y_recep)
    : posx_recep_(x_recep), posy_recep_(y_recep), amont_(amont), aval_(aval) {}

zel_tpen_transition::zel_tpen_transition(int amont, int aval, int type_trans,
                                         const list_double& points, double x_recep, double y_recep)
    : posx_recep_(x_recep),
      posy_recep_(y_recep),
      points_(points),
      type_trans_(type_trans),
      amont_(amont),
      aval_(aval) {}

zel_tpen_transition::zel_tpen_transition(int amont, int aval, int type_trans,
                                         const list_double* points, const double* x_recep,
                                         const double* y_recep, int priorite,
                                         const String& receptivite, const list_int& actions)
    : posx_recep_(x_recep != nullptr ? *x_recep : 0.0),
      posy_recep_(y_recep != nullptr ? *y_recep : 0.0),
      type_trans_(type_trans),
      priorite_(priorite),
      amont_(amont),
      aval_(aval) {
  // The list is taken as it is, so the two-point limit of add_point does not apply to points given
  // here.
  if (points != nullptr) points_ = *points;
  modif_receptivite(receptivite);
  modif_actions(actions);
}

zel_tpen_transition::zel_tpen_transition(int amont, int aval, int type_trans, double x_recep,
                                         double y_recep, int priorite, const String& receptivite,
                                         const list_int& actions)
    : posx_recep_(x_recep),
      posy_recep_(y_recep),
      type_trans_(type_trans),
      priorite_(priorite),
      amont_(amont),
      aval_(aval) {
  modif_receptivite(receptivite);
  modif_actions(actions);
}

// The members are listed by hand, so a new field must be added here as well, or copies, including
// those made by the assignment below, would silently get its default.
zel_tpen_transition::zel_tpen_transition(const zel_tpen_transition& other)
    : receptivite_(other.receptivite_),
      actions_(other.actions_),
      posx_recep_(other.posx_recep_),
      posy_recep_(other.posy_recep_),
      points_(other.points_),
      type_trans_(other.type_trans_),
      priorite_(other.priorite_),
      amont_(other.amont_),
      aval_(other.aval_) {}

zel_tpen_transition& zel_tpen_transition::operator=(const zel_tpen_transition& other) {
  // The full copy is made first and then moved in, so a failed allocation while copying leaves
  // this transition unchanged. The line needs a move assignment operator: without one the
  // temporary would bind to this same function and it would call itself without end.
  if (this != &other) *this = zel_tpen_transition(other);
  return *this;
}

void zel_tpen_transition::modif_receptivite(const String& text) {
  receptivite_ = shared_text(text);
}

void zel_tpen_transition::modif_actions(const list_int& actions) { actions_ = actions; }

void zel_tpen_transition::add_actions(const list_int& actions) {
  actions_.append(actions.data(), actions.size());
}

void zel_tpen_transition::translate_ident_etats(int n) {
  // Each end is shifted on its own, and -1 stays -1: with n = 10, ends -1 and 3 become -1 and 13,
  // so an initial transition remains initial.
  if (amont_ != -1) amont_ += n;
  if (aval_ != -1) aval_ += n;
}

bool zel_tpen_transition::existe_action(int id) const {
  const transition_actions& ids = actions();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool zel_tpen_transition::existe_action(const String* table_actions, int nbr_actions,
                                        const String& action) const {
  return names_text(actions(), table_actions, nbr_actions, action);
}

void zel_tpen_transition::translate_ident_actions(int n) {
  rebuild_reversed(actions_, [=](int id) { return id + n; });
}

void zel_tpen_transition::replace_action(int old_id, int new_id) {
  rebuild_reversed(actions_, [=](int id) { return id == old_id ? new_id : id; });
}

void zel_tpen_transition::add_point(double x, double y) {
  // A third point is dropped without a message.
  if (point_count() >= 2) return;
  points_.push_back(x);
  points_.push_back(y);
}

void zel_tpen_transition::modif_coords_point(int i, double x, double y) {
  // The check comes before any access, since the list is indexed directly; a wrong index is
  // reported and changes nothing.
  if (i < 0 || i >= point_count()) {
    std::cerr << "probleme dans zel_tpen_transition:: modif_coords_point();\n"
              << "point " << i << " non trouve ..." << std::endl;
    return;
  }
  points_[2 * i] = x;
  points_[2 * i + 1] = y;
}

// Takes offsets to add, unlike modif_coords_point, which takes the new coordinates.
void zel_tpen_transition::modif_coords_premier_point(double dx, double dy) {
  if (point_count() == 0) return;
  points_[0] += dx;
  points_[1] += dy;
}

void zel_tpen_transition::modif_coords_dernier_point(double dx, double dy) {
  const int n = point_count();
  if (n == 0) return;
  // With two points these are indices 2 and 3; with a single point they are 0 and 1, the same
  // point the first-point method moves.
  points_[2 * n - 2] += dx;
  points_[2 * n - 1] += dy;
}

void zel_tpen_transition::translation_points(double dx, double dy) {
  const int n = point_count();
  for (int i = 0; i < n; ++i) {
    points_[2 * i] += dx;
    points_[2 * i + 1] += dy;
  }
  // The label moves along even when the transition has no points.
  posx_recep_ += dx;
  posy_recep_ += dy;
}

void zel_tpen_transition::aligne_points(const zel_tpen_etat* etats, int nbr_etats) {
  if (etats == nullptr || amont_ == -1 || aval_ == -1) return;
  // Both positions must lie in the table before it is read; otherwise the points and the label
  // stay where they are.
  if (amont_ < 0 || amont_ >= nbr_etats || aval_ < 0 || aval_ >= nbr_etats) return;
  const double x0 = etats[amont_].ma_posx();
  const double y0 = etats[amont_].ma_posy();
  const double x1 = etats[aval_].ma_posx();
  const double y1 = etats[aval_].ma_posy();
  const int n = point_count();
  for (int e = 1; e <= n; ++e) {
    // The n points cut the straight line between the states into n + 1 equal parts: with two
    // points and states at x = 0 and x = 9, they land at 3 and 6. Existing points are moved; none
    // are created.
    points_[2 * (e - 1)] = x0 + (x1 - x0) * e / (n + 1);
    points_[2 * (e - 1) + 1] = y0 + (y1 - y0) * e / (n + 1);
  }
  posx_recep_ = (x0 + x1) / 2;
  posy_recep_ = (y0 + y1) / 2;
  // Beside a steep segment the label shifts sideways, else downwards.
  if (std::fabs(y1 - y0) > std::fabs(x1 - x0)) {
    posx_recep_ += kLabelShift;
  } else {
    // Equal height and width also come here. For states at (0, 0) and (9, 3) the middle is (4.5,
    // 1.5) and the label ends at (4.5, 1.7).
    posy_recep_ += kLabelShift;
  }
}

// Returns 1 when the text contains a slash, 2 when the numbers of opening and closing parentheses
// differ, and 0 otherwise. A slash takes precedence: "(a/b" gives 1, while "(a" gives 2.
int zel_tpen_transition::test_syntaxe_receptivite() const {
  long opening = 0;
  long closing = 0;
  // The text is held in two pieces, so the counts run across both: a parenthesis opened in the
  // head may be closed in the tail.
  for (const std::string_view piece : {receptivite_.head(), receptivite_.tail()}) {
    if (piece.find('/') != std::string_view::npos) return 1;
    opening += std::count(piece.begin(), piece.end(), '(');
    closing += std::count(piece.begin(), piece.end(), ')');
  }
  return opening != closing ? 2 : 0;
}

double zel_tpen_transition::posxmax() const {
  double result = kMaxStart;
  for (int i = 0; i < point_count(); ++i) result = std::max(result, points_[2 * i]);
  // The label extends to the right of its position by its length over 3.4: 17 characters starting
  // at x = 10 reach 15. The result is 0 when everything lies at negative x.
  return std::max(result, posx_recep_ + static_cast<double>(receptivite().size()) / kCharsPerUnit);
}

double zel_tpen_transition::posymax() const {
  double result = kMaxStart;
  for (int i = 0; i < point_count(); ++i) result = std::max(result, points_[2 * i + 1]);
  return std::max(result, posy_recep_ + kLabelHeight);
}

double zel_tpen_transition::posxmin() const {
  double result = kMinStart;
  for (int i = 0; i < point_count(); ++i) result = std::min(result, points_[2 * i]);
  // The label position always takes part, so without points it is the answer, unless it exceeds
  // the starting value.
  return std::min(result, posx_recep_);
}

double zel_tpen_transition::posymin() const {
  double result = kMinStart;
  for (int i = 0; i < point_count(); ++i) result = std::min(result, points_[2 * i + 1]);
  // The label spans from its y to y + 0.5, so the minimum takes the position as it is and only
  // posymax adds the height.
  return std::min(result, posy_recep_);
}

std::size_t zel_tpen_transition::zel_length_bound() const {
  // The four integers are the two ends, the type and the priority, with the type counted even for
  // models that omit it. The two extra doubles are the label position, and each double has room
  // for one separator. The fixed text uses at most 33 of its 40 characters. Whatever write_zel
  // gains must be counted here.
  return kFixedLineChars + 4 * kMaxIntChars + receptivite().size() +
         (points_.size() + 2) * (kMaxDoubleChars + 1) + actions().size() * (kMaxIntChars + 1);
}

char* zel_tpen_transition::write_zel(char* out, int modele) const {
  out = put_literal(out, "From: ");
  out = write_int(out, amont_);
  out = put_literal(out, " To: ");
  out = write_int(out, aval_);
  // The type is written for models 2 and 3 only; lines of other models go straight from the ends
  // to the points.
  if (modele == 2 || modele == 3) {
    out = put_literal(out, " Type: ");
    out = write_int(out, type_trans_);
  }
  out = put_literal(out, " By:");
  // A dangling x at the end of an odd list is not a point and is not written.
  const double* points = points_.data();
  for (int i = 0; i < point_count(); ++i) {
    *out++ = ' ';
    out = write_double(out, points[2 * i]);
    *out++ = ',';
    out = write_double(out, points[2 * i + 1]);
  }
  out = put_literal(out, " : ");
  out = write_double(out, posx_recep_);
  *out++ = ' ';
  out = write_double(out, posy_recep_);
  *out++ = ' ';
  out = write_int(out, priorite_);
  out = put_literal(out, " \"");
  out = receptivite_.copy_to(out);
  out = put_literal(out, "\" / ");
  const transition_actions& ids = actions();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Blanks go between actions only, so actions 3 and 7 end the line with "/ 3 7", and a line
    // without actions ends with the blank after the slash.
    if (i > 0) *out++ = ' ';
    out = write_int(out, ids[i]);
  }
  return out;
}

void zel_tpen_transition::append_zel(String& out, int modele) const {
  const std::size_t start = out.size();
  out.resize(start + zel_length_bound());
  char* end = write_zel(&out[start], modele);
  // Cuts the unused part of the bound; the end pointer is still valid because nothing has resized
  // the string since the write.
  out.resize(static_cast<std::size_t>(end - out.data()));
}

void zel_tpen_transition::put_zel(std::ostream& os, int modele) const {
  String line;
  append_zel(line, modele);
  // Unformatted output, so a field width set on the stream does not pad the line.
  os.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace zel
