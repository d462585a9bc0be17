// The determinism test of a generated automaton against the writing of its
// file: builds the automaton of a vortigen shape with a fixed seed, then times
// test_determinisme and put_zel, each in wall-clock and processor time, and
// prints their ratio and the peak resident memory. Nothing is asserted.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "generator/random_automaton.h"
#include "model/container.h"
#include "util/random_source.h"

namespace {

struct stopwatch {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double wall_seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double cpu_seconds() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

long peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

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
  stopwatch build;
  if (zel::construct_random_automaton(automaton, shape, progress, options) !=
      zel::construction_status::built) {
    std::fprintf(stderr, "shape refused: %s", progress.str().c_str());
    return 1;
  }
  const double build_wall = build.wall_seconds();

  stopwatch test;
  zel::String report;
  const int result = automaton.test_determinisme(report);
  const double test_wall = test.wall_seconds(), test_cpu = test.cpu_seconds();

  stopwatch write;
  automaton.put_zel(file, "bench");
  const double write_wall = write.wall_seconds(), write_cpu = write.cpu_seconds();

  std::printf(
      "%d states %d%% %d inputs: %d transitions, build %.3f s; determinism test %.3f s "
      "(cpu %.3f, result %d); writing %.3f s (cpu %.3f); test / writing %.1f (cpu %.1f); "
      "peak %ld MB\n",
      shape.states, shape.density, shape.inputs, automaton.nbr_transitions(), build_wall, test_wall,
      test_cpu, result, write_wall, write_cpu, test_wall / write_wall,
      test_cpu / (write_cpu > 0 ? write_cpu : 1e-9), peak_rss_mb());
  return result == 1 ? 0 : 1;
}
