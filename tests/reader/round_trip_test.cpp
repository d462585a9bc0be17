// What the writer writes, the reader reads back: golden files of the current
// and older forms, randomly built automata of every section and model, and
// the few things a file cannot carry.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "model/container.h"
#include "reader/parse_zel.h"
#include "reader/reader_test_support.h"

namespace zel {
namespace {

using testing_support::load;
using testing_support::load_text;
using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;
using testing_support::written;

// Checks the reader and the writer against each other through real files in scratch directories.
// The golden test loads stored inputs and compares the rewritten text, the log and the error
// stream with stored results. The random and the large test build a container in memory, write it,
// load it and write it again, and expect identical bytes. The tests of limits start mostly from
// one tiny automaton, change one thing and pin down how the load fails or what comes back
// different. A stored file that cannot be opened reads as an empty string, so it shows up as a
// mismatch.
String data(const String& name) { return String(ZEL_READER_TEST_DATA) + "/" + name; }

// ---------------------------------------------------------------- golden files

struct golden_case {
  // Stem of the input: ".zel" is appended both to find the stored file and to name the copy that
  // is loaded.
  const char* file;
  const char* expected_zel;  // what the writer makes of the loaded container
  // Compared with the log found beside the loaded copy, not with anything printed.
  const char* expected_log;
  // Must equal the whole captured error stream, so an empty string demands a silent load.
  String expected_err;
};

TEST(round_trip, golden_files_of_the_current_and_older_forms) {
  // The current form is its own expected output, so the writer must reproduce it byte for byte;
  // the older forms are rewritten and need a separate expected file.
  const std::vector<golden_case> cases = {
      {"current_form", "current_form.zel", "current_form.expected.log", ""},
      {"legacy_v0", "legacy_v0.expected.zel", "legacy_v0.expected.log", ""},
      {"legacy_before_1_3", "legacy_before_1_3.expected.zel", "legacy_before_1_3.expected.log",
       "Construction de la table des actions a partir de celle des outputs...\n"},
      {"legacy_before_3_6", "legacy_before_3_6.expected.zel", "legacy_before_3_6.expected.log", ""},
      {"legacy_encapsulation", "legacy_encapsulation.expected.zel",
       "legacy_encapsulation.expected.log", ""},
  };
  for (const golden_case& c : cases) {
    // A new directory per case keeps one case's log and rewritten file from being read by the
    // next.
    scratch_dir dir;
    const String name = String(c.file) + ".zel";
    const auto r = load_text(dir, read_file(data(name)), name);
    // A failed load ends the whole test here, because the lines below dereference the container;
    // the later cases are then not run.
    ASSERT_NE(r.container, nullptr) << c.file << ": " << r.err;
    EXPECT_EQ(r.err, c.expected_err) << c.file;
    // The name is an argument of the writer, so the one read from the file is handed back to it.
    // The output goes to "written.zel" and leaves the loaded copy alone.
    EXPECT_EQ(written(*r.container, dir, r.container->mon_nom_module()),
              read_file(data(c.expected_zel)))
        << c.file;
    // The log is named after the full file name, extension included: legacy_v0.zel gives
    // legacy_v0.zel.log.
    EXPECT_EQ(read_file(dir / (name + ".log")), read_file(data(c.expected_log))) << c.file;
  }
}

TEST(round_trip, current_form_fills_every_table) {
  scratch_dir dir;
  const auto r = load_text(dir, read_file(data("current_form.zel")));
  ASSERT_NE(r.container, nullptr) << r.err;
  const zel_tpen_fichier& a = *r.container;
  EXPECT_EQ(a.mon_nom_module(), "full");
  EXPECT_EQ(a.mon_modele(), 3);
  EXPECT_EQ(a.nbr_types(), 2);
  EXPECT_EQ(a.nbr_inputs(), 2);
  EXPECT_EQ(a.nbr_sensors(), 1);
  EXPECT_EQ(a.nbr_outputs(), 1);
  EXPECT_EQ(a.nbr_locals(), 1);
  EXPECT_EQ(a.nbr_variables(), 1);
  // The counts that guard an index below are asserted, so a short table stops the test instead of
  // being read past its end.
  ASSERT_EQ(a.nbr_progs_externes(), 2);
  EXPECT_EQ(a.ma_table_progs_externes()[0].my_inputs_list().size(), 2u);
  EXPECT_EQ(a.ma_table_progs_externes()[0].my_outputs_list().size(), 1u);
  EXPECT_EQ(a.nbr_functions(), 2);
  EXPECT_EQ(a.nbr_constants(), 3);
  EXPECT_EQ(a.nbr_pres(), 2);
  EXPECT_EQ(a.nbr_actions(), 2);
  ASSERT_EQ(a.nbr_etats(), 3);
  ASSERT_EQ(a.nbr_transitions(), 4);
  // The text holds a real line break, so a quoted text may span lines in the file.
  EXPECT_EQ(a.nom_etat(2), "multi\nline");
  EXPECT_EQ(a.ma_table_etats()[1].mes_renomages_param_run(), "A\\B,C\\D");
  // The lists hold indexes into the transition table: state 0 has 1 in one list and 0 and 3 in the
  // other, all below the count of 4 asserted above.
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_post(), (list_int{1}));
  EXPECT_EQ(a.ma_table_etats()[0].mes_transitions_pre(), (list_int{0, 3}));
  EXPECT_EQ(a.ma_table_transitions()[2].liste_positions(), (list_double{2.5, 3, 3.5, -3}));
  EXPECT_EQ(a.ma_table_transitions()[3].mon_type_trans(), 3);
  EXPECT_EQ(a.ma_table_transitions()[3].ma_priorite(), 7);
  // Under model 3 a state that runs a program is as wide as its module name.
  EXPECT_DOUBLE_EQ(a.ma_table_etats()[1].mon_diametre(), 12 / 3.4);
  EXPECT_EQ(a.encapsulated(), 0);
}

// ---------------------------------------------------------------- random automata

// Names the writer puts right before a colon must not read as keywords.
const std::set<String> kKeywordStems = {"basic_model",
                                        "par_automata_model",
                                        "light_esterel_model",
                                        "synccharts_model",
                                        "vhdl_assign",
                                        "c_assign",
                                        "nusmv_assign",
                                        "lustre_assign",
                                        "esterel_assign",
                                        "NS",
                                        "FS",
                                        "Name",
                                        "Type",
                                        "Input",
                                        "Sensor",
                                        "Output",
                                        "Local",
                                        "Variable",
                                        "Action",
                                        "Pre",
                                        "Star",
                                        "Encapsulation",
                                        "Run",
                                        "Function",
                                        "Constant",
                                        "Transition",
                                        "To",
                                        "From",
                                        "By"};

// Draws an automaton from one seeded generator. Every draw advances the same state, so adding,
// removing or reordering a draw changes what the seeds produce from there on. Where two arguments
// of one call both draw, the compiler picks their order, so a seed reported by a failing test is
// best replayed with the same compiler.
class random_automaton_builder {
 public:
  explicit random_automaton_builder(unsigned seed) : rng_(seed) {}

  // Gives 0 to n - 1. n must be positive: zero would divide by zero, which is why identifier
  // checks the table size first.
  int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  // below(100) gives 0 to 99, so 0 is never true, 100 is always true, and 85 holds for the draws 0
  // to 84.
  bool chance(int percent) { return below(100) < percent; }

  // A word of letters, digits and underscores that is no number and no
  // keyword stem.
  String word() {
    // Without digits here a word cannot start like a number; kRest adds them for the later
    // characters.
    static const char kFirst[] = "abcxyzABCXYZ_";
    static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    for (;;) {
      String w(1, kFirst[below(sizeof kFirst - 1)]);
      // The count is drawn once, 0 to 9, so a word has 1 to 10 characters. The - 1 after sizeof
      // leaves out the terminating zero of the array.
      for (int n = below(10); n > 0; --n) w += kRest[below(sizeof kRest - 1)];
      // With these first letters and at most ten characters, the stems that can come up are
      // Action, By, Constant and c_assign. Longer words or more first letters would bring others
      // within reach, and the set already covers them.
      if (kKeywordStems.count(w) == 0) return w;
    }
  }

  // Any bytes but the double quote: blanks, line breaks, backslashes,
  // keywords, punctuation, zero and high bytes.
  String text() {
    // The zero byte needs its length spelled out, since a plain literal would end at it and give
    // an empty piece. A piece with a double quote must not be added: the file has no escape for
    // it, and the round trip would fail.
    static const String kPieces[] = {" ",
                                     "\n",
                                     "\r\n",
                                     "\\",
                                     "I0",
                                     "not ",
                                     "and",
                                     "(",
                                     ")",
                                     ",",
                                     ";",
                                     ":",
                                     "/",
                                     "Name:",
                                     "---",
                                     "1e+06",
                                     "-3.5",
                                     "\t",
                                     String("\0", 1),
                                     "\xe9t\xe9",
                                     "'",
                                     "+",
                                     "x"};
    String t;
    // Joins 0 to 5 pieces, so the empty text is among the results.
    for (int n = below(6); n > 0; --n) t += kPieces[below(sizeof kPieces / sizeof kPieces[0])];
    return t;
  }

  // A coordinate the writer writes without an exponent; never a negative zero.
  double coordinate() {
    switch (below(4)) {
      case 0:
        // Whole numbers from -1000 to 999. The zero comes from an int and is therefore positive.
        return below(2000) - 1000;
      case 1:
        // Eighths from -250 to 249.875, which a double holds exactly.
        return (below(4000) - 2000) / 8.0;
      case 2: {
        const double magnitude = std::pow(10.0, (below(9000) / 1000.0) - 3.5);  // 3e-4 .. 3e5
        return chance(50) ? magnitude : -magnitude;
      }
      default:
        // Gives 999996 to 999998, just under a million; the limits test shows 1234567.8 already
        // written with an exponent.
        return 999998.0 - below(3);
    }
  }

  int identifier(int table_size) {
    // Mostly a valid index. The size test guards below against zero, as when an automaton has no
    // states or no actions.
    if (chance(85) && table_size > 0) return below(table_size);
    // Otherwise -1 or a number from -1000 to 999, so identifiers that match no table entry have to
    // survive the round trip too.
    return chance(50) ? -1 : below(2000) - 1000;
  }

  list_int identifiers(int table_size) {
    list_int ids;
    // Zero to three entries, and the same identifier may occur twice.
    for (int n = below(4); n > 0; --n) ids.push_back(identifier(table_size));
    return ids;
  }

  list_declaration_variables variables() {
    list_declaration_variables list;
    for (int n = below(4); n > 0; --n) {
      // About one declaration in seven has an empty type, while the name is always a word.
      list.emplace_back(chance(85) ? word() : String(), word());
    }
    return list;
  }

  zel_tpen_fichier build() {
    // The 6 in the next line is the length of this array and must change with it.
    static const int kModels[] = {0, 1, 2, 3, 4, 9};
    const int model = kModels[below(6)];
    list_String types;
    for (int n = below(3); n > 0; --n) types.push_back(word());
    list_declaration_progs progs;
    for (int n = below(3); n > 0; --n) {
      progs.emplace_back(text(), word(), word(), variables(), variables(), variables());
    }
    list_declaration_functions functions;
    for (int n = below(3); n > 0; --n) {
      list_String arguments;
      for (int k = below(4); k > 0; --k) arguments.push_back(word());
      functions.emplace_back(word(), word(), arguments);
    }
    list_declaration_constants constants;
    for (int n = below(3); n > 0; --n) {
      String values[zel_declaration_constants::kSlots];
      // Half of the slots are left empty on purpose, and text() can add further empty ones.
      for (String& v : values) v = chance(50) ? text() : String();
      constants.emplace_back(word(), word(), values);
    }
    list_declaration_pres pres;
    for (int n = below(3); n > 0; --n) {
      pres.push_back(chance(50) ? zel_declaration_pres(word(), word())
                                : zel_declaration_pres(word(), word(), word()));
    }
    list_String actions;
    for (int n = below(5); n > 0; --n) actions.push_back(text());

    // The tables come first because the states and transitions below draw identifiers from their
    // sizes. The module name drawn here does not reach the file in the random test, which writes
    // under "auto".
    zel_tpen_fichier a(word(), model, types, variables(), variables(), variables(), variables(),
                       variables(), progs, functions, constants, pres, actions);
    const int states = below(12);
    for (int s = 0; s < states; ++s) {
      // Half of the states get -1; the others get an index into the programs, which may match none
      // of them.
      const int run = chance(50) ? -1 : identifier(static_cast<int>(progs.size()));
      // The state type stays at 1 or 2, as another type has no text to read back; the last test of
      // this file shows that with 3.
      a.add_fin_etat(zel_tpen_etat(chance(70) ? 1 : 2, text(), coordinate(), coordinate(),
                                   zel_run_instance(run, chance(50) ? text() : String()),
                                   identifiers(static_cast<int>(actions.size()))));
    }
    // Runs even when there are no states, so transitions whose ends match no state are covered.
    for (int n = below(20); n > 0; --n) {
      list_double points;
      // Coordinates go in by pairs, which keeps the length of the list even: 0, 2, 4 or 6.
      for (int k = below(4); k > 0; --k) {
        points.push_back(coordinate());
        points.push_back(coordinate());
      }
      // Named variables, since the constructor takes their addresses; they also fix that x is
      // drawn before y.
      const double x = coordinate();
      const double y = coordinate();
      // The kind runs from 0 to 3 and the priority from -5 to 14, so negative priorities are
      // written and read as well.
      a.add_fin_transition(zel_tpen_transition(identifier(states), identifier(states), below(4),
                                               &points, &x, &y, below(20) - 5, text(),
                                               identifiers(static_cast<int>(actions.size()))));
    }
    return a;
  }

 private:
  std::mt19937 rng_;
};

// Written, read back and written again: the same bytes; and the tables that
// the file carries hold what was built.
TEST(round_trip, random_automata_of_every_section_and_model) {
  // One directory serves the 200 seeds; both files are overwritten in each round.
  scratch_dir dir;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    random_automaton_builder builder(seed);
    const zel_tpen_fichier original = builder.build();
    const String first = written(original, dir, "auto", "first.zel");
    const auto r = load(dir / "first.zel");
    // The message carries the seed, the errors and the file text, enough to replay a failure
    // without the directory, which may be gone.
    ASSERT_NE(r.container, nullptr) << "seed " << seed << "\n" << r.err << first;
    const zel_tpen_fichier& back = *r.container;
    // Equal bytes cover whatever the writer puts out, coordinates included, without asking that
    // each double come back unchanged. The field checks below catch what a loss common to both
    // writes would hide.
    EXPECT_EQ(written(back, dir, "auto", "second.zel"), first) << "seed " << seed;
    EXPECT_EQ(back.mon_modele(), original.mon_modele()) << seed;
    ASSERT_EQ(back.nbr_etats(), original.nbr_etats()) << seed;
    ASSERT_EQ(back.nbr_transitions(), original.nbr_transitions()) << seed;
    for (int s = 0; s < back.nbr_etats(); ++s) {
      EXPECT_EQ(back.nom_etat(s), original.nom_etat(s)) << seed;
      EXPECT_EQ(back.ma_table_etats()[s].mes_actions(), original.ma_table_etats()[s].mes_actions());
      EXPECT_EQ(back.ma_table_etats()[s].mes_transitions_pre(),
                original.ma_table_etats()[s].mes_transitions_pre())
          << seed;
      EXPECT_EQ(back.ma_table_etats()[s].mes_transitions_post(),
                original.ma_table_etats()[s].mes_transitions_post())
          << seed;
    }
    for (int t = 0; t < back.nbr_transitions(); ++t) {
      const zel_tpen_transition& b = back.ma_table_transitions()[t];
      const zel_tpen_transition& o = original.ma_table_transitions()[t];
      EXPECT_EQ(b.ma_receptivite(), o.ma_receptivite()) << seed;
      EXPECT_EQ(b.ma_priorite(), o.ma_priorite()) << seed;
      EXPECT_EQ(b.mon_ident_etat_amont(), o.mon_ident_etat_amont()) << seed;
      EXPECT_EQ(b.mon_ident_etat_aval(), o.mon_ident_etat_aval()) << seed;
      // The kind is written under models 2 and 3 only.
      const bool kind_written = original.mon_modele() == 2 || original.mon_modele() == 3;
      // Under the other models a kind of 1, 2 or 3 is expected back as 0, since the file says
      // nothing about it.
      EXPECT_EQ(b.mon_type_trans(), kind_written ? o.mon_type_trans() : 0) << seed;
    }
    for (int c = 0; c < back.nbr_constants(); ++c) {
      for (int slot = 0; slot < zel_declaration_constants::kSlots; ++slot) {
        EXPECT_EQ(back.ma_table_constants()[c].value(slot),
                  original.ma_table_constants()[c].value(slot))
            << seed;
      }
    }
  }
}

// A large automaton reads back whole: long lists stay cheap and shallow.
TEST(round_trip, large_automaton) {
  zel_tpen_fichier a;
  a.def_modele(1);
  a.add_type("bool");
  for (int i = 0; i < 200; ++i)
    a.add_fin_input(zel_declaration_variables("bool", "I" + std::to_string(i)));
  const int states = 20000;
  for (int s = 0; s < states; ++s) {
    // Places the states on a grid of 141 columns: state 142 falls in column 1, row 1, at 8, 7. The
    // largest coordinate is 707, far from needing an exponent.
    a.add_fin_etat(zel_tpen_etat(1, "state" + std::to_string(s), 3.0 + 5 * (s % 141),
                                 2.0 + 5 * (s / 141), zel_run_instance()));
  }
  for (int s = 0; s < states; ++s) {
    for (int k = 0; k < 3; ++k) {
      // Transitions wait for a second loop because a target can lie ahead of its source: state 1
      // leads to 7, 8 and 9. The modulo keeps targets below 20000.
      zel_tpen_transition t(s, (s * 7 + k) % states, 2.5 + s % 100, 1.5);
      // k stops at 2, so the highest input named is I3, well inside the 200 declared.
      t.modif_receptivite("I" + std::to_string(k) + " and not I" + std::to_string(k + 1));
      t.add_actions({k});
      a.add_fin_transition(t);
    }
  }
  scratch_dir dir;
  const String first = written(a, dir, "big", "big.zel");
  const auto r = load(dir / "big.zel");
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->nbr_transitions(), 3 * states);
  EXPECT_EQ(written(*r.container, dir, "big", "again.zel"), first);
}

// ---------------------------------------------------------------- what a file cannot carry

zel_tpen_fichier one_state(int model, double x = 1.0) {
  // The base of most limits tests. It loads as it stands, so a failure or a difference there comes
  // from the one thing the test changed.
  zel_tpen_fichier a;
  a.def_modele(model);
  a.add_type("bool");
  a.add_fin_input(zel_declaration_variables("bool", "I0"));
  a.add_fin_etat(zel_tpen_etat(1, "s", x, 2.0, zel_run_instance()));
  // -1 stands in for a source state, as an initial transition has none; 0 is the state just added.
  // It becomes entry 0 of the table, which later tests modify in place.
  zel_tpen_transition initial(-1, 0, 1.0, 1.0);
  initial.modif_receptivite("1");
  a.add_fin_transition(initial);
  return a;
}

// Written with an exponent, a coordinate is no longer one number.
TEST(round_trip_limits, exponent_coordinates) {
  // One value too large, one too small and one large negative, so both ends of the plain notation
  // are crossed.
  for (double x : {1234567.8, 0.00001, -2e9}) {
    const zel_tpen_fichier a = one_state(0, x);
    scratch_dir dir;
    const String text = written(a, dir, "n", "in.zel");
    ASSERT_NE(text.find('e'), String::npos);
    const auto r = load(dir / "in.zel");
    EXPECT_EQ(r.container, nullptr) << x;
    // The number ends before the e, and the remainder arrives as a word where the grammar wants
    // something else.
    EXPECT_NE(r.err.find("syntax error, unexpected WORD_TOKEN"), String::npos) << x << r.err;
  }
}

// There is no escape for a double quote inside a text: the file breaks, or
// reads back as something else.
TEST(round_trip_limits, double_quotes_in_texts) {
  {
    zel_tpen_fichier a = one_state(0);
    // The first inner quote closes the text early, leaving the word on outside any quotes, where
    // the reader rejects it.
    a.ma_table_transitions()[0].modif_receptivite("I0 = \"on\"");
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    EXPECT_EQ(load(dir / "in.zel").container, nullptr);
  }
  {
    zel_tpen_fichier a = one_state(0);
    a.add_fin_action("say \"hi\"");
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    EXPECT_EQ(load(dir / "in.zel").container, nullptr);
  }
  {
    String values[zel_declaration_constants::kSlots];
    // Between the writer's own quotes this becomes "3" c_assign: "4", which is valid syntax for
    // two slots. The load succeeds and the single value comes back as 3 in slot 0 and 4 in slot 1.
    values[0] = "3\" c_assign: \"4";
    zel_tpen_fichier a("n", 0, {}, {}, {}, {}, {}, {}, {}, {},
                       {zel_declaration_constants("int", "N", values)}, {}, {});
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    const auto r = load(dir / "in.zel");
    ASSERT_NE(r.container, nullptr) << r.err;
    EXPECT_EQ(r.container->ma_table_constants()[0].value(0), "3");
    EXPECT_EQ(r.container->ma_table_constants()[0].value(1), "4");
  }
}

// The writer leaves the kind out under models 0 and 1, so a kind set in memory is lost without an
// error.
TEST(round_trip_limits, transition_kinds_under_models_0_and_1) {
  for (int model : {0, 1, 2, 3}) {
    zel_tpen_fichier a = one_state(model);
    a.ma_table_transitions()[0].modif_type_trans(zel_tpen_transition::kSuspend);
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    const auto r = load(dir / "in.zel");
    ASSERT_NE(r.container, nullptr) << r.err;
    // The comparison fits the four models looped over here; it is no general rule, as the random
    // test expects no kind under models 4 and 9.
    EXPECT_EQ(r.container->ma_table_transitions()[0].mon_type_trans(),
              model >= 2 ? zel_tpen_transition::kSuspend : zel_tpen_transition::kWeak)
        << model;
  }
}

TEST(round_trip_limits, names_that_are_not_words) {
  // Each name fails as a word in its own way: a hyphen, a number, a keyword, a blank and a colon.
  for (const char* name : {"a-b", "12", "Input", "two words", "x:y"}) {
    zel_tpen_fichier a = one_state(0);
    a.add_fin_output(zel_declaration_variables("bool", name));
    scratch_dir dir;
    // Writing is expected to succeed, as written checks; the bad name is noticed when the file is
    // loaded.
    write_file(dir / "in.zel", written(a, dir, "n"));
    EXPECT_EQ(load(dir / "in.zel").container, nullptr) << name;
  }
  // Bytes no token takes are skipped: an accented name loses its accents.
  {
    zel_tpen_fichier a = one_state(0);
    // The escape ends before the t, which is no hexadecimal digit, so the name is three bytes and
    // one remains after loading.
    a.add_fin_output(zel_declaration_variables("bool", "\xe9t\xe9"));
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    const auto r = load(dir / "in.zel");
    ASSERT_NE(r.container, nullptr) << r.err;
    EXPECT_EQ(r.container->nom_output(0), "t");
  }
  // The module name follows the same word rule; it is passed to the writer, and the container's
  // own name stays as it is.
  for (const char* module : {"my demo", "7"}) {
    scratch_dir dir;
    write_file(dir / "in.zel", written(one_state(0), dir, module));
    EXPECT_EQ(load(dir / "in.zel").container, nullptr) << module;
  }
}

TEST(round_trip_limits, encapsulation_flag_is_not_written) {
  zel_tpen_fichier a = one_state(3);
  // The flag lives in memory alone: after the reload it is 0, while the state is still there and
  // nothing is reported.
  a.set_encapsulation();
  scratch_dir dir;
  write_file(dir / "in.zel", written(a, dir, "n"));
  const auto r = load(dir / "in.zel");
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->encapsulated(), 0);
  EXPECT_EQ(r.container->nbr_etats(), 1);
}

// Two more losses that follow from the writer and the number rules: a
// negative zero is written "-0" and reads back as an integer 0, and a state
// of a type other than normal or final has no type text to read back.
TEST(round_trip_limits, negative_zero_and_unknown_state_types) {
  {
    scratch_dir dir;
    const String first = written(one_state(0, -0.0), dir, "n", "in.zel");
    // Makes sure the sign did reach the file, so that its loss is the reader's doing.
    ASSERT_NE(first.find("\"s\" -0 2"), String::npos);
    const auto r = load(dir / "in.zel");
    ASSERT_NE(r.container, nullptr);
    // signbit is needed because -0.0 and 0.0 compare equal.
    EXPECT_FALSE(std::signbit(r.container->ma_table_etats()[0].ma_posx()));
    // The second file has lost the minus sign, so here the bytes must differ, unlike in the round
    // trips above.
    EXPECT_NE(written(*r.container, dir, "n", "again.zel"), first);
  }
  {
    zel_tpen_fichier a = one_state(0);
    // Type 3 is neither normal nor final. Writing still succeeds, but the load then fails as a
    // whole, the valid state included.
    a.add_fin_etat(zel_tpen_etat(3, "odd", 1.0, 1.0, zel_run_instance()));
    scratch_dir dir;
    write_file(dir / "in.zel", written(a, dir, "n"));
    EXPECT_EQ(load(dir / "in.zel").container, nullptr);
  }
}

}  // namespace
}  // namespace zel
