/*
 * Writes an automaton as DOT text in one pass: the graph's settings, a node for each state, then
 * for each transition its edge, preceded by a point node for an end that is attached to no state.
 * Nodes are named by table index and carry the automaton's own names only in labels. Labels are
 * built as plain text with real line breaks, and dot_quoted escapes them last, so the helpers that
 * build them must not escape anything. Identifiers that fall outside their table are shown or
 * drawn in a fallback form, and the graph is still written.
 */
#include "cli/dot_export.h"

#include <cstdio>
#include <ostream>

#include "model/number_format.h"

namespace zel::cli {

namespace {

// Where an initial or final transition without points starts or ends: this
// far left or right of its state.
constexpr double kLooseEndOffset = 2.0;

// An id outside the table is written as a question mark and its number: id 7 with three actions
// gives "?7".
String action_name(const zel_tpen_fichier& automaton, int id) {
  if (id >= 0 && id < automaton.nbr_actions()) return automaton.ma_table_actions()[id];
  return "?" + std::to_string(id);
}

template <typename Ids>
String action_list(const zel_tpen_fichier& automaton, const Ids& ids) {
  String text;
  for (int id : ids) {
    if (!text.empty()) text += ", ";
    text += action_name(automaton, id);
  }
  return text;
}

// "x,y!" in inches, y up.
String pinned(double x, double y) {
  String text;
  // Halved by the scale, and y changes sign because it grows downwards in the drawing and upwards
  // in DOT: x = 3, y = 2 becomes 1.5 and -1.
  append_double(text, x * kDotInchesPerUnit);
  text += ',';
  // + 0.0 turns the -0 of y = 0 into 0.
  append_double(text, -y * kDotInchesPerUnit + 0.0);
  // The exclamation mark is what pins the node; without it neato would take the position as a
  // starting point and move the node.
  text += '!';
  return text;
}

// The index, not the state's name, identifies the node: two states with the same name would
// otherwise become one node.
String state_node(int i) { return "s" + std::to_string(i); }

String state_label(const zel_tpen_fichier& automaton, const zel_tpen_etat& state) {
  String label = state.un_nom();
  const int run = state.mon_ident_run();
  // -1 means that the state runs no program; another number outside the table is shown like an
  // unknown action, with a question mark.
  if (run != -1) {
    label += "\nrun ";
    label += run >= 0 && run < automaton.nbr_progs_externes()
                 ? automaton.ma_table_progs_externes()[run].nom_module()
                 : "?" + std::to_string(run);
  }
  if (!state.actions().empty()) label += "\n/ " + action_list(automaton, state.actions());
  return label;
}

}  // namespace

String dot_quoted(std::string_view text) {
  String out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed the bytes from 0x80 up are negative and would pass
    // the test for control characters. They are copied unchanged, which keeps UTF-8 names whole.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        // Skips the line feed of a CRLF pair so that the pair makes one line break and not two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\t':
        out += ' ';
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          // The format yields two backslashes, which DOT shows as one: byte 0x01 is written \\x01
          // and displayed as \x01. That is five characters and the terminating zero, within the
          // eight of the buffer.
          std::snprintf(hex, sizeof hex, "\\\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

String dot_transition_label(const zel_tpen_fichier& automaton, int i) {
  const zel_tpen_transition& t = automaton.ma_table_transitions()[i];
  String label;
  const int priority = t.ma_priorite();
  // Priority -1 gives "<other> ", 2 gives "<2> " and 0 gives no prefix. The prefix is set first
  // because the receptivity is appended to it.
  if (priority == -1) {
    label = "<other> ";
  } else if (priority != 0) {
    label = "<" + std::to_string(priority) + "> ";
  }
  t.receptivite().append_to(label);
  if (!t.actions().empty()) label += " / " + action_list(automaton, t.actions());
  return label;
}

void put_dot(const zel_tpen_fichier& automaton, std::ostream& os, const String& name) {
  // Straight edges: Graphviz's spline routers (2.42, Debian 12) crash or do
  // not finish on generated automata once every node is pinned.
  os << "digraph " << dot_quoted(name) << " {\n"
     << "  graph [layout=neato, splines=line, outputorder=edgesfirst, fontname=\"Helvetica\"];\n"
     << "  node [shape=circle, fontname=\"Helvetica\", fontsize=10];\n"
     << "  edge [fontname=\"Helvetica\", fontsize=9];\n";

  const int states = automaton.nbr_etats();
  const zel_tpen_etat* table = automaton.ma_table_etats();
  for (int i = 0; i < states; ++i) {
    const zel_tpen_etat& state = table[i];
    os << "  " << state_node(i) << " [label=" << dot_quoted(state_label(automaton, state));
    if (state.mon_type() == zel_tpen_etat::kFinal) os << ", shape=doublecircle";
    os << ", pos=\"" << pinned(state.ma_posx(), state.ma_posy()) << "\"];\n";
  }

  // Transitions may name a state that is not in the table; every use of an id as an index into
  // table is guarded by this test.
  auto is_state = [states](int id) { return id >= 0 && id < states; };
  const int transitions = automaton.nbr_transitions();
  const zel_tpen_transition* edges = automaton.ma_table_transitions();
  for (int i = 0; i < transitions; ++i) {
    const zel_tpen_transition& t = edges[i];
    const int from = t.mon_ident_etat_amont();
    const int to = t.mon_ident_etat_aval();
    const auto& points = t.points();
    // points is a flat list x0, y0, x1, y1, ..., so six numbers are three points and the last one
    // is at indexes 4 and 5.
    const std::size_t n = points.size() / 2;
    String tail, head;
    // A loose end (no state, or one the table does not hold) is a point of
    // its own, where the polyline starts or ends.
    if (is_state(from)) {
      tail = state_node(from);
    } else {
      // The transition's index makes the name unique among the loose ends, and the word before it
      // keeps it apart from the state nodes: transition 3 has "start3", state 3 has "s3".
      tail = "start" + std::to_string(i);
      // Stays at the origin when there are no points and the other end is not a state either.
      double x = 0, y = 0;
      if (n > 0) {
        x = points[0];
        y = points[1];
      } else if (is_state(to)) {
        x = table[to].ma_posx() - kLooseEndOffset;
        y = table[to].ma_posy();
      }
      os << "  " << tail << " [shape=point, label=\"\", pos=\"" << pinned(x, y) << "\"];\n";
    }
    if (is_state(to)) {
      head = state_node(to);
    } else {
      head = "end" + std::to_string(i);
      double x = 0, y = 0;
      if (n > 0) {
        x = points[2 * (n - 1)];
        y = points[2 * (n - 1) + 1];
      } else if (is_state(from)) {
        x = table[from].ma_posx() + kLooseEndOffset;
        y = table[from].ma_posy();
      }
      os << "  " << head << " [shape=point, label=\"\", pos=\"" << pinned(x, y) << "\"];\n";
    }
    os << "  " << tail << " -> " << head
       << " [label=" << dot_quoted(dot_transition_label(automaton, i)) << "];\n";
  }
  os << "}\n";
}

}  // namespace zel::cli
