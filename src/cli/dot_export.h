// The automaton as a Graphviz graph (the DOT language), written by zel
// export --to dot and laid out by Graphviz for svg and png.
//
// States are circles (double circles for final states) labelled with their
// name, the program they run and their actions; transitions are arrows
// labelled "receptivity / actions", preceded by the priority ("<2> ",
// "<other> ") when it is not 0. An initial transition starts from a point of
// its own at its first polyline point (or left of its state), a final one
// ends at a point at its last polyline point (or right of its state).
//
// Every node is pinned where the automaton draws it (pos "x,y!", in inches,
// y pointing up) and the graph asks for the neato layout, which keeps pinned
// nodes in place: `dot -Tsvg`, `neato -Tsvg` and any viewer that honours the
// layout attribute draw the states where the automaton's own drawing has
// them. Edges are straight lines between them, as the generator draws its
// transitions (its polylines run through the midpoint).
#pragma once

#include <iosfwd>
#include <string_view>

#include "model/container.h"
#include "util/lists.h"

namespace zel::cli {

// Drawing units per inch of the graph.
constexpr double kDotInchesPerUnit = 0.5;

// text as a DOT double-quoted string, quotes included: '"' and '\' escaped,
// a line break (LF, CR or CRLF) as DOT's centred line break "\n", other
// control characters as the visible text \xHH, so that no byte of a name or
// a receptivity can end the string, change its meaning or make the SVG that
// Graphviz writes from it ill-formed.
String dot_quoted(std::string_view text);

// "<p> receptivity / a1, a2": the label of transition i.
String dot_transition_label(const zel_tpen_fichier& automaton, int i);

// The whole graph; name is the graph's name.
void put_dot(const zel_tpen_fichier& automaton, std::ostream& os, const String& name);

}  // namespace zel::cli
