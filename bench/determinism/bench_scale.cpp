// The determinism test as the automaton grows in inputs: builds vortigen's
// automaton for each shape with a fixed seed, times the test, the writing of
// the file, its load by the reader and the test of what was loaded, and
// prints each time per megabyte of the file next to it. Time linear in the
// size of the automaton shows as a steady column of seconds per MB, however
// many inputs there are (the test used to grow as states x inputs past 4,096
// of them). Nothing is asserted.
//
// usage: bench_scale <directory> <states> <density> <inputs>...

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "generator/random_automaton.h"
#include "measure.h"
#include "model/container.h"
#include "reader/parse_zel.h"
#include "util/random_source.h"

using bench::file_size;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <directory> <states> <density> <inputs>...\n", argv[0]);
    return 2;
  }
  const std::string file = std::string(argv[1]) + "/scale.zel";
  // The loader names each file on standard output; keep the table readable.
  std::FILE* table = fdopen(dup(1), "w");
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 2;
  std::fprintf(table, "%7s %6s %7s %10s %9s | %8s %8s %8s %8s | %9s %9s\n", "inputs", "states",
               "density", "trans", "file MB", "test s", "write s", "load s", "test2 s", "test s/MB",
               "load s/MB");
  for (int a = 4; a < argc; ++a) {
    zel::automaton_shape shape;
    shape.states = std::atoi(argv[2]);
    shape.density = std::atoi(argv[3]);
    shape.inputs = std::atoi(argv[a]);
    shape.outputs = 1;
    zel::zel_tpen_fichier automaton;
    automaton.def_modele(0);
    zel::construction_options options;
    options.seed_source = [] { zel::srand15(2024); };
    std::ostringstream progress;
    if (zel::construct_random_automaton(automaton, shape, progress, options) !=
        zel::construction_status::built) {
      std::fprintf(stderr, "shape refused: %s", progress.str().c_str());
      return 1;
    }
    zel::String report;
    bench::stopwatch test;
    const int result = automaton.test_determinisme(report);
    const double test_s = test.cpu();
    bench::stopwatch write;
    automaton.put_zel(file, "scale");
    const double write_s = write.cpu();
    bench::stopwatch load;
    std::unique_ptr<zel::zel_tpen_fichier> loaded(zel::parse(file));
    const double load_s = load.cpu();
    if (!loaded || result != 1) {
      std::fprintf(stderr, "inputs %d: test %d, load %s\n", shape.inputs, result,
                   loaded ? "done" : "failed");
      return 1;
    }
    bench::stopwatch test_again;
    const int loaded_result = loaded->test_determinisme(report);
    const double test2_s = test_again.cpu();
    const double mb = static_cast<double>(file_size(file)) / 1e6;
    std::fprintf(table, "%7d %6d %6d%% %10d %9.2f | %8.3f %8.3f %8.3f %8.3f | %9.3f %9.3f%s\n",
                 shape.inputs, shape.states, shape.density, automaton.nbr_transitions(), mb, test_s,
                 write_s, load_s, test2_s, test_s / mb, load_s / mb,
                 loaded_result == 1 ? "" : " (loaded: not deterministic)");
    std::fflush(table);
    std::remove(file.c_str());
    std::remove((file + ".log").c_str());
  }
  std::fprintf(table, "processor seconds; peak memory %ld MB\n", bench::peak_rss_mb());
  return 0;
}
