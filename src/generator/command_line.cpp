#include "generator/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "forms/big_message.h"
#include "forms/message_boxes.h"

namespace zel {

const char* const kVortigenVersion = "0.2.0";

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kHelpWidth = 100;
constexpr int kFirstOptionIndex = 6;

// Shared by both help texts, between eight blanks and ", version ".
constexpr const char* kCredit = "zelmora automaton tools";

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

String version_line() { return String("        ") + kCredit + ", version " + kVortigenVersion; }

// Everything from the declarations to the end message.
int generate(const vortigen_arguments& arguments, std::ostream& /*err*/) {
  // The automaton container and its declarations (inputs, outputs, actions)
  // come here once the automaton model is wired in: they are made even when
  // there are no states.
  if (arguments.states <= 0) return kExitSuccess;
  // The construction, the determinism test, the writing of file_name and the
  // end message come here, with the same wiring.
  return kExitSuccess;
}

}  // namespace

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
      return generate(arguments, err);
    case vortigen_request::generate:
      return generate(arguments, err);
  }
  return kExitFailure;
}

}  // namespace zel
