/*
 * Reads a simulation script into steps, runs them on an automaton and prints a trace. read_script
 * checks the whole script against the signal list and gives each step one value per signal, in
 * that list's order, which is the order automaton_simulation::step receives them in. run_script
 * then carries the current state from one result to the next and stops at the first step that does
 * not succeed. step_trace and simulation_outputs also serve the simulation window.
 */
#include "cli/simulate.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <ostream>
#include <set>

#include "cli/loading.h"
#include "model/simulation.h"
#include "util/platform.h"

namespace zel::cli {

namespace {

constexpr int kUsage = 2;
// Signals named in a message about a word that is not one of them.
constexpr std::size_t kSignalsShown = 12;

// The words of a line: what lies between blanks, tabs, commas and carriage
// returns (a script written on another system ends its lines with one),
// up to a "#" that starts a comment.
list_String words_of(const String& line) {
  list_String words;
  String word;
  for (char c : line) {
    // A "#" ends the line even inside a word: "I0,I1#x" gives I0 and I1.
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
      // Separators in a row add no empty words, so "I0, I1" gives two words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

String signals_text(const list_String& signals) {
  if (signals.empty()) return "it has none";
  String text = "its signals: ";
  for (std::size_t i = 0; i < signals.size() && i < kSignalsShown; ++i)
    text += (i > 0 ? ", " : "") + signals[i];
  if (signals.size() > kSignalsShown) text += ", ...";
  return text;
}

String action_text(const zel_tpen_fichier& automaton, const list_int& actions) {
  return actions.empty() ? String("-") : simulation_action_names(automaton, actions);
}

}  // namespace

String step_trace(const zel_tpen_fichier& automaton, const step_result& r) {
  const String from = simulation_state_name(automaton, r.from);
  const String emitted = " / " + action_text(automaton, r.actions);
  switch (r.outcome) {
    case step_outcome::fired:
      return from + " -> " + simulation_state_name(automaton, r.state) + " (transition " +
             std::to_string(r.transition) + ")" + emitted;
    case step_outcome::ended:
      return from + " -> end (transition " + std::to_string(r.transition) + ")" + emitted;
    // Takes whatever is neither fired nor ended; run_script gets here only with outcomes that
    // step_succeeded has accepted, and a refused step is worded by simulation_problem instead.
    default:
      return from + " stays" + emitted;
  }
}

bool read_script(std::istream& in, const String& name, const list_String& signals,
                 std::vector<script_step>& steps, String& error) {
  // Steps left from an earlier call are dropped. After a failure the list holds the steps read
  // before the bad line, so callers must go by the result.
  steps.clear();
  String line;
  // Skipped lines are counted too, so the number in a message is the line's place in the script.
  for (int number = 1; std::getline(in, line); ++number) {
    const list_String words = words_of(line);
    if (words.empty()) continue;
    auto fail = [&](const String& what) {
      error = name + ":" + std::to_string(number) + ": " + what;
      return false;
    };
    script_step s;
    s.line = number;
    // Tested before any signal lookup: alone on a line, these words are commands even if a signal
    // has the same name. Their values stay empty.
    if (words.size() == 1 && (words[0] == "INIT" || words[0] == "QUIT")) {
      s.kind = words[0] == "INIT" ? script_step::init : script_step::quit;
      steps.push_back(s);
      if (s.kind == script_step::quit) return true;
      continue;
    }
    // Every signal starts absent, so a line needs to name only the present ones; with "-" the
    // zeros stay as they are.
    s.values.assign(signals.size(), 0);
    if (words.size() == 1 && words[0] == "-") {
      steps.push_back(s);
      continue;
    }
    for (const String& word : words) {
      const std::size_t equal = word.find('=');
      // Without "=", equal is npos and substr returns the whole word, which then has the value 1.
      const String signal = word.substr(0, equal);
      int value = 1;
      if (equal != String::npos) {
        const String text = word.substr(equal + 1);
        // The value is checked before the name, and "I0=" is refused because its text is empty.
        if (text != "0" && text != "1")
          return fail("the value of " + signal + " must be 0 or 1, not \"" + text + "\"");
        value = text == "1" ? 1 : 0;
      }
      const auto at = std::find(signals.begin(), signals.end(), signal);
      // The reserved words are looked at only once the lookup has failed, so a signal that bears
      // such a name can still be set beside other words.
      if (at == signals.end()) {
        if (word == "-" || word == "INIT" || word == "QUIT")
          return fail("\"" + word + "\" stands alone on its line");
        return fail("\"" + signal + "\" is not a signal of the automaton (" +
                    signals_text(signals) + ")");
      }
      // A signal named twice keeps its last value: "I0 I0=0" leaves it at 0.
      s.values[static_cast<std::size_t>(at - signals.begin())] = value;
    }
    steps.push_back(s);
  }
  // getline stops in the same way at the end of the input and on a read error; only bad() tells a
  // script cut short from a complete one.
  if (in.bad()) {
    error = name + ": cannot be read";
    return false;
  }
  return true;
}

int run_script(const zel_tpen_fichier& automaton, const std::vector<script_step>& steps,
               std::ostream& out) {
  automaton_simulation simulation(automaton);
  // -1 stands for the point before the initial transition, both at the start and after INIT.
  int current = -1;
  int number = 0;
  for (const script_step& s : steps) {
    if (s.kind == script_step::quit) break;
    if (s.kind == script_step::init) {
      out << "INIT\n";
      // Only the state goes back; the step number runs on, so numbers in the trace stay unique.
      current = -1;
      continue;
    }
    const step_result r = simulation.step(current, s.values);
    out << "step " << ++number << ": ";
    if (!step_succeeded(r.outcome)) {
      out << simulation_problem(automaton, r) << '\n';
      return 1;
    }
    out << step_trace(automaton, r) << '\n';
    current = r.state;
  }
  return 0;
}

int run_simulate_script(const String& file, const String& script, std::istream& standard_input,
                        std::ostream& out, std::ostream& err) {
  const loaded_automaton loaded = load_automaton_quietly(file, err);
  if (!loaded.automaton) return kUsage;
  const zel_tpen_fichier& automaton = *loaded.automaton;
  // The signals, in the simulation's order (nothing is parsed yet).
  const list_String signals = automaton_simulation(automaton).signals();

  std::vector<script_step> steps;
  String error;
  bool read = false;
  if (script == "-") {
    read = read_script(standard_input, "standard input", signals, steps, error);
  } else {
    const platform::file_kind kind = platform::kind_of_file(script);
    // The kind is tested before the open, so a directory or a named pipe never reaches the
    // ifstream.
    if (kind != platform::file_kind::regular && kind != platform::file_kind::symbolic_link) {
      err << "zel: error: " << script
          << (kind == platform::file_kind::missing ? ": no such file" : ": not a regular file")
          << '\n';
      return kUsage;
    }
    std::ifstream in(script);
    if (!in) {
      err << "zel: error: " << script << ": cannot be opened\n";
      return kUsage;
    }
    read = read_script(in, script, signals, steps, error);
  }
  if (!read) {
    err << "zel: error: " << error << '\n';
    return kUsage;
  }
  // Status 1 comes only from here, since the failures above return kUsage.
  const int status = run_script(automaton, steps, out);
  out.flush();
  return status;
}

// ---------------------------------------------------------------- the window

list_String simulation_outputs(const zel_tpen_fichier& automaton) {
  // The set filters repeats while the list keeps the order of first appearance: outputs O0, O1 and
  // actions O1, A give O0, O1, A. simulate_in_window uses positions in this list as panel indices.
  list_String names;
  std::set<String> seen;
  for (int i = 0; i < automaton.nbr_outputs(); ++i)
    if (seen.insert(automaton.ma_table_outputs()[i].nom()).second)
      names.push_back(automaton.ma_table_outputs()[i].nom());
  for (int i = 0; i < automaton.nbr_actions(); ++i)
    if (seen.insert(automaton.ma_table_actions()[i]).second)
      names.push_back(automaton.ma_table_actions()[i]);
  return names;
}

}  // namespace zel::cli
