/*
 * Turns one loaded automaton into a set of figures and prints them as text or JSON. The figures
 * come from the automaton's own counts, from a merge of its states into connected groups, and from
 * the report text that its determinism test fills in. That report is read by line prefix, so the
 * answers depend on its exact wording. The run loads the file, computes everything into a plain
 * struct, adds the size and load time known only to the loader, and formats the result last.
 */
#include "cli/stats.h"

#include <cstdio>
#include <numeric>
#include <ostream>
#include <vector>

#include "cli/check.h"
#include "cli/loading.h"

namespace zel::cli {

namespace {

const char* const kModelNames[] = {"basic_model", "par_automata_model", "light_esterel_model",
                                   "synccharts_model"};

// Union-find over the states: each state starts as its own root, and each transition joining two
// different roots lowers the count by one. With 4 states and transitions 0->1, 1->0 and 2->2, only
// the first one merges, so the result is 3. The lookup shortens the parent chains as it walks
// them, which keeps long chains cheap.
int count_components(const zel_tpen_fichier& automaton) {
  const int n = automaton.nbr_etats();
  std::vector<int> parent(static_cast<std::size_t>(n));
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  int components = n;
  const zel_tpen_transition* transitions = automaton.ma_table_transitions();
  for (int k = 0; k < automaton.nbr_transitions(); ++k) {
    const int a = transitions[k].mon_ident_etat_amont();
    const int b = transitions[k].mon_ident_etat_aval();
    // An end outside 0..n-1 is no state, as with initial and final transitions; skipping it also
    // keeps the parent lookups in bounds.
    if (a < 0 || a >= n || b < 0 || b >= n) continue;
    const int ra = root(a), rb = root(b);
    if (ra == rb) continue;
    parent[ra] = rb;
    --components;
  }
  return components;
}

// Tests the prefix only at the start of the text and just after each newline, so the same words
// further along a line do not count. A final newline leaves no extra line to test.
std::size_t count_lines_starting(const String& text, const char* start) {
  std::size_t count = 0;
  const String needle = start;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, needle.size(), needle) == 0) ++count;
    const std::size_t end = text.find('\n', at);
    if (end == String::npos) break;
    at = end + 1;
  }
  return count;
}

const char* answer_text(answer a) {
  return a == answer::yes ? "yes" : a == answer::no ? "no" : "not tested";
}

nlohmann::ordered_json answer_json(answer a) {
  // A null pointer becomes JSON null, which keeps "not tested" distinct from false.
  if (a == answer::not_tested) return nullptr;
  return a == answer::yes;
}

}  // namespace

String model_name(int model) {
  // The bound 4 must stay equal to the number of entries in kModelNames.
  if (model >= 0 && model < 4) return kModelNames[model];
  return model == -1 ? "none" : std::to_string(model);
}

automaton_stats stats_of(const zel_tpen_fichier& automaton) {
  automaton_stats stats;
  stats.model = automaton.mon_modele();
  stats.states = automaton.nbr_etats();
  stats.transitions = automaton.nbr_transitions();
  stats.inputs = automaton.nbr_inputs();
  stats.outputs = automaton.nbr_outputs();
  stats.components = count_components(automaton);
  // The report's entries tell the two answers apart: a "behavior not
  // defined" entry is an incomplete state, a "several behaviors" entry an
  // ambiguous one.
  String report;
  // The call fills the report as well as returning the verdict, so it has to come before the
  // prefix counts. The leading spaces in the prefixes are part of the match.
  const int verdict = automaton.test_determinisme(report);
  stats.unparsed_receptivities =
      static_cast<int>(count_lines_starting(report, "PARSING ERROR about transition :"));
  const bool ambiguous = count_lines_starting(report, "  several behaviors possible when ") > 0;
  const bool incomplete = count_lines_starting(report, "  behavior not defined when ") > 0;
  const bool undefined_model = stats.model == -1;
  // A verdict other than 1 does not settle the matter: a report holding only "behavior not
  // defined" entries still gives deterministic yes, with complete no under models 0 and 1.
  stats.deterministic = verdict == 1 || (!ambiguous && stats.unparsed_receptivities == 0 &&
                                         !undefined_model)
                            ? answer::yes
                            : answer::no;
  if (stats.model == 0 || stats.model == 1) {
    stats.complete = incomplete || stats.unparsed_receptivities > 0 ? answer::no : answer::yes;
  }
  return stats;
}

void put_stats(const automaton_stats& stats, std::ostream& os) {
  char seconds[32];
  // Formatting into a buffer leaves the caller's stream precision untouched; 0.01234 prints as
  // 0.012.
  std::snprintf(seconds, sizeof seconds, "%.3f", stats.load_seconds);
  os << "model: " << model_name(stats.model) << '\n'
     << "states: " << stats.states << '\n'
     << "transitions: " << stats.transitions << '\n'
     << "inputs: " << stats.inputs << '\n'
     << "outputs: " << stats.outputs << '\n'
     << "components: " << stats.components << '\n'
     << "deterministic: " << answer_text(stats.deterministic) << '\n'
     << "complete: " << answer_text(stats.complete) << '\n';
  if (stats.unparsed_receptivities > 0) {
    os << "unparsed receptivities: " << stats.unparsed_receptivities << '\n';
  }
  os << "file size: " << stats.file_bytes << " bytes\n"
     << "load time: " << seconds << " s\n";
}

nlohmann::ordered_json stats_json(const automaton_stats& stats, const String& file) {
  // The ordered type keeps the keys in the order written here. Unlike the text form, the unparsed
  // count is present even when zero and the load time is not rounded.
  return {{"file", file},
          {"model", model_name(stats.model)},
          {"states", stats.states},
          {"transitions", stats.transitions},
          {"inputs", stats.inputs},
          {"outputs", stats.outputs},
          {"components", stats.components},
          {"deterministic", answer_json(stats.deterministic)},
          {"complete", answer_json(stats.complete)},
          {"unparsed_receptivities", stats.unparsed_receptivities},
          {"file_bytes", stats.file_bytes},
          {"load_seconds", stats.load_seconds}};
}

int run_stats(const String& file, bool json, std::ostream& out, std::ostream& err) {
  automaton_stats stats;
  {
    // This scope ends before anything is written to out, so the hold and the automaton are both
    // gone by then; only the copied figures outlive it.
    standard_output_held held;
    loaded_automaton loaded = load_automaton(file, err);
    if (!loaded.automaton) return 2;
    stats = stats_of(*loaded.automaton);
    stats.file_bytes = loaded.file_bytes;
    stats.load_seconds = loaded.seconds;
  }
  if (json) {
    out << json_line(stats_json(stats, file)) << '\n';
  } else {
    put_stats(stats, out);
  }
  out.flush();
  return 0;
}

}  // namespace zel::cli
