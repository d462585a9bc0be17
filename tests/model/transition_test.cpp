/*
 * Checks zel_tpen_transition: construction, point and action editing, state renumbering,
 * receptivity syntax, extents, alignment and the text entry. Points form one flat list, x then y,
 * so two points take four numbers. A state identifier of -1 on either side means that there is no
 * state there. Alignment also needs a table of states, indexed by those identifiers. Written
 * entries are collected by zel_text, whose modele argument decides whether the transition type
 * appears.
 */
#include "model/transition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "model/state.h"

namespace zel {
namespace {

// modele is handed on unchanged, so one transition can be written under several models and the
// entries compared.
String zel_text(const zel_tpen_transition& t, int modele) {
  std::ostringstream os;
  t.put_zel(os, modele);
  return os.str();
}

TEST(transition, default_is_an_initial_strong_transition) {
  const zel_tpen_transition t;
  EXPECT_EQ(t.ma_receptivite(), "???");
  EXPECT_EQ(t.mon_type_trans(), 1);
  EXPECT_EQ(t.ma_priorite(), 0);
  EXPECT_EQ(t.mon_ident_etat_amont(), -1);
  EXPECT_EQ(t.mon_ident_etat_aval(), -1);
  EXPECT_EQ(t.posx_receptivite(), 0.0);
  // A transition is initial when its upstream identifier, amont, is -1; the downstream one does
  // not matter, as the generator case below shows with state 0.
  EXPECT_TRUE(t.est_initiale());
  EXPECT_TRUE(t.liste_positions().empty());
  EXPECT_TRUE(t.mes_actions().empty());
}

TEST(transition, constructors_fill_their_fields) {
  const zel_tpen_transition generator(-1, 0, 2.0, 1.0);
  EXPECT_TRUE(generator.est_initiale());
  EXPECT_EQ(generator.ma_receptivite(), "");
  EXPECT_EQ(generator.mon_type_trans(), 1);
  EXPECT_EQ(generator.posx_receptivite(), 2.0);
  EXPECT_EQ(generator.posy_receptivite(), 1.0);

  // Here the third argument is the type, followed by the points and the receptivity position. In
  // the four-argument form above, the position comes directly after the two states and the type is
  // 1.
  const zel_tpen_transition with_points(0, 1, 2, {1, 2, 3, 4}, 5, 6);
  EXPECT_EQ(with_points.mon_type_trans(), 2);
  EXPECT_EQ(with_points.ma_priorite(), 0);
  EXPECT_EQ(with_points.ma_receptivite(), "");
  EXPECT_EQ(with_points.liste_positions(), (list_double{1, 2, 3, 4}));
  EXPECT_FALSE(with_points.est_initiale());

  const list_double points{7, 8};
  const double x = 1.5, y = 2.5;
  const zel_tpen_transition reader(3, 4, 0, &points, &x, &y, 2, "a and b", {1, 0});
  EXPECT_EQ(reader.mon_ident_etat_amont(), 3);
  EXPECT_EQ(reader.mon_ident_etat_aval(), 4);
  EXPECT_EQ(reader.mon_type_trans(), 0);
  EXPECT_EQ(reader.liste_positions(), points);
  EXPECT_EQ(reader.posx_receptivite(), 1.5);
  EXPECT_EQ(reader.posy_receptivite(), 2.5);
  EXPECT_EQ(reader.ma_priorite(), 2);
  EXPECT_EQ(reader.ma_receptivite(), "a and b");
  EXPECT_EQ(reader.mes_actions(), (list_int{1, 0}));

  // Without a point list the numbers after the states are type 3, position (1, 2) and priority -1.
  const zel_tpen_transition no_points(3, -1, 3, 1, 2, -1, "x", {4});
  EXPECT_EQ(no_points.mon_ident_etat_aval(), -1);
  EXPECT_EQ(no_points.mon_type_trans(), 3);
  EXPECT_EQ(no_points.ma_priorite(), -1);
  EXPECT_TRUE(no_points.liste_positions().empty());
  EXPECT_EQ(no_points.mes_actions(), (list_int{4}));
}

TEST(transition, add_point_stops_at_two_points) {
  zel_tpen_transition t(0, 0, 0, 0);
  t.add_point(1, 2);
  t.add_point(3, 4);
  // The list is full at two points, so this call is ignored without an error.
  t.add_point(5, 6);
  EXPECT_EQ(t.liste_positions(), (list_double{1, 2, 3, 4}));
}

TEST(transition, action_lists) {
  zel_tpen_transition t(0, 1, 0, 0);
  t.modif_actions({4, 5});
  // add_actions appends to the list, while modif_actions above replaces it whole.
  t.add_actions({1, 2});
  EXPECT_EQ(t.mes_actions(), (list_int{4, 5, 1, 2}));
  // This reverses the list as well as changing 5 to 9, giving 2 1 9 4. The shift by 1 then
  // reverses it again, giving 5 10 2 3.
  t.replace_action(5, 9);
  EXPECT_EQ(t.mes_actions(), (list_int{2, 1, 9, 4}));
  t.translate_ident_actions(1);
  EXPECT_EQ(t.mes_actions(), (list_int{5, 10, 2, 3}));
  EXPECT_TRUE(t.existe_action(10));
  EXPECT_FALSE(t.existe_action(9));

  const String table[] = {"O0", "O1", "O2", "O3"};
  testing::internal::CaptureStderr();
  EXPECT_TRUE(t.existe_action(table, 4, "O2"));
  EXPECT_FALSE(t.existe_action(table, 4, "O0"));  // 5 and 10 name nothing and are skipped
  // Unlike the search by text on a state, this one writes nothing on standard error.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(transition, translate_states_skips_none) {
  const struct {
    int amont, aval, n, amont_after, aval_after;
  } cases[] = {{-1, 2, 3, -1, 5}, {1, -1, 3, 4, -1}, {0, 1, -1, -1, 0}, {-1, -1, 7, -1, -1}};
  for (const auto& c : cases) {
    zel_tpen_transition t(c.amont, c.aval, 0, 0);
    // Each side is shifted on its own and -1 stays -1. A negative shift can still produce it:
    // state 0 shifted by -1 ends as no state.
    t.translate_ident_etats(c.n);
    EXPECT_EQ(t.mon_ident_etat_amont(), c.amont_after);
    EXPECT_EQ(t.mon_ident_etat_aval(), c.aval_after);
  }
}

TEST(transition, syntax_test) {
  // 1 reports a slash, 2 a different number of opening and closing parentheses, and 0 neither. The
  // slash takes precedence, so "((a/b" gives 1. Only the counts matter, not the order, so ")("
  // gives 0.
  const struct {
    const char* receptivity;
    int expected;
  } cases[] = {{"a/b", 1}, {"((a/b", 1}, {"((a) and b", 2}, {"(a) and (b)", 0},
               {"", 0},    {")(", 0},    {"a)", 2}};
  for (const auto& c : cases) {
    zel_tpen_transition t;
    t.modif_receptivite(c.receptivity);
    EXPECT_EQ(t.test_syntaxe_receptivite(), c.expected) << c.receptivity;
  }
}

TEST(transition, point_moves) {
  zel_tpen_transition t(0, 1, 1, {1, 2, 3, 4}, 10, 20);
  // Points are numbered from 0 and this call sets absolute coordinates, whereas the first-point
  // and last-point calls add an offset: (1, 2) becomes (1.5, 2.5) and (30, 40) becomes (29, 39).
  t.modif_coords_point(1, 30, 40);
  t.modif_coords_premier_point(0.5, 0.5);
  t.modif_coords_dernier_point(-1, -1);
  EXPECT_EQ(t.liste_positions(), (list_double{1.5, 2.5, 29, 39}));
  // Translation also carries the receptivity position along, from (10, 20) to (11, 22).
  t.translation_points(1, 2);
  EXPECT_EQ(t.liste_positions(), (list_double{2.5, 4.5, 30, 41}));
  EXPECT_EQ(t.posx_receptivite(), 11);
  EXPECT_EQ(t.posy_receptivite(), 22);
  // This sets the receptivity position outright instead of adding to it.
  t.modif_coords_condition(-3, -4);
  EXPECT_EQ(t.posx_receptivite(), -3);
  EXPECT_EQ(t.posy_receptivite(), -4);

  zel_tpen_transition bare(0, 1, 0, 0);
  // With no points there is no first or last one to move, and both calls leave the list empty.
  bare.modif_coords_premier_point(1, 1);
  bare.modif_coords_dernier_point(1, 1);
  EXPECT_TRUE(bare.liste_positions().empty());
}

// A file may give a transition any number of points and actions: beyond the
// few kept inside the transition they live on the heap, and every operation
// must work on them the same way.
TEST(transition, long_point_and_action_lists) {
  const list_double points{1, 2, 3, 4, 5, 6, 7};  // three points and a dangling x
  const list_int actions{0, 1, 2, 3, 4, 5, 6};
  const double x = 8, y = 9;
  zel_tpen_transition t(0, 1, 1, &points, &x, &y, 0, "a", actions);
  EXPECT_EQ(t.liste_positions(), points);
  t.add_point(10, 11);  // two points or more: nothing added
  t.modif_coords_point(2, 50, 60);
  t.modif_coords_dernier_point(1, 1);  // the last pair is (x3, y3)
  t.translation_points(1, 0);
  // The third point goes from (50, 60) to (51, 61) by the last-point offset and to (52, 61) by the
  // translation. The dangling 7 is touched by neither.
  EXPECT_EQ(t.liste_positions(), (list_double{2, 2, 4, 4, 52, 61, 7}));
  // Only complete pairs are written, so the dangling 7 does not appear in the entry.
  EXPECT_EQ(zel_text(t, 0), "From: 0 To: 1 By: 2,2 4,4 52,61 : 9 9 0 \"a\" / 0 1 2 3 4 5 6");

  t.add_actions({7, 8});
  t.replace_action(3, 30);
  // The nine actions come back reversed, with 30 in the place of 3.
  EXPECT_EQ(t.mes_actions(), (list_int{8, 7, 6, 5, 4, 30, 2, 1, 0}));
  EXPECT_TRUE(t.existe_action(30));

  zel_tpen_transition copy(t);
  zel_tpen_transition moved(std::move(copy));
  zel_tpen_transition assigned;
  assigned = moved;
  EXPECT_EQ(zel_text(assigned, 0), zel_text(t, 0));
  assigned.modif_actions({1});
  t.modif_actions({});
  // Changing the lists of assigned and t must not reach moved, which still holds its nine actions:
  // copies share no list that can be altered through another transition.
  EXPECT_EQ(assigned.mes_actions(), (list_int{1}));
  EXPECT_EQ(moved.mes_actions().size(), 9u);
  EXPECT_TRUE(t.mes_actions().empty());
}

// Graphs leave most receptivities empty, and those take no room; a reference
// to a stored one must still read what it is changed to, empty included.
TEST(transition, receptivity_kept_or_emptied) {
  zel_tpen_transition t(0, 1, 0, 0);
  EXPECT_EQ(t.receptivite(), "");
  t.modif_receptivite("I0 and I1");
  // The reference is taken once and read after each later change, so the stored text has to be
  // updated in place; replacing the object would leave the reference dangling.
  const shared_text& stored = t.receptivite();
  t.modif_receptivite(String("not I0"));
  EXPECT_EQ(stored, "not I0");
  t.modif_receptivite("");
  EXPECT_EQ(stored, "");
  EXPECT_EQ(t.ma_receptivite(), "");
  EXPECT_EQ(zel_text(t, 0), "From: 0 To: 1 By: : 0 0 0 \"\" / ");
  const zel_tpen_transition copy(t);
  EXPECT_EQ(copy.receptivite(), "");
  zel_tpen_transition unknown;
  unknown.modif_receptivite(String());
  EXPECT_EQ(unknown.test_syntaxe_receptivite(), 0);
  EXPECT_EQ(unknown.posxmax(), 0.0);
}

TEST(transition, modif_coords_point_outside_reports) {
  // Two points have indexes 0 and 1, so 2 is the first one past the end.
  for (int bad : {-1, 2, 100000}) {
    zel_tpen_transition t(0, 1, 1, {1, 2, 3, 4}, 0, 0);
    testing::internal::CaptureStderr();
    t.modif_coords_point(bad, 9, 9);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "probleme dans zel_tpen_transition:: modif_coords_point();\npoint " +
                  std::to_string(bad) + " non trouve ...\n");
    EXPECT_EQ(t.liste_positions(), (list_double{1, 2, 3, 4}));
  }
}

TEST(transition, extents) {
  zel_tpen_transition t(0, 1, 2, 0);
  // The text extends the maxima only: from (2, 0), 17 letters bring x to 7 and y to 0.5, while the
  // minima stay at the position itself.
  t.modif_receptivite(String(17, 'a'));
  EXPECT_DOUBLE_EQ(t.posxmax(), 7.0);
  EXPECT_DOUBLE_EQ(t.posymax(), 0.5);
  EXPECT_DOUBLE_EQ(t.posxmin(), 2.0);
  EXPECT_DOUBLE_EQ(t.posymin(), 0.0);

  // The maxima never fall below 0, so a transition lying wholly at negative coordinates still
  // reports 0 for both.
  zel_tpen_transition negative(0, 1, 1, {-5, -6, -1, -2}, -3, -4);
  EXPECT_EQ(negative.posxmax(), 0.0);
  EXPECT_EQ(negative.posymax(), 0.0);
  EXPECT_EQ(negative.posxmin(), -5.0);
  EXPECT_EQ(negative.posymin(), -6.0);

  // The extents cover the points and the receptivity position together: here the point gives the
  // maxima and the position gives the minimum x.
  zel_tpen_transition far(0, 1, 1, {20, 30}, 1, 1);
  EXPECT_EQ(far.posxmax(), 20.0);
  EXPECT_EQ(far.posymax(), 30.0);
  EXPECT_EQ(far.posxmin(), 1.0);

  // The minima are capped at 1e12, so positions beyond that report the cap instead of their own
  // coordinates.
  zel_tpen_transition huge(0, 1, 2e12, 3e12);
  EXPECT_EQ(huge.posxmin(), 1e12);
  EXPECT_EQ(huge.posymin(), 1e12);
}

TEST(transition, aligne_points_spreads_along_the_segment) {
  const zel_tpen_etat states[] = {zel_tpen_etat(1, "a", 0, 0, zel_run_instance()),
                                  zel_tpen_etat(1, "b", 3, 0, zel_run_instance()),
                                  zel_tpen_etat(1, "c", 0, 8, zel_run_instance())};
  // The old coordinates do not matter, just the number of points: n points cut the segment between
  // the two states into n + 1 equal parts. From x = 0 to 3, one point lands at 1.5 and two land at
  // 1 and 2.
  zel_tpen_transition one(0, 1, 1, {9, 9}, 0, 0);
  one.aligne_points(states, 3);
  EXPECT_EQ(one.liste_positions(), (list_double{1.5, 0}));
  EXPECT_DOUBLE_EQ(one.posx_receptivite(), 1.5);
  // The receptivity goes to the middle of the segment, moved 0.2 aside: in y for this horizontal
  // segment, in x for the vertical one below.
  EXPECT_DOUBLE_EQ(one.posy_receptivite(), 0.2);

  zel_tpen_transition two(0, 1, 1, {9, 9, 9, 9}, 0, 0);
  two.aligne_points(states, 3);
  EXPECT_EQ(two.liste_positions(), (list_double{1, 0, 2, 0}));

  zel_tpen_transition steep(0, 2, 1, {9, 9}, 0, 0);
  steep.aligne_points(states, 3);
  EXPECT_EQ(steep.liste_positions(), (list_double{0, 4}));
  EXPECT_DOUBLE_EQ(steep.posx_receptivite(), 0.2);
  EXPECT_DOUBLE_EQ(steep.posy_receptivite(), 4.0);

  // No table, no state on one side, or a state outside the table: unchanged.
  for (zel_tpen_transition t :
       {zel_tpen_transition(-1, 1, 1, {9, 9}, 5, 5), zel_tpen_transition(0, 3, 1, {9, 9}, 5, 5),
        zel_tpen_transition(-7, 1, 1, {9, 9}, 5, 5)}) {
    t.aligne_points(states, 3);
    EXPECT_EQ(t.liste_positions(), (list_double{9, 9}));
    EXPECT_EQ(t.posx_receptivite(), 5);
  }
  zel_tpen_transition no_table(0, 1, 1, {9, 9}, 5, 5);
  no_table.aligne_points(nullptr, 3);
  EXPECT_EQ(no_table.liste_positions(), (list_double{9, 9}));
}

TEST(transition, copy_and_self_assignment) {
  zel_tpen_transition t(2, 3, 0, {1, 2}, 4, 5);
  t.modif_receptivite("a");
  t.modif_actions({1});
  t.modif_priorite(4);
  zel_tpen_transition copy(t);
  zel_tpen_transition& alias = copy;
  // Source and target are the same object here. An assignment that released its own text and lists
  // before copying would lose the values checked below.
  copy = alias;
  EXPECT_EQ(copy.ma_receptivite(), "a");
  EXPECT_EQ(copy.liste_positions(), (list_double{1, 2}));
  EXPECT_EQ(copy.mes_actions(), (list_int{1}));
  EXPECT_EQ(copy.ma_priorite(), 4);
  EXPECT_EQ(copy.mon_type_trans(), 0);
}

TEST(transition, entry_forms) {
  zel_tpen_transition initial(-1, 0, 2, 1);
  initial.add_point(1, 0);
  initial.modif_receptivite("1");
  // The point is written as x,y between "By:" and the next colon; the receptivity position and the
  // priority follow, then the quoted text and the actions after the slash.
  EXPECT_EQ(zel_text(initial, 0), "From: -1 To: 0 By: 1,0 : 2 1 0 \"1\" / ");

  zel_tpen_transition plain(0, 1, 5.5, 2);
  plain.modif_receptivite("I0");
  plain.modif_actions({0, 2});
  EXPECT_EQ(zel_text(plain, 0), "From: 0 To: 1 By: : 5.5 2 0 \"I0\" / 0 2");

  const zel_tpen_transition weak(0, 1, 0, 0.1, -0.5, -1, "a", {});
  // The type appears only under models 2 and 3; the loop below checks that values on both sides of
  // them leave it out.
  EXPECT_EQ(zel_text(weak, 3), "From: 0 To: 1 Type: 0 By: : 0.1 -0.5 -1 \"a\" / ");
  EXPECT_EQ(zel_text(weak, 2), "From: 0 To: 1 Type: 0 By: : 0.1 -0.5 -1 \"a\" / ");
  for (int modele : {-1, 0, 1, 4}) {
    EXPECT_EQ(zel_text(weak, modele), "From: 0 To: 1 By: : 0.1 -0.5 -1 \"a\" / ") << modele;
  }

  // Numbers are written with six significant digits, so 1234567.8 becomes 1.23457e+06, and 1e6
  // takes the exponent form while 100000 does not.
  const zel_tpen_transition far(0, -1, 1, {1234567.8, 0.00001, 2.25, 1.0 / 3}, 1e6, 100000);
  EXPECT_EQ(zel_text(far, 0),
            "From: 0 To: -1 By: 1.23457e+06,1e-05 2.25,0.333333 : 1e+06 100000 0 \"\" / ");

  // An odd flat list has one complete point.
  const zel_tpen_transition odd(0, 1, 1, {1, 2, 3}, 0, 0);
  EXPECT_EQ(zel_text(odd, 0), "From: 0 To: 1 By: 1,2 : 0 0 0 \"\" / ");
}

}  // namespace
}  // namespace zel
