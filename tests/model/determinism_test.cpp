// The determinism test and its auto-completing variant, the neutral-token
// rewrite and the receptivity check, on small automata whose reports are
// known, plus the two ways of searching a state for overlaps.
#include "model/determinism.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "memory_limit.h"
#include "model/container.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel_test::child_outcome;
using zel_test::limits_address_space;
using zel_test::run_within_memory;

// A transition of a test automaton: upstream, downstream, receptivity, priority.
struct arc {
  int from;
  int to;
  const char* receptivity;
  int priority = 0;
};

// The inputs named; states s0 .. s(n-1); the arcs in table order.
zel_tpen_fichier automaton(int model, int states, const std::vector<arc>& arcs,
                           const std::vector<String>& inputs = {"a", "b", "c"}) {
  zel_tpen_fichier z;
  z.def_modele(model);
  for (const String& name : inputs) z.add_fin_input(zel_declaration_variables("bool", name));
  for (int k = 0; k < states; ++k)
    z.add_fin_etat(zel_tpen_etat(1, "s" + std::to_string(k), 5.0 * k, 2.0, zel_run_instance()));
  for (const arc& t : arcs) {
    zel_tpen_transition transition(t.from, t.to, 0.0, 0.0);
    transition.modif_receptivite(String(t.receptivity));
    transition.modif_priorite(t.priority);
    z.add_fin_transition(transition);
  }
  return z;
}

struct verdict {
  int result;
  String report;
  String errors;  // standard error during the test
};

verdict test(const zel_tpen_fichier& z) {
  verdict v;
  v.report = "left over";
  CaptureStderr();
  v.result = z.test_determinisme(v.report);
  v.errors = GetCapturedStderr();
  return v;
}

String undefined(const String& state, const String& when) {
  return "ERROR: in state " + state + " :\n  behavior not defined when " + when + "\n";
}
String several(const String& state, const String& when) {
  return "ERROR: in state " + state + " :\n  several behaviors possible when " + when + "\n\n";
}

TEST(determinism, reports) {
  struct Case {
    const char* name;
    int model;
    int states;
    std::vector<arc> arcs;
    int result;
    String report;
  } cases[] = {
      {"no state", 0, 0, {}, 1, ""},
      {"no leaving transition", 0, 2, {{-1, 0, "1"}}, 1, ""},
      {"a and its negation", 0, 1, {{0, 0, "a"}, {0, 0, "not a"}}, 1, ""},
      {"a and b",
       0,
       1,
       {{0, 0, "a"}, {0, 0, "b"}},
       0,
       undefined("s0", "not a and not b") + several("s0", "a and b")},
      {"b masked by the priority of a",
       0,
       1,
       {{0, 0, "a", 0}, {0, 0, "b", 1}},
       0,
       undefined("s0", "not a and not b")},
      // A smaller number wins, whatever the order of the transitions.
      {"priority before order",
       0,
       1,
       {{0, 0, "b", 1}, {0, 0, "a", 0}},
       0,
       undefined("s0", "not a and not b")},
      // Masking uses the unmasked functions: "1" at rank 2 loses a and b.
      {"three ranks", 0, 1, {{0, 0, "a", 0}, {0, 0, "b", 1}, {0, 0, "1", 2}}, 1, ""},
      // -1 ranks after every prioritized transition of the state.
      {"no priority ranks last", 0, 1, {{0, 0, "1", -1}, {0, 0, "a", 0}, {0, 0, "b", 5}}, 1, ""},
      // All -1: they all rank 1 and none masks another.
      {"all without priority", 0, 1, {{0, 0, "a", -1}, {0, 0, "1", -1}}, 0, several("s0", "a")},
      // Below -1: masks nothing and is masked by nothing.
      {"below -1", 0, 1, {{0, 0, "a", -2}, {0, 0, "1", 0}}, 0, several("s0", "a")},
      {"model 1 incomplete",
       1,
       1,
       {{0, 0, "a and b"}, {0, 0, "not a"}},
       0,
       undefined("s0", "a and not b")},
      {"model 2 incomplete", 2, 1, {{0, 0, "a and b"}, {0, 0, "not a"}}, 1, ""},
      {"model 3 incomplete", 3, 1, {{0, 0, "a"}}, 1, ""},
      {"model 2 ambiguous", 2, 1, {{0, 1, "a"}, {0, 0, "a or b"}}, 0, several("s0", "a")},
      {"model 3 ambiguous",
       3,
       2,
       {{0, 1, "a"}, {0, 0, "a and c or b"}},
       0,
       several("s0", "a and b or a and c")},
      // Every ambiguous pair has its own entry, in pair order.
      {"three overlapping",
       0,
       1,
       {{0, 0, "a"}, {0, 0, "b"}, {0, 0, "c or not a"}},
       0,
       several("s0", "a and b") + several("s0", "a and c") +
           several("s0", "b and c or not a and b")},
      // States in table order; an initial transition belongs to no state.
      {"two states",
       0,
       3,
       {{-1, 0, "a and"}, {1, 2, "a"}, {0, 1, "b"}, {0, 0, "not b"}, {1, 1, "b"}},
       0,
       undefined("s1", "not a and not b") + several("s1", "a and b")},
  };
  for (const Case& k : cases) {
    verdict v = test(automaton(k.model, k.states, k.arcs));
    EXPECT_EQ(v.result, k.result) << k.name;
    EXPECT_EQ(v.report, k.report) << k.name;
  }
}

// States whose receptivities are all conjunctions of literals are settled
// without building functions when nothing is to be reported; the same
// texts in brackets, which only the grammar reads, are always tested on
// their functions. Both must give the same results, reports, messages and
// completions.
TEST(determinism, conjunctions_as_on_their_functions) {
  std::mt19937 rng(23);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const std::vector<String> names = {"a", "b", "c"};
  int settled = 0, tested = 0;
  for (int round = 0; round < 600; ++round) {
    // A decision list over some of the inputs, in a random order, often
    // altered: a condition dropped, doubled or shortened, a constant added.
    std::vector<String> order = names;
    std::shuffle(order.begin(), order.end(), rng);
    order.resize(1 + below(3));
    std::vector<String> texts;
    String prefix;
    for (const String& name : order) {
      texts.push_back(prefix + (below(4) == 0 ? "1 and " : "") + name);
      prefix += "not " + name + " and ";
    }
    texts.push_back(prefix.substr(0, prefix.size() - 5));
    switch (below(8)) {
      case 0:
        texts.erase(texts.begin() + below(texts.size()));
        break;
      case 1:
        texts.push_back(texts[below(texts.size())]);
        break;
      case 2: {
        String& text = texts[below(texts.size())];
        std::size_t cut = text.rfind(" and ");
        if (cut != String::npos) text.erase(cut);
        break;
      }
      case 3:
        texts.push_back(below(2) ? "0" : "b and not b");
        break;
      case 4:
        texts.push_back("1");
        break;
    }
    std::shuffle(texts.begin(), texts.end(), rng);
    const int model = below(2) ? 0 : 2;
    std::vector<arc> plain, bracketed;
    std::vector<std::string> storage;
    for (const String& text : texts) {
      const int priority = static_cast<int>(below(5)) - 2;
      const int to = static_cast<int>(below(2));
      plain.push_back({0, to, text.c_str(), priority});
      bracketed.push_back({0, to, nullptr, priority});
      storage.push_back("(" + text + ")");
    }
    for (std::size_t k = 0; k < bracketed.size(); ++k)
      bracketed[k].receptivity = storage[k].c_str();
    plain.push_back({1, 0, "1"});
    bracketed.push_back({1, 0, "1"});

    verdict quick = test(automaton(model, 2, plain));
    verdict functions = test(automaton(model, 2, bracketed));
    EXPECT_EQ(quick.result, functions.result) << round;
    EXPECT_EQ(quick.report, functions.report) << round;
    EXPECT_EQ(quick.errors, functions.errors) << round;

    // The variant completes the same states in the same way.
    zel_tpen_fichier completed_quick = automaton(model, 2, plain);
    zel_tpen_fichier completed_functions = automaton(model, 2, bracketed);
    CaptureStderr();
    const int result_quick = completed_quick.test_determinisme_avec_auto_completion();
    const String errors_quick = GetCapturedStderr();
    CaptureStderr();
    const int result_functions = completed_functions.test_determinisme_avec_auto_completion();
    const String errors_functions = GetCapturedStderr();
    EXPECT_EQ(result_quick, result_functions) << round;
    EXPECT_EQ(errors_quick, errors_functions) << round;
    ASSERT_EQ(completed_quick.nbr_transitions(), completed_functions.nbr_transitions()) << round;
    for (int t = static_cast<int>(plain.size()); t < completed_quick.nbr_transitions(); ++t)
      EXPECT_EQ(completed_quick.receptivite_transition(t),
                completed_functions.receptivite_transition(t))
          << round;

    // Settled exactly when the functions exclude each other (and cover
    // everything, under model 0), whatever the priorities would mask.
    bddpp_manager manager;
    for (const String& name : names) manager.New_var_last(name);
    std::vector<const String*> receptivities;
    std::vector<bdd> parsed;
    bool exclusive = true;
    bdd covered = manager.Bdd_zero();
    for (const String& text : texts) {
      receptivities.push_back(&text);
      int status = 1;
      parsed.push_back(manager.Parse_expression(text, status));
      ASSERT_EQ(status, 0) << text;
      for (std::size_t k = 0; k + 1 < parsed.size(); ++k)
        exclusive = exclusive && manager.Bdds_excl(parsed[k], parsed.back());
      covered = manager.Bdd_or(covered, parsed.back());
    }
    const bool expected = exclusive && (model != 0 || manager.Bdd_is_tautology(covered, 1));
    conjunction_check check;
    const bool settles = check.settles(manager, receptivities, model == 0);
    EXPECT_EQ(settles, expected) << round;
    if (settles) {
      EXPECT_EQ(functions.result, 1) << round;
    }
    (settles ? settled : tested)++;
  }
  EXPECT_GT(settled, 150);
  EXPECT_GT(tested, 150);
}

// The generator keeps a state's conditions in a block of texts, each after
// the beginning of the state's base (the negations of all). Such lists, and
// lists that only look like them, settle exactly as the same texts given
// whole, and as their functions say.
TEST(determinism, decision_lists_in_blocks_settle_as_whole_texts) {
  std::mt19937 rng(31);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const std::vector<String> names = {"a", "b", "c", "d", "e"};
  int settled = 0, declined = 0;
  for (int round = 0; round < 600; ++round) {
    std::vector<String> order = names;
    std::shuffle(order.begin(), order.end(), rng);
    order.resize(1 + below(names.size()));
    const int change = static_cast<int>(below(9));
    if (change == 0) order.push_back(order[0]);  // a variable twice in the base
    // The base and, for each k, where its k-th literal begins.
    String base;
    std::vector<std::size_t> before;
    for (const String& name : order) {
      if (!base.empty()) base += " and ";
      before.push_back(base.size());
      base += (change == 1 && below(3) == 0 ? "" : "not ") + name;
    }
    text_arena arena;
    const text_arena::ref whole = arena.store_whole(base);
    struct piece {
      std::size_t k;
      String tail;
    };
    std::vector<piece> pieces;
    for (std::size_t k = 0; k < order.size(); ++k) pieces.push_back({k, order[k]});
    switch (change) {
      case 2:
        pieces.erase(pieces.begin() + static_cast<long>(below(pieces.size())));
        break;
      case 3:
        pieces.push_back(pieces[below(pieces.size())]);
        break;
      case 4:
        pieces[below(pieces.size())].tail = "not " + order[0];
        break;
      case 5:
        pieces[below(pieces.size())].tail += " and " + names[below(names.size())];
        break;
    }
    std::vector<shared_text> kept;
    kept.push_back(text_arena::share(whole));
    for (const piece& p : pieces)
      kept.push_back(text_arena::share(arena.store_after(whole, before[p.k], p.tail)));
    if (change == 6) kept.pop_back();
    if (change == 7) kept.push_back(shared_text(std::string_view("not a and b")));
    if (change == 8) kept.erase(kept.begin());  // no base among the texts
    std::shuffle(kept.begin(), kept.end(), rng);

    bddpp_manager manager;
    for (const String& name : names) manager.New_var_last(name);
    std::vector<String> texts;
    for (const shared_text& text : kept) texts.push_back(text.str());
    std::vector<const String*> whole_texts;
    std::vector<const shared_text*> shared;
    bool exclusive = true;
    bdd covered = manager.Bdd_zero();
    std::vector<bdd> parsed;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      whole_texts.push_back(&texts[i]);
      shared.push_back(&kept[i]);
      int status = 1;
      parsed.push_back(manager.Parse_expression(texts[i], status));
      ASSERT_EQ(status, 0) << texts[i];
      for (std::size_t k = 0; k + 1 < parsed.size(); ++k)
        exclusive = exclusive && manager.Bdds_excl(parsed[k], parsed.back());
      covered = manager.Bdd_or(covered, parsed.back());
    }
    for (bool completeness : {true, false}) {
      const bool expected = exclusive && (!completeness || manager.Bdd_is_tautology(covered, 1));
      conjunction_check in_blocks, in_whole;
      EXPECT_EQ(in_blocks.settles(manager, shared, completeness), expected)
          << round << " " << base << " change " << change;
      EXPECT_EQ(in_whole.settles(manager, whole_texts, completeness), expected) << round;
      (expected ? settled : declined)++;
    }
  }
  EXPECT_GT(settled, 300);
  EXPECT_GT(declined, 300);
}

TEST(determinism, undefined_model) {
  zel_tpen_fichier z = automaton(0, 1, {{0, 0, "a"}, {0, 0, "a"}});
  z.def_modele(-1);
  verdict v = test(z);
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(v.report, "Automaton Model undefined ...");
  EXPECT_EQ(z.test_determinisme_avec_auto_completion(), 1);
  EXPECT_EQ(z.nbr_transitions(), 2);
}

TEST(determinism, parsing_errors_do_not_stop_the_test) {
  // The failed receptivity is left out; the rest of the state is tested.
  verdict v = test(automaton(0, 2,
                             {{0, 0, "a"},
                              {0, 1, "a / b"},
                              {0, 0, "not a"},
                              {1, 0, "(a"},
                              {1, 1, "x and a"},
                              {1, 1, ""},
                              {1, 0, "<2> a"},
                              {1, 1, "b"}}));
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(v.report,
            "PARSING ERROR about transition :a / b\n"
            "PARSING ERROR about transition :(a\n"
            "PARSING ERROR about transition :x and a\n"
            "PARSING ERROR about transition :\n"
            "PARSING ERROR about transition :<2> a\n" +
                undefined("s1", "not b"));
  // The parser's own lines went to standard error.
  EXPECT_NE(v.errors.find("/ char detection!"), String::npos);
  EXPECT_NE(v.errors.find("bad parenthesing!"), String::npos);
  EXPECT_NE(v.errors.find("name \"x\" not identificated"), String::npos);
  EXPECT_NE(v.errors.find("unknown symbols '<' and '>'"), String::npos);
}

TEST(determinism, signals_of_the_test) {
  // Inputs, locals and pre names are variables; outputs are not.
  zel_tpen_fichier z = automaton(2, 1, {{0, 0, "a and l"}, {0, 0, "a and pre_o"}, {0, 0, "o"}});
  z.add_fin_local(zel_declaration_variables("bool", "l"));
  z.add_fin_pre(zel_declaration_pres("pre_o", "o"));
  z.add_fin_output(zel_declaration_variables("bool", "o"));
  verdict v = test(z);
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(v.report, "PARSING ERROR about transition :o\n" + several("s0", "a and l and pre_o"));
}

TEST(determinism, changes_nothing) {
  zel_tpen_fichier z = automaton(0, 2, {{0, 0, "a"}, {0, 1, "b"}, {1, 1, "c"}});
  const int stamp = z.ma_modif_signature();
  String report;
  EXPECT_EQ(z.test_determinisme(report), 0);
  EXPECT_EQ(z.nbr_transitions(), 3);
  EXPECT_EQ(z.receptivite_transition(1), "b");
  EXPECT_EQ(z.ma_table_etats()[0].mes_transitions_post(), (list_int{0, 1}));
  EXPECT_EQ(z.ma_modif_signature(), stamp);
}

TEST(determinism, post_lists_that_disagree_with_the_table) {
  // A transition whose upstream state changed behind the container's back:
  // the test goes by the transition table.
  zel_tpen_fichier z = automaton(0, 2, {{0, 0, "a"}, {0, 1, "not a"}, {1, 1, "1"}});
  z.ma_table_transitions()[1].modif_ident_etat_amont(1);
  verdict v = test(z);
  EXPECT_EQ(v.report, undefined("s0", "not a") + several("s1", "not a"));
  outgoing_transitions out = collect_outgoing_transitions(z);
  EXPECT_EQ(out.start, (list_int{0, 1, 3}));
  EXPECT_EQ(out.ids, (list_int{0, 1, 2}));
}

// Names that no receptivity holds change no finding: declared in their
// thousands, they are left out of the test, or, when the texts are long
// enough to pay for declaring them, declared and spread over a word for
// every 64 of them in the cubes of the quick verdict.
TEST(determinism, names_no_receptivity_holds_change_nothing) {
  struct Case {
    const char* name;
    int model;
    std::vector<arc> arcs;
    String report;
  } cases[] = {
      {"a and b",
       0,
       {{0, 0, "a"}, {0, 0, "b"}},
       undefined("s0", "not a and not b") + several("s0", "a and b")},
      {"three overlapping",
       0,
       {{0, 0, "a"}, {0, 0, "b"}, {0, 0, "c or not a"}},
       several("s0", "a and b") + several("s0", "a and c") +
           several("s0", "b and c or not a and b")},
      {"settled decision list",
       0,
       {{0, 0, "c"}, {0, 0, "not c and a"}, {0, 0, "not c and not a"}},
       ""},
      {"overlapping conjunctions",
       0,
       {{0, 0, "c and not a"}, {0, 0, "not a"}, {0, 0, "a"}},
       several("s0", "not a and c")},
      {"incomplete conjunctions",
       0,
       {{0, 0, "b and c"}, {0, 0, "not c"}},
       undefined("s0", "not b and c")},
      // Told apart by their variables only.
      {"two variables",
       0,
       {{0, 0, "a"}, {0, 0, "not b"}},
       undefined("s0", "not a and b") + several("s0", "a and not b")},
  };
  std::vector<String> unused_around;
  for (int i = 0; i < 1500; ++i) unused_around.push_back("u" + std::to_string(i));
  unused_around.push_back("a");
  unused_around.push_back("b");
  for (int i = 1500; i < 3000; ++i) unused_around.push_back("u" + std::to_string(i));
  unused_around.push_back("c");
  // One more state, whose one receptivity is the constant one written long.
  String long_one = "1";
  for (int i = 0; i < 40000; ++i) long_one += " and 1";

  for (const Case& k : cases) {
    for (bool unused : {false, true}) {
      for (bool long_text : {false, true}) {
        std::vector<arc> arcs = k.arcs;
        if (long_text) arcs.push_back({1, 1, long_one.c_str()});
        zel_tpen_fichier z =
            unused ? automaton(k.model, 2, arcs, unused_around) : automaton(k.model, 2, arcs);
        verdict v = test(z);
        const String what =
            String(k.name) + (unused ? ", unused names" : "") + (long_text ? ", long text" : "");
        EXPECT_EQ(v.report, k.report) << what;
        EXPECT_EQ(v.result, k.report.empty() ? 1 : 0) << what;
      }
    }
  }
}

// "(x0 and x<k>) or (x1 and x<k+1>) ...", pairs from to to: in the order
// x0, x1, ... the diagram doubles with every pair.
String pairs_text(int from, int to, int k) {
  String text;
  for (int i = from; i < to; ++i) {
    if (i > from) text += " or ";
    text += "(x" + std::to_string(i) + " and x" + std::to_string(i + k) + ")";
  }
  return text;
}

std::vector<String> x_inputs(int n) {
  std::vector<String> names;
  for (int i = 0; i < n; ++i) names.push_back("x" + std::to_string(i));
  return names;
}

// The node limit of the managers the test makes, restored after the test.
class default_node_limit {
 public:
  explicit default_node_limit(std::size_t nodes) {
    bddpp_manager::Bdd_set_default_node_limit(nodes);
  }
  ~default_node_limit() { bddpp_manager::Bdd_set_default_node_limit(0); }
};

TEST(determinism, receptivities_past_the_node_limit) {
  // 16 variables and 200 nodes: each half of the eight pairs fits, the
  // whole of them does not, nor does the disjunction of the halves.
  default_node_limit limit(16 + 200);
  const String whole = pairs_text(0, 8, 8);
  const String first_half = pairs_text(0, 4, 8);
  const String second_half = pairs_text(4, 8, 8);
  // s1 is tested as if nothing had happened before it.
  const std::vector<arc> s1 = {{1, 1, "x1"}, {1, 0, "x1 or x2"}};
  const String s1_report = undefined("s1", "not x1 and not x2") + several("s1", "x1");
  struct Case {
    const char* name;
    std::vector<arc> s0;
    String report;
  } cases[] = {
      {"a receptivity",
       {{0, 0, whole.c_str()}, {0, 1, "x0"}},
       "ERROR: in state s0 :\n  receptivity too complex on transition 0: " + whole + "\n" +
           undefined("s0", "not x0")},
      {"after another",
       {{0, 1, "x0"}, {0, 0, whole.c_str()}, {0, 0, "not x0"}},
       "ERROR: in state s0 :\n  receptivity too complex on transition 1: " + whole + "\n"},
      {"the comparison",
       {{0, 0, first_half.c_str()}, {0, 1, second_half.c_str()}},
       "ERROR: in state s0 :\n  receptivities too complex to be compared\n"},
  };
  for (const Case& k : cases) {
    std::vector<arc> arcs = k.s0;
    arcs.insert(arcs.end(), s1.begin(), s1.end());
    verdict v = test(automaton(0, 2, arcs, x_inputs(16)));
    EXPECT_EQ(v.result, 0) << k.name;
    EXPECT_EQ(v.report, k.report + s1_report) << k.name;
  }
  verdict v = test(automaton(0, 2, {{0, 0, whole.c_str()}, {1, 1, "1"}}, x_inputs(16)));
  EXPECT_EQ(v.errors, "PARSING ERROR about expression: \"" + whole + "\": too complex!\n");

  // The variant completes what it could test, and says what it could not.
  std::vector<arc> arcs = {{0, 0, whole.c_str()}, {0, 1, "x0"}, {1, 1, "x1"}, {1, 1, "not x1"}};
  zel_tpen_fichier z = automaton(0, 2, arcs, x_inputs(16));
  CaptureStderr();
  EXPECT_EQ(z.test_determinisme_avec_auto_completion(), 0);
  const String errors = GetCapturedStderr();
  EXPECT_NE(errors.find(
                "ERROR: in state s0 :\n  receptivity too complex on transition 0: " + whole + "\n"),
            String::npos)
      << errors;
  ASSERT_EQ(z.nbr_transitions(), 5);
  EXPECT_EQ(z.receptivite_transition(4), "not x0");
  EXPECT_EQ(z.ma_table_transitions()[4].mon_ident_etat_amont(), 0);
}

// Past kListedAmbiguousPairs the pairs of a state are counted on one line,
// in pair order after the listed ones; up to it, each has its entry.
TEST(determinism, ambiguous_pairs_past_the_bound_are_counted) {
  auto repeated = [](std::vector<arc>& arcs, int n, const char* text) {
    for (int i = 0; i < n; ++i) arcs.push_back({0, 0, text});
  };
  auto entries = [](int n, const String& when) {
    String text;
    for (int i = 0; i < n; ++i) text += several("s0", when);
    return text;
  };
  auto more = [](long long n) {
    return "ERROR: in state s0 :\n  several behaviors possible for " + std::to_string(n) +
           " more pairs of transitions\n\n";
  };
  // 14, 4 and 3 transitions on three exclusive conditions: 91 + 6 + 3 pairs.
  std::vector<arc> at_bound;
  repeated(at_bound, 14, "a");
  repeated(at_bound, 4, "not a and b");
  repeated(at_bound, 3, "not a and not b");
  verdict v = test(automaton(0, 1, at_bound));
  EXPECT_EQ(v.report, entries(91, "a") + entries(6, "not a and b") + entries(3, "not a and not b"));
  // One more on the last condition: three more pairs, all of it.
  std::vector<arc> past_bound = at_bound;
  repeated(past_bound, 1, "not a and not b");
  v = test(automaton(0, 1, past_bound));
  EXPECT_EQ(v.result, 0);
  EXPECT_EQ(v.report,
            entries(91, "a") + entries(6, "not a and b") + entries(3, "not a and not b") + more(3));
}

// The cases of the issue that ran out of memory, each in a process whose
// memory is limited: an error in the report, never an abort.
TEST(determinism, within_a_memory_limit) {
  if (!limits_address_space())
    GTEST_SKIP() << "address-space limits do not mix with the address sanitizer";
  // A receptivity of 360 bytes whose diagram, in this order, doubles with
  // each of its 22 pairs.
  String exploding;
  for (int i = 0; i < 22; ++i) {
    if (i > 0) exploding += " or ";
    exploding += "(I" + std::to_string(i) + " and I" + std::to_string(i + 22) + ")";
  }
  std::vector<String> inputs;
  for (int i = 0; i < 44; ++i) inputs.push_back("I" + std::to_string(i));
  const std::vector<arc> exploding_arcs = {
      {0, 0, exploding.c_str()}, {0, 1, "I0"}, {1, 1, "I1"}, {1, 0, "I1 or I2"}};
  const String s1_report = undefined("s1", "not I1 and not I2") + several("s1", "I1");
  // 10,000 transitions that all overlap: 49,995,000 pairs.
  std::vector<arc> overlapping(10000, arc{0, 0, "a or b"});
  String listed;
  for (long long i = 0; i < kListedAmbiguousPairs; ++i) listed += several("s0", "a or b");

  struct Case {
    const char* name;
    zel_tpen_fichier automaton;
    std::size_t node_limit;  // 0: the default, from the memory
    String report;
  } cases[] = {
      {"a receptivity past the node limit", automaton(0, 2, exploding_arcs, inputs), 0,
       "ERROR: in state s0 :\n  receptivity too complex on transition 0: " + exploding + "\n" +
           undefined("s0", "not I0") + s1_report},
      {"a receptivity past the memory", automaton(0, 2, exploding_arcs, inputs), SIZE_MAX,
       "ERROR: in state s0 :\n  not enough memory for the receptivity of transition 0: " +
           exploding +
           "\nERROR: in state s0 :\n  not enough memory to compare the receptivities\n" +
           s1_report},
      {"10,000 overlapping transitions", automaton(0, 1, overlapping), 0,
       undefined("s0", "not a and not b") + listed +
           "ERROR: in state s0 :\n  several behaviors possible for 49994900 more pairs of "
           "transitions\n\n"},
  };
  for (const Case& k : cases) {
    child_outcome outcome = run_within_memory(std::size_t{96} << 20, [&] {
      bddpp_manager::Bdd_set_default_node_limit(k.node_limit);
      String report;
      const int result = k.automaton.test_determinisme(report);
      if (result == 0 && report == k.report) return 0;
      std::cerr << "result " << result << ", report:\n" << report.substr(0, 2000);
      return 1;
    });
    EXPECT_EQ(outcome.status, 0) << k.name << "\n" << outcome.errors.substr(0, 4000);
  }
}

TEST(determinism, auto_completion) {
  // s0's only receptivity is a: a self-loop on not a is added. In s1 the
  // prefixes rank the transitions: "<other> 1" loses a and b.
  zel_tpen_fichier z = automaton(0, 2, {{0, 1, "a"}, {1, 1, "<1> a and b"}, {1, 0, "<other> 1"}});
  CaptureStderr();
  EXPECT_EQ(z.test_determinisme_avec_auto_completion(), 1);
  EXPECT_EQ(GetCapturedStderr(), "");
  ASSERT_EQ(z.nbr_transitions(), 4);
  const zel_tpen_transition& added = z.ma_table_transitions()[3];
  EXPECT_EQ(added.mon_ident_etat_amont(), 0);
  EXPECT_EQ(added.mon_ident_etat_aval(), 0);
  EXPECT_EQ(added.receptivite(), "not a");
  EXPECT_EQ(added.ma_priorite(), 0);
  EXPECT_EQ(added.mon_type_trans(), zel_tpen_transition::kStrong);
  EXPECT_TRUE(added.liste_positions().empty());
  EXPECT_TRUE(added.mes_actions().empty());
  EXPECT_EQ(z.ma_table_etats()[0].mes_transitions_post(), (list_int{0, 3}));

  // Completion at sum-of-products level 0, under every model; the state is
  // complete afterwards.
  zel_tpen_fichier x = automaton(3, 1, {{0, 0, "a and b"}});
  EXPECT_EQ(x.test_determinisme_avec_auto_completion(), 1);
  ASSERT_EQ(x.nbr_transitions(), 2);
  EXPECT_EQ(x.receptivite_transition(1), "a and not b or not a");
  x.def_modele(0);
  String report;
  EXPECT_EQ(x.test_determinisme(report), 1) << report;

  // Masking by the text's ranks: "<2> a" keeps a and not b.
  zel_tpen_fichier y = automaton(0, 1, {{0, 0, "<1> a and b"}, {0, 0, "<2> a"}});
  EXPECT_EQ(y.test_determinisme_avec_auto_completion(), 1);
  ASSERT_EQ(y.nbr_transitions(), 3);
  EXPECT_EQ(y.receptivite_transition(2), "not a");
  // Without a prefix, priority 0 neither masks nor is masked.
  zel_tpen_fichier w = automaton(0, 1, {{0, 0, "a and b"}, {0, 0, "<1> a"}});
  CaptureStderr();
  EXPECT_EQ(w.test_determinisme_avec_auto_completion(), 0);
  EXPECT_EQ(GetCapturedStderr(),
            "ERROR: in state s0 :\n  several behaviors possible when a and b\n\n");
  EXPECT_EQ(w.receptivite_transition(2), "not a");
}

TEST(determinism, auto_completion_findings) {
  // Priority 0 in a text is no priority: "<0>" is refused, "<00>" masks nothing.
  zel_tpen_fichier z =
      automaton(0, 2, {{0, 0, "a"}, {0, 0, "<00> 1"}, {1, 1, "<0> a"}, {1, 1, "a / b"}});
  CaptureStderr();
  EXPECT_EQ(z.test_determinisme_avec_auto_completion(), 0);
  String errors = GetCapturedStderr();
  EXPECT_NE(errors.find("ERROR: in state s0 :\n  several behaviors possible when a\n\n"),
            String::npos);
  EXPECT_NE(errors.find("PARSING ERROR about transition :<0> a\n"), String::npos);
  EXPECT_NE(errors.find("PARSING ERROR about transition :a / b\n"), String::npos);
  // s0 is covered; s1 has nothing left to complete.
  EXPECT_EQ(z.nbr_transitions(), 4);
}

TEST(determinism, neutral_token) {
  zel_tpen_fichier z = automaton(0, 1,
                                 {{0, 0, "tick and a"},
                                  {0, 0, "ticks or a_tick"},
                                  {0, 0, "not tick"},
                                  {0, 0, "tick.x or (tick)"}});
  z.element_neutre_transitions("tick");
  EXPECT_EQ(z.receptivite_transition(0), "1 and a");
  EXPECT_EQ(z.receptivite_transition(1), "ticks or a_tick");
  EXPECT_EQ(z.receptivite_transition(2), "not 1");
  EXPECT_EQ(z.receptivite_transition(3), "tick.x or (1)");
}

TEST(determinism, expression_valide) {
  zel_tpen_fichier z = automaton(2, 0, {});
  z.add_fin_local(zel_declaration_variables("bool", "l"));
  z.add_fin_pre(zel_declaration_pres("pre_a", "a"));
  z.add_fin_output(zel_declaration_variables("bool", "o"));
  struct Case {
    const char* text;
    int valid;
  } cases[] = {
      {"a and not b", 1}, {"(a or l) and [pre_a]", 1},
      {"tick", 1},        {"1", 1},
      {"a + b * c", 1},   {"a >= 2", 1},
      {"a and", 0},       {"o", 0},
      {"x or a", 0},      {"(a or b", 0},
  };
  for (const Case& k : cases) {
    CaptureStderr();  // the checker traces its tokens
    EXPECT_EQ(z.expression_valide(k.text), k.valid) << k.text;
    GetCapturedStderr();
  }
}

// ---------------------------------------------------------------- the overlap searches

class exclusion : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"}) v.push_back(m.New_var_last(name));
  }
  bdd parse(const char* text) {
    int status = 1;
    bdd f = m.Parse_expression(text, status);
    EXPECT_EQ(status, 0) << text;
    return f;
  }
  void expect_same_reports(const std::vector<bdd>& functions, const char* what) {
    String automatic, pairwise;
    exclusion_findings one =
        append_exclusion_findings(m, "q", functions, automatic, exclusion_search::automatic);
    exclusion_findings all =
        append_exclusion_findings(m, "q", functions, pairwise, exclusion_search::pairwise);
    EXPECT_EQ(automatic, pairwise) << what;
    EXPECT_EQ(one.ambiguous, all.ambiguous) << what;
    EXPECT_EQ(one.covered, all.covered) << what;
  }
  bddpp_manager m;
  std::vector<bdd> v;
};

TEST_F(exclusion, both_searches_write_the_same_report) {
  // Overlapping: several pairs, in pair order.
  std::vector<bdd> overlapping = {parse("a"), parse("b"), parse("a and c"),
                                  parse("not a and not b"), parse("d")};
  String report;
  exclusion_findings found = append_exclusion_findings(m, "q", overlapping, report);
  EXPECT_EQ(found.ambiguous, 7);
  const String first = "ERROR: in state q :\n  several behaviors possible when a and b\n\n";
  EXPECT_EQ(report.substr(0, first.size()), first);
  expect_same_reports(overlapping, "overlapping");
  // Disjoint and complete: nothing to report, and the disjunction is 1.
  std::vector<bdd> disjoint = {parse("not a and b"), parse("a"), parse("not a and not b and c"),
                               parse("not a and not b and not c")};
  report.clear();
  found = append_exclusion_findings(m, "q", disjoint, report);
  EXPECT_EQ(report, "");
  EXPECT_EQ(found.ambiguous, 0);
  EXPECT_EQ(found.covered, m.Bdd_one());
  expect_same_reports(disjoint, "disjoint");
  // Overlaps of later functions only, with disjoint ones first.
  expect_same_reports({parse("a"), parse("not a and b"), parse("c and not a"), parse("d and c")},
                      "late");
  expect_same_reports({}, "empty");

  // Random lists of random functions, sometimes disjoint by construction.
  std::mt19937 rng(3);
  for (int round = 0; round < 200; ++round) {
    std::vector<bdd> functions;
    bdd left = m.Bdd_one();
    int n = std::uniform_int_distribution<int>(1, 7)(rng);
    bool disjoint_list = round % 2 == 0;
    for (int i = 0; i < n; ++i) {
      bdd f = m.Bdd_function_by_id(std::uniform_int_distribution<unsigned>()(rng), 4, v.data());
      if (disjoint_list) {
        f = m.Bdd_and(f, left);
        left = m.Bdd_and(left, m.Bdd_not(f));
      }
      functions.push_back(f);
    }
    expect_same_reports(functions, disjoint_list ? "random disjoint" : "random");
  }
}

// However many pairs overlap, the first kListedAmbiguousPairs are listed in
// pair order and the count covers every one of them: against a plain
// enumeration of the pairs, on lists that repeat a few functions.
TEST_F(exclusion, every_overlapping_pair_is_listed_or_counted) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    std::vector<bdd> pool;
    for (int i = 0; i < 4; ++i)
      pool.push_back(
          m.Bdd_function_by_id(std::uniform_int_distribution<unsigned>()(rng), 4, v.data()));
    if (round % 4 == 0) pool.push_back(m.Bdd_zero());
    std::vector<bdd> functions;
    const int n = std::uniform_int_distribution<int>(2, 40)(rng);
    for (int i = 0; i < n; ++i)
      functions.push_back(
          pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)]);
    long long overlapping = 0;
    String expected;
    for (std::size_t k = 0; k < functions.size(); ++k) {
      for (std::size_t i = k + 1; i < functions.size(); ++i) {
        bdd both = m.Bdd_and(functions[k], functions[i]);
        if (m.Bdd_is_zero_tautologic(both)) continue;
        if (++overlapping <= kListedAmbiguousPairs)
          expected += "ERROR: in state q :\n  several behaviors possible when " +
                      receptivity_text(m, both, 2) + "\n\n";
      }
    }
    if (overlapping > kListedAmbiguousPairs)
      expected += "ERROR: in state q :\n  several behaviors possible for " +
                  std::to_string(overlapping - kListedAmbiguousPairs) +
                  " more pairs of transitions\n\n";
    String report;
    exclusion_findings found = append_exclusion_findings(m, "q", functions, report);
    EXPECT_EQ(found.ambiguous, overlapping) << round;
    EXPECT_EQ(report, expected) << round;
    expect_same_reports(functions, "repeated");
  }
}

TEST_F(exclusion, masking) {
  std::vector<bdd> f = {parse("a"), parse("b"), parse("c"), parse("1")};
  // Ranks 2, 0, 1, 3: b is whole, c loses b, a loses b and c, 1 loses a, b, c.
  std::vector<bdd> masked = mask_by_priority(m, f, {2, 0, 1, 3}, 0);
  EXPECT_EQ(masked[1], parse("b"));
  EXPECT_EQ(masked[2], parse("c and not b"));
  EXPECT_EQ(masked[0], parse("a and not b and not c"));
  EXPECT_EQ(masked[3], parse("not a and not b and not c"));
  // From rank 1 on: rank 0 neither masks nor is masked.
  masked = mask_by_priority(m, f, {2, 0, 1, 3}, 1);
  EXPECT_EQ(masked[1], parse("b"));
  EXPECT_EQ(masked[2], parse("c"));
  EXPECT_EQ(masked[0], parse("a and not c"));

  EXPECT_EQ(effective_priorities({-1, 3, -1, 0, -5}), (std::vector<long long>{4, 3, 4, 0, -5}));
  EXPECT_EQ(effective_priorities({-1, -2}), (std::vector<long long>{1, -2}));
  // After the largest int, -1 still ranks last.
  EXPECT_EQ(effective_priorities({2147483647, -1})[1], 2147483648LL);
}

}  // namespace
}  // namespace zel
