// The two benchmark workloads, written once per engine (this engine and
// BuDDy) in separate files so that the two libraries' `bdd` types never meet.
//  - n-queens: one variable per square, the board built square by square.
//  - generator: over s - 1 variables, the conditions c_i = not x_1 and ... and
//    not x_(i-1) and x_i (i < s) and c_s = not x_1 and ... and not x_(s-1),
//    each built left to right as the expression parser does; their
//    disjunction (a tautology check) and the conjunction of every pair (each
//    a zero check).
#pragma once

// Times are processor seconds of the process: on a shared machine they depend
// far less on the other processes than the wall clock does.

struct workload_result {
  double seconds = 0;
  double solutions = 0;  // queens: satisfying assignments; generator: 1 when both checks hold
  // queens: the inner nodes of the result (this engine's complement edges
  // may share a node between a function and its negation; BuDDy has none);
  // generator: 0, not measured.
  double nodes = 0;
};

workload_result zel_queens(int n, bool computed_table);
workload_result zel_generator(int s, bool computed_table);
// initial_nodes: BuDDy's initial node table; 0 for its own example's.
workload_result buddy_queens(int n, int initial_nodes = 0);
workload_result buddy_generator(int s);
