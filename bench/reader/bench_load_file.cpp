// Loads one .zel file once, as a program that opens an automaton would (its
// load log written beside it), and prints one line: the wall and processor
// seconds of the load, the transitions, edges per second, MB/s of the file
// and the peak memory of the process. The container is released after the
// measure. bench/reader/cat_ratios.sh sets this against cat of the same file.
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "measure.h"
#include "reader/parse_zel.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bench_load_file <file.zel>\n";
    return 2;
  }
  struct stat status {};
  if (stat(argv[1], &status) != 0) {
    std::cerr << argv[1] << ": no such file\n";
    return 1;
  }
  // The loader names the file on standard output; the line below goes to
  // standard error, the table's stream.
  const bench::stopwatch watch;
  std::unique_ptr<zel::zel_tpen_fichier> automaton(zel::parse(argv[1]));
  const double wall = watch.wall();
  const double cpu = watch.cpu();
  if (!automaton) {
    std::cerr << argv[1] << ": load failed\n";
    return 1;
  }
  const double mb = static_cast<double>(status.st_size) / 1e6;
  const int transitions = automaton->nbr_transitions();
  std::fprintf(stderr,
               "load_s %.3f cpu_s %.3f transitions %d edges_per_s %.0f mb_per_s %.1f peak_mb %ld\n",
               wall, cpu, transitions, transitions / wall, mb / wall, bench::peak_rss_mb());
  return 0;
}
