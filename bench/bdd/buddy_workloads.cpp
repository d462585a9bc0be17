/*
 * Builds the two workloads with BuDDy's overloaded operators and returns the processor time and
 * result of each. BuDDy keeps its node table in process-wide state, so a run starts the library
 * through start_buddy, works in an inner block that owns the bdd handles, and calls bdd_done once
 * that block has ended. The clock starts before the library does, so setting up its tables is
 * timed.
 */
#include <bdd.h>

#include <vector>

#include "measure.h"
#include "workloads.h"

namespace {

void quiet_collection(int, bddGbcStat*) {}

// The configuration of BuDDy's own n-queens example: 256 initial nodes per
// variable and 10,000 cache entries (its fastest setting for these sizes),
// unless the caller asks for another initial node table.
void start_buddy(int variables, int initial_nodes = 0) {
  // Zero or a negative count selects the default: 8 queens have 64 variables, hence 16,384 nodes.
  // bdd_init comes first because the other two calls need a running library.
  bdd_init(initial_nodes > 0 ? initial_nodes : 256 * variables, 10000);
  bdd_gbc_hook(quiet_collection);
  bdd_setvarnum(variables);
}

}  // namespace

workload_result buddy_queens(int n, int initial_nodes) {
  const double start = bench::cpu_seconds();
  start_buddy(n * n, initial_nodes);
  double solutions = 0, seconds = 0, nodes = 0;
  {
    // The handles drop their references when destroyed, which has to happen before bdd_done frees
    // the tables.
    std::vector<std::vector<bdd>> X(n, std::vector<bdd>(n));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) X[i][j] = bdd_ithvar(i * n + j);
    bdd queen = bddtrue;
    for (int i = 0; i < n; ++i) {
      bdd e = bddfalse;
      for (int j = 0; j < n; ++j) e |= X[i][j];
      queen &= e;
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        bdd a = bddtrue, b = bddtrue, c = bddtrue, d = bddtrue;
        for (int l = 0; l < n; ++l)
          if (l != j) a &= X[i][j] >> !X[i][l];
        for (int k = 0; k < n; ++k)
          if (k != i) b &= X[i][j] >> !X[k][j];
        for (int k = 0; k < n; ++k) {
          // Column on one diagonal: from i = 2, j = 3, row 0 gives 1. Rows whose column falls off
          // the board are passed over.
          int ll = k - i + j;
          if (ll >= 0 && ll < n && k != i) c &= X[i][j] >> !X[k][ll];
        }
        for (int k = 0; k < n; ++k) {
          int ll = i + j - k;
          if (ll >= 0 && ll < n && k != i) d &= X[i][j] >> !X[k][ll];
        }
        queen &= a & b & c & d;
      }
    }
    seconds = bench::cpu_seconds() - start;
    solutions = bdd_satcount(queen);
    nodes = bdd_nodecount(queen);
  }
  workload_result result;
  result.seconds = seconds;
  result.solutions = solutions;
  result.nodes = nodes;
  bdd_done();
  return result;
}

workload_result buddy_generator(int s) {
  const double start = bench::cpu_seconds();
  start_buddy(s - 1);
  bool complete = false, exclusive = true;
  {
    std::vector<bdd> x;
    for (int i = 1; i < s; ++i) x.push_back(bdd_ithvar(i - 1));
    std::vector<bdd> conditions;
    for (int i = 1; i <= s; ++i) {
      bdd c = i == 1 ? x[0] : !x[0];
      // With s = 4, i = 3 gives not x[0] and not x[1] and x[2], while i = 4 stops at k = 3 with
      // all three negated.
      for (int k = 2; k <= i && k < s; ++k) c &= k < i ? !x[k - 1] : x[k - 1];
      conditions.push_back(c);
    }
    bdd any = bddfalse;
    for (const bdd& c : conditions) any |= c;
    complete = any == bddtrue;
    for (std::size_t i = 0; i < conditions.size(); ++i)
      for (std::size_t j = i + 1; j < conditions.size(); ++j)
        exclusive = exclusive && (conditions[i] & conditions[j]) == bddfalse;
  }
  workload_result result;
  result.seconds = bench::cpu_seconds() - start;
  result.solutions = complete && exclusive ? 1 : 0;
  bdd_done();
  return result;
}
