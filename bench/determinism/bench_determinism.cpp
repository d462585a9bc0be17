// The determinism test of a generated automaton against the writing of its
// file: builds the automaton of a vortigen shape with a fixed seed, then times
// test_determinisme and put_zel, each in wall-clock and processor time, and
// prints their ratio and the peak resident memory. Nothing is asserted.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "generator/random_automaton.h"
#include "measure.h"
#include "model/container.h"
#include "util/random_source.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <states> <density> <inputs> <outputs> <file>\n", argv[0]);
    return 2;
  }
  zel::automaton_shape shape;
  shape.states = std::atoi(argv[1]);
  shape.density = std::atoi(argv[2]);
  shape.inputs = std::atoi(argv[3]);
  shape.outputs = std::atoi(argv[4]);
  const std::string file = argv[5];

  zel::zel_tpen_fichier automaton;
  automaton.def_modele(0);
  zel::construction_options options;
  options.seed_source = [] { zel::srand15(2024); };
  std::ostringstream progress;
  bench::stopwatch build;
  if (zel::construct_random_automaton(automaton, shape, progress, options) !=
      zel::construction_status::built) {
    std::fprintf(stderr, "shape refused: %s", progress.str().c_str());
    return 1;
  }
  const double build_wall = build.wall();

  bench::stopwatch test;
  zel::String report;
  const int result = automaton.test_determinisme(report);
  const double test_wall = test.wall(), test_cpu = test.cpu();

  bench::stopwatch write;
  automaton.put_zel(file, "bench");
  const double write_wall = write.wall(), write_cpu = write.cpu();

  std::printf(
      "%d states %d%% %d inputs: %d transitions, build %.3f s; determinism test %.3f s "
      "(cpu %.3f, result %d); writing %.3f s (cpu %.3f); test / writing %.1f (cpu %.1f); "
      "peak %ld MB\n",
      shape.states, shape.density, shape.inputs, automaton.nbr_transitions(), build_wall, test_wall,
      test_cpu, result, write_wall, write_cpu, test_wall / write_wall,
      test_cpu / (write_cpu > 0 ? write_cpu : 1e-9), bench::peak_rss_mb());
  return result == 1 ? 0 : 1;
}
