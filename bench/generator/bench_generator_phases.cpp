// Splits one vortigen run into its phases: the random construction (with a
// fixed seed) and the writing of the file, with the size of the file, the
// memory the construction expected and the peak resident memory. Prints one
// line; nothing is asserted.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "generator/random_automaton.h"
#include "measure.h"
#include "util/random_source.h"

namespace {

using bench::clock_type;
using bench::cpu_seconds;
using bench::peak_rss_mb;
using bench::seconds_since;

using bench::file_size;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <file> <states> <density> <inputs> <outputs> [-a] [-go]\n",
                 argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  zel::automaton_shape shape;
  shape.states = std::atoi(argv[2]);
  shape.density = std::atoi(argv[3]);
  shape.inputs = std::atoi(argv[4]);
  shape.outputs = std::atoi(argv[5]);
  for (int i = 6; i < argc; ++i) {
    if (std::strcmp(argv[i], "-a") == 0) shape.alone = true;
    if (std::strcmp(argv[i], "-go") == 0) shape.graph_only = true;
  }

  zel::zel_tpen_fichier automaton;
  automaton.def_modele(0);
  zel::construction_options options;
  options.seed_source = [] { zel::srand15(1); };
  // The progress lines are kept out of the timing of the terminal.
  std::ostringstream progress;
  auto start = clock_type::now();
  double cpu_start = cpu_seconds();
  const zel::construction_status status =
      zel::construct_random_automaton(automaton, shape, progress, options);
  const double construction = seconds_since(start);
  const double construction_cpu = cpu_seconds() - cpu_start;
  if (status != zel::construction_status::built) {
    std::cerr << progress.str();
    return 1;
  }

  start = clock_type::now();
  cpu_start = cpu_seconds();
  zel::String reason;
  if (!automaton.put_zel(file, "bench", &reason)) {
    std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), reason.c_str());
    return 1;
  }
  const double writing = seconds_since(start);
  const double writing_cpu = cpu_seconds() - cpu_start;
  const double mb = file_size(file) / (1024.0 * 1024.0);
  std::printf(
      "  phases: %d transitions; construction %.2f s (cpu %.2f s), writing %.2f s (cpu %.2f s, "
      "%.0f MB/s); estimated %.0f MB, peak RSS %ld MB\n",
      automaton.nbr_transitions(), construction, construction_cpu, writing, writing_cpu,
      writing > 0 ? mb / writing : 0.0, zel::estimated_automaton_bytes(shape) / (1024.0 * 1024.0),
      peak_rss_mb());
  return 0;
}
