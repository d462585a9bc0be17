/*
 * Checks zel_tpen_etat and its zel_run_instance through their public calls: construction, copying,
 * list editing, identifier shifts, comparison and the one-line text entry. Expected entries are
 * compared with the output of put_zel collected by zel_text, and generated names are judged by
 * is_generated_name. Generated names come from the random sequence that srand15 restarts, so the
 * exact name is predictable only right after seeding. The tests that follow the seeded one check
 * just the form of a name, or whether two states share it.
 */
#include "model/state.h"

#include <gtest/gtest.h>

#include <sstream>

#include "util/random_source.h"

namespace zel {
namespace {

// The length test comes first because the loop alone would accept an empty string.
bool is_generated_name(const String& name) {
  if (name.size() != 16) return false;
  for (char c : name) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

String zel_text(const zel_tpen_etat& e) {
  std::ostringstream os;
  e.put_zel(os);
  return os.str();
}

TEST(state, generated_name_follows_the_draws) {
  // Each letter is 'A' + trunc(d * 26 / 32768) of the next draw.
  srand15(12345);
  // The expected name takes its 16 draws in the same order as the generator. A draw of 32767 gives
  // 851942 / 32768, cut to 25, so the last letter reachable is 'Z'.
  String expected;
  for (int i = 0; i < 16; ++i) expected += static_cast<char>('A' + rand15() * 26 / 32768);
  // Seeding again rewinds the sequence; otherwise the generator would continue after the 16 draws
  // above and give a different name.
  srand15(12345);
  EXPECT_EQ(zel_norm_genere_nom(), expected);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(is_generated_name(zel_norm_genere_nom()));
}

TEST(state, constructed_state_defaults) {
  const zel_tpen_etat e(1, "state0", 3.0, 2.0, zel_run_instance());
  EXPECT_EQ(e.mon_nom(), "state0");
  EXPECT_EQ(e.ma_posx(), 3.0);
  EXPECT_EQ(e.ma_posy(), 2.0);
  EXPECT_EQ(e.mon_diametre(), 1.0);
  // A default run instance has identifier -1, which stands for no run; 0 is already a real run.
  EXPECT_EQ(e.mon_ident_run(), -1);
  EXPECT_EQ(e.mes_renomages_param_run(), "");
  EXPECT_TRUE(e.mes_actions().empty());
  EXPECT_TRUE(e.mes_transitions_pre().empty());
  EXPECT_TRUE(e.mes_transitions_post().empty());
  EXPECT_TRUE(is_generated_name(e.mon_nom_genere()));
  EXPECT_EQ(e.convert_type(), "NS");

  const zel_tpen_etat d;
  EXPECT_EQ(d.mon_diametre(), 1.0);
  EXPECT_EQ(d.mon_nom(), "");
  EXPECT_EQ(d.convert_type(), "NS");
  EXPECT_TRUE(is_generated_name(d.mon_nom_genere()));
}

TEST(state, reader_form_takes_pointers) {
  const double x = 13, y = 7;
  const zel_run_instance run(0, "A\\B");
  const zel_tpen_etat e(2, "s2", &x, &y, &run, {0, 1});
  EXPECT_EQ(e.ma_posx(), 13);
  EXPECT_EQ(e.ma_posy(), 7);
  EXPECT_EQ(e.mon_ident_run(), 0);
  EXPECT_EQ(e.mes_actions(), (list_int{0, 1}));
  EXPECT_EQ(e.mon_diametre(), 1.0);
  // Null pointers are accepted: the position becomes 0 and the run gets identifier -1, as with a
  // default run instance.
  const zel_tpen_etat defaults(1, "n", nullptr, nullptr, nullptr);
  EXPECT_EQ(defaults.ma_posx(), 0.0);
  EXPECT_EQ(defaults.mon_ident_run(), -1);
}

TEST(state, un_nom_falls_back_to_generated_name) {
  // A literal 0 could also convert to a null pointer, but the run instance passed by value selects
  // the constructor that takes coordinates.
  zel_tpen_etat e(1, "", 0, 0, zel_run_instance());
  EXPECT_EQ(e.un_nom(), e.mon_nom_genere());
  e.replace_nom("here");
  EXPECT_EQ(e.un_nom(), "here");
}

TEST(state, copies_keep_generated_name) {
  const zel_tpen_etat e(1, "s", 0, 0, zel_run_instance());
  const zel_tpen_etat copy(e);
  EXPECT_EQ(copy.mon_nom_genere(), e.mon_nom_genere());
  zel_tpen_etat assigned;
  // The target already drew its own name when it was constructed, so assignment has to overwrite
  // it.
  assigned = e;
  EXPECT_EQ(assigned.mon_nom_genere(), e.mon_nom_genere());
  // A fresh construction draws again.
  EXPECT_NE(zel_tpen_etat(1, "s", 0, 0, zel_run_instance()).mon_nom_genere(), e.mon_nom_genere());
}

TEST(state, convert_type_texts) {
  // Only 1 and 2 have a text; values below, between or above them give an empty string rather than
  // an error.
  const struct {
    int type;
    const char* text;
  } cases[] = {{1, "NS"}, {2, "FS"}, {3, ""}, {0, ""}, {-1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(zel_tpen_etat(c.type, "s", 0, 0, zel_run_instance()).convert_type(), c.text)
        << c.type;
  }
}

TEST(state, action_renumbering_reverses_the_list) {
  zel_tpen_etat e;
  for (int a : {1, 2, 3}) e.add_action(a);
  // The order is part of the result: 1 2 3 with 2 changed to 5 comes back as 3 5 1, and the shift
  // by 10 below reverses in the same way.
  e.replace_action(2, 5);
  EXPECT_EQ(e.mes_actions(), (list_int{3, 5, 1}));

  zel_tpen_etat t;
  for (int a : {1, 2, 3}) t.add_action(a);
  t.translate_ident_actions(10);
  EXPECT_EQ(t.mes_actions(), (list_int{13, 12, 11}));

  t.add_action(12);
  EXPECT_TRUE(t.existe_action(12));
  // The shift turned 1 into 11, so the old identifier is no longer found.
  EXPECT_FALSE(t.existe_action(1));
  t.efface_actions();
  EXPECT_TRUE(t.mes_actions().empty());
}

TEST(state, existe_action_by_text_reports_each_examined_identifier) {
  const String table[] = {"O0", "O1", "O2"};
  zel_tpen_etat e;
  for (int a : {2, 7, 1, 0}) e.add_action(a);
  testing::internal::CaptureStderr();
  // The list is examined in insertion order, 2 7 1 0. Identifier 2 prints O2 without matching, 1
  // prints O1 and matches, and 0 is never reached.
  EXPECT_TRUE(e.existe_action(table, 3, "O1"));
  // 7 names no action and is skipped; the search stops at the match.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ident= 2\nO2\nident= 1\nO1\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(e.existe_action(table, 3, "O5"));
  testing::internal::GetCapturedStderr();
  // A null table gives false even though the size passed is 3.
  EXPECT_FALSE(e.existe_action(nullptr, 3, "O1"));
}

TEST(state, run_translation_skips_no_run) {
  zel_tpen_etat none;
  // Adding 4 to -1 would give 3 and turn a state without a run into one with a run.
  none.translate_ident_run(4);
  EXPECT_EQ(none.mon_ident_run(), -1);
  zel_tpen_etat two(1, "s", 0, 0, zel_run_instance(2, ""));
  two.translate_ident_run(4);
  EXPECT_EQ(two.mon_ident_run(), 6);
}

TEST(state, pre_and_post_lists) {
  zel_tpen_etat e;
  for (int t : {3, 1, 3}) e.add_post_transition(t);
  e.add_pre_transition(3);
  e.add_pre_transition(4);
  // 3 was added twice, and one removal leaves none of it.
  e.sup_post_transition(3);
  EXPECT_EQ(e.mes_transitions_post(), (list_int{1}));
  // Removing an identifier that is not in the list changes nothing.
  e.sup_pre_transition(9);
  EXPECT_EQ(e.mes_transitions_pre(), (list_int{3, 4}));
  e.clear_pre_post_transitions();
  EXPECT_TRUE(e.mes_transitions_pre().empty());
  EXPECT_TRUE(e.mes_transitions_post().empty());
}

TEST(state, inequality_ignores_diameter_generated_name_and_lists) {
  const zel_tpen_etat base(1, "s", 3, 2, zel_run_instance(1, "A\\B"), {0, 1});
  // This state also draws its own generated name, so it differs from base in that as well as in
  // the three changes below.
  zel_tpen_etat same(1, "s", 3, 2, zel_run_instance(1, "A\\B"), {0, 1});
  same.change_mon_diametre(4.0);
  same.add_pre_transition(0);
  same.add_post_transition(2);
  EXPECT_FALSE(same != base);

  zel_tpen_etat moved = base;
  moved.change_ma_posy(2.5);
  zel_tpen_etat renamed = base;
  renamed.replace_nom("t");
  const zel_tpen_etat final_state(2, "s", 3, 2, zel_run_instance(1, "A\\B"), {0, 1});
  const zel_tpen_etat other_run(1, "s", 3, 2, zel_run_instance(1, "A\\C"), {0, 1});
  const zel_tpen_etat reordered(1, "s", 3, 2, zel_run_instance(1, "A\\B"), {1, 0});
  // Each of these differs from base in one compared value: y, name, type, renaming text or action
  // order.
  const zel_tpen_etat* different[] = {&moved, &renamed, &final_state, &other_run, &reordered};
  for (const zel_tpen_etat* e : different) EXPECT_TRUE(*e != base);
}

TEST(run_instance, renaming_signal_cases) {
  // The word after a backslash is the signal looked up and the word before it is the replacement,
  // with commas between pairs. A\B,C\D turns D into C and leaves E alone.
  const struct {
    const char* renaming;
    const char* signal;
    const char* expected;
  } cases[] = {
      {"A\\B,C\\D", "D", "C"},
      {"A\\B,C\\D", "B", "A"},
      {"A\\B,C\\D", "E", "E"},
      {"A\\B,C\\D", "A", "A"},  // at position 0: a replacement, kept
      {"long_name\\x,y2\\sig", "sig", "y2"},
      {"AB\\B", "B", "AB"},  // whole words only: the B inside AB is no match
      {"XB\\BB", "B", "B"},
      {"", "S", "S"},
      {"A\\B", "", ""},
      {"\\B", "B", "B"},  // no replacement text before the backslash
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zel_run_instance(0, c.renaming).renaming_signal(c.signal), c.expected)
        << c.renaming << " / " << c.signal;
  }
}

TEST(run_instance, accessors_and_equality) {
  zel_run_instance r;
  EXPECT_EQ(r.ident(), -1);
  EXPECT_EQ(r.renaming(), "");
  r.ident(3);
  r.renaming("a\\b");
  EXPECT_EQ(r, zel_run_instance(3, "a\\b"));
  EXPECT_NE(r, zel_run_instance(3, "a\\c"));
  EXPECT_NE(r, zel_run_instance(2, "a\\b"));
}

TEST(state, renaming_through_the_run) {
  // With identifier -1 the renaming text is ignored, so B stays B although A\B would replace it.
  const zel_tpen_etat without(1, "s", 0, 0, zel_run_instance(-1, "A\\B"));
  EXPECT_EQ(without.renaming_signal_run_instance("B"), "B");
  const zel_tpen_etat with(1, "s", 0, 0, zel_run_instance(0, "A\\B"));
  EXPECT_EQ(with.renaming_signal_run_instance("B"), "A");
}

TEST(state, entry_forms) {
  EXPECT_EQ(zel_text(zel_tpen_etat(1, "state0", 3, 2, zel_run_instance())),
            "NS: \"state0\" 3 2 : -1 :  ");
  // The renaming is written in quotes after the run identifier, and each action is followed by a
  // space, with one more space closing the entry.
  EXPECT_EQ(zel_text(zel_tpen_etat(2, "s2", 13, 7, zel_run_instance(0, "A\\B"), {0, 1})),
            "FS: \"s2\" 13 7 : 0 \"A\\B\" : 0 1  ");
  // An empty renaming is left out altogether, without quotes.
  EXPECT_EQ(zel_text(zel_tpen_etat(1, "s", 0.5, -2.25, zel_run_instance(2, ""))),
            "NS: \"s\" 0.5 -2.25 : 2 :  ");
  // Without a run the renaming is not written even when it is set.
  EXPECT_EQ(zel_text(zel_tpen_etat(1, "s", 0, 0, zel_run_instance(-1, "A\\B"))),
            "NS: \"s\" 0 0 : -1 :  ");
  // Type 3 has no type text; diameter and generated name are never written.
  zel_tpen_etat odd(3, "s", 1e6, 1.0 / 3, zel_run_instance());
  odd.change_mon_diametre(9);
  EXPECT_EQ(zel_text(odd), ": \"s\" 1e+06 0.333333 : -1 :  ");
}

}  // namespace
}  // namespace zel
