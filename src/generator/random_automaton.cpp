#include "generator/random_automaton.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "generator/draws.h"
#include "generator/independent_cases.h"
#include "util/platform.h"
#include "util/stringpp.h"

namespace zel {

namespace {

constexpr double kRowStep = 5.0;
constexpr double kFirstColumn = 3.0;
constexpr double kFirstRow = 2.0;
constexpr double kMegabyte = 1024.0 * 1024.0;

using construction::index_marks;
using construction::scaled_draw;

bool fits_in_memory(double needed, double available, std::ostream& err) {
  if (needed <= available) return true;
  err << "ERREUR: automate trop grand: il faudrait environ "
      << static_cast<long long>(std::ceil(needed / kMegabyte)) << " Mo de memoire pour "
      << static_cast<long long>(available / kMegabyte) << " Mo disponibles!!!\n";
  return false;
}

// The type, the inputs I0.., the outputs O0.. and one action per output, in
// the order of the outputs, so that action k is output k. Returns the input
// table, which no later addition moves.
const zel_declaration_variables* declare_signals(zel_tpen_fichier& automaton,
                                                 const automaton_shape& shape) {
  automaton.add_type("bool");
  for (int i = 0; i < shape.inputs; ++i) {
    automaton.add_fin_input(zel_declaration_variables("bool", "I" + unslong2S(i)));
  }
  const zel_declaration_variables* inputs = automaton.ma_table_inputs();
  for (int i = 0; i < shape.outputs; ++i) {
    const String name = "O" + unslong2S(i);
    automaton.add_fin_output(zel_declaration_variables("bool", name));
    automaton.add_fin_action(name);
  }
  return inputs;
}

// The checks that keep a shape from being built. The input and output checks
// belong to automata with receptivities and actions, so "-go" skips them; the
// others protect the construction itself.
construction_status refusal(const automaton_shape& shape, const shape_counts& counts,
                            double memory_limit, std::ostream& err) {
  const long long m = counts.per_state;
  const long long extra = counts.extra;
  if (!shape.graph_only) {
    if (extra >= static_cast<long long>(shape.inputs) + 1) {
      err << "ERREUR: pas assez d'entrees (" << shape.inputs
          << ") pour caracteriser toutes les transition (" << m << ") partant d'un etat!!!\n";
      return construction_status::too_few_inputs;
    }
    if (shape.outputs <= 0) {
      err << "ERREUR: pas de sorties detectees!!!\n";
      return construction_status::no_outputs;
    }
  }
  // The random targets of a state are distinct and never the next state:
  // beyond N transitions per state there would be no free target left.
  if (m > shape.states) {
    err << "ERREUR: densite de transitions trop forte (" << shape.density << "%): " << m
        << " transitions par etat pour " << shape.states << " etats!!!\n";
    return construction_status::too_dense;
  }
  const long long transitions = counts.total;
  if (transitions > INT_MAX) {
    err << "ERREUR: automate trop grand: " << transitions << " transitions, au plus " << INT_MAX
        << "!!!\n";
    return construction_status::too_large;
  }
  if (!fits_in_memory(estimated_automaton_bytes(shape, counts), memory_limit, err)) {
    return construction_status::too_large;
  }
  return construction_status::built;
}

// Rows 5 units apart from (3, 2), about sqrt(N - 1) + 1 states to a row.
void place_states(zel_tpen_fichier& automaton, int n) {
  const zel_run_instance no_run;
  const double limit = std::sqrt(static_cast<double>(n) - 1.0) * 5.0;
  double x = kFirstColumn;
  double y = kFirstRow;
  for (int k = 0; k < n; ++k) {
    automaton.add_fin_etat(
        zel_tpen_etat(zel_tpen_etat::kNormal, "state" + unslong2S(k), x, y, no_run, list_int()));
    x += kRowStep;
    if (x > limit + kFirstColumn) {
      x = kFirstColumn;
      y += kRowStep;
    }
  }
}

// The initial transition into state 0, then state k - 1 to state k for every
// other state, each labelled halfway along.
void add_chain(zel_tpen_fichier& automaton, int n) {
  const zel_tpen_etat* states = automaton.ma_table_etats();
  for (int k = 0; k < n; ++k) {
    double x = 2.0;
    double y = 1.0;
    if (k > 0) {
      x = (states[k - 1].ma_posx() + states[k].ma_posx()) / 2;
      y = (states[k - 1].ma_posy() + states[k].ma_posy()) / 2;
    }
    automaton.add_fin_transition(zel_tpen_transition(k - 1, k, x, y));
  }
  zel_tpen_transition& initial = automaton.ma_table_transitions()[0];
  initial.add_point(1.0, 0.0);
  initial.modif_receptivite("1");
}

// The "etat k" lines, handed to the error stream in batches rather than one
// write each: they stay in order and are all out before the construction
// returns, and a batch never waits for more than a few thousand transitions.
class progress_lines {
 public:
  explicit progress_lines(std::ostream& err) : err_(err) {}
  ~progress_lines() { flush(); }

  void state(int k, long long transitions_to_come) {
    char line[24] = "etat ";
    char* end = std::to_chars(line + 5, line + sizeof line - 1, k).ptr;
    *end++ = '\n';
    pending_.append(line, end);
    work_ += transitions_to_come + 1;
    if (pending_.size() >= kMaxPendingBytes || work_ >= kMaxPendingWork) flush();
  }

  void flush() {
    if (!pending_.empty())
      err_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
    work_ = 0;
  }

 private:
  static constexpr std::size_t kMaxPendingBytes = 4096;
  static constexpr long long kMaxPendingWork = 1 << 16;

  std::ostream& err_;
  String pending_;
  long long work_ = 0;
};

// extra transitions from each state to distinct targets, never to the state
// that follows it; a self-loop gets two points above the state.
void add_random_transitions(zel_tpen_fichier& automaton, int n, long long extra,
                            random_source& source, std::ostream& err) {
  const zel_tpen_etat* states = automaton.ma_table_etats();
  // Each state marks the next one and its extra targets.
  index_marks targets(n, static_cast<long long>(n) * (std::max(0LL, extra) + 1));
  progress_lines progress(err);
  for (int k = 0; k < n; ++k) {
    progress.state(k, extra);
    targets.clear();
    targets.mark((k + 1) % n);
    for (long long j = 0; j < extra; ++j) {
      long long t = scaled_draw(source, n);
      if (t >= n) t = n - 1;
      t = targets.first_unmarked_from(static_cast<int>(t), n);
      targets.mark(static_cast<int>(t));
      const zel_tpen_etat& from = states[k];
      const zel_tpen_etat& to = states[t];
      const double x = (from.ma_posx() + to.ma_posx()) / 2;
      const double y = (from.ma_posy() + to.ma_posy()) / 2;
      zel_tpen_transition transition(k, static_cast<int>(t), x, y);
      if (t == k) {
        transition.add_point(from.ma_posx() - 0.5, from.ma_posy() + 1.0);
        transition.add_point(from.ma_posx() + 0.5, from.ma_posy() + 1.0);
      } else {
        transition.add_point(x, y);
      }
      automaton.add_fin_transition(std::move(transition));
    }
  }
}

// The transitions that leave one state get conditions that exclude each
// other and cover every valuation; a single one is always taken.
void distribute_receptivities(zel_tpen_fichier& automaton, int n, int inputs,
                              const zel_declaration_variables* input_table, random_source& source,
                              std::ostream& err) {
  const zel_tpen_etat* states = automaton.ma_table_etats();
  zel_tpen_transition* transitions = automaton.ma_table_transitions();
  independent_cases_writer writer;
  std::vector<shared_text> conditions;
  for (int k = 0; k < n; ++k) {
    const auto& post = states[k].transitions_post();
    const int s = static_cast<int>(post.size());
    if (s >= 2) {
      writer.build(s, inputs, input_table, err, source, conditions);
      for (int i = 0; i < s; ++i) transitions[post[i]].modif_receptivite(std::move(conditions[i]));
    } else if (s == 1) {
      transitions[post[0]].modif_receptivite(writer.always());
    }
  }
}

// Distinct output actions on every transition but the initial one: 0 to O of
// them, or 0 or 1 with "-a".
void draw_actions(zel_tpen_fichier& automaton, int outputs, bool alone, random_source& source,
                  std::ostream& err) {
  zel_tpen_transition* transitions = automaton.ma_table_transitions();
  const int count = automaton.nbr_transitions();
  // Without "-a" a transition draws O / 2 actions on average.
  const long long expected_per_transition = alone ? 1 : outputs / 2 + 1;
  index_marks used(outputs, static_cast<long long>(count) * expected_per_transition);
  list_int actions;
  for (int k = 0; k < count; ++k) {
    if (transitions[k].mon_ident_etat_amont() == -1) continue;
    used.clear();
    actions.clear();
    long long c;
    if (alone) {
      c = scaled_draw(source, 2);
      if (c > 1) c = 1;
    } else {
      c = scaled_draw(source, static_cast<long double>(outputs) + 1);
    }
    if (c > outputs) {
      err << "compensation\n";
      c = outputs;
    }
    for (long long j = 0; j < c; ++j) {
      int v = static_cast<int>(scaled_draw(source, outputs) % outputs);
      v = used.first_unmarked_from(v, outputs);
      used.mark(v);
      actions.push_back(v);
    }
    transitions[k].add_actions(actions);
  }
}

}  // namespace

construction_status construct_random_automaton(zel_tpen_fichier& automaton,
                                               const automaton_shape& shape, std::ostream& err,
                                               const construction_options& options) {
  const double memory_limit =
      options.memory_limit > 0 ? options.memory_limit : platform::usable_memory_bytes();
  if (!fits_in_memory(estimated_declaration_bytes(shape), memory_limit, err)) {
    return construction_status::too_large;
  }
  const zel_declaration_variables* inputs = declare_signals(automaton, shape);
  if (shape.states <= 0) return construction_status::built;

  const shape_counts counts = counts_of(shape);
  const construction_status refused = refusal(shape, counts, memory_limit, err);
  if (refused != construction_status::built) return refused;

  const int n = shape.states;
  // The sizes are known: the tables are filled without ever being moved.
  automaton.reserve_etats(n);
  automaton.reserve_transitions(static_cast<int>(counts.total));
  // The transition table is most of the automaton's memory: its fresh
  // pages are mapped on another processor, ahead of the construction that
  // fills them, until the construction ends.
  const platform::page_populator transition_pages(
      std::as_const(automaton).ma_table_transitions(),
      static_cast<std::size_t>(counts.total) * sizeof(zel_tpen_transition));
  place_states(automaton, n);
  add_chain(automaton, n);
  // The state constructors above draw their generated names from the source
  // as it stands; the seed governs only what follows.
  if (options.seed_source) options.seed_source();
  random_source& source = options.source != nullptr ? *options.source : shared_random_source();
  add_random_transitions(automaton, n, counts.extra, source, err);
  if (shape.graph_only) return construction_status::built;
  distribute_receptivities(automaton, n, shape.inputs, inputs, source, err);
  draw_actions(automaton, shape.outputs, shape.alone, source, err);
  return construction_status::built;
}

}  // namespace zel
