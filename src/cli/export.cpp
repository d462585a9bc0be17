/*
 * Converts one automaton file: loads it, picks the module name and the target, draws the picture
 * if the format is one, then writes through write_output. One table, kFormats, ties each format to
 * its name and extension, and the name lookup, the list of names and the default target all read
 * it. The svg and png formats reuse the DOT text of dot_export, passed through Graphviz in memory,
 * so the target is opened only once the picture is complete. Failures to load return 2, later ones
 * 1.
 */
#include "cli/export.h"

#include <cerrno>
#include <ostream>
#include <sstream>

#include "cli/dot_export.h"
#include "cli/loading.h"
#include "cli/output.h"
#include "model/container.h"
#include "util/process.h"

namespace zel::cli {

namespace {

struct format_entry {
  export_format format;
  const char* name;
  const char* extension;
};

// The order matters twice: export_format_names lists the names in it, and entry_of falls back on
// the first entry. For svg and png the name is also the value passed to Graphviz after -T.
const format_entry kFormats[] = {
    {export_format::zel, "zel", ".zel"},          {export_format::le, "le", ".le"},
    {export_format::esterel, "esterel", ".strl"}, {export_format::fig, "fig", ".fig"},
    {export_format::dot, "dot", ".dot"},          {export_format::svg, "svg", ".svg"},
    {export_format::png, "png", ".png"},
};

const format_entry& entry_of(export_format format) {
  for (const format_entry& entry : kFormats) {
    if (entry.format == format) return entry;
  }
  return kFormats[0];
}

// Where the last component of the path starts.
std::size_t name_start(const String& path) {
  const std::size_t slash = path.rfind('/');
  return slash == String::npos ? 0 : slash + 1;
}

// The path without a final ".zel"; a last component that is only ".zel"
// keeps it.
String without_zel_extension(const String& path) {
  // The length of the last component must exceed 4, which keeps "dir/.zel" whole while "dir/a.zel"
  // becomes "dir/a". It also ensures that the subtraction in compare cannot go below zero.
  if (path.size() - name_start(path) > 4 && path.compare(path.size() - 4, 4, ".zel") == 0) {
    return path.substr(0, path.size() - 4);
  }
  return path;
}

// The name an export gives the module or graph: the module name of the
// file's header, or the file's own name without its directory and ".zel".
String module_name(const zel_tpen_fichier& automaton, const String& file) {
  if (!automaton.mon_nom_module().empty()) return automaton.mon_nom_module();
  return without_zel_extension(file.substr(name_start(file)));
}

}  // namespace

// The comparison is exact, case included, and format is left untouched when no name matches.
bool export_format_named(const String& name, export_format& format) {
  for (const format_entry& entry : kFormats) {
    if (name == entry.name) {
      format = entry.format;
      return true;
    }
  }
  return false;
}

const list_String& export_format_names() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid for
  // callers that hold on to it.
  static const list_String names = [] {
    list_String all;
    for (const format_entry& entry : kFormats) all.push_back(entry.name);
    return all;
  }();
  return names;
}

String default_export_output(const String& input, export_format format) {
  // For zel the target is the input itself, which is thus rewritten in place. Otherwise "a.zel"
  // gives "a.svg", and a name without the extension only gains one: "a.txt" gives "a.txt.svg".
  if (format == export_format::zel) return input;
  return without_zel_extension(input) + entry_of(format).extension;
}

bool render_with_graphviz(const String& dot_text, const char* format, String& picture,
                          String& reason) {
  String errors;
  const process::run_result run =
      process::run_filter(kGraphvizProgram, {String("-T") + format}, dot_text, picture, errors);
  // A program that could not be started has no exit status to report, so this case comes first;
  // ENOENT means that it was not found, and only then is installing it suggested.
  if (!run.started) {
    reason = String("cannot run Graphviz's ") + kGraphvizProgram + " program (" + run.error + ")";
    if (run.error_number == ENOENT) reason += ": install Graphviz (Debian package graphviz)";
    return false;
  }
  if (run.exit_status != 0) {
    reason = String("Graphviz's ") + kGraphvizProgram + " program failed (exit status " +
             std::to_string(run.exit_status) + ")";
    // Graphviz's own messages follow on lines of their own. The line breaks at the end are then
    // removed, since run_export adds one when it prints the reason.
    if (!errors.empty()) reason += ":\n" + errors;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return false;
  }
  return true;
}

int run_export(const String& file, export_format format, const String& output, std::ostream& out,
               std::ostream& err) {
  loaded_automaton loaded = load_automaton_quietly(file, err);
  if (!loaded.automaton) return 2;
  const zel_tpen_fichier& automaton = *loaded.automaton;
  const String name = module_name(automaton, file);
  const String target = output.empty() ? default_export_output(file, format) : output;
  // The writer writes nothing for an automaton without a model: a rewrite
  // would leave an empty file in the place of the one read.
  if (format == export_format::zel && automaton.mon_modele() < 0) {
    err << "zel: error: " << file
        << ": the automaton has no model, the .zel writer cannot write it\n";
    return 1;
  }

  // Pictures are drawn in full before anything is written: a Graphviz
  // failure leaves no file behind.
  String picture;
  if (format == export_format::svg || format == export_format::png) {
    // The DOT text is built in memory and handed to Graphviz as its input, so no intermediate file
    // is left to remove.
    std::ostringstream dot;
    put_dot(automaton, dot, name);
    String reason;
    if (!render_with_graphviz(dot.str(), entry_of(format).name, picture, reason)) {
      err << "zel: error: " << reason << '\n';
      return 1;
    }
  }

  String reason;
  // The callback only produces the content; write_output chooses between out and a file from the
  // target and reports a failed write through reason.
  const bool written = write_output(
      target, out,
      [&](block_writer& writer) {
        switch (format) {
          case export_format::zel:
            automaton.put_zel(writer, name);
            break;
          case export_format::le:
            automaton.put_le(writer.stream(), name);
            break;
          case export_format::esterel:
            automaton.put_strl5(writer.stream(), name);
            break;
          case export_format::fig:
            automaton.put_xfig(writer.stream());
            break;
          case export_format::dot:
            put_dot(automaton, writer.stream(), name);
            break;
          case export_format::svg:
          case export_format::png:
            // The picture is binary and already complete, so it goes to the writer as it is,
            // without passing through the stream.
            writer.append(picture);
            break;
        }
        // Text still held by the stream has to reach the writer before the callback returns, or
        // the end of the output could be missing.
        writer.stream().flush();
      },
      &reason);
  if (!written) {
    err << "zel: error: " << (target == kStandardOutput ? String("standard output") : target)
        << ": cannot be written: " << reason << '\n';
    return 1;
  }
  return 0;
}

}  // namespace zel::cli
