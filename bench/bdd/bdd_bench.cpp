// Compares this engine with BuDDy on the n-queens problem and on the
// generator's determinism workload, with and without the computed table.
// Usage: bdd_bench [repetitions]. Prints a table; asserts nothing.
// bdd_bench single <zel|buddy> <queens|generator> <size> runs one workload
// once and prints its processor time and the peak resident memory of the
// process: run alone in its process, the peak is the workload's own.
// bdd_bench single buddy queens <size> <nodes> starts BuDDy with a node
// table of that many nodes instead of its example's: the same work on a
// larger footprint.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "measure.h"
#include "workloads.h"

namespace {

// Runs the two engines in turn, several times, and keeps the fastest run of
// each: alternating spreads the load of a shared machine over both.
void best_of(int repetitions, const std::function<workload_result()>& ours,
             const std::function<workload_result()>& theirs, workload_result& best_ours,
             workload_result& best_theirs) {
  for (int i = 0; i < repetitions; ++i) {
    workload_result r = ours();
    if (i == 0 || r.seconds < best_ours.seconds) best_ours = r;
    r = theirs();
    if (i == 0 || r.seconds < best_theirs.seconds) best_theirs = r;
  }
}

// Without the computed table the cost grows with the number of paths: a run
// is skipped once the previous size took longer than this.
constexpr double kUncachedBudgetSeconds = 1.0;

void row(const std::string& name, const workload_result& zel, const workload_result* uncached,
         const workload_result& buddy) {
  std::printf("%-16s %10.1f ", name.c_str(), zel.seconds * 1e3);
  if (uncached)
    std::printf("%14.1f ", uncached->seconds * 1e3);
  else
    std::printf("%14s ", "skipped");
  std::printf("%10.1f %9.2f ", buddy.seconds * 1e3, zel.seconds / buddy.seconds);
  if (uncached)
    std::printf("%12.1f", uncached->seconds / zel.seconds);
  else
    std::printf("%12s", "-");
  bool agree =
      zel.solutions == buddy.solutions && (!uncached || uncached->solutions == zel.solutions);
  std::printf("   %.0f%s", zel.solutions, agree ? "" : "  MISMATCH");
  if (zel.nodes > 0 || buddy.nodes > 0) std::printf("   nodes %.0f / %.0f", zel.nodes, buddy.nodes);
  std::printf("\n");
  std::fflush(stdout);
}

int single(const std::string& engine, const std::string& workload, int size,
           int buddy_nodes) {
  workload_result r;
  bool zel = engine == "zel";
  if (workload == "queens")
    r = zel ? zel_queens(size, true) : buddy_queens(size, buddy_nodes);
  else if (workload == "generator")
    r = zel ? zel_generator(size, true) : buddy_generator(size);
  else
    return 2;
  std::printf("%s %s %d: %.2f ms, peak %ld MB, result %.0f, nodes %.0f\n", engine.c_str(),
              workload.c_str(), size, r.seconds * 1e3, bench::peak_rss_mb(), r.solutions, r.nodes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::string(argv[1]) == "single") {
    std::string engine = argv[2];
    if (engine != "zel" && engine != "buddy") return 2;
    int buddy_nodes = argc == 6 ? std::atoi(argv[5]) : 0;
    if (argc == 6 && (engine != "buddy" || std::string(argv[3]) != "queens" || buddy_nodes <= 0))
      return 2;
    return single(engine, argv[3], std::atoi(argv[4]), buddy_nodes);
  }
  int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("processor time in ms, best of %d runs (without the computed table: one run)\n",
              repetitions);
  std::printf("%-16s %10s %14s %10s %9s %12s   %s\n", "workload", "zel", "zel no-table", "BuDDy",
              "zel/BuDDy", "no-table/zel", "result");

  double last_uncached = 0;
  for (int n = 6; n <= 10; ++n) {
    workload_result zel, buddy;
    best_of(
        repetitions, [&] { return zel_queens(n, true); }, [&] { return buddy_queens(n); }, zel,
        buddy);
    workload_result uncached;
    bool run_uncached = last_uncached < kUncachedBudgetSeconds;
    if (run_uncached) {
      uncached = zel_queens(n, false);
      last_uncached = uncached.seconds;
    }
    row("queens " + std::to_string(n), zel, run_uncached ? &uncached : nullptr, buddy);
  }
  for (int s : {100, 400}) {
    workload_result zel, buddy;
    best_of(
        repetitions, [&] { return zel_generator(s, true); }, [&] { return buddy_generator(s); },
        zel, buddy);
    workload_result uncached = zel_generator(s, false);
    row("generator " + std::to_string(s), zel, &uncached, buddy);
  }
  return 0;
}
