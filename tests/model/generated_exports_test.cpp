// The exports of automata built by vortigen's construction (fixed seeds),
// with final states, final transitions, self-loops and every transition kind
// and priority added: fig2dev reads every figure without a word (one PNG is
// kept among the build's artefacts), and the LE programs and Esterel modules
// of automata of several components are well nested, since no LE or Esterel
// compiler is at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "generator/random_automaton.h"
#include "model/container.h"
#include "model/export_test_support.h"
#include "util/random_source.h"

namespace zel {
namespace {

using export_testing::exporter;
using export_testing::run_export;

// Builds automata from fixed seeds, exports them and judges the results from outside the
// exporters. generated() draws an automaton and adds the shapes the draws may lack; varied()
// starts from that, adds a separate group of states, then redraws kinds and priorities before
// choosing the model. The figure test hands the former to fig2dev, while the text test hands the
// latter to two readers that go through an export line by line and return the first fault, or an
// empty text. A further test runs those readers on short texts, mostly broken ones, so that an
// empty answer means something.
automaton_shape shape(int n, int d, int i, int o) {
  automaton_shape s;
  s.states = n;
  s.density = d;
  s.inputs = i;
  s.outputs = o;
  return s;
}

// Compares the two end identifiers alone, so a transition with -1 at both ends would count as a
// loop too; generated() adds none of that form.
bool has_self_loop(const zel_tpen_fichier& a) {
  for (int t = 0; t < a.nbr_transitions(); ++t) {
    const zel_tpen_transition& tr = a.ma_table_transitions()[t];
    if (tr.mon_ident_etat_amont() == tr.mon_ident_etat_aval()) return true;
  }
  return false;
}

// The generator's automaton, then: a self-loop when the draws gave none, a
// final state, a final transition with points and one without, and a second
// initial transition, without points.
zel_tpen_fichier generated(const automaton_shape& s, unsigned seed) {
  zel_tpen_fichier a;
  a.def_modele(0);
  std::ostringstream err;
  construction_options options;
  // The seed comes from the test case, so a figure or text that fails can be rebuilt exactly from
  // the number in its table.
  options.seed_source = [seed] { srand15(seed); };
  // EXPECT and not ASSERT: the fatal macros return without a value, which a function returning an
  // automaton cannot do. A failed construction is recorded and the code below still runs.
  EXPECT_EQ(construct_random_automaton(a, s, err, options), construction_status::built);

  const int last = a.nbr_etats() - 1;
  // A reference into the state table, and that very slot is overwritten further down. The position
  // is copied into x and y for the drawings placed around the state.
  const zel_tpen_etat& l = a.ma_table_etats()[last];
  const double x = l.ma_posx();
  const double y = l.ma_posy();
  auto add = [&a](int from, int to, const list_double& points, double lx, double ly,
                  const char* recept, const list_int& actions) {
    zel_tpen_transition t(from, to, 1, points, lx, ly);
    t.modif_receptivite(String(recept));
    t.modif_actions(actions);
    a.add_fin_transition(t);
  };
  // The point list is flat, x then y for each point. For a state at (3,2) the loop passes through
  // (2.5,3) and (3.5,3), and its label sits at (3,3.5).
  if (!has_self_loop(a)) add(last, last, {x - 0.5, y + 1, x + 0.5, y + 1}, x, y + 1.5, "I0", {});
  // The whole state is replaced to make it final. The new object is complete before the
  // assignment, so reading the name and actions through l, which refers to the same slot, still
  // gives the old values.
  a.ma_table_etats()[last] =
      zel_tpen_etat(zel_tpen_etat::kFinal, l.mon_nom(), x, y, zel_run_instance(), l.mes_actions());
  // The new state was built from a name, a position and actions alone, with nothing about the
  // transitions that already touch it, so this call follows the replacement.
  a.raj_pre_post_transitions();
  add(last, -1, {x + 1.5, y + 0.5}, x + 1, y, "not I0", {});
  // With a single state, last is 0 and both final transitions leave the same state; with more
  // states they leave the two ends of the table.
  add(0, -1, {}, 3.0, 3.0, "I0", {0});
  // This constructor takes no point list: after the kind come the label position, the priority,
  // the receptivity and the actions. The -1 as source makes the transition initial.
  a.add_fin_transition(zel_tpen_transition(-1, last, 1, x - 1, y - 1, 0, "1", {}));
  return a;
}

TEST(generated_exports, fig2dev_reads_the_figures) {
  export_testing::scratch_dir dir;
  const struct {
    automaton_shape shape;
    unsigned seed;
    const char* name;
  } cases[] = {
      {shape(1, 100, 1, 1), 11, "one"},
      {shape(10, 30, 3, 2), 12, "ten"},
      {shape(200, 2, 3, 2), 13, "two_hundred"},
  };
  for (const auto& c : cases) {
    const zel_tpen_fichier a = generated(c.shape, c.seed);
    // Guards the case itself: without a loop in the automaton, a figure that reads well would say
    // nothing about how loops are drawn.
    ASSERT_TRUE(has_self_loop(a));
    const String path = dir / (String(c.name) + ".fig");
    String reason;
    // Fatal, because fig2dev would otherwise be run on a figure that was not written, and its
    // complaint would hide the reason given here.
    ASSERT_TRUE(a.put_xfig(path, c.name, &reason)) << reason;
    export_testing::expect_fig2dev_reads(path, dir / c.name);
    // The PNG copied below is the one expect_fig2dev_reads has just written from the stem "ten",
    // so this has to come after that call.
    if (String(c.name) == "ten") {
      // For a person to look at, beside the window screenshots.
      std::filesystem::create_directories(ZEL_ARTIFACTS_DIR);
      std::filesystem::copy_file(dir / "ten.png",
                                 String(ZEL_ARTIFACTS_DIR) + "/generated-automaton.png",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

// ------------------------------------------------------------ nesting checks

// Esterel: every module, signal, abort, loop, present, suspend and bracket
// opened is closed, in order, by its own closing line; each line is one the
// export writes. Returns the first fault, or the empty text.
String esterel_nesting_fault(const String& text) {
  struct frame {
    String kind;
    bool second_part = false;  // after "in", "when" or "else"
  };
  // The innermost open construct is at the back, and a closing line is checked against that one
  // alone. A "loop" followed by "end signal" is therefore a fault even when a signal is open
  // further down.
  std::vector<frame> stack;
  std::istringstream lines(text);
  String raw;
  int number = 0;
  auto starts = [](const String& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
  auto top_is = [&](const char* kind) { return !stack.empty() && stack.back().kind == kind; };
  while (std::getline(lines, raw)) {
    ++number;
    const String where = "line " + std::to_string(number) + " \"" + raw + "\": ";
    // Indentation is dropped but trailing blanks stay, which is why some lines are accepted below
    // both with and without one, such as "in" and "in ".
    const String::size_type first = raw.find_first_not_of(' ');
    const String line = first == String::npos ? String() : raw.substr(first);
    if (line.empty() || starts(line, "% ")) continue;
    // Declaration lists run to their ";", signal declarations to their "in".
    if (top_is("declarations")) {
      if (line == ";") stack.pop_back();
      continue;
    }
    // Until its "in" arrives, a signal takes any line as a declaration. If the "in" is absent the
    // rest of the text is swallowed and the fault comes out at the end as an unclosed signal.
    if (top_is("signal") && !stack.back().second_part) {
      if (line == "in" || line == "in ") stack.back().second_part = true;
      continue;
    }
    // Modules follow one another and do not nest: this line needs an empty stack, and the branch
    // after it refuses anything else while the stack is empty.
    if (starts(line, "module ")) {
      if (!stack.empty()) return where + "module inside something";
      stack.push_back({"module"});
    } else if (stack.empty()) {
      return where + "outside the module";
    } else if (starts(line, "type ") && line.back() == ';') {
    } else if (line == "function" || line == "Constant" || line == "input" || line == "output") {
      stack.push_back({"declarations"});
    } else if (line == "signal" || line == "signal " || starts(line, "signal start_")) {
      // The rest of the opening line is not read, so the "in" has to stand on a line of its own,
      // also after "signal start_".
      stack.push_back({"signal"});
    } else if (line == "end signal") {
      // A signal still among its declarations was dealt with above, so one closed here has already
      // passed its "in".
      if (!top_is("signal")) return where + "no signal to end";
      stack.pop_back();
    } else if (line == "end module") {
      if (!top_is("module")) return where + "no module to end";
      stack.pop_back();
    } else if (line == "abort" || line == "weak abort") {
      // The line itself becomes the kind, which keeps the two aborts apart and lets the closing
      // line be compared with it directly.
      stack.push_back({line});
    } else if (line == "when") {
      if (!(top_is("abort") || top_is("weak abort")) || stack.back().second_part)
        return where + "no abort to handle";
      stack.back().second_part = true;
    } else if (starts(line, "case ") && line.size() > 8 && line.substr(line.size() - 3) == " do") {
      if (!(top_is("abort") || top_is("weak abort")) || !stack.back().second_part)
        return where + "a case outside a handler";
    } else if (line == "end abort" || line == "end weak abort") {
      // Dropping the 4 characters of "end " leaves "abort" or "weak abort", the kind as it was
      // pushed. The second part must have begun, so an abort closed this way needs its "when"
      // first.
      const String kind = line.substr(4);
      if (!top_is(kind.c_str()) || !stack.back().second_part) return where + "no " + kind;
      stack.pop_back();
    } else if (starts(line, "when [") && line.back() == ']') {
      // The short form: a bracketed condition on the "when" line ends a weak abort at once, with
      // no cases and no "end weak abort" after it.
      if (!top_is("weak abort") || stack.back().second_part) return where + "no weak abort";
      stack.pop_back();
    } else if (line == "loop") {
      stack.push_back({"loop"});
    } else if (line == "end loop" || line == "each tick") {
      if (!top_is("loop")) return where + "no loop to end";
      stack.pop_back();
    } else if (starts(line, "present start_") && line.substr(line.size() - 5) == " then") {
      stack.push_back({"present"});
    } else if (line == "else") {
      if (!top_is("present") || stack.back().second_part) return where + "no present";
      stack.back().second_part = true;
    } else if (line == "end present") {
      // Unlike an abort, a present may close without its second part, since the "else" is
      // optional.
      if (!top_is("present")) return where + "no present to end";
      stack.pop_back();
    } else if (line == "suspend") {
      stack.push_back({"suspend"});
    } else if (starts(line, "when immediate ")) {
      if (!top_is("suspend")) return where + "no suspend to end";
      stack.pop_back();
    } else if (line == "[") {
      stack.push_back({"["});
    } else if (line == "]") {
      if (!top_is("[")) return where + "no bracket to close";
      stack.pop_back();
    } else if (line == "||" || line == ";" || line == "halt" || line == "pause" ||
               starts(line, "emit ") || starts(line, "run ")) {
    } else {
      // The list of accepted lines is closed, so a new form of line in the export fails here until
      // a branch for it is added above.
      return where + "not a line of the export";
    }
  }
  if (!stack.empty()) return "unclosed " + stack.back().kind;
  return "";
}

// LE: an optional data part closed by "end data"; then modules, each with
// its interface blocks closed by ";" and either an automaton (states, an
// empty line, transitions, "end") or a list of runs joined by "||" and
// closed by "end"; every module run is defined. Returns the first fault.
String le_nesting_fault(const String& text) {
  // Blocks in an LE text do not nest deeper than one inside a module, so a single current place
  // does the work of a stack.
  enum class place { outside, data, module, block, states, transitions, runs };
  place at = place::outside;
  // Both sets are compared only after the last line, so a module may be run before the text
  // defines it.
  std::set<String> defined;
  std::set<String> run;
  // True when a run has just been read. Only "||" or "end" may follow then, so two runs in a row
  // are refused, and so is an "end" right after "||".
  bool after_run = false;
  std::istringstream lines(text);
  String line;
  int number = 0;
  auto starts = [](const String& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
  auto ends = [](const String& s, const char* suffix) {
    const String tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  while (std::getline(lines, line)) {
    ++number;
    const String where = "line " + std::to_string(number) + " \"" + line + "\": ";
    switch (at) {
      case place::outside:
        if (line.empty()) break;
        if (line == "data:" && number == 1) {
          at = place::data;
        } else if (starts(line, "module ") && ends(line, " : ")) {
          // "module " takes 7 characters and " : " takes 3. In "module m_run0 : ", 16 characters
          // long, the 6 characters from position 7 give "m_run0".
          defined.insert(line.substr(7, line.size() - 10));
          at = place::module;
        } else {
          return where + "outside a module";
        }
        break;
      case place::data:
        if (line == "end data") at = place::outside;
        break;
      case place::module:
        // Case matters here: "Run:" opens a declaration block that ends with ";", while a line
        // starting with "run " begins the list of modules to run.
        if (line == "Input:" || line == "Output:" || line == "Local: " || line == "Pre: " ||
            line == "Run:") {
          at = place::block;
        } else if (line == "automaton") {
          at = place::states;
        } else if (starts(line, "run ")) {
          run.insert(line.substr(4));
          after_run = true;
          at = place::runs;
        } else if (!line.empty()) {
          return where + "not a block of the module";
        }
        break;
      case place::block:
        if (line == ";") at = place::module;
        break;
      case place::states:
        if (line.empty()) {
          at = place::transitions;
          // Reads a second line within the same step, so the line count is raised by hand to keep
          // later messages right. An automaton without states passes, as the empty line may come
          // first.
          if (!std::getline(lines, line) || line != "transition:") return where + "no transitions";
          ++number;
        } else if (!starts(line, "state: ") || !ends(line, " 1.0; ")) {
          return where + "not a state";
        }
        break;
      case place::transitions:
        if (line == "end") {
          at = place::outside;
        } else if (!ends(line, ">; ") || line.find(" geometry: <") == String::npos) {
          return where + "not a transition";
        }
        break;
      case place::runs:
        if (line == "end" && after_run) {
          at = place::outside;
        } else if (line == "||" && after_run) {
          after_run = false;
        } else if (starts(line, "run ") && !after_run) {
          run.insert(line.substr(4));
          after_run = true;
        } else {
          return where + "not a run list";
        }
        break;
    }
  }
  if (at != place::outside) return "unclosed at the end";
  for (const String& m : run) {
    if (defined.count(m) == 0) return "module " + m + " run but not defined";
  }
  return "";
}

TEST(generated_exports, the_checks_see_faults) {
  // The shared beginning leaves a module and, inside it, a signal past its "in", so a well nested
  // text has to close the signal first and the module second.
  const String module = "module m : \nsignal \n   m_ctl0_terminate\nin \n";
  EXPECT_EQ(esterel_nesting_fault(module + "end signal\nend module\n"), "");
  EXPECT_NE(esterel_nesting_fault(module + "end module\n"), "");
  EXPECT_NE(esterel_nesting_fault(module + "loop\nend signal\nend loop\nend module\n"), "");
  EXPECT_NE(esterel_nesting_fault(module + "abort\nwhen\nend weak abort\nend signal\nend module\n"),
            "");
  EXPECT_NE(esterel_nesting_fault(module + "present start_a then\nend signal\nend module\n"), "");
  EXPECT_EQ(le_nesting_fault("module m : \nautomaton\n\ntransition:\nend\n\n"), "");
  EXPECT_NE(le_nesting_fault("module m : \nautomaton\n\ntransition:\n"), "");
  EXPECT_NE(le_nesting_fault("module m : \nrun m_run0\nend\n\n"), "");
  // Without the ";" the reader stays in the Input block, takes "automaton" and even "end" as
  // declarations, and reports the text as unclosed.
  EXPECT_NE(le_nesting_fault("module m : \nInput:\na\nautomaton\n\ntransition:\nend\n"), "");
}

// Every kind and priority on the generated transitions, and a second group
// of states of its own, so that models 1 and 3 see several components.
zel_tpen_fichier varied(const automaton_shape& s, unsigned seed, int modele) {
  zel_tpen_fichier a = generated(s, seed);
  a.add_fin_local(zel_declaration_variables("bool", "L0"));
  a.add_fin_action("L0");
  // Index of the first added state: with 10 drawn states the new ones are 10, 11 and 12. Each
  // carries the last action, the "L0" appended just above.
  const int first = a.nbr_etats();
  for (int k = 0; k < 3; ++k) {
    a.add_fin_etat(zel_tpen_etat(k == 2 ? 2 : 1, "extra" + std::to_string(k), 3.0 + 5 * k, -5.0,
                                 zel_run_instance(), {a.nbr_actions() - 1}));
  }
  // Gives the new group a start of its own. The next three transitions close a ring over its
  // states, and nothing links the ring to the drawn ones.
  a.add_fin_transition(zel_tpen_transition(-1, first, 1, 2.0, -6.0, 0, "1", {}));
  a.add_fin_transition(zel_tpen_transition(first, first + 1, 0, 5.0, -5.0, 0, "I0", {}));
  a.add_fin_transition(zel_tpen_transition(first + 1, first + 2, 3, 10.0, -5.0, 0, "1", {}));
  a.add_fin_transition(zel_tpen_transition(first + 2, first, 2, 10.0, -5.0, 0, "I1", {}));
  // The standard fixes the sequence of this engine for a given seed, and plain remainders are
  // taken from it, so the kinds and priorities are the same on every platform.
  std::mt19937 pick(seed);
  for (int t = 0; t < a.nbr_transitions(); ++t) {
    zel_tpen_transition& tr = a.ma_table_transitions()[t];
    // Initial transitions keep their kind and priority and use up no draws. The others take two,
    // the first for a kind from 0 to 3 and the second for a priority from -1 to 2, which also
    // replaces the kinds given to the ring above.
    if (tr.est_initiale()) continue;
    tr.modif_type_trans(static_cast<int>(pick() % 4));
    tr.modif_priorite(static_cast<int>(pick() % 4) - 1);
  }
  a.def_modele(modele);
  return a;
}

TEST(generated_exports, le_and_esterel_texts_are_well_nested) {
  const struct {
    automaton_shape shape;
    unsigned seed;
  } cases[] = {
      {shape(1, 100, 1, 1), 21},
      {shape(10, 30, 3, 2), 22},
      {shape(60, 5, 3, 3), 23},
  };
  for (const auto& c : cases) {
    for (int modele : {0, 1, 3}) {
      const zel_tpen_fichier a = varied(c.shape, c.seed, modele);
      // With fewer than two components the exports would not be split into several parts, and the
      // checks below would pass without having tried that.
      ASSERT_GE(a.mes_composantes().size(), 2u);
      const String which =
          std::to_string(c.shape.states) + " states, model " + std::to_string(modele);
      const auto le = run_export(a, exporter::le);
      EXPECT_EQ(le_nesting_fault(le.text), "") << which << "\n" << le.text;
      const auto strl5 = run_export(a, exporter::strl5);
      EXPECT_EQ(esterel_nesting_fault(strl5.text), "") << which << "\n" << strl5.text;
      // One constellation and one branch per component and state.
      std::size_t constellations = 0;
      // Moving one character past each match keeps the search from finding the same heading again.
      for (String::size_type at = 0; (at = strl5.text.find("% constellation ", at)) != String::npos;
           ++at) {
        ++constellations;
      }
      EXPECT_EQ(constellations, a.mes_composantes().size()) << which;
    }
  }
}

}  // namespace
}  // namespace zel
