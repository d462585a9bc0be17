/*
 * Exercises the automaton container through small automata whose expected tables can be written
 * out by hand. Most tests build one with make_automaton(), change it, then read back both the
 * stored tables and what is derived from them: the transition lists of each state, the connected
 * components, the slot count and the modification stamp. These do not follow every change at once,
 * so many tests look before and after update_simple_connexite() or raj_pre_post_transitions(). Bad
 * indices are reported on the error stream or ignored, which is why that stream is captured around
 * such calls.
 */
#include "model/container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "util/g_time.h"

namespace zel {
namespace {

using arc = std::pair<int, int>;

// A container under the given model with n states s0.. and the given arcs.
zel_tpen_fichier make_automaton(int modele, int n, const std::vector<arc>& arcs) {
  // The order of the steps matters. The model comes first because it decides how components are
  // kept while states and arcs are added, and the states come before the arcs because an arc to a
  // state that does not exist yet is stored but not entered in that state's list. An arc from -1
  // is an initial transition.
  zel_tpen_fichier a;
  a.def_modele(modele);
  for (int k = 0; k < n; ++k) {
    a.add_fin_etat(zel_tpen_etat(1, "s" + std::to_string(k), 5.0 * k, 2.0, zel_run_instance()));
  }
  for (const arc& t : arcs) a.add_fin_transition(zel_tpen_transition(t.first, t.second, 0, 0));
  return a;
}

// Reads the ends from the transition table itself and not from the lists kept by the states, so a
// test can check the two separately.
std::vector<arc> arcs_of(const zel_tpen_fichier& a) {
  std::vector<arc> result;
  for (int i = 0; i < a.nbr_transitions(); ++i) {
    const zel_tpen_transition& t = a.ma_table_transitions()[i];
    result.emplace_back(t.mon_ident_etat_amont(), t.mon_ident_etat_aval());
  }
  return result;
}

list_String state_names(const zel_tpen_fichier& a) {
  list_String names;
  for (int i = 0; i < a.nbr_etats(); ++i) names.push_back(a.ma_table_etats()[i].mon_nom());
  return names;
}

zel_declaration_variables var(const char* name) { return zel_declaration_variables("bool", name); }

// The tables are handed out as a bare pointer, so the matching count has to come along.
list_String names_of(const zel_declaration_variables* table, int n) {
  list_String names;
  for (int i = 0; i < n; ++i) names.push_back(table[i].nom());
  return names;
}

// The model starts undefined, at -1, and 8 transition slots are shown although no transition is
// stored.
TEST(container, new_container_is_empty) {
  const zel_tpen_fichier a;
  EXPECT_EQ(a.mon_modele(), -1);
  EXPECT_EQ(a.capacite_transitions(), 8);
  EXPECT_EQ(a.nbr_etats(), 0);
  EXPECT_EQ(a.nbr_transitions(), 0);
  // One sum stands for all the counts: as none of them is negative, it is 0 only when each of them
  // is.
  EXPECT_EQ(a.nbr_types() + a.nbr_inputs() + a.nbr_outputs() + a.nbr_locals() + a.nbr_sensors() +
                a.nbr_variables() + a.nbr_progs_externes() + a.nbr_functions() + a.nbr_constants() +
                a.nbr_pres() + a.nbr_actions(),
            0);
  EXPECT_TRUE(a.liste_etats_puits().empty());
  EXPECT_TRUE(a.mes_composantes().empty());
  EXPECT_EQ(a.mon_nom_module(), "");
  EXPECT_EQ(a.encapsulated(), 0);
}

// Each table gets entries of its own, so a list that landed in the wrong table would show by its
// name. The model given is 0, which would empty several tables if it were set through
// def_modele().
TEST(container, constructor_from_lists_keeps_tables_and_skips_model_rules) {
  const zel_tpen_fichier a(
      "mod", 0, {"bool", "int"}, {var("i")}, {var("s")}, {var("o")}, {var("l")}, {var("v")},
      {zel_declaration_progs("p", "f", "m", {}, {}, {})},
      {zel_declaration_functions("int", "f", {})}, {zel_declaration_constants("int", "N")},
      {zel_declaration_pres("pA", "A")}, {"o"});
  EXPECT_EQ(a.mon_nom_module(), "mod");
  EXPECT_EQ(a.mon_modele(), 0);
  EXPECT_EQ(a.nbr_types(), 2);
  EXPECT_EQ(a.ma_table_types()[1], "int");
  EXPECT_EQ(a.nom_input(0), "i");
  EXPECT_EQ(a.ma_table_sensors()[0].nom(), "s");
  EXPECT_EQ(a.nom_output(0), "o");
  // Model 0 would empty locals, variables, sensors and pres; loading keeps them.
  EXPECT_EQ(a.nom_local(0), "l");
  EXPECT_EQ(a.ma_table_variables()[0].nom(), "v");
  EXPECT_EQ(a.nbr_pres(), 1);
  EXPECT_EQ(a.nom_module_prog_externe(0), "m");
  EXPECT_EQ(a.ma_table_functions()[0].name(), "f");
  EXPECT_EQ(a.ma_table_constants()[0].name(), "N");
  EXPECT_EQ(a.action(0), "o");
  EXPECT_EQ(a.capacite_transitions(), 8);
  EXPECT_EQ(a.encapsulated(), 0);
}

// Under model 0 arcs do not join anything: each state stays a component by itself. Under model 1
// the arc from 0 to 1 merges the two states as soon as it is added.
TEST(container, components_under_models_0_and_1) {
  zel_tpen_fichier basic = make_automaton(0, 3, {});
  EXPECT_EQ(basic.mes_composantes(), (list_composantes{{0}, {1}, {2}}));
  basic.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));
  EXPECT_EQ(basic.mes_composantes(), (list_composantes{{0}, {1}, {2}}));

  zel_tpen_fichier parallel = make_automaton(1, 3, {});
  EXPECT_EQ(parallel.mes_composantes(), (list_composantes{{0}, {1}, {2}}));
  parallel.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));
  EXPECT_EQ(parallel.mes_composantes(), (list_composantes{{0, 1}, {2}}));
}

// Each added state's one-state component is owed until the list is read:
// whatever happens in between, the list must read as if it had been
// appended at once.
TEST(container, one_state_components_of_added_states) {
  // Traced through: four states less one leave three components, and the next addition makes a
  // fourth. The copy is taken before that fourth one has been read, so it has to carry the pending
  // work along; its own addition makes five, while the source stays at four.
  zel_tpen_fichier a = make_automaton(0, 4, {});
  a.sup_etat(1);
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0}, {1}, {2}}));
  a.add_fin_etat(zel_tpen_etat());
  a.def_modele(1);
  zel_tpen_fichier copy(a);
  copy.add_fin_etat(zel_tpen_etat());
  EXPECT_EQ(copy.mes_composantes(), (list_composantes{{0}, {1}, {2}, {3}, {4}}));
  // Loading a state table leaves the list as the additions made it.
  a.parse_etats(list_etats(2));
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0}, {1}, {2}, {3}}));
  // The loaded table has two states but the list still shows four components; only this call
  // brings the list in line with the table.
  a.update_simple_connexite();
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0}, {1}}));
  a.clear();
  a.add_fin_etat(zel_tpen_etat());
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0}}));
}

// The expected lists fix the order within a component as well, which follows the search from its
// lowest state. With arcs 4 to 3, 0 to 1 and 3 to 1, state 0 leads to 1, 1 back to 3, and 3 back
// to 4, giving 0, 1, 3, 4 and leaving 2 alone. An end of -1 joins nothing, nor does a loop. Model
// 7 has no table rules of its own, yet its arcs join states too.
TEST(container, components_follow_arcs_both_ways_in_queue_order) {
  const struct {
    int modele;
    int n;
    std::vector<arc> arcs;
    list_composantes expected;
  } cases[] = {
      {1, 3, {{2, 0}, {1, 2}}, {{0, 2, 1}}},
      {1, 3, {{-1, 1}}, {{0}, {1}, {2}}},
      {1, 3, {{1, -1}, {2, 2}}, {{0}, {1}, {2}}},
      // From 0: upstream states of entering arcs first, then downstream ones.
      {2, 4, {{0, 1}, {2, 0}, {3, 1}}, {{0, 2, 1, 3}}},
      {3, 5, {{4, 3}, {0, 1}, {3, 1}}, {{0, 1, 3, 4}, {2}}},
      // An identifier that names no state is not followed.
      {1, 3, {{0, 5}, {7, 2}}, {{0}, {1}, {2}}},
      {7, 2, {{1, 0}}, {{0, 1}}},
  };
  for (const auto& c : cases) {
    const zel_tpen_fichier a = make_automaton(c.modele, c.n, c.arcs);
    EXPECT_EQ(a.mes_composantes(), c.expected) << "model " << c.modele;
  }
}

TEST(container, components_are_those_of_the_time_they_were_due) {
  // Changes under model 1 recompute; under model 0 the list only grows by
  // one singleton per state added.
  zel_tpen_fichier a = make_automaton(1, 3, {{0, 1}});
  // Leaving model 1 keeps the component {0, 1} found so far. The arc from 1 to 2 added afterwards
  // no longer merges anything, and the new state 3 is appended alone.
  a.def_modele(0);
  a.add_fin_transition(zel_tpen_transition(1, 2, 0, 0));
  a.add_fin_etat(zel_tpen_etat());
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0, 1}, {2}, {3}}));

  // An arc to a state that does not exist yet is not followed then; the
  // states added later are singletons until the next recomputation.
  zel_tpen_fichier b = make_automaton(1, 3, {{0, 5}});
  for (int k = 0; k < 3; ++k) b.add_fin_etat(zel_tpen_etat());
  EXPECT_EQ(b.mes_composantes(), (list_composantes{{0}, {1}, {2}, {3}, {4}, {5}}));
  // State 5 exists by now, so the arc stored at the start is followed and joins it to state 0.
  b.update_simple_connexite();
  EXPECT_EQ(b.mes_composantes(), (list_composantes{{0, 5}, {1}, {2}, {3}, {4}}));

  // A change made in place through the table is seen only when recomputed.
  zel_tpen_fichier c = make_automaton(1, 3, {{0, 1}});
  // Writing through the table pointer bypasses the container, which cannot notice that the arc now
  // leads to state 2.
  c.ma_table_transitions()[0].modif_ident_etat_aval(2);
  EXPECT_EQ(c.mes_composantes(), (list_composantes{{0, 1}, {2}}));
  c.update_simple_connexite();
  EXPECT_EQ(c.mes_composantes(), (list_composantes{{0, 2}, {1}}));
}

// The parse functions only store their tables, so no component is pending from them. The list
// stays empty under these two models even though the two loaded states are joined by an arc.
TEST(container, update_simple_connexite_does_nothing_under_models_minus1_and_0) {
  for (int modele : {-1, 0}) {
    zel_tpen_fichier a;
    a.def_modele(modele);
    a.parse_etats({zel_tpen_etat(), zel_tpen_etat()});
    a.parse_transitions({zel_tpen_transition(0, 1, 0, 0)});
    a.update_simple_connexite();
    EXPECT_TRUE(a.mes_composantes().empty()) << modele;
  }
}

// The slot count doubles when an addition finds the slots full: the 9th transition takes it from 8
// to 16, the 17th to 32 and the 33rd to 64. The steps are cumulative, so one container is filled
// throughout.
TEST(container, transition_capacity_doubles_from_8) {
  zel_tpen_fichier a = make_automaton(0, 1, {});
  const struct {
    int count;
    int capacity;
  } steps[] = {{1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64}};
  for (const auto& step : steps) {
    while (a.nbr_transitions() < step.count) a.add_fin_transition(zel_tpen_transition(0, 0, 0, 0));
    EXPECT_EQ(a.capacite_transitions(), step.capacity) << step.count;
  }
  // The loops all leave state 0, and growing the table must not lose or repeat an entry of its
  // list.
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post().size(), 33u);
}

// Reserving is for speed only: the tables are filled in place, while the
// slot count shown still doubles from 8.
TEST(container, reserved_tables_fill_in_place_with_the_same_capacity_rule) {
  zel_tpen_fichier a;
  a.def_modele(0);
  a.reserve_etats(40);
  a.reserve_transitions(100);
  EXPECT_EQ(a.nbr_etats(), 0);
  EXPECT_EQ(a.nbr_transitions(), 0);
  EXPECT_EQ(a.capacite_transitions(), 8);
  a.add_fin_etat(zel_tpen_etat());
  a.add_fin_transition(zel_tpen_transition(-1, 0, 0, 0));
  // The addresses are taken once the first entries are in. A later move of either table to larger
  // storage would change them, and that is what the comparison after the loops looks for.
  const zel_tpen_etat* states = a.ma_table_etats();
  const zel_tpen_transition* transitions = a.ma_table_transitions();
  for (int k = 1; k < 40; ++k) a.add_fin_etat(zel_tpen_etat());
  // The upstream state is k % 40, so state 1 gets transitions 1, 41 and 81, while state 0 is the
  // target of all 100.
  for (int k = 1; k < 100; ++k) a.add_fin_transition(zel_tpen_transition(k % 40, 0, 0, 0));
  EXPECT_EQ(a.ma_table_etats(), states);
  EXPECT_EQ(a.ma_table_transitions(), transitions);
  // The count shown ignores the reservation and follows the doubling: 8, 16, 32, 64, 128 for 100
  // transitions.
  EXPECT_EQ(a.capacite_transitions(), 128);
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_pre().size(), 100u);
  EXPECT_EQ(a.ma_table_etats()[1].mes_transitions_post(), (list_int{1, 41, 81}));
  // Past the reservation the tables keep growing as usual.
  a.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));
  EXPECT_EQ(a.nbr_transitions(), 101);
  // A reservation of zero or fewer entries is accepted and changes nothing.
  a.reserve_transitions(-1);
  a.reserve_etats(0);
  EXPECT_EQ(a.nbr_etats(), 40);
}

// A loaded list that fits keeps the slot count: 5 transitions leave 8. A longer one sets the count
// to its exact length, 20 and not the next doubling 32, and the following addition doubles that to
// 40. Loading an empty list does not shrink it again.
TEST(container, parse_transitions_keeps_or_adapts_capacity) {
  zel_tpen_fichier a;
  a.parse_transitions(list_transitions(5, zel_tpen_transition()));
  EXPECT_EQ(a.capacite_transitions(), 8);
  EXPECT_EQ(a.nbr_transitions(), 5);
  a.parse_transitions(list_transitions(20, zel_tpen_transition()));
  EXPECT_EQ(a.capacite_transitions(), 20);
  a.add_fin_transition(zel_tpen_transition());
  EXPECT_EQ(a.capacite_transitions(), 40);
  a.parse_transitions({});
  EXPECT_EQ(a.capacite_transitions(), 40);
  EXPECT_EQ(a.nbr_transitions(), 0);
}

// The arc from 0 to 5 appears in the list of its existing end only. Rebuilding the lists gives the
// same result as the addition did, and asking for the successors of state 0 leaves out the state
// that does not exist.
TEST(container, arcs_to_missing_states_are_stored_but_not_listed) {
  zel_tpen_fichier a = make_automaton(0, 3, {{0, 5}});
  EXPECT_EQ(a.nbr_transitions(), 1);
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{0}));
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(a.ma_table_etats()[s].mes_transitions_pre().empty());
  a.raj_pre_post_transitions();
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{0}));
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(a.ma_table_etats()[s].mes_transitions_pre().empty());
  EXPECT_EQ(a.ident_etats_post(0), list_int{});
}

// The lists hold transition indices in table order. Transition 2 is a loop on state 1 and so
// stands in both lists of that state, and state 1 counts among its own predecessors. State
// identifiers out of range give an empty list. State 2 has no leaving transition, which makes it
// the one sink.
TEST(container, pre_and_post_lists_follow_additions) {
  const zel_tpen_fichier a = make_automaton(0, 3, {{-1, 0}, {0, 1}, {1, 1}, {1, 2}, {0, 2}});
  const zel_tpen_etat* s = a.ma_table_etats();
  EXPECT_EQ(s[0].mes_transitions_pre(), (list_int{0}));
  EXPECT_EQ(s[0].mes_transitions_post(), (list_int{1, 4}));
  EXPECT_EQ(s[1].mes_transitions_pre(), (list_int{1, 2}));
  EXPECT_EQ(s[1].mes_transitions_post(), (list_int{2, 3}));
  EXPECT_EQ(s[2].mes_transitions_pre(), (list_int{3, 4}));
  EXPECT_EQ(a.ident_etats_pre(0), list_int{});  // the initial transition has no upstream
  EXPECT_EQ(a.ident_etats_pre(1), (list_int{0, 1}));
  EXPECT_EQ(a.ident_etats_post(0), (list_int{1, 2}));
  EXPECT_EQ(a.ident_etats_post(-1), list_int{});
  EXPECT_EQ(a.ident_etats_pre(3), list_int{});
  EXPECT_EQ(a.liste_etats_puits(), (list_int{2}));
}

// A type already in the table is not added again, through either overload. The cast picks the
// const char* overload, where a null pointer adds nothing.
TEST(container, add_type_once) {
  zel_tpen_fichier a;
  a.add_type("bool");
  a.add_type(String("bool"));
  a.add_type("int");
  a.add_type(static_cast<const char*>(nullptr));
  EXPECT_EQ(a.nbr_types(), 2);
  EXPECT_EQ(a.ma_table_types()[0], "bool");
  EXPECT_EQ(a.ma_table_types()[1], "int");
}

// The container is built under model -1, so the switch alone decides what becomes of the tables.
// Models 0 and 1 empty the sensors, locals, variables and pres. Model 2 moves sensors behind the
// inputs and variables behind the locals, so a and b, c become a, b, c; its pres stay. Model 3
// drops the pres only. Other numbers leave the tables as they are.
TEST(container, def_modele_rules) {
  const struct {
    int modele;
    list_String inputs, sensors, locals, variables;
    int pres;
  } cases[] = {
      {0, {"i"}, {}, {}, {}, 0},
      {1, {"i"}, {}, {}, {}, 0},
      {2, {"i", "s"}, {}, {"a", "b", "c"}, {}, 1},
      {3, {"i"}, {"s"}, {"a"}, {"b", "c"}, 0},
      {-1, {"i"}, {"s"}, {"a"}, {"b", "c"}, 1},
      {9, {"i"}, {"s"}, {"a"}, {"b", "c"}, 1},
  };
  for (const auto& c : cases) {
    zel_tpen_fichier a("m", -1, {}, {var("i")}, {var("s")}, {}, {var("a")}, {var("b"), var("c")},
                       {}, {}, {}, {zel_declaration_pres("pA", "A")}, {});
    a.def_modele(c.modele);
    EXPECT_EQ(a.mon_modele(), c.modele);
    EXPECT_EQ(names_of(a.ma_table_inputs(), a.nbr_inputs()), c.inputs) << c.modele;
    EXPECT_EQ(names_of(a.ma_table_sensors(), a.nbr_sensors()), c.sensors) << c.modele;
    EXPECT_EQ(names_of(a.ma_table_locals(), a.nbr_locals()), c.locals) << c.modele;
    EXPECT_EQ(names_of(a.ma_table_variables(), a.nbr_variables()), c.variables) << c.modele;
    EXPECT_EQ(a.nbr_pres(), c.pres) << c.modele;
  }
}

// Removing state 1 takes the arcs 0 to 1 and 1 to 2 with it. Former state 2 becomes state 1, so
// the remaining arc 2 to 0 reads 1 to 0 and has index 0. Under model 1 that arc still joins the
// two states; under model 0 they stay separate.
TEST(container, sup_etat_removes_its_transitions_and_renumbers) {
  for (int modele : {0, 1}) {
    zel_tpen_fichier a = make_automaton(modele, 3, {{0, 1}, {1, 2}, {2, 0}});
    a.sup_etat(1);
    EXPECT_EQ(state_names(a), (list_String{"s0", "s2"}));
    EXPECT_EQ(arcs_of(a), (std::vector<arc>{{1, 0}}));
    const zel_tpen_etat* s = a.ma_table_etats();
    EXPECT_EQ(s[0].mes_transitions_pre(), (list_int{0}));
    EXPECT_TRUE(s[0].mes_transitions_post().empty());
    EXPECT_EQ(s[1].mes_transitions_post(), (list_int{0}));
    EXPECT_TRUE(s[1].mes_transitions_pre().empty());
    const list_composantes expected =
        modele == 0 ? list_composantes{{0}, {1}} : list_composantes{{0, 1}};
    EXPECT_EQ(a.mes_composantes(), expected) << modele;
  }
}

// An upstream of -1 is no state and must not be renumbered or taken for the removed one. The arcs
// 1 to 2 and 2 to 3 go, state 3 becomes 2, and the last arc moves from index 5 to 3, as the post
// list of state 0 shows.
TEST(container, sup_etat_keeps_initial_and_unrelated_transitions) {
  zel_tpen_fichier a = make_automaton(0, 4, {{-1, 0}, {0, 3}, {3, 3}, {1, 2}, {2, 3}, {0, 1}});
  a.sup_etat(2);
  EXPECT_EQ(state_names(a), (list_String{"s0", "s1", "s3"}));
  EXPECT_EQ(arcs_of(a), (std::vector<arc>{{-1, 0}, {0, 2}, {2, 2}, {0, 1}}));
  EXPECT_EQ(a.ma_table_etats()[2].mes_transitions_pre(), (list_int{1, 2}));
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{1, 3}));
}

// Five states and five transitions make 5 the first index past the end of both tables; the other
// two lie far outside on either side. The message is the only effect allowed.
TEST(container, index_errors_on_removal_change_nothing) {
  const struct { int index; } cases[] = {{-1}, {5}, {1 << 30}};
  for (const auto& c : cases) {
    zel_tpen_fichier a = make_automaton(0, 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}});
    testing::internal::CaptureStderr();
    a.sup_transition(c.index);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in zel_tpen_fichier::sup_transition: out of range\n");
    testing::internal::CaptureStderr();
    a.sup_etat(c.index);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in zel_tpen_fichier::sup_etat: out of range\n");
    EXPECT_EQ(a.nbr_transitions(), 5);
    EXPECT_EQ(a.nbr_etats(), 5);
  }
}

// After the first removal the arc 0 to 2 moves from index 2 to 1, and the lists of both its ends
// must follow.
TEST(container, sup_transition_rebuilds_lists) {
  zel_tpen_fichier a = make_automaton(1, 3, {{0, 1}, {1, 2}, {0, 2}});
  a.sup_transition(1);
  EXPECT_EQ(arcs_of(a), (std::vector<arc>{{0, 1}, {0, 2}}));
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{0, 1}));
  EXPECT_EQ(a.ma_table_etats()[2].mes_transitions_pre(), (list_int{1}));
  EXPECT_TRUE(a.ma_table_etats()[1].mes_transitions_post().empty());
  a.sup_transition(0);
  // With the arc 0 to 1 gone as well, the component splits: state 1 is alone and 0 to 2 is the
  // remaining link.
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0, 2}, {1}}));
}

// No table read here holds more than one entry, so 1 is past the end of each of them. The messages
// are matched to the letter, and some include the index while others do not. The operation carries
// its own quotes because they are not the same in every message.
TEST(container, readers_report_index_errors) {
  zel_tpen_fichier a = make_automaton(0, 1, {});
  a.add_fin_input(var("I0"));
  a.add_fin_transition(zel_tpen_transition(-1, 0, 0, 0));
  struct reader_case {
    const char* operation;
    std::function<String(int)> read;
    const char* second_line;  // %d stands for the index
    // What the reader gives back after the message: a question mark for declarations and actions,
    // an empty text for a state or transition, and zero for a count.
    String result;
  };
  const reader_case readers[] = {
      {"'nom_input()'", [&](int i) { return a.nom_input(i); }, "AUCUNE VARIABLE DE CE TYPE", "?"},
      {"'type_input()'", [&](int i) { return a.type_input(i); }, "IDENT %d HORS LIMITE", "?"},
      {"'nom_output()'", [&](int i) { return a.nom_output(i); }, "IDENT %d HORS LIMITE", "?"},
      {"'type_output()'", [&](int i) { return a.type_output(i); }, "IDENT HORS LIMITE", "?"},
      {"'nom_local()'", [&](int i) { return a.nom_local(i); }, "IDENT %d HORS LIMITE", "?"},
      {"'type_local()'", [&](int i) { return a.type_local(i); }, "IDENT HORS LIMITE", "?"},
      {"'nom_module_prog_externe()'", [&](int i) { return a.nom_module_prog_externe(i); },
       "IDENT %d HORS LIMITE", "?"},
      {"'nom_fichier_prog_externe()'", [&](int i) { return a.nom_fichier_prog_externe(i); },
       "IDENT %d HORS LIMITE", "?"},
      {"'chemin_prog_externe()'", [&](int i) { return a.chemin_prog_externe(i); },
       "IDENT %d HORS LIMITE", "?"},
      {"'action()'", [&](int i) { return a.action(i); }, "IDENT %d HORS LIMITE", "?"},
      {"'nom_etat()'", [&](int i) { return a.nom_etat(i); }, "IDENT %d DEMANDE", ""},
      {"'receptivite_transition()'", [&](int i) { return a.receptivite_transition(i); },
       "IDENT %d DEMANDE", ""},
      {"`nbr_actions()'", [&](int i) { return std::to_string(a.nbr_actions(i)); },
       "IDENT ETAT %d DEMANDE", "0"},
  };
  for (const reader_case& r : readers) {
    // The largest int is tried as well because a bounds test that first added to the index would
    // overflow.
    for (int index : {-1, 1, 2147483647}) {
      String second = r.second_line;
      const auto mark = second.find("%d");
      if (mark != String::npos) second.replace(mark, 2, std::to_string(index));
      testing::internal::CaptureStderr();
      EXPECT_EQ(r.read(index), r.result) << r.operation << " " << index;
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                String("PROBLEME DANS L'UTILISATION DE ") + r.operation + ":\n" + second + "\n");
    }
  }
}

// Where a name is declared twice the first entry wins: O1 stands at 1 and 2 in the output table
// and 1 is returned. A name that is not found, a null pointer and an empty table all give -1.
TEST(container, readers_by_index_and_name) {
  zel_tpen_fichier a = make_automaton(0, 2, {});
  a.add_fin_input(zel_declaration_variables("bool", "I0"));
  a.add_fin_input(zel_declaration_variables("int", "N"));
  a.add_fin_input(zel_declaration_variables("bool", "I1"));
  a.add_fin_output(zel_declaration_variables("bool", "O0"));
  a.add_fin_output(zel_declaration_variables("pure", "O1"));
  a.add_fin_output(zel_declaration_variables("bool", "O1"));
  a.add_fin_local(zel_declaration_variables("bool", "L"));
  a.add_fin_action("O0");
  a.add_fin_action("O1");
  // The action is given to the state in place, through the table; nbr_actions() with an index
  // counts the actions of that state and not those of the container.
  a.ma_table_etats()[1].add_action(1);
  zel_tpen_transition t(0, 1, 0, 0);
  t.modif_receptivite("I0 and I1");
  a.add_fin_transition(t);

  testing::internal::CaptureStderr();
  EXPECT_EQ(a.nom_input(1), "N");
  EXPECT_EQ(a.type_input(1), "int");
  EXPECT_EQ(a.nom_output(1), "O1");
  EXPECT_EQ(a.type_output(1), "pure");
  EXPECT_EQ(a.nom_local(0), "L");
  EXPECT_EQ(a.type_local(0), "bool");
  EXPECT_EQ(a.action(1), "O1");
  EXPECT_EQ(a.nom_etat(1), "s1");
  EXPECT_EQ(a.receptivite_transition(0), "I0 and I1");
  EXPECT_EQ(a.nbr_actions(1), 1);
  EXPECT_EQ(a.nbr_actions(0), 0);
  // Valid reads must stay silent; a message here would mean that a bound is off by one.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(a.ident_output("O1"), 1);
  EXPECT_EQ(a.ident_output(String("O0")), 0);
  EXPECT_EQ(a.ident_output("nope"), -1);
  EXPECT_EQ(a.ident_local("L"), 0);
  EXPECT_EQ(a.ident_local(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(a.ident_action("O1"), 1);
  EXPECT_EQ(a.ident_action("O2"), -1);
  EXPECT_EQ(a.ident_etat("s1"), 1);
  EXPECT_EQ(a.ident_etat("s9"), -1);
  EXPECT_EQ(a.nbr_inputs_bool(), 2);
  EXPECT_EQ(a.ens_entrees("bool"), (std::set<String>{"I0", "I1"}));
  EXPECT_EQ(a.ens_entrees("real"), std::set<String>{});

  // Even the empty name finds no state in an empty table.
  const zel_tpen_fichier empty;
  EXPECT_EQ(empty.ident_output("O0"), -1);
  EXPECT_EQ(empty.ident_local("L"), -1);
  EXPECT_EQ(empty.ident_action("O0"), -1);
  EXPECT_EQ(empty.ident_etat(""), -1);
}

// Programs are looked up by module name, not by file name. An unknown module is appended with the
// current directory as its path and the module name as its file name, and the index of the new
// entry is returned. Asking again finds it, so the table stays at two.
TEST(container, ident_et_add_prog_externe_adds_once) {
  zel_tpen_fichier a;
  a.add_fin_progs_externes(zel_declaration_progs("dir", "file", "other", {}, {}, {}));
  const int id = a.ident_et_add_prog_externe("M");
  EXPECT_EQ(id, 1);
  EXPECT_EQ(a.chemin_prog_externe(1), ".");
  EXPECT_EQ(a.nom_fichier_prog_externe(1), "M");
  EXPECT_EQ(a.nom_module_prog_externe(1), "M");
  EXPECT_TRUE(a.ma_table_progs_externes()[1].my_inputs_list().empty());
  EXPECT_EQ(a.ident_et_add_prog_externe("M"), 1);
  EXPECT_EQ(a.ident_et_add_prog_externe("other"), 0);
  EXPECT_EQ(a.nbr_progs_externes(), 2);
}

// A transition may be replaced only by one between the same two states. The upstream end is tested
// first, so when both differ, as with 2 to 2, only that one is reported. The accepted replacement
// comes last, because the refused ones before it must find the old receptivity unchanged.
TEST(container, replace_transition_needs_same_states) {
  zel_tpen_fichier a = make_automaton(0, 3, {{0, 1}});
  zel_tpen_transition same(0, 1, 4, 4);
  same.modif_receptivite("new");
  const struct {
    zel_tpen_transition replacement;
    const char* report;
    const char* receptivity_after;
  } cases[] = {
      {zel_tpen_transition(2, 1, 0, 0),
       "probleme interne dans zel_tpen_fichier::replace_transition() sur l'etat amont\n", ""},
      {zel_tpen_transition(2, 2, 0, 0),
       "probleme interne dans zel_tpen_fichier::replace_transition() sur l'etat amont\n", ""},
      {zel_tpen_transition(0, 2, 0, 0),
       "probleme interne dans zel_tpen_fichier::replace_transition() sur l'etat aval\n", ""},
      {same, "", "new"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    a.replace_transition(0, c.replacement);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
    EXPECT_EQ(a.receptivite_transition(0), c.receptivity_after);
  }
  testing::internal::CaptureStderr();
  // An index outside the table is ignored without a message, unlike in the functions that remove
  // entries.
  a.replace_transition(1, same);
  a.replace_transition(-1, same);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(a.nbr_transitions(), 1);
}

// The container with actions A0..A4 named by a state and two transitions.
zel_tpen_fichier with_actions() {
  // Made so that several rules show at once: A1 is named by nothing, identifier 7 names no action,
  // and the lists are not sorted, so a change of order can be seen.
  zel_tpen_fichier a = make_automaton(0, 2, {{0, 1}, {1, 0}});
  for (int k = 0; k < 5; ++k) a.add_fin_action("A" + std::to_string(k));
  for (int id : {4, 0, 3}) a.ma_table_etats()[0].add_action(id);
  a.ma_table_transitions()[0].modif_actions({3, 4, 7, 0});
  a.ma_table_transitions()[1].modif_actions({2});
  return a;
}

// Removing action i renumbers each identifier above it by one step of replace_action(), and each
// step that applies turns the lists round, so the final order depends on the number of steps. The
// test repeats those steps by hand, in ascending order so that a number is vacated before the next
// one moves into it.
TEST(container, sup_action_equals_one_replacement_per_identifier_above) {
  for (int i = 0; i < 5; ++i) {
    zel_tpen_fichier removed = with_actions();
    removed.sup_action(i);
    zel_tpen_fichier stepped = with_actions();
    for (int j = i + 1; j < 5; ++j) stepped.replace_action(j, j - 1);
    EXPECT_EQ(removed.nbr_actions(), 4);
    // Names below i keep their place; those from i on come from one entry further up.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(removed.action(k), "A" + std::to_string(k < i ? k : k + 1));
    EXPECT_EQ(removed.ma_table_etats()[0].mes_actions(), stepped.ma_table_etats()[0].mes_actions())
        << i;
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(removed.ma_table_transitions()[t].mes_actions(),
                stepped.ma_table_transitions()[t].mes_actions())
          << i;
    }
  }
  zel_tpen_fichier a = with_actions();
  // The list 4, 0, 3 becomes 3, 0, 3: the 4 moves down to 3, while the 3 that named the removed
  // action is kept and now names the former A4.
  a.sup_action(3);
  EXPECT_EQ(a.ma_table_etats()[0].mes_actions(), (list_int{3, 0, 3}));  // one step: reversed
  a.sup_action(5);
  a.sup_action(-1);
  EXPECT_EQ(a.nbr_actions(), 4);
}

// Unlike sup_action(), this keeps the order of the lists. With A1 gone the identifiers above it
// drop by one, so 4, 0, 3 becomes 3, 0, 2.
TEST(container, internal_raj_actions_drops_unnamed_actions) {
  zel_tpen_fichier a = with_actions();
  a.internal_raj_actions();
  // A1 is named by nothing; 7 names no action and stays as it is.
  EXPECT_EQ(a.nbr_actions(), 4);
  EXPECT_EQ(a.action(1), "A2");
  EXPECT_EQ(a.ma_table_etats()[0].mes_actions(), (list_int{3, 0, 2}));
  EXPECT_EQ(a.ma_table_transitions()[0].mes_actions(), (list_int{2, 3, 7, 0}));
  EXPECT_EQ(a.ma_table_transitions()[1].mes_actions(), (list_int{1}));

  // With no list naming them, both actions go; the second call shows that an empty action table is
  // accepted.
  zel_tpen_fichier none = make_automaton(0, 1, {});
  none.add_fin_action("x");
  none.add_fin_action("y");
  none.internal_raj_actions();
  EXPECT_EQ(none.nbr_actions(), 0);
  none.internal_raj_actions();
  EXPECT_EQ(none.nbr_actions(), 0);
}

// Replacing 3 by 1 turns 4, 0, 3 into 1, 0, 4. The unknown identifier 7 is carried along like the
// rest.
TEST(container, replace_action_everywhere_reverses_lists) {
  zel_tpen_fichier a = with_actions();
  a.replace_action(3, 1);
  EXPECT_EQ(a.ma_table_etats()[0].mes_actions(), (list_int{1, 0, 4}));
  EXPECT_EQ(a.ma_table_transitions()[0].mes_actions(), (list_int{0, 7, 4, 1}));
}

// The output behind the removed one moves up, and indices outside the table are ignored. Clearing
// the inputs and locals must leave the outputs alone.
TEST(container, sup_output_and_table_clearing) {
  zel_tpen_fichier a;
  for (const char* o : {"O0", "O1", "O2"}) a.add_fin_output(var(o));
  a.sup_output(1);
  a.sup_output(7);
  a.sup_output(-1);
  EXPECT_EQ(names_of(a.ma_table_outputs(), a.nbr_outputs()), (list_String{"O0", "O2"}));
  a.add_fin_input(var("I"));
  a.add_fin_local(var("L"));
  a.efface_table_inputs();
  a.efface_table_locals();
  EXPECT_EQ(a.nbr_inputs(), 0);
  EXPECT_EQ(a.nbr_locals(), 0);
  EXPECT_EQ(a.nbr_outputs(), 2);
}

// Nine transitions push the slot count to 16 first, so the 8 seen afterwards shows a real reset.
// Model, module name and encapsulation flag describe the container and not its contents, and they
// survive.
TEST(container, clear_keeps_model_module_and_flag) {
  zel_tpen_fichier a = make_automaton(1, 3, {});
  for (int k = 0; k < 9; ++k) a.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));
  a.add_type("bool");
  a.add_fin_action("x");
  a.add_fin_pre(zel_declaration_pres("p", "q"));
  a.def_nom_module("mod");
  a.set_encapsulation();
  a.clear();
  EXPECT_EQ(a.nbr_etats() + a.nbr_transitions() + a.nbr_types() + a.nbr_actions() + a.nbr_pres(),
            0);
  EXPECT_TRUE(a.mes_composantes().empty());
  EXPECT_EQ(a.capacite_transitions(), 8);
  EXPECT_EQ(a.mon_modele(), 1);
  EXPECT_EQ(a.mon_nom_module(), "mod");
  EXPECT_EQ(a.encapsulated(), 1);
  // Numbering starts again from 0 after clearing, and no list or component of the old states may
  // come back.
  a.add_fin_etat(zel_tpen_etat());
  a.add_fin_transition(zel_tpen_transition(0, 0, 0, 0));
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{0}));
  EXPECT_EQ(a.mes_composantes(), (list_composantes{{0}}));
}

// With nine transitions the slot count is 16, and the copy takes that over together with the
// stamp. Renaming a state and removing a transition in the copy must not reach the source, whose
// lists still describe all nine.
TEST(container, copies_are_deep) {
  zel_tpen_fichier a = make_automaton(1, 2, {{0, 1}});
  for (int k = 0; k < 8; ++k) a.add_fin_transition(zel_tpen_transition(1, 0, 0, 0));
  zel_tpen_fichier b(a);
  EXPECT_EQ(b.ma_modif_signature(), a.ma_modif_signature());
  EXPECT_EQ(b.capacite_transitions(), 16);
  b.ma_table_etats()[0].replace_nom("changed");
  b.sup_transition(0);
  EXPECT_EQ(a.nom_etat(0), "s0");
  EXPECT_EQ(a.nbr_transitions(), 9);
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{0}));
  // Assignment to an existing container has to bring the components along as well.
  zel_tpen_fichier c;
  c = a;
  EXPECT_EQ(c.nbr_transitions(), 9);
  EXPECT_EQ(c.mes_composantes(), (list_composantes{{0, 1}}));
}

// Under model 2 the diameter of a state with a run follows the length of the run's module name: 17
// characters give 5, and two give 1. A run index that names no program also gives 1, while -1, no
// run, keeps the 3 set by hand. Under model 1 every state is set to 1, including that one.
TEST(container, normalise_diametre_etats) {
  zel_tpen_fichier a = make_automaton(2, 0, {});
  a.add_fin_progs_externes(zel_declaration_progs(".", "f", String(17, 'm'), {}, {}, {}));
  a.add_fin_progs_externes(zel_declaration_progs(".", "f", "ab", {}, {}, {}));
  const int runs[] = {0, 1, -1, 5};
  for (int run : runs) {
    // The index in the run instance refers to the table of external programs filled above.
    zel_tpen_etat e(1, "s", 0, 0, zel_run_instance(run, ""));
    e.change_mon_diametre(3.0);
    a.add_fin_etat(e);
  }
  a.normalise_diametre_etats();
  const double expected[] = {5.0, 1.0, 3.0, 1.0};
  for (int k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(a.ma_table_etats()[k].mon_diametre(), expected[k]) << k;

  a.def_modele(1);
  a.normalise_diametre_etats();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a.ma_table_etats()[k].mon_diametre(), 1.0) << k;
}

// The new state takes index 2, and both initial transitions are turned towards it. A single
// transition then leads from it to state 1, the target of the last initial transition in the table
// and not of the first. Its receptivity is the text 1.
TEST(container, add_bootstate_redirects_initial_transitions) {
  zel_tpen_fichier a = make_automaton(0, 2, {{-1, 0}, {0, 1}, {-1, 1}});
  a.add_bootstate();
  ASSERT_EQ(a.nbr_etats(), 3);
  EXPECT_EQ(a.nom_etat(2), "bootstate");
  EXPECT_EQ(arcs_of(a), (std::vector<arc>{{-1, 2}, {0, 1}, {-1, 2}, {2, 1}}));
  const zel_tpen_transition& start = a.ma_table_transitions()[3];
  EXPECT_EQ(start.ma_receptivite(), "1");
  EXPECT_EQ(start.posx_receptivite(), 0.0);
  EXPECT_EQ(start.posy_receptivite(), 0.0);
  // The redirected transitions stay in the former target's pre list until
  // the lists are rebuilt.
  EXPECT_EQ(a.ma_table_etats()[1].mes_transitions_pre(), (list_int{1, 2, 3}));
  EXPECT_EQ(a.ma_table_etats()[2].mes_transitions_pre(), list_int{});
  // Rebuilding drops the stale entry 2 from state 1 and gives the boot state the two redirected
  // transitions.
  a.raj_pre_post_transitions();
  EXPECT_EQ(a.ma_table_etats()[1].mes_transitions_pre(), (list_int{1, 3}));
  EXPECT_EQ(a.ma_table_etats()[2].mes_transitions_pre(), (list_int{0, 2}));
  EXPECT_EQ(a.ma_table_etats()[2].mes_transitions_post(), (list_int{3}));
}

TEST(container_DeathTest, add_bootstate_ends_the_process_when_it_cannot_work) {
  // Runs the statement in a freshly started copy of the test program instead of a plain fork,
  // which is more dependable when threads exist. The exit then ends only that child process.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Model 1 is refused although the automaton does have an initial transition. The expected text
  // is a regular expression, hence the escaped dots.
  EXPECT_EXIT(
      {
        zel_tpen_fichier a = make_automaton(1, 1, {{-1, 0}});
        a.add_bootstate();
      },
      testing::ExitedWithCode(1),
      "ERROR: adding a boot state is not implemented about this model \\.\\.\\.");
  // The model is supported here, but the only transition is a loop on state 0, so there is nothing
  // to redirect.
  EXPECT_EXIT(
      {
        zel_tpen_fichier a = make_automaton(0, 1, {{0, 0}});
        a.add_bootstate();
      },
      testing::ExitedWithCode(1), "ERROR: no initial state found !");
}

// Setting the flag twice leaves it at 1: it is a flag, not a counter.
TEST(container, module_and_encapsulation) {
  zel_tpen_fichier a;
  a.def_nom_module("m");
  EXPECT_EQ(a.mon_nom_module(), "m");
  a.set_encapsulation();
  a.set_encapsulation();
  EXPECT_EQ(a.encapsulated(), 1);
}

// ------------------------------------------------------------ modification stamp

std::uint32_t stamp_now() {
  // Repeats the stamp's formula: the seconds are taken modulo 31536000, which is 365 days of 86400
  // seconds, and turned into microseconds in 64 bits. The product can exceed 32 bits, so the cast
  // keeps the low half and the value wraps about every 71 minutes.
  time_of_day now{};
  gettimeofday(&now, nullptr);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec % 31536000) * 1000000u +
                                    static_cast<std::uint64_t>(now.tv_usec));
}

TEST(container, stamp_is_microseconds_within_the_year) {
  zel_tpen_fichier a;
  // The action is added between two readings of the clock, so its stamp has to lie between them.
  // If before were 4294967290 and the stamp 4, the unsigned difference would be 10, although the
  // stamp is the smaller number.
  const std::uint32_t before = stamp_now();
  a.add_fin_action("x");
  const std::uint32_t after = stamp_now();
  const std::uint32_t stamp = static_cast<std::uint32_t>(a.ma_modif_signature());
  // Unsigned differences stay right across the 32-bit wrap.
  EXPECT_LE(stamp - before, after - before);
}

// The stamp follows the call and not its effect: adding a known type or having a replacement
// refused changes it, while an index out of range does not. Loading tables, reserving, recomputing
// derived lists and reading leave it alone.
TEST(container, stamp_changes_only_with_modifications) {
  struct stamp_case {
    const char* operation;
    std::function<void(zel_tpen_fichier&)> run;
    bool changes;
  };
  const stamp_case cases[] = {
      {"add_type of a known type", [](zel_tpen_fichier& a) { a.add_type("bool"); }, true},
      {"add_fin_etat", [](zel_tpen_fichier& a) { a.add_fin_etat(zel_tpen_etat()); }, true},
      {"add_fin_transition",
       [](zel_tpen_fichier& a) { a.add_fin_transition(zel_tpen_transition()); }, true},
      {"def_modele", [](zel_tpen_fichier& a) { a.def_modele(1); }, true},
      {"def_nom_module", [](zel_tpen_fichier& a) { a.def_nom_module("x"); }, true},
      {"sup_transition", [](zel_tpen_fichier& a) { a.sup_transition(0); }, true},
      {"sup_etat", [](zel_tpen_fichier& a) { a.sup_etat(0); }, true},
      {"refused replace_transition",
       [](zel_tpen_fichier& a) { a.replace_transition(0, zel_tpen_transition()); }, true},
      {"replace_action", [](zel_tpen_fichier& a) { a.replace_action(0, 1); }, true},
      {"clear", [](zel_tpen_fichier& a) { a.clear(); }, true},
      {"change_modif_signature", [](zel_tpen_fichier& a) { a.change_modif_signature(); }, true},
      {"sup_transition out of range", [](zel_tpen_fichier& a) { a.sup_transition(9); }, false},
      {"sup_etat out of range", [](zel_tpen_fichier& a) { a.sup_etat(9); }, false},
      {"sup_output out of range", [](zel_tpen_fichier& a) { a.sup_output(9); }, false},
      {"sup_action out of range", [](zel_tpen_fichier& a) { a.sup_action(9); }, false},
      {"replace_transition out of range",
       [](zel_tpen_fichier& a) { a.replace_transition(9, zel_tpen_transition()); }, false},
      {"set_encapsulation", [](zel_tpen_fichier& a) { a.set_encapsulation(); }, false},
      {"reserve_etats and reserve_transitions",
       [](zel_tpen_fichier& a) {
         a.reserve_etats(1000);
         a.reserve_transitions(1000);
       },
       false},
      {"parse_etats", [](zel_tpen_fichier& a) { a.parse_etats({}); }, false},
      {"parse_transitions", [](zel_tpen_fichier& a) { a.parse_transitions({}); }, false},
      {"normalise_diametre_etats", [](zel_tpen_fichier& a) { a.normalise_diametre_etats(); },
       false},
      {"update_simple_connexite", [](zel_tpen_fichier& a) { a.update_simple_connexite(); }, false},
      {"raj_pre_post_transitions", [](zel_tpen_fichier& a) { a.raj_pre_post_transitions(); },
       false},
      {"readers",
       [](zel_tpen_fichier& a) {
         // The results are dropped on purpose; mes_composantes() in particular may complete
         // pending work, which must not count as a modification.
         a.liste_etats_puits();
         a.mes_composantes();
         a.ident_etat("s0");
       },
       false},
  };
  for (const stamp_case& c : cases) {
    // Each case gets its own container, as several of them remove or clear what the others need.
    zel_tpen_fichier a = make_automaton(0, 2, {{0, 1}, {1, 0}});
    // Added before the stamp is read, so that the first case really meets a type that is already
    // known.
    a.add_type("bool");
    const int before = a.ma_modif_signature();
    usleep(2000);  // at least 3 ms: a new stamp is bound to differ
    c.run(a);
    EXPECT_EQ(a.ma_modif_signature() != before, c.changes) << c.operation;
  }
}

}  // namespace
}  // namespace zel
