// zel export: an automaton file converted to another format: the .zel format
// itself (rewritten by the library's writer), the LE program, the Esterel
// module and the FIG figure of the library's exporters, the Graphviz graph
// (dot_export.h), and SVG or PNG pictures of that graph drawn by Graphviz's
// own dot program, run as a child process.
#pragma once

#include <iosfwd>

#include "util/lists.h"

namespace zel::cli {

enum class export_format { zel, le, esterel, fig, dot, svg, png };

// The format named on the command line ("zel", "le", ...); false for another name.
bool export_format_named(const String& name, export_format& format);
// The names, in the order of export_format.
const list_String& export_format_names();

// The output when none is given: the input's name with the format's
// extension in place of ".zel" (the input itself for zel).
String default_export_output(const String& input, export_format format);

// The program run for pictures: Graphviz's dot.
constexpr const char* kGraphvizProgram = "dot";

// Runs Graphviz on a DOT text for a picture in format ("svg", "png"). False
// with the reason when Graphviz is missing or fails.
bool render_with_graphviz(const String& dot_text, const char* format, String& picture,
                          String& reason);

// zel export FILE --to FORMAT [-o OUT]: 0 written, 2 the file not loaded, 1
// the output not made (Graphviz missing or failing, a write that failed).
int run_export(const String& file, export_format format, const String& output, std::ostream& out,
               std::ostream& err);

}  // namespace zel::cli
