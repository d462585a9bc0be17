// The FIG export: zel_tpen_fichier::put_xfig draws the automaton as a FIG 3.2
// figure, states as circles with their texts and transitions as arrows
// whose ends sit on the borders of their states' circles.
//
// A drawing value v becomes the FIG integer trunc(v x 1000), computed in
// extended precision; a state's radius is trunc(diameter x 500).
#include "model/xfig_export.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/container.h"
#include "model/export_file.h"
#include "model/export_text.h"
#include "model/number_format.h"

namespace zel {

using export_detail::append_action_names;
using export_detail::entry_or_unknown;
using export_detail::export_text;

namespace {

const char* const kFigHeader =
    "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
const char* const kCircle = " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 ";
const char* const kCentredText = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const kLeftText = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const kPolyline = "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 ";
const char* const kArrow = "        1 1 1.00 120.00 240.00\n";
const char* const kPointsIndent = "         ";
// FIG ends every text object with this, written as four characters.
const char* const kTextEnd = "\\001";
// Half the diameter every state gets at construction.
constexpr double kDefaultRadius = 0.5;

// A FIG coordinate: truncated toward zero, held within FIG's integer range
// (a value beyond it, or not a number, would make the conversion undefined).
long long fig_units(long double v) {
  constexpr long double kLow = std::numeric_limits<int>::min();
  constexpr long double kHigh = std::numeric_limits<int>::max();
  if (std::isnan(v)) return 0;
  if (v <= kLow) return static_cast<long long>(kLow);
  if (v >= kHigh) return static_cast<long long>(kHigh);
  return static_cast<long long>(v);
}

long double ext(double v) { return static_cast<long double>(v); }

void append_units(String& out, long double v) { append_int(out, fig_units(v)); }

struct point {
  double x;
  double y;
};

void append_point(String& out, const point& p) {
  append_units(out, ext(p.x) * 1000);
  out += ' ';
  append_units(out, ext(p.y) * 1000);
  out += ' ';
}

}  // namespace

void frontieres_corrections(double ax, double ay, double r, double& px, double& py) {
  const double dx = px - ax;
  const double dy = py - ay;
  if (std::fabs(dx) < r / 20) {
    px = ax;
    py = py <= ay ? py + r : py - r;
  } else if (px <= ax) {
    if (std::fabs(dy) >= r / 20) {
      const double theta = std::atan(dy / dx);
      px += r * std::cos(theta);
      py += r * std::sin(theta);
    } else {
      px += r;
      py = ay;
    }
  } else {
    if (std::fabs(dy) >= r / 20) {
      const double theta = std::atan(dy / dx);
      px -= r * std::cos(theta);
      py -= r * std::sin(theta);
    } else {
      px -= r;
      py = ay;
    }
  }
}

// ---------------------------------------------------------------- states

void zel_tpen_etat::append_xfig(String& out, const zel_declaration_progs* progs, int nbr_progs,
                                const String* table_actions, int nbr_actions) const {
  const long long x = fig_units(ext(posx_) * 1000);
  const long long y = fig_units(ext(posy_) * 1000);
  const long long r = fig_units(ext(diametre_) * 500);
  const long long end_x = fig_units(ext(diametre_) * 500 + ext(posx_) * 1000);
  auto circle = [&](long long radius) {
    out += kCircle;
    for (long long v : {x, y, radius, radius, x, y, end_x, y}) {
      append_int(out, v);
      out += ' ';
    }
    out.pop_back();
    out += '\n';
  };
  circle(r);
  if (type_ == kFinal) circle(r - 100);

  out += kCentredText;
  append_int(out, x);
  out += ' ';
  append_units(out, ext(posy_) * 1000 - ext(diametre_) * 500 - 80);
  out += ' ';
  out += nom_;
  out += kTextEnd;
  out += '\n';

  if (run_.ident() != -1) {
    const int p = run_.ident();
    out += kCentredText;
    append_int(out, x);
    out += ' ';
    append_units(out, (ext(posy_) + ext(0.1)) * 1000);
    out += ' ';
    out += progs != nullptr && p >= 0 && p < nbr_progs ? progs[p].nom_module() : kUnknownName;
    out += kTextEnd;
    out += '\n';
  }

  int k = 0;
  for (int action : actions_) {
    out += kLeftText;
    append_units(out, (ext(posx_) + ext(0.9)) * 1000);
    out += ' ';
    append_units(out, (ext(posy_) + ext(0.1) + ext(0.3) * k) * 1000);
    out += ' ';
    out += entry_or_unknown(table_actions, nbr_actions, action);
    out += kTextEnd;
    out += '\n';
    ++k;
  }
}

void zel_tpen_etat::put_xfig(std::ostream& os, const zel_declaration_progs* progs, int nbr_progs,
                             const String* table_actions, int nbr_actions) const {
  String text;
  append_xfig(text, progs, nbr_progs, table_actions, nbr_actions);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// ---------------------------------------------------------------- transitions

// The polyline starts at the upstream state's centre (or, for an initial
// transition, at its first point, or at the downstream state's centre when
// it has none), runs through the points and ends at the downstream state's
// centre; both centres are then moved onto their circles' borders, facing
// their neighbours on the line. The header announces exactly the points
// written: a final transition ends at its last point, and one without points
// is a stub of one radius leaving its state's circle downward (fig2dev
// refuses an arrow on a line of one point).
void zel_tpen_transition::append_xfig(String& out, const zel_tpen_etat* etats, int nbr_etats,
                                      const String* table_actions, int nbr_actions) const {
  auto is_state = [&](int s) { return etats != nullptr && s >= 0 && s < nbr_etats; };
  auto centre = [&](int s) { return point{etats[s].ma_posx(), etats[s].ma_posy()}; };
  auto radius = [&](int s) { return etats[s].mon_diametre() / 2; };
  const bool up = is_state(amont_);
  const bool down = is_state(aval_);

  std::size_t next = 0;
  point start{};
  if (up) {
    start = centre(amont_);
  } else if (!points_.empty()) {
    start = point{points_[0], points_[1]};
    next = 1;
  } else if (down) {
    start = centre(aval_);
  } else {
    return;
  }

  std::vector<point> line;
  line.reserve(points_.size() / 2 + 2);
  point previous = start;
  point current = start;
  // The first segment moves the upstream centre onto its border, facing the
  // point that follows it.
  auto begin = [&]() {
    if (up) frontieres_corrections(current.x, current.y, radius(amont_), previous.x, previous.y);
    line.push_back(previous);
  };
  for (std::size_t i = next; i < points_.size() / 2; ++i) {
    current = point{points_[2 * i], points_[2 * i + 1]};
    if (line.empty()) begin();
    line.push_back(current);
    previous = current;
  }
  if (down) {
    previous = current;
    current = centre(aval_);
  }
  if (line.empty()) begin();
  if (down) {
    frontieres_corrections(previous.x, previous.y, radius(aval_), current.x, current.y);
    line.push_back(current);
  }
  if (line.size() == 1) {
    // A final transition without points (or one with a single point and no
    // state at all): a line of one point is no arrow, so it goes on
    // downward by one radius (of a state of diameter 1 without a state).
    line.push_back(point{line[0].x, line[0].y + (up ? radius(amont_) : kDefaultRadius)});
  }

  out += kPolyline;
  append_int(out, static_cast<long long>(line.size()));
  out += '\n';
  out += kArrow;
  out += kPointsIndent;
  for (const point& p : line) append_point(out, p);
  out += '\n';

  out += kLeftText;
  append_units(out, ext(posx_recep_) * 1000);
  out += ' ';
  append_units(out, (ext(posy_recep_) + ext(0.5)) * 1000);
  out += ' ';
  if (priorite_ == -1) {
    out += "<other> ";
  } else if (priorite_ != 0) {
    out += '<';
    append_int(out, priorite_);
    out += "> ";
  }
  receptivite().append_to(out);
  if (!actions().empty()) {
    out += '/';
    append_action_names(out, actions(), table_actions, nbr_actions, ",");
  }
  out += kTextEnd;
}

void zel_tpen_transition::put_xfig(std::ostream& os, const zel_tpen_etat* etats, int nbr_etats,
                                   const String* table_actions, int nbr_actions) const {
  String text;
  append_xfig(text, etats, nbr_etats, table_actions, nbr_actions);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// ---------------------------------------------------------------- the figure

void zel_tpen_fichier::put_xfig(std::ostream& os) const {
  export_text out(os);
  out << kFigHeader;
  for (const zel_tpen_etat& etat : etats_) {
    etat.append_xfig(out.text(), progs_.data(), nbr_progs_externes(), actions_.data(),
                     nbr_actions());
    out << '\n';
    out.item_done();
  }
  for (int t = 0; t < nbr_transitions(); ++t) {
    transitions_[static_cast<std::size_t>(t)].append_xfig(out.text(), etats_.data(), nbr_etats(),
                                                          actions_.data(), nbr_actions());
    out << '\n';
    out.item_done();
  }
}

bool zel_tpen_fichier::put_xfig(const String& fichier, const String& /*nom*/,
                                String* raison) const {
  return write_export_file(fichier, "zel_tpen_fichier::put_xfig", raison,
                           [&](std::ostream& os) { put_xfig(os); });
}

}  // namespace zel
