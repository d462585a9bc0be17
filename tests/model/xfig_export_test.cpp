// The FIG export: the border correction, the objects of states and
// transitions with their truncations, the figures chosen for final
// transitions and for initial transitions without points, a golden figure,
// and fig2dev reading every figure these cases make.
#include "model/xfig_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "model/container.h"
#include "model/export_test_support.h"

namespace zel {
namespace {

using export_testing::exporter;
using export_testing::golden;
using export_testing::run_export;
using export_testing::sample_automaton;

TEST(xfig_export, border_correction) {
  const double h = std::sqrt(0.5) / 2;  // 0.5 x cos(45 degrees)
  const struct {
    double ax, ay, r, px, py;
    double x, y;
  } cases[] = {
      // Straight left, right, up, down.
      {10, 0, 1, 0, 0, 1, 0},
      {0, 0, 1, 10, 0, 9, 0},
      {0, 10, 1, 0, 0, 0, 1},
      {0, 0, 1, 0, 10, 0, 9},
      // Within r / 20 of the vertical line: straight down onto ax.
      {0.04, 10, 1, 0, 0, 0.04, 1},
      // Within r / 20 of the horizontal line: straight across onto ay.
      {10, 0.04, 1, 0, 0, 1, 0.04},
      {-10, -0.04, 1, 0, 0, -1, -0.04},
      // The same point: down by r.
      {3, 2, 0.5, 3, 2, 3, 2.5},
      // Diagonals, from either side.
      {3, 2, 0.5, 1, 0, 1 + h, h},
      {1, 0, 0.5, 3, 2, 3 - h, 2 - h},
      {1, -1, 0.5, 0, 0, h, -h},
      {0, 0, 0.5, 1, -1, 1 - h, -1 + h},
  };
  for (const auto& c : cases) {
    double px = c.px;
    double py = c.py;
    frontieres_corrections(c.ax, c.ay, c.r, px, py);
    EXPECT_NEAR(px, c.x, 1e-12) << c.ax << ' ' << c.ay << ' ' << c.px << ' ' << c.py;
    EXPECT_NEAR(py, c.y, 1e-12) << c.ax << ' ' << c.ay << ' ' << c.px << ' ' << c.py;
  }
}

String state_objects(const zel_tpen_etat& s) {
  const zel_declaration_progs progs[] = {zel_declaration_progs("p", "f", "sub", {}, {}, {})};
  const String actions[] = {"o", "p", "q", "r"};
  std::ostringstream os;
  s.put_xfig(os, progs, 1, actions, 4);
  return os.str();
}

TEST(xfig_export, state_objects) {
  zel_tpen_etat wide(1, "w", 0.5, 0.25, zel_run_instance());
  wide.change_mon_diametre(2.0);
  const struct {
    zel_tpen_etat state;
    const char* expected;
  } cases[] = {
      {zel_tpen_etat(1, "s", 3.0, 2.0, zel_run_instance()),
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 2000 500 500 3000 2000 3500 2000\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 1420 s\\001\n"},
      {zel_tpen_etat(2, "f", 3.0, 2.0, zel_run_instance()),
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 2000 500 500 3000 2000 3500 2000\n"
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 2000 400 400 3000 2000 3500 2000\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 1420 f\\001\n"},
      {wide,
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 500 250 1000 1000 500 250 1500 250\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 500 -830 w\\001\n"},
      // The name as stored, even empty (not the generated name).
      {zel_tpen_etat(1, "", 1.0, 1.0, zel_run_instance()),
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 1000 1000 500 500 1000 1000 1500 1000\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 1000 420 \\001\n"},
      // Truncation toward zero: -1.5 gives -1.
      {zel_tpen_etat(1, "n", -0.0015, 0.0, zel_run_instance()),
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 -1 0 500 500 -1 0 498 0\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 -1 -580 n\\001\n"},
      // The program's module name under the state; the actions beside it,
      // 0.3 apart, computed in extended precision: (2 + 0.1 + 0.3) x 1000
      // is just below 2400 there (in double precision it rounds to 2400),
      // and (2 + 0.1 + 0.6) x 1000 just below 2700.
      {zel_tpen_etat(1, "r", 3.0, 2.0, zel_run_instance(0, "a\\b"), {3, 0, 9}),
       " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 2000 500 500 3000 2000 3500 2000\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 1420 r\\001\n"
       "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 2100 sub\\001\n"
       "4 0 0 50 -1 0 24 0.0000 4 135 780 3900 2100 r\\001\n"
       "4 0 0 50 -1 0 24 0.0000 4 135 780 3900 2399 o\\001\n"
       "4 0 0 50 -1 0 24 0.0000 4 135 780 3900 2699 ?\\001\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(state_objects(c.state), c.expected);
}

// The objects of one transition between the states of a (0, 0) - (10, 0)
// pair of diameter 2, a state at (3, 2) of diameter 1, and a loop state.
String transition_objects(int from, int to, const list_double& points, int priority = 0,
                          const list_int& actions = {}, const char* recept = "a") {
  zel_tpen_etat states[] = {zel_tpen_etat(1, "l", 0.0, 0.0, zel_run_instance()),
                            zel_tpen_etat(1, "r", 10.0, 0.0, zel_run_instance()),
                            zel_tpen_etat(1, "s", 3.0, 2.0, zel_run_instance())};
  states[0].change_mon_diametre(2.0);
  states[1].change_mon_diametre(2.0);
  const String action_table[] = {"o", "p"};
  zel_tpen_transition t(from, to, 1, points, 4.0, 1.25);
  t.modif_priorite(priority);
  t.modif_receptivite(recept);
  t.modif_actions(actions);
  std::ostringstream os;
  t.put_xfig(os, states, 3, action_table, 2);
  return os.str();
}

String polyline(int n, const char* points) {
  return "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 " + std::to_string(n) +
         "\n        1 1 1.00 120.00 240.00\n         " + points + "\n";
}

const char* const kLabel = "4 0 0 50 -1 0 24 0.0000 4 135 780 4000 1750 ";

TEST(xfig_export, transition_objects) {
  const struct {
    String objects;
    String expected;
  } cases[] = {
      // Border to border, without points.
      {transition_objects(0, 1, {}), polyline(2, "1000 0 9000 0 ") + kLabel + "a\\001"},
      {transition_objects(1, 0, {5, 3}),
       polyline(3, "9142 514 5000 3000 857 514 ") + kLabel + "a\\001"},
      // An initial transition starts at its first point.
      {transition_objects(-1, 2, {1, 0}), polyline(2, "1000 0 2646 1646 ") + kLabel + "a\\001"},
      {transition_objects(-1, 2, {1, 0, 1, 2}),
       polyline(3, "1000 0 1000 2000 2500 2000 ") + kLabel + "a\\001"},
      // Without points, from the target's centre down to its border: the
      // header announces the two points written.
      {transition_objects(-1, 2, {}), polyline(2, "3000 2000 3000 2500 ") + kLabel + "a\\001"},
      // A final transition ends at its last point, written once...
      {transition_objects(2, -1, {5, 2, 6, 2}),
       polyline(3, "3500 2000 5000 2000 6000 2000 ") + kLabel + "a\\001"},
      // ... and without points leaves its state's circle downward.
      {transition_objects(2, -1, {}), polyline(2, "3000 2500 3000 3000 ") + kLabel + "a\\001"},
      // Neither side a state.
      {transition_objects(-1, -1, {1, 1, 2, 2}),
       polyline(2, "1000 1000 2000 2000 ") + kLabel + "a\\001"},
      {transition_objects(-1, -1, {1, 1}), polyline(2, "1000 1000 1000 1500 ") + kLabel + "a\\001"},
      {transition_objects(-1, -1, {}), ""},
      // An identifier beyond the states counts as no state.
      {transition_objects(7, -1, {}), ""},
      // Labels: priority, receptivity, actions.
      {transition_objects(0, 1, {}, -1), polyline(2, "1000 0 9000 0 ") + kLabel + "<other> a\\001"},
      {transition_objects(0, 1, {}, 3, {1, 0}),
       polyline(2, "1000 0 9000 0 ") + kLabel + "<3> a/p,o\\001"},
      {transition_objects(0, 1, {}, 0, {5}, "not b"),
       polyline(2, "1000 0 9000 0 ") + kLabel + "not b/?\\001"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.objects, c.expected);
}

TEST(xfig_export, figure_layout) {
  zel_tpen_fichier a;
  a.def_modele(0);
  const String header = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  EXPECT_EQ(run_export(a, exporter::xfig).text, header);

  a.add_fin_etat(zel_tpen_etat(1, "s", 3.0, 2.0, zel_run_instance()));
  a.add_fin_transition(zel_tpen_transition(-1, -1, 1, 0.0, 0.0, 0, "a", {}));
  a.add_fin_transition(zel_tpen_transition(0, 0, 1, list_double{2.5, 3, 3.5, 3}, 3.0, 3.5));
  EXPECT_EQ(run_export(a, exporter::xfig).text,
            header +
                " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 2000 500 500 3000 2000 3500 2000\n"
                "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 1420 s\\001\n"
                "\n"
                // the transition that draws nothing leaves its line end
                "\n" +
                polyline(4, "2776 2447 2500 3000 3500 3000 3223 2447 ") +
                "4 0 0 50 -1 0 24 0.0000 4 135 780 3000 4000 \\001\n");
}

TEST(xfig_export, golden_figure_of_the_sample_automaton) {
  const auto r = run_export(sample_automaton(3), exporter::xfig);
  EXPECT_EQ(r.text, golden("sample_model3.fig"));
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.err, "");
}

// Every figure of the cases above, as files that fig2dev reads without a
// word: the states and transitions of the cases, and the sample automaton
// under each model.
TEST(xfig_export, fig2dev_reads_every_case) {
  zel_tpen_fichier cases("", 0, {}, {}, {}, {}, {}, {},
                         {zel_declaration_progs("p", "f", "sub", {}, {}, {})}, {}, {}, {},
                         {"o", "p"});
  cases.add_fin_etat(zel_tpen_etat(1, "l", 0.0, 0.0, zel_run_instance()));
  cases.add_fin_etat(zel_tpen_etat(2, "r", 10.0, 0.0, zel_run_instance(0, "a\\b"), {0, 1}));
  cases.add_fin_etat(zel_tpen_etat(1, "", 3.0, 2.0, zel_run_instance()));
  cases.ma_table_etats()[0].change_mon_diametre(2.0);
  cases.ma_table_etats()[1].change_mon_diametre(2.0);
  const struct {
    int from;
    int to;
    list_double points;
    int priority;
  } transitions[] = {
      {0, 1, {}, 0},   {1, 0, {5, 3}, -1},          {-1, 2, {1, 0}, 2}, {-1, 2, {1, 0, 1, 2}, 0},
      {-1, 2, {}, 0},  {2, -1, {5, 2, 6, 2}, 0},    {2, -1, {}, 0},     {-1, -1, {1, 1}, 0},
      {-1, -1, {}, 0}, {2, 2, {2.5, 3, 3.5, 3}, 1},
  };
  for (const auto& t : transitions) {
    zel_tpen_transition transition(t.from, t.to, 1, t.points, 4.0, 1.25);
    transition.modif_priorite(t.priority);
    transition.modif_receptivite("a and not b");
    transition.modif_actions({0, 1});
    cases.add_fin_transition(transition);
  }

  export_testing::scratch_dir dir;
  const struct {
    const zel_tpen_fichier automaton;
    const char* name;
  } figures[] = {
      {cases, "cases"},
      {sample_automaton(0), "sample0"},
      {sample_automaton(1), "sample1"},
      {sample_automaton(3), "sample3"},
  };
  for (const auto& f : figures) {
    const String path = dir / (String(f.name) + ".fig");
    String reason;
    ASSERT_TRUE(f.automaton.put_xfig(path, "unused", &reason)) << reason;
    export_testing::expect_fig2dev_reads(path, dir / f.name);
  }
}

}  // namespace
}  // namespace zel
