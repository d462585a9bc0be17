#include "generator/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>

#include "forms/big_message.h"
#include "forms/message_boxes.h"
#include "generator/random_automaton.h"
#include "model/container.h"
#include "util/block_writer.h"
#include "util/version.h"

namespace zel {

const char* const kVortigenVersion = kZelVersion;

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kHelpWidth = 100;
constexpr int kReportWidth = 80;
constexpr int kFirstOptionIndex = 6;

// Shared by both help texts, between eight blanks and ", version ".
constexpr const char* kCredit = "zelmora automaton tools";

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

String version_line() { return String("        ") + kCredit + ", version " + kVortigenVersion; }

automaton_shape shape_of(const vortigen_arguments& arguments) {
  automaton_shape shape;
  shape.states = arguments.states;
  shape.density = arguments.density;
  shape.inputs = arguments.inputs;
  shape.outputs = arguments.outputs;
  shape.alone = arguments.alone;
  shape.graph_only = arguments.graph_only;
  return shape;
}

// Everything from the declarations to the end message.
int generate(const vortigen_arguments& arguments, std::ostream& err) {
  zel_tpen_fichier automaton;
  automaton.def_modele(0);
  // The declarations are made even when there are no states; the
  // construction seeds the random source from the clock before its first draw.
  if (construct_random_automaton(automaton, shape_of(arguments), err) !=
      construction_status::built) {
    return kExitFailure;
  }
  if (arguments.states <= 0) return kExitSuccess;
  return test_and_write_automaton(automaton, arguments, err);
}

// Shapes that cannot fit are refused before they are built; should memory
// still run out, the run ends with a message rather than a crash.
int generate_within_memory(const vortigen_arguments& arguments, std::ostream& err) {
  try {
    return generate(arguments, err);
  } catch (const std::bad_alloc&) {
    err << "ERREUR: memoire insuffisante pour construire l'automate!!!\n";
  } catch (const std::length_error&) {
    err << "ERREUR: memoire insuffisante pour construire l'automate!!!\n";
  }
  return kExitFailure;
}

}  // namespace

int test_and_write_automaton(const zel_tpen_fichier& automaton, const vortigen_arguments& arguments,
                             std::ostream& err) {
  // The file is written to its temporary name first and kept only once the
  // test has passed: while the test runs, the disk takes the bytes, and the
  // sync before the rename has little left to wait for. A non-deterministic
  // automaton is not written: the temporary file is removed, the report of
  // the test is shown and the run ends with status 1. A file that cannot be
  // opened is reported after the test, as a write that fails. A graph alone
  // has no receptivities to test. Without a model there is nothing to
  // write, and a file of that name stays as it is.
  block_writer file;
  String reason;
  if (automaton.mon_modele() >= 0 &&
      file.open(arguments.file_name, write_options::safe(), &reason)) {
    automaton.put_zel(file, arguments.name);
    file.hand_over();
  }
  if (!arguments.graph_only) {
    String report;
    if (automaton.test_determinisme(report) == 0) {
      file.abandon();
      fl_show_Sbigmessages(report, kReportWidth);
      return kExitFailure;
    }
  }
  if (!file.close(&reason)) {
    err << "ERREUR: impossible d'ecrire le fichier " << arguments.file_name << " (" << reason
        << ")!!!\n";
    return kExitFailure;
  }
  fl_show_Smessages("automaton " + arguments.file_name + " generated");
  return kExitSuccess;
}

int read_count(const char* text) {
  if (text == nullptr) return 0;
  errno = 0;
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

vortigen_arguments parse_vortigen_arguments(int argc, const char* const* argv) {
  vortigen_arguments arguments;
  if (argc < 2) {
    arguments.request = vortigen_request::no_argument;
    arguments.file_name = arguments.name + ".zel";
    return arguments;
  }
  const char* first = argv[1];
  if (is(first, "-aide")) {
    arguments.request = vortigen_request::french_help;
    return arguments;
  }
  if (is(first, "-h")) {
    arguments.request = vortigen_request::english_help;
    return arguments;
  }
  if (is(first, "-v")) {
    arguments.request = vortigen_request::version;
    return arguments;
  }
  if (argc < 6) {
    arguments.request = vortigen_request::wrong_count;
    return arguments;
  }
  arguments.request = vortigen_request::generate;
  arguments.name = argv[1];
  arguments.states = read_count(argv[2]);
  arguments.density = read_count(argv[3]);
  arguments.inputs = read_count(argv[4]);
  arguments.outputs = read_count(argv[5]);
  // Options count only with exactly one or two words after the five
  // arguments; with more, every extra word is ignored.
  if (argc == kFirstOptionIndex + 1 || argc == kFirstOptionIndex + 2) {
    for (int i = kFirstOptionIndex; i < argc; ++i) {
      if (is(argv[i], "-a")) arguments.alone = true;
      if (is(argv[i], "-go")) arguments.graph_only = true;
    }
  }
  arguments.file_name = arguments.name + ".zel";
  return arguments;
}

String vortigen_french_help() {
  return String("\n        VORTIGEN: generateur d'automates zelmora\n") + version_line() + "\n\n" +
         "   syntaxe:\n\n" +
         "         vortigen <nom_fichier> <nombre d'etats> <densite de transitions: 0%-->100%>\n" +
         "                        <nombre d'entrees> <nombre de sorties> [-a] [-go] \n\n" +
         "         OU vortigen -v\n\n" + "         OU vortigen -h\n\n" + "   options:\n\n" +
         "      -aide : cette aide ... en fran\xc3\xa7"
         "ais\n\n" +
         "      -h : cette aide ... in English\n\n" + "      -v : version du generateur\n\n" +
         "      -a : (alone) une seule sortie maximum par transition\n\n" +
         "      -go : (graph only) ne genere que des etats et des transitions vide;";
}

String vortigen_english_help() {
  return String("\n        VORTIGEN: zelmora automata generator\n") + version_line() + "\n\n" +
         "   syntax:\n\n" +
         "         vortigen <filename> <states number> <transitions density: 0%-->100%>\n" +
         "                        <inputs number> <outputs number> [-a] [-go]\n\n" +
         "         OR vortigen -v\n\n" + "         OR vortigen -h\n\n" +
         "         OR vortigen -aide\n\n" + "   options:\n\n" + "      -h : this help\n\n" +
         "      -aide : this help ... in french \n\n" + "      -v : generator version\n\n" +
         "      -a : (alone) only one output by transition\n\n" +
         "      -go : (graph only) generes empty states and empty transitions only;";
}

String vortigen_version_text() {
  return String("vortigen : zelmora automata generator version  ") + kVortigenVersion;
}

String vortigen_wrong_count_text() {
  return "' incorrect parameters number!!!\n\n      exec vortigen -h";
}

int run_vortigen(int argc, const char* const* argv, std::ostream& err) {
  const vortigen_arguments arguments = parse_vortigen_arguments(argc, argv);
  switch (arguments.request) {
    case vortigen_request::french_help:
      fl_show_Sbigmessages(vortigen_french_help(), kHelpWidth);
      return kExitSuccess;
    case vortigen_request::english_help:
      fl_show_Sbigmessages(vortigen_english_help(), kHelpWidth);
      return kExitSuccess;
    case vortigen_request::version:
      fl_show_Smessages(vortigen_version_text());
      return kExitSuccess;
    case vortigen_request::wrong_count:
      fl_show_Smessages(vortigen_wrong_count_text());
      return kExitFailure;
    case vortigen_request::no_argument:
      // The run goes on with no name and no states, which ends it quietly.
      err << "A faire ...\n";
      return generate_within_memory(arguments, err);
    case vortigen_request::generate:
      return generate_within_memory(arguments, err);
  }
  return kExitFailure;
}

}  // namespace zel
