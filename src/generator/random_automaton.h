// The random construction of vortigen: fills an empty automaton container with
// Boolean inputs and outputs, states on a grid, an initial transition and a
// chain that reach every state, a fixed number of random transitions per
// state, mutually exclusive receptivities and random output actions. It only
// goes through the container's add operations and its tables; every random
// decision comes from one random source, in a fixed order, so a given seed
// always gives the same automaton. The source is the one the options name, or
// the shared source (hasard) that vortigen seeds from the clock; threads that
// build automata side by side each give theirs.
#pragma once

#include <functional>
#include <iosfwd>

#include "generator/automaton_shape.h"
#include "model/container.h"
#include "util/random_source.h"

namespace zel {

enum class construction_status {
  built,           // complete; only the declarations when the shape has no states
  too_few_inputs,  // more random transitions per state than inputs to tell them apart
  no_outputs,      // no output to draw actions from
  too_dense,       // more transitions per state than states to lead to
  too_large,       // the automaton cannot fit in memory or in the identifier range
};

struct construction_options {
  // The source every decision is drawn from; null for the calling thread's
  // shared source. Not owned.
  random_source* source = nullptr;
  // Seeds the random source once the states and the chain are built, right
  // before the first draw. The run seeds the shared source from the clock; a
  // test may seed with a fixed value instead, and a caller that gives its own
  // source seeds that one.
  std::function<void()> seed_source = init_hasard;
  // Bytes the automaton may take; 0 for what the machine offers.
  double memory_limit = 0;
};

// Builds the automaton of the given shape into the container, which should be
// empty, with its model chosen. Refusals are decided before anything but the
// declarations is built and before any random draw, each with one line
// "ERREUR: ..." on err; with "-go" only the size checks apply. Writes the line
// "etat " and the state number on err for each state as its random
// transitions are drawn.
construction_status construct_random_automaton(zel_tpen_fichier& automaton,
                                               const automaton_shape& shape, std::ostream& err,
                                               const construction_options& options = {});

}  // namespace zel
