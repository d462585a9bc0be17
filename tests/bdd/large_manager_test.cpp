// Past 2^20 nodes the 64-bit signature can no longer tell every node apart;
// the unique table must still never merge two different nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bdd/node_access.h"
#include "bdd_test_support.h"

namespace zel_test {
namespace {

// Fabricated keys whose signatures collide must stay two entries.
TEST(unique_table, colliding_signatures_are_distinct_keys) {
  bdd_node t1, e1, t2, e2;
  zel::bdd_node_writer::set_global_id(&t1, 1);
  // Spills into the then field, where t1 already set that bit.
  zel::bdd_node_writer::set_global_id(&e1, (1L << 20) + 5);
  zel::bdd_node_writer::set_global_id(&t2, 1);
  zel::bdd_node_writer::set_global_id(&e2, 5);
  zel::bdd_node_pool pool(nullptr);
  bdd_node* n1 = pool.allocate();
  bdd_node* n2 = pool.allocate();
  bdd_node* n3 = pool.allocate();
  bdd_node* n4 = pool.allocate();
  for (auto [node, id, t, e] :
       {std::make_tuple(n1, 0L, &t1, &e1), std::make_tuple(n2, 0L, &t2, &e2),
        std::make_tuple(n3, 1L << 23, &t2, &e2), std::make_tuple(n4, 0L, &t2, &e1)}) {
    node->id = id;
    node->else_link_type = -1;
    node->then_node = t;
    node->else_node = e;
  }
  EXPECT_EQ(n1->signature(), n2->signature());
  EXPECT_EQ(n2->signature(), n3->signature());  // bits 23 and above of the variable id are lost
  // Keys of different variables live in different sub-tables; those of one
  // variable must not merge either.
  zel::bdd_unique_table map(pool);
  for (bdd_node* n : {n1, n2, n4}) {
    ASSERT_EQ(map.find(n->id, -1, n->then_node, n->else_node), nullptr);
    map.insert_new(n);
  }
  EXPECT_EQ(map.size(), 3u);
  for (bdd_node* n : {n1, n2, n4}) EXPECT_EQ(map.find(n->id, -1, n->then_node, n->else_node), n);
  EXPECT_EQ(map.find(0, 1, &t1, &e1), nullptr);
  EXPECT_EQ(map.find(1L << 23, -1, &t2, &e2), nullptr);
  EXPECT_EQ(map.remove_key_of(n2), n2);
  EXPECT_EQ(map.find(0, -1, &t1, &e1), n1);
  EXPECT_EQ(map.find(0, -1, &t2, &e2), nullptr);
  std::vector<bdd_node*> listed = map.ordered();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_LE(listed[0]->signature(), listed[1]->signature());
}

// A slot holds a node's position and as many hash bits as the positions
// leave; the table takes bits from the hashes as the positions need them,
// entries in place. Whatever the split, every key is found, removed and
// swept exactly: with the usual split; with positions that start on one bit
// and widen again and again while entries are present; with positions that
// pass 2^16 once the sub-tables hold 2^12 slots, which then no longer keep
// their homes in the slots; with fewer hash bits than the homes take; and
// with no hash bits at all.
TEST(unique_table, keys_stay_exact_whatever_the_bits_of_the_positions) {
  constexpr std::size_t kNodes = 6000;
  struct split {
    int position_bits;
    std::size_t pad_at;  // before entering key pad_at, the pool's positions pass 2^16
  };
  for (split c : {split{16, kNodes}, split{1, kNodes}, split{16, 4800}, split{24, kNodes},
                  split{32, kNodes}}) {
    SCOPED_TRACE(testing::Message() << c.position_bits << " " << c.pad_at);
    zel::bdd_node_pool pool(nullptr);
    std::vector<bdd_node*> children;
    for (int k = 0; k < 64; ++k) children.push_back(pool.allocate());
    zel::bdd_unique_table map(pool, c.position_bits);
    map.add_ids(3);
    // Key k: variable k % 3, else link type by k / 3 % 2, children by the
    // rest of k, so that every key differs.
    auto key = [&](std::size_t k) {
      return std::make_tuple(static_cast<long>(k % 3), k / 3 % 2 ? -1 : 1, children[k / 6 % 64],
                             children[k / 384]);
    };
    std::vector<bdd_node*> nodes;
    for (std::size_t k = 0; k < kNodes; ++k) {
      if (k == c.pad_at)
        while (zel::bdd_node_pool::position_of(pool.allocate()) < (1u << 16) - 2) {
        }
      auto [id, link, t, e] = key(k);
      ASSERT_EQ(map.find(id, link, t, e), nullptr) << k;
      auto make = [&, id = id, link = link, t = t, e = e] {
        bdd_node* node = pool.allocate();
        node->id = static_cast<std::int32_t>(id);
        node->else_link_type = static_cast<std::int8_t>(link);
        node->then_node = t;
        node->else_node = e;
        return node;
      };
      if (k % 2) {
        nodes.push_back(map.find_or_add(id, link, t, e, make));
      } else {
        nodes.push_back(make());
        map.insert_new(nodes.back());
      }
      ASSERT_EQ(map.find_or_add(id, link, t, e, [] { return static_cast<bdd_node*>(nullptr); }),
                nodes.back());
    }
    ASSERT_EQ(map.size(), kNodes);
    for (std::size_t k = 0; k < kNodes; ++k) {
      auto [id, link, t, e] = key(k);
      ASSERT_EQ(map.find(id, link, t, e), nodes[k]) << k;
    }
    // Every fifth removed one by one, every seventh by its position.
    for (std::size_t k = 0; k < kNodes; k += 5) ASSERT_EQ(map.remove_key_of(nodes[k]), nodes[k]);
    std::vector<bool> gone(kNodes);
    for (std::size_t k = 0; k < kNodes; k += 5) gone[k] = true;
    std::vector<bool> out_by_position(kNodes);
    for (std::size_t k = 0; k < kNodes; k += 7) {
      out_by_position[k] = !gone[k];
      nodes[k]->mark = 1;
    }
    map.remove_positions([&](std::uint32_t position) { return pool.node_at(position)->mark == 1; });
    std::size_t left = 0;
    for (std::size_t k = 0; k < kNodes; ++k) {
      auto [id, link, t, e] = key(k);
      const bool present = !gone[k] && !out_by_position[k];
      left += present;
      ASSERT_EQ(map.find(id, link, t, e), present ? nodes[k] : nullptr) << k;
      ASSERT_EQ(map.holds(nodes[k]), present) << k;
    }
    EXPECT_EQ(map.size(), left);
    // Entering a key again after its removal finds the new node.
    bdd_node* again = map.integrate(nodes[0]);
    EXPECT_EQ(again, nullptr);
    EXPECT_TRUE(map.holds(nodes[0]));
  }
}

// A random function over many variables, evaluated directly: a disjunction
// of cubes.
struct cube_formula {
  std::vector<std::vector<std::pair<int, bool>>> cubes;
  bool eval(const std::vector<bool>& v) const {
    for (const auto& cube : cubes) {
      bool holds = true;
      for (auto [id, positive] : cube) holds = holds && v[id] == positive;
      if (holds) return true;
    }
    return false;
  }
};

bool evaluate_by_id(const bdd& f, const std::vector<bool>& v) {
  int link = f.link_type();
  const bdd_node* node = f.node();
  while (node->id != -1) {
    if (v[node->id]) {
      node = node->then_node;
    } else {
      link *= node->else_link_type;
      node = node->else_node;
    }
  }
  return link == 1;
}

TEST(large_manager, more_than_two_to_the_twenty_nodes_stay_distinct) {
  constexpr int kVars = 48;
  bddpp_manager m;
  std::vector<bdd> vars;
  for (int i = 0; i < kVars; ++i) vars.push_back(m.New_var_last("v" + std::to_string(i)));
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> var(0, kVars - 1);

  std::vector<cube_formula> formulas;
  std::vector<bdd> functions;
  auto disjunction = [&](std::vector<std::vector<std::pair<int, bool>>>& cubes) {
    bdd r = m.Bdd_zero();
    for (int c = 0; c < 10; ++c) {
      std::vector<std::pair<int, bool>> cube;
      bdd p = m.Bdd_one();
      for (int l = 0; l < 4; ++l) {
        int id = var(rng);
        bool positive = rng() & 1;
        cube.push_back({id, positive});
        p = m.Bdd_and(p, positive ? vars[id] : m.Bdd_not(vars[id]));
      }
      cubes.push_back(cube);
      r = m.Bdd_or(r, p);
    }
    return r;
  };
  while (m.Map->size() < (std::size_t{1} << 20) + 50000) {
    cube_formula formula;
    functions.push_back(disjunction(formula.cubes));
    formulas.push_back(formula);
  }
  EXPECT_GT(m.Bdd_total_size(), 1L << 20);

  // Signatures collide now, yet every node is found under its own key.
  std::vector<std::int64_t> signatures;
  size_t found_under_own_key = 0;
  m.Map->for_each([&](bdd_node* node) {
    signatures.push_back(node->signature());
    if (m.Map->find(node->id, node->else_link_type, node->then_node, node->else_node) == node)
      ++found_under_own_key;
  });
  EXPECT_EQ(found_under_own_key, m.Map->size());
  std::sort(signatures.begin(), signatures.end());
  EXPECT_NE(std::adjacent_find(signatures.begin(), signatures.end()), signatures.end())
      << "expected colliding signatures past 2^20 nodes";

  // Results still agree with direct evaluation, for the functions built
  // early and late, and for new operations on them.
  std::vector<bool> v(kVars);
  for (int sample = 0; sample < 3000; ++sample) {
    for (int i = 0; i < kVars; ++i) v[i] = rng() & 1;
    size_t k = sample % functions.size();
    size_t j = (sample * 7919) % functions.size();
    ASSERT_EQ(evaluate_by_id(functions[k], v), formulas[k].eval(v)) << k;
    if (sample % 100 == 0) {
      bdd both = m.Bdd_and(functions[k], m.Bdd_not(functions[j]));
      for (int s = 0; s < 20; ++s) {
        for (int i = 0; i < kVars; ++i) v[i] = rng() & 1;
        ASSERT_EQ(evaluate_by_id(both, v), formulas[k].eval(v) && !formulas[j].eval(v));
      }
    }
  }
  // Canonicity: rebuilding an early function finds the very same handle.
  cube_formula first = formulas.front();
  auto rebuild = [&](const std::vector<std::vector<std::pair<int, bool>>>& cubes) {
    bdd r = m.Bdd_zero();
    for (const auto& cube : cubes) {
      bdd p = m.Bdd_one();
      for (auto [id, positive] : cube) p = m.Bdd_and(positive ? vars[id] : m.Bdd_not(vars[id]), p);
      r = m.Bdd_or(p, r);
    }
    return r;
  };
  EXPECT_EQ(rebuild(first.cubes), functions.front());
}

}  // namespace
}  // namespace zel_test
