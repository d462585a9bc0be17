// The shape of a random automaton as vortigen asks for it (states, density,
// inputs, outputs, options), the values derived from it, and what building it
// would cost in memory, so that a shape that cannot fit is refused before
// anything is built (against platform::usable_memory_bytes()).
#pragma once

namespace zel {

struct automaton_shape {
  int states = 0;           // N
  int density = 0;          // D, percent of N: the transitions meant to leave each state
  int inputs = 0;           // I
  int outputs = 0;          // O
  bool alone = false;       // "-a": at most one output action per transition
  bool graph_only = false;  // "-go": states and transitions only
};

// The counts derived from a shape, computed once by counts_of and handed to
// whatever needs them.
struct shape_counts {
  // M = D * N / 100, truncated toward zero: the transitions meant to leave each
  // state. Computed on 64 bits: the product of two counts read from the
  // command line must not wrap around.
  long long per_state = 0;
  // extra = M - 1: the random transitions of each state (none when 0 or less).
  long long extra = 0;
  // Every transition of the automaton: the initial one, the chain and the
  // random ones; 0 when there are no states.
  long long total = 0;
};

shape_counts counts_of(const automaton_shape& shape);

// Estimated peak memory, in bytes, of the input, output and action
// declarations alone.
double estimated_declaration_bytes(const automaton_shape& shape);

// Estimated peak memory, in bytes, of the whole automaton (declarations,
// states, transitions, receptivities and actions) while it is built, tested
// for determinism (unless "-go") and written. Meant to tell a shape that fits
// from one that cannot, not to be exact: it follows the model's tables and
// their growth, and the test's own estimate.
double estimated_automaton_bytes(const automaton_shape& shape, const shape_counts& counts);
double estimated_automaton_bytes(const automaton_shape& shape);

}  // namespace zel
