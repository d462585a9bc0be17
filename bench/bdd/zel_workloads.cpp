/*
 * Runs the two workloads on this engine, each in a manager of its own, with the computed table on
 * or off as the caller asks. The clock starts before the manager is built and stops before
 * count_solutions walks the finished queens diagram, so counting is not timed.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bdd/bddpp.h"
#include "measure.h"
#include "queens.h"
#include "workloads.h"

namespace {

// Number of satisfying assignments over all variables of the manager. Each
// node counts both the valuations of its function and those of its
// complement over the variables from its own index down, so no count is
// ever obtained by a subtraction that would lose the small ones.
double count_solutions(zel::bddpp_manager& m, const zel::bdd& f) {
  struct counts {
    double ones, zeros;
  };
  long n = m.Bdd_var_count();
  // The terminal sits below the last variable, at level n, so the scales also cover variables
  // missing at the bottom of a path.
  auto level = [&](const zel::bdd_node* node) {
    return node == m.one_node ? n : m.index_of_id[node->id];
  };
  // Shared nodes are counted once; without this memo the walk would follow every path.
  std::unordered_map<const zel::bdd_node*, counts> known;
  auto count = [&](auto& self, const zel::bdd_node* node) -> counts {
    if (node == m.one_node) return {1.0, 0.0};
    auto found = known.find(node);
    if (found != known.end()) return found->second;
    counts t = self(self, node->then_node);
    counts e = self(self, node->else_node);
    // A complemented else edge stands for the negation of the node it reaches, so the two counts
    // trade places.
    if (node->else_link_type == -1) std::swap(e.ones, e.zeros);
    // Each variable skipped on an edge is free and doubles the count: from level 2 to level 5,
    // variables 3 and 4 are skipped and the scale is 4.
    double t_scale = std::ldexp(1.0, level(node->then_node) - level(node) - 1);
    double e_scale = std::ldexp(1.0, level(node->else_node) - level(node) - 1);
    counts r{t.ones * t_scale + e.ones * e_scale, t.zeros * t_scale + e.zeros * e_scale};
    known.emplace(node, r);
    return r;
  };
  counts r = count(count, f.node());
  // Variables above the root are free too; for a constant the root is the terminal and the scale
  // is 2 to the power n.
  double top_scale = std::ldexp(1.0, level(f.node()));
  return (f.link_type() == 1 ? r.ones : r.zeros) * top_scale;
}

}  // namespace

workload_result zel_queens(int n, bool computed_table) {
  const double start = bench::cpu_seconds();
  zel::bddpp_manager m;
  m.Bdd_set_computed_table(computed_table);
  m.Bdd_set_auto_gc(true);
  zel::bdd queen = build_queens(m, n);
  workload_result result;
  result.seconds = bench::cpu_seconds() - start;
  result.solutions = count_solutions(m, queen);
  result.nodes = m.Bdd_size(queen) - 1;  // without the terminal
  return result;
}

workload_result zel_generator(int s, bool computed_table) {
  const double start = bench::cpu_seconds();
  zel::bddpp_manager m;
  m.Bdd_set_computed_table(computed_table);
  m.Bdd_set_auto_gc(true);
  std::vector<zel::bdd> x;
  for (int i = 1; i < s; ++i) x.push_back(m.New_var_last("I" + std::to_string(i)));
  std::vector<zel::bdd> conditions;
  for (int i = 1; i <= s; ++i) {
    zel::bdd c = i == 1 ? x[0] : m.Bdd_not(x[0]);
    for (int k = 2; k <= i && k < s; ++k) c = m.Bdd_and(c, k < i ? m.Bdd_not(x[k - 1]) : x[k - 1]);
    conditions.push_back(c);
  }
  zel::bdd any = m.Bdd_zero();
  for (const zel::bdd& c : conditions) any = m.Bdd_or(any, c);
  bool complete = m.Bdd_is_tautology(any, 1);
  bool exclusive = true;
  // An overlapping pair ends the building of further conjunctions; with none, s = 100 means 4,950
  // of them.
  for (std::size_t i = 0; i < conditions.size(); ++i)
    for (std::size_t j = i + 1; j < conditions.size(); ++j)
      exclusive = exclusive && m.Bdd_is_tautology(m.Bdd_and(conditions[i], conditions[j]), 0);
  workload_result result;
  result.seconds = bench::cpu_seconds() - start;
  result.solutions = complete && exclusive ? 1 : 0;
  return result;
}
