// The phases of zel check on one file, timed apart inside one process: the
// load (the reader, its log included), the determinism test, and the
// declaration and run checks; with the peak resident memory. run.sh compares
// their sum with zel check run whole. Nothing is asserted.
#include <cstdio>
#include <iostream>

#include "cli/check.h"
#include "cli/loading.h"
#include "measure.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.zel>\n", argv[0]);
    return 2;
  }
  zel::cli::loaded_automaton loaded;
  bench::stopwatch load;
  {
    zel::cli::standard_output_held held;
    loaded = zel::cli::load_automaton(argv[1], std::cerr);
  }
  const double load_wall = load.wall();
  if (!loaded.automaton) return 1;
  const zel::zel_tpen_fichier& automaton = *loaded.automaton;

  zel::String report;
  bench::stopwatch determinism;
  const int verdict = automaton.test_determinisme(report);
  const double determinism_wall = determinism.wall();

  bench::stopwatch declarations;
  automaton.test_exclusion_ES_et_coherence_type_definition_pre(report);
  automaton.test_external_progs_io(report);
  const double declarations_wall = declarations.wall();

  std::printf("%-28s %9d %9.2f %9.2f %9.2f %9.2f %8ld  %s\n", argv[1], automaton.nbr_transitions(),
              load_wall, determinism_wall, declarations_wall,
              load_wall + determinism_wall + declarations_wall, bench::peak_rss_mb(),
              verdict == 1 ? "deterministic" : "findings");
  return 0;
}
