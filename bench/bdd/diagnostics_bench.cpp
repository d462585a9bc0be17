// The walks over one diagram, on the n-queens function for n = 6 to 10:
// Bdd_size, Print_bdd_by_nodes_list (to a stream that discards its text) and
// a copy by name into a manager copied from the source. Each visits every
// node once, so the time per node stays about the same while the diagram
// grows a hundredfold. Usage: bdd_diagnostics_bench [repetitions]. Prints a
// table; asserts nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <streambuf>

#include "bdd/bddpp.h"
#include "measure.h"
#include "queens.h"

namespace {

class discarding_buffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Seconds per call of timed(), the fastest of several batches of calls, each
// batch lasting at least kBatchSeconds so that short calls are measured
// above the clock's noise. timed() returns the seconds it wants counted.
constexpr double kBatchSeconds = 0.02;

double seconds_per_call(int repetitions, const std::function<double()>& timed) {
  double first = timed();
  long calls = first > 0 ? std::max(1L, static_cast<long>(kBatchSeconds / first)) : 1000;
  double best = first;
  for (int r = 0; r < repetitions; ++r) {
    double total = 0;
    for (long i = 0; i < calls; ++i) total += timed();
    best = std::min(best, total / static_cast<double>(calls));
  }
  return best;
}

// Times a call that needs no preparation.
std::function<double()> timing(const std::function<void()>& run) {
  return [run] {
    bench::clock_type::time_point start = bench::clock_type::now();
    run();
    return bench::seconds_since(start);
  };
}

void row(const char* what, int n, long nodes, double seconds) {
  std::printf("%-24s %2d %9ld %10.3f %10.1f\n", what, n, nodes, seconds * 1e3,
              seconds * 1e9 / static_cast<double>(nodes));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("wall time per call, best of %d batches of calls\n", repetitions);
  std::printf("%-24s %2s %9s %10s %10s\n", "operation", "n", "nodes", "ms", "ns/node");
  discarding_buffer discard;
  std::ostream sink(&discard);
  for (int n = 6; n <= 10; ++n) {
    zel::bddpp_manager m;
    m.Bdd_set_auto_gc(true);
    zel::bdd queens = build_queens(m, n);
    m.Bdd_gc();
    long nodes = m.Bdd_size(queens);

    row("Bdd_size", n, nodes, seconds_per_call(repetitions, timing([&] { m.Bdd_size(queens); })));
    row("Print_bdd_by_nodes_list", n, nodes,
        seconds_per_call(repetitions, timing([&] { m.Print_bdd_by_nodes_list(sink, queens); })));
    long copied = 0;
    auto copy_by_name = [&] {
      zel::bddpp_manager target(m);  // the same variables, no function: not timed
      bench::clock_type::time_point start = bench::clock_type::now();
      zel::bdd copy = zel::Bdd_isomorphe_by_name(&target, &m, queens);
      double seconds = bench::seconds_since(start);
      copied = target.Bdd_size(copy);
      return seconds;
    };
    row("Bdd_isomorphe_by_name", n, nodes, seconds_per_call(repetitions, copy_by_name));
    if (copied != nodes) std::printf("  the copy has %ld nodes: MISMATCH\n", copied);
  }
  return 0;
}
