#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bdd/bddpp.h"
#include "measure.h"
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
  auto level = [&](const zel::bdd_node* node) {
    return node == m.one_node ? n : m.index_of_id[node->id];
  };
  std::unordered_map<const zel::bdd_node*, counts> known;
  auto count = [&](auto& self, const zel::bdd_node* node) -> counts {
    if (node == m.one_node) return {1.0, 0.0};
    auto found = known.find(node);
    if (found != known.end()) return found->second;
    counts t = self(self, node->then_node);
    counts e = self(self, node->else_node);
    if (node->else_link_type == -1) std::swap(e.ones, e.zeros);
    double t_scale = std::ldexp(1.0, level(node->then_node) - level(node) - 1);
    double e_scale = std::ldexp(1.0, level(node->else_node) - level(node) - 1);
    counts r{t.ones * t_scale + e.ones * e_scale, t.zeros * t_scale + e.zeros * e_scale};
    known.emplace(node, r);
    return r;
  };
  counts r = count(count, f.node());
  double top_scale = std::ldexp(1.0, level(f.node()));
  return (f.link_type() == 1 ? r.ones : r.zeros) * top_scale;
}

// The manager never collects on its own: like BuDDy, the benchmark collects
// when the Map passes a limit, and raises the limit (by at most 50,000 nodes)
// when a collection frees less than a fifth of it.
class collection_policy {
 public:
  explicit collection_policy(std::size_t limit) : limit_(limit) {}
  void check(zel::bddpp_manager& m) {
    if (m.Bdd_node_count() <= limit_) return;
    m.Bdd_gc();
    if (m.Bdd_node_count() * 5 > limit_ * 4) limit_ += std::min<std::size_t>(limit_, 50000);
  }

 private:
  std::size_t limit_;
};

}  // namespace

workload_result zel_queens(int n, bool computed_table) {
  const double start = bench::cpu_seconds();
  zel::bddpp_manager m;
  m.Bdd_set_computed_table(computed_table);
  std::vector<std::vector<zel::bdd>> X(n, std::vector<zel::bdd>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) X[i][j] = m.New_var_last("x" + std::to_string(i * n + j));
  zel::bdd queen = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    zel::bdd e = m.Bdd_zero();
    for (int j = 0; j < n; ++j) e = m.Bdd_or(e, X[i][j]);
    queen = m.Bdd_and(queen, e);
  }
  collection_policy collector(static_cast<std::size_t>(256) * n * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      zel::bdd a = m.Bdd_one(), b = m.Bdd_one(), c = m.Bdd_one(), d = m.Bdd_one();
      for (int l = 0; l < n; ++l)
        if (l != j) a = m.Bdd_and(a, m.Bdd_implication(X[i][j], m.Bdd_not(X[i][l])));
      for (int k = 0; k < n; ++k)
        if (k != i) b = m.Bdd_and(b, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][j])));
      for (int k = 0; k < n; ++k) {
        int ll = k - i + j;
        if (ll >= 0 && ll < n && k != i)
          c = m.Bdd_and(c, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][ll])));
      }
      for (int k = 0; k < n; ++k) {
        int ll = i + j - k;
        if (ll >= 0 && ll < n && k != i)
          d = m.Bdd_and(d, m.Bdd_implication(X[i][j], m.Bdd_not(X[k][ll])));
      }
      queen = m.Bdd_and(queen, m.Bdd_and(m.Bdd_and(m.Bdd_and(a, b), c), d));
      collector.check(m);
    }
  }
  workload_result result;
  result.seconds = bench::cpu_seconds() - start;
  result.solutions = count_solutions(m, queen);
  return result;
}

workload_result zel_generator(int s, bool computed_table) {
  const double start = bench::cpu_seconds();
  zel::bddpp_manager m;
  m.Bdd_set_computed_table(computed_table);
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
  for (std::size_t i = 0; i < conditions.size(); ++i)
    for (std::size_t j = i + 1; j < conditions.size(); ++j)
      exclusive = exclusive && m.Bdd_is_tautology(m.Bdd_and(conditions[i], conditions[j]), 0);
  workload_result result;
  result.seconds = bench::cpu_seconds() - start;
  result.solutions = complete && exclusive ? 1 : 0;
  return result;
}
