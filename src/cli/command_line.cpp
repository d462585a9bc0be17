/*
 * Turns the argument list into one call of a subcommand function and returns that call's result as
 * the exit status. run_zel declares the variables, binds the CLI11 options to them, parses, and
 * then looks at which subcommand was met. Ranges and required values are checked by CLI11 during
 * the parse, while rules that compare two options or tell an empty value from an absent one are
 * checked afterwards, before the subcommand function runs. The program loader is installed between
 * the parse and the dispatch, so a usage error found by the parser returns before it.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iostream>
#include <ostream>

#include "cli/check.h"
#include "cli/export.h"
#include "cli/generate.h"
#include "cli/loading.h"
#include "cli/report.h"
#include "cli/simulate.h"
#include "cli/simulate_window.h"
#include "cli/stats.h"
#include "cli/view.h"
#include "reader/program_loading.h"
#include "util/platform.h"
#include "util/version.h"

namespace zel::cli {

namespace {

// The same number that dump returns for a file it could not load, so a script sees one status for
// both cases.
constexpr int kUsage = 2;

// Batches are long work: a bar is worth drawing past these.
constexpr int kProgressCount = 10;
// The two limits are compared differently in generate: 10 automata already get a bar, while a
// single automaton gets one only from 10001 states.
constexpr int kProgressStates = 10000;

// CLI11 keeps references to these fields and writes them during the parse, so the object must
// outlive the parser's use of it and must not move once add_generate has run.
struct generate_options {
  generate_request request;
  // Kept as typed; generate converts it after the parse, with read_seed.
  std::string seed_text;
  // Points to an option owned by the CLI::App. Its count tells whether --seed was given, which
  // seed_text cannot: it is empty both without the option and with an empty value.
  CLI::Option* seed = nullptr;
};

// A seed is read whole: CLI11's own conversion would take -1, or a number
// past 2^64 - 1, for another number without a word.
bool read_seed(const std::string& text, std::uint64_t& seed) {
  // from_chars takes no leading space or plus sign and, for an unsigned type, no minus sign. It
  // stops at the first character that is not a digit, so "12x" leaves stop before end and is
  // refused, and 18446744073709551616, one past the largest value, comes back with a range error.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  return !text.empty() && error == std::errc() && stop == end;
}

// Only declares the options; the values arrive in o when run_zel parses. A field whose option is
// not given keeps the value it had before, which is how the default number of jobs gets through.
void add_generate(CLI::App& app, generate_options& o) {
  CLI::App* sub = app.add_subcommand(
      "generate", "Generate random deterministic automata, as vortigen does, into NAME.zel");
  automaton_shape& shape = o.request.shape;
  sub->add_option(
         "NAME", o.request.name,
         "Automaton name (letters, digits, _): the files are NAME.zel, or NAME-0001.zel ...")
      ->required();
  sub->add_option("--states", shape.states, "Number of states")
      ->required()
      ->check(CLI::Range(1, INT_MAX));
  sub->add_option("--density", shape.density, "Transitions leaving each state, in % of the states")
      ->required()
      ->check(CLI::Range(0, 100));
  sub->add_option("--inputs", shape.inputs, "Number of Boolean inputs")
      ->required()
      ->check(CLI::NonNegativeNumber);
  sub->add_option("--outputs", shape.outputs, "Number of Boolean outputs")
      ->required()
      ->check(CLI::NonNegativeNumber);
  sub->add_flag("--one-action", shape.alone, "At most one output action per transition");
  sub->add_flag("--graph-only", shape.graph_only,
                "States and transitions only: no receptivities, actions or determinism test");
  // Bound to a text so that read_seed decides what a number is. The type name makes the help show
  // UINT instead of the text type CLI11 would deduce.
  o.seed = sub->add_option(
                  "--seed", o.seed_text,
                  "Seed of the batch, 0 to 2^64 - 1 (default: from the clock, printed on standard "
                  "error)")
               ->type_name("UINT");
  sub->add_option("--count", o.request.count, "Number of automata: NAME-1.zel ... NAME-K.zel")
      ->check(CLI::Range(1, INT_MAX));
  // The upper bound here is only that of an int, since --count may come later on the line;
  // generate compares the two once both are known.
  sub->add_option("--index", o.request.index,
                  "Make only automaton I of the batch (1 to --count), as the batch makes it")
      ->check(CLI::Range(1, INT_MAX));
  sub->add_option("--jobs", o.request.jobs, "Threads (default: the number of processors)")
      ->check(CLI::Range(1, 4096));
  sub->add_option("--output-dir", o.request.directory, "Directory of the files (default: .)")
      ->check(CLI::ExistingDirectory);
}

// Finishes the request with what the parser could not settle (name, index against count, seed,
// progress bar) and runs it. Each refusal returns before run_generate is called, so no file has
// been made by then.
int generate(generate_options& o, std::ostream& err) {
  generate_request& request = o.request;
  if (!valid_automaton_name(request.name)) {
    err << "zel: error: NAME \"" << request.name
        << "\" must be made of letters, digits and underscores, not of digits alone (the .zel "
           "reader reads no other names)\n";
    return kUsage;
  }
  // Indexes start at 1, so an index equal to the count is the last automaton and passes: --index 5
  // goes with --count 5 but not with --count 4.
  if (request.index > request.count) {
    err << "zel: error: --index " << request.index << " is past --count " << request.count << '\n';
    return kUsage;
  }
  if (o.seed->count() > 0) {
    if (!read_seed(o.seed_text, request.seed)) {
      err << "zel: error: --seed: " << o.seed_text
          << " is not a whole number from 0 to 18446744073709551615\n";
      return kUsage;
    }
  } else {
    // The seed is printed because it is the only way to make the same batch again: every
    // automaton's own seed is derived from it.
    request.seed = seed_from_clock();
    err << "zel: seed " << request.seed << " (repeat with --seed " << request.seed << ")\n";
  }
  // With an index a single automaton is made whatever the count, so --count 500 --index 7 gets a
  // bar only if its number of states calls for one.
  const int made = request.index > 0 ? 1 : request.count;
  // Descriptor 2 is standard error, where the bar is drawn. Redirected to a file it is not a
  // terminal, and the bar stays out of the file.
  request.progress = platform::is_terminal(2) &&
                     (made >= kProgressCount || request.shape.states > kProgressStates);
  return run_generate(request, err);
}

}  // namespace

// The variables bound to options are locals of this function, and the parse and the dispatch stay
// in it so that they are alive for both.
int run_zel(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "zel: generate, check, convert, inspect, view and simulate zelmora automata (.zel "
      "files)",
      "zel");
  app.set_version_flag("--version", String("zel ") + kZelVersion, "Print the version and exit");
  app.require_subcommand(1);
  // An option the subcommand does not know is an error instead of being tried on the main command.
  // Subcommands copy this setting when they are added, so it comes before them.
  app.fallthrough(false);

  generate_options generation;
  // Set before the parse, which overwrites it only when --jobs is given.
  generation.request.jobs = platform::processor_count();
  add_generate(app, generation);

  list_String check_files;
  bool check_json = false;
  CLI::App* check = app.add_subcommand(
      "check",
      "Check automaton files: determinism, declarations, external programs' inputs and outputs");
  check->add_option("FILE", check_files, "Automaton files")->required();
  check->add_flag("--json", check_json, "One JSON object per file, one per line");

  String export_file, export_to, export_output;
  CLI::App* exporter = app.add_subcommand("export", "Convert an automaton file to another format");
  exporter->add_option("FILE", export_file, "Automaton file")->required();
  // The accepted names come from the table of export.cpp, so a format added there is accepted here
  // too.
  exporter->add_option("--to", export_to, "Format")
      ->required()
      ->check(CLI::IsMember(export_format_names()));
  exporter->add_option("-o,--output", export_output,
                       "Output file, - for standard output (default: FILE with the format's "
                       "extension; FILE itself for zel)");

  String dump_file;
  CLI::App* dump = app.add_subcommand("dump", "Print the diagnostic dump of an automaton file");
  dump->add_option("FILE", dump_file, "Automaton file")->required();

  String stats_file;
  bool stats_json = false;
  CLI::App* stats = app.add_subcommand("stats", "Print the figures of an automaton file");
  stats->add_option("FILE", stats_file, "Automaton file")->required();
  stats->add_flag("--json", stats_json, "One JSON object");

  String view_file;
  CLI::App* view =
      app.add_subcommand("view", "Draw an automaton file in a window (needs a display)");
  view->add_option("FILE", view_file, "Automaton file")->required();

  String simulate_file, simulate_script;
  CLI::App* simulate = app.add_subcommand(
      "simulate",
      "Run an automaton file step by step in a window (needs a display), or along a --script "
      "with the trace on standard output");
  simulate->add_option("FILE", simulate_file, "Automaton file")->required();
  simulate
      ->add_option("--script", simulate_script,
                   "Steps, one a line: the signals present (NAME or NAME=0/1), - for none, "
                   "INIT, QUIT; - for standard input")
      ->type_name("SCRIPT");

  String report_file, report_pdf, report_text;
  CLI::App* report = app.add_subcommand(
      "report",
      "Show the tabular report of an automaton file (needs a display), or write it with --pdf "
      "and --text");
  report->add_option("FILE", report_file, "Automaton file")->required();
  report->add_option("--pdf", report_pdf, "Write the report as PDF to OUT, - for standard output")
      ->type_name("OUT");
  report
      ->add_option("--text", report_text, "Write the report as text to OUT, - for standard output")
      ->type_name("OUT");

  // CLI11 would answer an unknown word in the place of the subcommand with
  // "A subcommand is required"; name the word and the subcommands instead.
  if (argc > 1 && argv[1][0] != '-') {
    // Only the first argument is looked at, and one starting with a dash is left to the parser, so
    // that --help and --version work. An empty first argument is not a dash either and is reported
    // as an unknown subcommand.
    String known;
    bool found = false;
    // The filter that accepts everything is needed: without one, get_subcommands returns the
    // subcommands already parsed, and there are none yet.
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
      if (sub->check_name(argv[1])) found = true;
      known += known.empty() ? "" : ", ";
      known += sub->get_name();
    }
    if (!found) {
      err << "zel: error: unknown subcommand \"" << argv[1] << "\" (one of " << known << ")\n"
          << "Run \"zel --help\" for more information.\n";
      return kUsage;
    }
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by an exception, with exit code 0; exit prints their
    // text. The other errors all become status 2 in place of CLI11's own codes.
    if (e.get_exit_code() == 0) return app.exit(e, out, err);
    err << "zel: error: " << e.what() << "\n"
        << "Run \"zel --help\" or \"zel SUBCOMMAND --help\" for more information.\n";
    return kUsage;
  }

  // The run check of zel check loads the files of external programs.
  install_program_loader();

  // Asked by name because add_generate keeps its pointer to itself. The other subcommands are
  // tested through theirs, which convert to true once parsed.
  if (app.got_subcommand("generate")) return generate(generation, err);
  if (*check) return run_check(check_files, check_json, out, err);
  if (*exporter) {
    // The starting value is always replaced: the IsMember check has already refused any name that
    // export_format_named would not find.
    export_format format = export_format::zel;
    export_format_named(export_to, format);
    return run_export(export_file, format, export_output, out, err);
  }
  if (*dump) {
    loaded_automaton loaded = load_automaton_quietly(dump_file, err);
    if (!loaded.automaton) return 2;
    loaded.automaton->put(out);
    // The stream is flushed before it is tested, since a full disk or a closed pipe may only show
    // when the buffer goes out.
    out.flush();
    return out ? 0 : 1;
  }
  if (*stats) return run_stats(stats_file, stats_json, out, err);
  if (*view) return run_view(view_file, err);
  if (*simulate) {
    // The count separates --script with an empty value from no --script at all. The text is empty
    // in both cases, and only the second one opens the window.
    if (simulate->count("--script") > 0 && simulate_script.empty()) {
      err << "zel: error: --script: SCRIPT is empty (- reads the script from standard input)\n";
      return kUsage;
    }
    if (simulate->count("--script") > 0)
      return run_simulate_script(simulate_file, simulate_script, std::cin, out, err);
    return run_simulate_window(simulate_file, err);
  }
  if (*report) {
    // run_report receives only the texts, where an empty one looks like an option that was not
    // given, so an empty value is refused here while the counts can still tell.
    if ((report->count("--pdf") > 0 && report_pdf.empty()) ||
        (report->count("--text") > 0 && report_text.empty())) {
      err << "zel: error: --pdf and --text need a file name (- for standard output)\n";
      return kUsage;
    }
    // Two documents on one stream could not be told apart by the reader; one on standard output
    // and the other in a file is accepted.
    if (report_pdf == "-" && report_text == "-") {
      err << "zel: error: --pdf and --text cannot both write on standard output\n";
      return kUsage;
    }
    return run_report(report_file, report_pdf, report_text, out, err);
  }
  // The parser requires a subcommand and each one returns above, so this only gives the function a
  // value on its last path.
  return kUsage;
}

}  // namespace zel::cli
