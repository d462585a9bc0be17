#include "generator/automaton_shape.h"

#include <algorithm>

#include "model/container.h"
#include "model/determinism.h"

namespace zel {

namespace {

// A table that doubles holds up to twice its elements, and while it grows the
// old block and the new one live together.
constexpr double kTableGrowth = 3.0;
// What the allocator adds to every block on the heap.
constexpr double kBlockOverhead = 16.0;
// The program itself, its libraries and the writer's buffer.
constexpr double kBaseline = 32.0 * 1024 * 1024;

double heap_block(double bytes) { return bytes <= 0 ? 0.0 : bytes + kBlockOverhead; }

int decimal_digits(long long v) {
  int digits = 1;
  for (; v >= 10; v /= 10) ++digits;
  return digits;
}

// The receptivity texts of one state with s leaving transitions: the condition
// chosen p-th holds p negated names before its own, the one never chosen
// negates all s - 1 names; a name costs its letters and " and not ".
double receptivity_bytes(double s, double name_length) {
  if (s < 2) return 0.0;
  const double literal = name_length + 9.0;
  const double text = s * (s + 1) / 2.0 * literal;
  // Counted as if each text sat whole in a block of its own, with the
  // transition's actions in another: the texts now share their state's
  // beginning in blocks of texts (shared_text.h), so this bounds them from
  // above.
  return text + s * (sizeof(String) + sizeof(transition_actions) + 2 * kBlockOverhead + 1);
}

}  // namespace

shape_counts counts_of(const automaton_shape& shape) {
  shape_counts counts;
  counts.per_state = static_cast<long long>(shape.density) * shape.states / 100;
  counts.extra = counts.per_state - 1;
  if (shape.states > 0) counts.total = shape.states + shape.states * std::max(0LL, counts.extra);
  return counts;
}

double estimated_declaration_bytes(const automaton_shape& shape) {
  const double inputs = std::max(0, shape.inputs);
  const double outputs = std::max(0, shape.outputs);
  // Names "I" or "O" and at most ten digits stay inside their strings.
  const double declaration = sizeof(zel_declaration_variables) * kTableGrowth;
  const double action = sizeof(String) * kTableGrowth;
  return kBaseline + inputs * declaration + outputs * (declaration + action + 1.0);
}

double estimated_automaton_bytes(const automaton_shape& shape) {
  return estimated_automaton_bytes(shape, counts_of(shape));
}

double estimated_automaton_bytes(const automaton_shape& shape, const shape_counts& counts) {
  double bytes = estimated_declaration_bytes(shape);
  if (shape.states <= 0) return bytes;
  const double n = shape.states;
  const double transitions = static_cast<double>(counts.total);

  // The state and transition tables are reserved at their final size. A
  // state (its name, pre and post lists inside it), its one-state component,
  // and the target marks of the random transitions.
  const double state =
      sizeof(zel_tpen_etat) + sizeof(list_int) * kTableGrowth + heap_block(sizeof(int)) + 1.0;
  // A transition (its one or two drawn points inside it), and its identifier
  // in a pre and a post list that double as they grow.
  const double transition = sizeof(zel_tpen_transition) + 2 * 2 * sizeof(int);
  bytes += n * state + transitions * transition;
  if (shape.graph_only) return bytes;

  const double extra = static_cast<double>(std::max(0LL, counts.extra));
  const double name_length = 1 + decimal_digits(std::max(0, shape.inputs));
  // Every state but the last leaves by its chain transition too.
  bytes +=
      (n - 1) * receptivity_bytes(extra + 1, name_length) + receptivity_bytes(extra, name_length);

  // Without "-a" a transition draws between 0 and O actions, O / 2 on average.
  const double outputs = std::max(0, shape.outputs);
  // A transition keeps a few of them inside it.
  const double actions = shape.alone ? 0.5 : outputs / 2.0;
  const double action_heap =
      actions > transition_actions::kInlineCapacity ? heap_block(2 * actions * sizeof(int)) : 0.0;
  bytes += (transitions - 1) * action_heap + outputs;

  // The determinism test works beside the automaton. Each state holds a
  // decision list over extra inputs, its longest text negating all of them.
  determinism_test_size test;
  test.states = shape.states;
  test.declarations = std::max(0, shape.inputs);
  test.transitions = counts.total - 1;
  test.receptivity_bytes = static_cast<long long>(n * receptivity_bytes(extra + 1, name_length));
  test.named = static_cast<long long>(std::min(n * extra, static_cast<double>(shape.inputs)));
  test.largest_state = static_cast<long long>(extra) + 1;
  test.largest_text = static_cast<long long>(extra * (name_length + 9.0));
  return bytes + estimated_determinism_test_bytes(test);
}

}  // namespace zel
