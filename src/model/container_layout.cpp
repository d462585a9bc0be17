// Layout helpers of the container for an automaton editor: self-loops spread
// around their state, the size of the drawing, and the extent of each
// connected component ("SC", one parallel automaton).
#include <algorithm>
#include <cmath>

#include "model/container.h"

namespace zel {

namespace {

// The turn the loops of a state share, as the editor has always drawn them.
constexpr double kTurn = 6.283;
// Room left around every state and transition in a component's extent.
constexpr double kMargin = 0.5;
// Where the maximum and minimum searches start.
constexpr double kMaxStart = 0.0;
constexpr double kMinStart = 1e12;

// One side of the bounding box: how a state and a transition extend it, and
// whether the box grows towards greater or smaller values.
struct box_side {
  double start;
  bool greatest;
  double (*of_state)(const zel_tpen_etat&);
  double (*of_transition)(const zel_tpen_transition&);
};

constexpr box_side kRight{
    kMaxStart, true,
    [](const zel_tpen_etat& s) { return s.ma_posx() + s.mon_diametre() / 2 + kMargin; },
    [](const zel_tpen_transition& t) { return t.posxmax() + kMargin; }};
constexpr box_side kTop{
    kMaxStart, true,
    [](const zel_tpen_etat& s) { return s.ma_posy() + s.mon_diametre() / 2 + kMargin; },
    [](const zel_tpen_transition& t) { return t.posymax() + kMargin; }};
constexpr box_side kLeft{
    kMinStart, false,
    [](const zel_tpen_etat& s) { return s.ma_posx() - s.mon_diametre() / 2 - kMargin; },
    [](const zel_tpen_transition& t) { return t.posxmin() - kMargin; }};
constexpr box_side kBottom{
    kMinStart, false,
    [](const zel_tpen_etat& s) { return s.ma_posy() - s.mon_diametre() / 2 - kMargin; },
    [](const zel_tpen_transition& t) { return t.posymin() - kMargin; }};

// The side of every component's box. Identifiers that name nothing (a
// component list kept by hand under models 0 and -1, a stale transition list)
// are skipped.
list_double component_extents(const zel_tpen_fichier& a, const box_side& side) {
  const zel_tpen_etat* etats = a.ma_table_etats();
  const zel_tpen_transition* transitions = a.ma_table_transitions();
  const int nbr_etats = a.nbr_etats();
  const int nbr_transitions = a.nbr_transitions();
  list_double extents;
  extents.reserve(a.mes_composantes().size());
  for (const list_int& component : a.mes_composantes()) {
    double extent = side.start;
    auto take = [&](double candidate) {
      extent = side.greatest ? std::max(extent, candidate) : std::min(extent, candidate);
    };
    for (int s : component) {
      if (s < 0 || s >= nbr_etats) continue;
      const zel_tpen_etat& etat = etats[s];
      take(side.of_state(etat));
      for (const state_transitions* ids : {&etat.transitions_post(), &etat.transitions_pre()}) {
        for (int t : *ids) {
          if (t >= 0 && t < nbr_transitions) take(side.of_transition(transitions[t]));
        }
      }
    }
    extents.push_back(extent);
  }
  return extents;
}

}  // namespace

void zel_tpen_fichier::homogenise_boucles_etat(int i) {
  if (!etat_existe(i)) return;
  const zel_tpen_etat& etat = etats_[static_cast<std::size_t>(i)];
  const double x = etat.ma_posx();
  const double y = etat.ma_posy();
  const double d = etat.mon_diametre();
  list_int loops;
  for (int t = 0; t < nbr_transitions(); ++t) {
    const zel_tpen_transition& transition = transitions_[static_cast<std::size_t>(t)];
    if (transition.mon_ident_etat_amont() == i && transition.mon_ident_etat_aval() == i) {
      loops.push_back(t);
    }
  }
  const int n = static_cast<int>(loops.size());
  if (n == 1) {
    zel_tpen_transition& loop = transitions_[static_cast<std::size_t>(loops[0])];
    loop.modif_coords_point(0, x + d * std::cos(kTurn / 8), y + d * std::sin(kTurn / 8));
    loop.modif_coords_point(1, x + d * std::cos(-kTurn / 8), y + d * std::sin(-kTurn / 8));
    loop.modif_coords_condition(x + 1.2 * d, y);
    return;
  }
  // With several loops, loop p takes the p-th of n equal sectors around the
  // state, its two ends at a fifth of the sector on either side of its label.
  const double sector = kTurn / n;
  for (int p = 0; p < n; ++p) {
    zel_tpen_transition& loop = transitions_[static_cast<std::size_t>(loops[p])];
    const double from = sector * (p - 0.2);
    const double to = sector * (p + 0.2);
    const double middle = sector * p;
    loop.modif_coords_point(0, x + d * std::cos(from), y + d * std::sin(from));
    loop.modif_coords_point(1, x + d * std::cos(to), y + d * std::sin(to));
    loop.modif_coords_condition(x + 1.2 * d * std::cos(middle), y + 1.2 * d * std::sin(middle));
  }
}

double zel_tpen_fichier::largueur_max() const {
  double greatest = 0.0;
  for (const zel_tpen_etat& etat : etats_) greatest = std::max(greatest, etat.ma_posx());
  return greatest + 10.0;
}

double zel_tpen_fichier::hauteur_max() const {
  double greatest = 0.0;
  for (const zel_tpen_etat& etat : etats_) greatest = std::max(greatest, etat.ma_posy());
  return greatest;
}

int zel_tpen_fichier::nombre_SC() const { return static_cast<int>(mes_composantes().size()); }

list_int zel_tpen_fichier::SC_liste_etats(int k) const {
  const list_composantes& composantes = mes_composantes();
  if (k < 0 || k >= static_cast<int>(composantes.size())) return list_int();
  return composantes[static_cast<std::size_t>(k)];
}

list_double zel_tpen_fichier::SC_xmax() const { return component_extents(*this, kRight); }
list_double zel_tpen_fichier::SC_ymax() const { return component_extents(*this, kTop); }
list_double zel_tpen_fichier::SC_xmin() const { return component_extents(*this, kLeft); }
list_double zel_tpen_fichier::SC_ymin() const { return component_extents(*this, kBottom); }

}  // namespace zel
