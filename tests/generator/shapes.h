// Shorthand for the shapes the generator tests build: shape(N, D, I, O, -a, -go).
#pragma once

#include "generator/automaton_shape.h"

namespace zel {

inline automaton_shape shape(int n, int d, int i, int o, bool alone = false,
                             bool graph_only = false) {
  automaton_shape s;
  s.states = n;
  s.density = d;
  s.inputs = i;
  s.outputs = o;
  s.alone = alone;
  s.graph_only = graph_only;
  return s;
}

}  // namespace zel
