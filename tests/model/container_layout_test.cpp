// Layout helpers: self-loops spread around their state, the size of the
// drawing and the extent of every component.
#include <gtest/gtest.h>

#include <cmath>

#include "model/container.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

zel_tpen_etat state_at(double x, double y, double diametre = 1.0) {
  zel_tpen_etat s(1, "s", x, y, zel_run_instance());
  s.change_mon_diametre(diametre);
  return s;
}

// The points start at the origin, so a loop that the layout has not touched can be told by its
// zeros. In liste_positions() each point takes two numbers, x then y.
zel_tpen_transition loop_on(int s, int points) {
  zel_tpen_transition t(s, s, 0.0, 0.0);
  for (int p = 0; p < points; ++p) t.add_point(0.0, 0.0);
  return t;
}

// The width is the largest x plus 10, the height the largest y with nothing added: states at x 3,
// 8 and 13 give 13 + 10 = 23. Both maxima start from 0, so negative positions leave 10 and 0.
TEST(layout, drawing_size) {
  struct Case {
    std::vector<std::pair<double, double>> states;
    double width;
    double height;
  } cases[] = {
      {{{3, 2}, {8, 7}, {13, 2}}, 23, 7},
      {{}, 10, 0},
      {{{-4, -1}, {-2, -3}}, 10, 0},  // nothing beyond 0
  };
  for (const Case& c : cases) {
    zel_tpen_fichier a;
    for (const auto& [x, y] : c.states) a.add_fin_etat(state_at(x, y));
    EXPECT_DOUBLE_EQ(a.largueur_max(), c.width);
    EXPECT_DOUBLE_EQ(a.hauteur_max(), c.height);
  }
}

// A lone loop gets its two points 45 degrees either side of the axis, one diameter from the
// centre: y becomes 5 + 0.7071, then 5 - 0.7071. With several loops the lower angle comes first
// instead. The label lies 1.2 diameters to the right, at 5 + 1.2 = 6.2.
TEST(layout, a_single_loop_goes_right_of_its_state) {
  zel_tpen_fichier a;
  a.add_fin_etat(state_at(5, 5));
  a.add_fin_etat(state_at(0, 0));
  a.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));  // not a loop: untouched
  a.add_fin_transition(loop_on(0, 2));
  // Placing loops does not count as a modification, so this stamp must still hold at the end.
  const int stamp = a.ma_modif_signature();
  a.homogenise_boucles_etat(0);
  const zel_tpen_transition& loop = a.ma_table_transitions()[1];
  const list_double points = loop.liste_positions();
  ASSERT_EQ(points.size(), 4u);
  // The expected values are rounded to four decimals, which sets the tolerance.
  EXPECT_NEAR(points[0], 5.7071, 5e-5);
  EXPECT_NEAR(points[1], 5.7071, 5e-5);
  EXPECT_NEAR(points[2], 5.7071, 5e-5);
  EXPECT_NEAR(points[3], 4.2929, 5e-5);
  EXPECT_DOUBLE_EQ(loop.posx_receptivite(), 6.2);
  EXPECT_DOUBLE_EQ(loop.posy_receptivite(), 5);
  EXPECT_DOUBLE_EQ(a.ma_table_transitions()[0].posx_receptivite(), 0);
  EXPECT_EQ(a.ma_modif_signature(), stamp);
}

TEST(layout, several_loops_share_the_turn_in_table_order) {
  const double x = 2, y = -1, d = 2, turn = 6.283;
  zel_tpen_fichier a;
  a.add_fin_etat(state_at(x, y, d));
  a.add_fin_etat(state_at(9, 9));
  a.add_fin_transition(loop_on(0, 2));
  a.add_fin_transition(loop_on(1, 2));  // the loop of another state: untouched
  for (int k = 0; k < 3; ++k) a.add_fin_transition(loop_on(0, 2));
  a.homogenise_boucles_etat(0);
  // Table indices of the loops on state 0. The sectors are counted over these alone, so the loop
  // on state 1 takes up none.
  const int loops[] = {0, 2, 3, 4};
  for (int p = 0; p < 4; ++p) {
    const zel_tpen_transition& t = a.ma_table_transitions()[loops[p]];
    const list_double pts = t.liste_positions();
    const double sector = turn / 4;
    EXPECT_NEAR(pts[0], x + d * std::cos(sector * (p - 0.2)), 1e-12) << p;
    EXPECT_NEAR(pts[1], y + d * std::sin(sector * (p - 0.2)), 1e-12) << p;
    EXPECT_NEAR(pts[2], x + d * std::cos(sector * (p + 0.2)), 1e-12) << p;
    EXPECT_NEAR(pts[3], y + d * std::sin(sector * (p + 0.2)), 1e-12) << p;
    EXPECT_NEAR(t.posx_receptivite(), x + 1.2 * d * std::cos(sector * p), 1e-12) << p;
    EXPECT_NEAR(t.posy_receptivite(), y + 1.2 * d * std::sin(sector * p), 1e-12) << p;
  }
  // Loop 0 to the right, loop 1 above at a quarter of the turn.
  EXPECT_DOUBLE_EQ(a.ma_table_transitions()[0].posx_receptivite(), x + 1.2 * d);
  EXPECT_DOUBLE_EQ(a.ma_table_transitions()[0].posy_receptivite(), y);
  // Table index 2 holds the second loop, p = 1: -1 + 2.4 * sin(1.57075) is about 1.4.
  EXPECT_NEAR(a.ma_table_transitions()[2].posy_receptivite(), y + 1.2 * d * std::sin(1.57075),
              1e-12);
  EXPECT_EQ(a.ma_table_transitions()[1].liste_positions(), list_double(4, 0.0));
}

TEST(layout, loops_of_no_state_or_without_points) {
  zel_tpen_fichier a;
  a.add_fin_etat(state_at(5, 5));
  a.add_fin_transition(loop_on(0, 1));
  // Has no downstream state and so is no loop; its label must stay at 1.0.
  a.add_fin_transition(zel_tpen_transition(0, -1, 1.0, 1.0));
  // Bad state identifiers change nothing and say nothing.
  CaptureStderr();
  for (int bad : {-1, 1, 1000}) a.homogenise_boucles_etat(bad);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(a.ma_table_transitions()[0].liste_positions(), list_double(2, 0.0));
  // A loop with one point gets it moved; the missing second one is reported.
  CaptureStderr();
  a.homogenise_boucles_etat(0);
  EXPECT_EQ(GetCapturedStderr(),
            "probleme dans zel_tpen_transition:: modif_coords_point();\npoint 1 non trouve ...\n");
  EXPECT_EQ(a.ma_table_transitions()[0].liste_positions().size(), 2u);
  // The missing point does not keep the label from being placed.
  EXPECT_DOUBLE_EQ(a.ma_table_transitions()[0].posx_receptivite(), 6.2);
  EXPECT_DOUBLE_EQ(a.ma_table_transitions()[1].posx_receptivite(), 1.0);
}

TEST(layout, components_and_their_extents) {
  zel_tpen_fichier a;
  // The model has to be set before the transition is added: under model 0 the arc would not join
  // states 1 and 2.
  a.def_modele(1);
  a.add_fin_etat(state_at(3, 2));        // 0, alone
  a.add_fin_etat(state_at(10, 4, 2.0));  // 1 and 2 joined
  a.add_fin_etat(state_at(14, 8));
  zel_tpen_transition t(1, 2, 12.0, 20.0);  // label far up
  t.modif_receptivite(String(34, 'x'));     // 10 units of text
  t.add_point(30.0, -7.0);
  a.add_fin_transition(t);
  EXPECT_EQ(a.nombre_SC(), 2);
  EXPECT_EQ(a.SC_liste_etats(0), list_int{0});
  EXPECT_EQ(a.SC_liste_etats(1), (list_int{1, 2}));
  for (int bad : {-1, 2, 99}) EXPECT_TRUE(a.SC_liste_etats(bad).empty()) << bad;

  EXPECT_EQ(a.SC_xmax(), (list_double{4.0, 30.5}));  // 3 + 0.5 + 0.5; the point's 30 + 0.5
  EXPECT_EQ(a.SC_ymax(), (list_double{3.0, 21.0}));  // the label's 20 + 0.5 + 0.5
  EXPECT_EQ(a.SC_xmin(), (list_double{2.0, 8.5}));   // 10 - 1 - 0.5
  EXPECT_EQ(a.SC_ymin(), (list_double{1.0, -7.5}));  // the point's -7 - 0.5
}

// The right and top extents do not fall below 0: the state reaches only -20 + 0.5 + 0.5 = -19, so
// 0 stays. The left extent starts from a large value, so the state's own -21 is kept.
TEST(layout, extents_start_from_zero_and_1e12) {
  zel_tpen_fichier a;
  a.def_modele(1);
  a.add_fin_etat(state_at(-20, -20));
  EXPECT_EQ(a.SC_xmax(), list_double{0.0});
  EXPECT_EQ(a.SC_ymax(), list_double{0.0});
  EXPECT_EQ(a.SC_xmin(), list_double{-20.5 - 0.5});
  zel_tpen_fichier none;
  EXPECT_EQ(none.nombre_SC(), 0);
  EXPECT_TRUE(none.SC_xmax().empty());
  EXPECT_TRUE(none.SC_liste_etats(0).empty());
}

}  // namespace
}  // namespace zel
