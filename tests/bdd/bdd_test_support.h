// Reference model for the BDD tests: functions over at most 8 variables as
// 256-entry truth tables indexed by valuations (bit id of a valuation is the
// value of the variable with that id), an evaluator that follows a handle's
// edges, and a checker of the manager's structural invariants.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "bdd/bddpp.h"
// The invariant checker walks the Map, which is internal to src/bdd.
#include "bdd/unique_table.h"

namespace zel_test {

using zel::bdd;
using zel::bdd_node;
using zel::bddpp_manager;

constexpr int kMaxVars = 8;
constexpr int kValuations = 1 << kMaxVars;
using table = std::bitset<kValuations>;

inline bool bit(unsigned valuation, long id) { return (valuation >> id) & 1u; }

// Value of the function of f under a valuation, by following its edges.
inline bool evaluate(const bdd& f, unsigned valuation) {
  int link = f.link_type();
  const bdd_node* node = f.node();
  while (node->id != -1) {
    if (bit(valuation, node->id)) {
      node = node->then_node;
    } else {
      link *= node->else_link_type;
      node = node->else_node;
    }
  }
  return link == 1;
}

inline table truth_table(const bdd& f) {
  table t;
  for (unsigned v = 0; v < kValuations; ++v) t[v] = evaluate(f, v);
  return t;
}

inline table literal_table(long id) {
  table t;
  for (unsigned v = 0; v < kValuations; ++v) t[v] = bit(v, id);
  return t;
}

inline table all_ones() { return table().set(); }

// The function with variable id fixed to a value.
inline table cofactor(const table& f, long id, bool value) {
  table t;
  for (unsigned v = 0; v < kValuations; ++v) {
    unsigned fixed = value ? (v | (1u << id)) : (v & ~(1u << id));
    t[v] = f[fixed];
  }
  return t;
}

inline bool depends(const table& f, long id) {
  return cofactor(f, id, true) != cofactor(f, id, false);
}

inline std::set<long> support_of(const table& f, int vars) {
  std::set<long> ids;
  for (long id = 0; id < vars; ++id)
    if (depends(f, id)) ids.insert(id);
  return ids;
}

// Every node of the Map: children present and below it in the order, then
// and else different unless the else edge is complemented, entered under
// its key.
inline void expect_invariants(bddpp_manager& m) {
  size_t visited = 0;
  m.Map->for_each([&](bdd_node* node) {
    ++visited;
    ASSERT_NE(node->then_node, nullptr);
    ASSERT_NE(node->else_node, nullptr);
    ASSERT_GE(node->id, 0);
    ASSERT_LT(node->id, m.var_count);
    long index = m.index_of_id[node->id];
    for (bdd_node* child : {node->then_node, node->else_node})
      if (child != m.one_node) {
        EXPECT_GT(m.index_of_id[child->id], index);
      }
    EXPECT_FALSE(node->then_node == node->else_node && node->else_link_type == 1);
    EXPECT_TRUE(m.Map->holds(node));
  });
  EXPECT_EQ(visited, m.Map->size());
}

}  // namespace zel_test
