// The node pool: freed slots are handed out again, lowest position first,
// across blocks, before any fresh slot; the pool never grows while it holds
// free slots, and a node taken again is in its default state.
#include "bdd/node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace zel_test {
namespace {

using zel::bdd_node;
using zel::bdd_node_pool;

TEST(node_pool, freed_slots_come_back_lowest_first_before_fresh_ones) {
  bdd_node_pool pool(nullptr);
  // Three blocks' worth, so that the freed slots lie in several blocks.
  std::vector<bdd_node*> nodes;
  for (std::size_t k = 0; k < 3 * bdd_node_pool::kSlots; ++k) nodes.push_back(pool.allocate());
  const std::size_t bytes = pool.bytes();
  // Positions in the pool: block by block in the order the pool made them.
  auto position = [&](const bdd_node* n) {
    return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
  };
  // Freed in a scattered order (as a collection frees a dead node's children).
  std::vector<std::size_t> freed;
  for (std::size_t k = 0; k < nodes.size(); k += 37) freed.push_back((k * 7919) % nodes.size());
  std::sort(freed.begin(), freed.end());
  freed.erase(std::unique(freed.begin(), freed.end()), freed.end());
  std::vector<std::size_t> scattered = freed;
  std::reverse(scattered.begin() + scattered.size() / 3, scattered.end());
  for (std::size_t p : scattered) {
    bdd_node* n = nodes[p];
    n->id = 5;
    n->refs = 3;
    n->mark = 1;
    n->else_link_type = -1;
    pool.recycle(n);
  }
  EXPECT_EQ(pool.live(), nodes.size() - freed.size());

  std::vector<std::size_t> taken;
  for (std::size_t k = 0; k < freed.size(); ++k) {
    bdd_node* n = pool.allocate();
    taken.push_back(position(n));
    EXPECT_EQ(n->id, -3);
    EXPECT_EQ(n->refs, 0);
    EXPECT_EQ(n->mark, 0);
    EXPECT_EQ(n->else_link_type, 1);
    EXPECT_EQ(n->then_node, nullptr);
    EXPECT_EQ(n->else_node, nullptr);
    EXPECT_EQ(n->number(), 0);
  }
  EXPECT_EQ(taken, freed);  // every freed slot once, in ascending position
  EXPECT_EQ(pool.bytes(), bytes);

  // A slot freed below the ones already taken again is found as well.
  pool.recycle(nodes[freed.front()]);
  EXPECT_EQ(pool.allocate(), nodes[freed.front()]);
  // With nothing free, the next node is a fresh one.
  bdd_node* fresh = pool.allocate();
  EXPECT_EQ(std::find(nodes.begin(), nodes.end(), fresh), nodes.end());
  EXPECT_EQ(pool.live(), nodes.size() + 1);
}

// The walk of a collection: every node taken, in position order, across
// blocks and up to the last block's last slot in use, none of the free ones;
// a node that a visit recycles further on is not visited as a live node.
TEST(node_pool, walk_visits_the_taken_nodes_in_position_order) {
  for (std::size_t count :
       {std::size_t{1}, std::size_t{63}, std::size_t{64}, bdd_node_pool::kSlots - 1,
        bdd_node_pool::kSlots, 2 * bdd_node_pool::kSlots + 5}) {
    bdd_node_pool pool(nullptr);
    std::vector<bdd_node*> nodes;
    for (std::size_t k = 0; k < count; ++k) nodes.push_back(pool.allocate());
    std::set<bdd_node*> freed;
    for (std::size_t k = 0; k < count; k += 3) {
      pool.recycle(nodes[k]);
      freed.insert(nodes[k]);
    }
    std::vector<bdd_node*> expected;
    for (bdd_node* n : nodes)
      if (!freed.count(n)) expected.push_back(n);
    std::vector<bdd_node*> visited;
    pool.for_each_taken([&](bdd_node* n) { visited.push_back(n); });
    EXPECT_EQ(visited, expected) << count;
    for (bdd_node* n : nodes)
      EXPECT_EQ(pool.is_free(bdd_node_pool::position_of(n)), freed.count(n) == 1) << count;

    // Each visit recycles the last node not yet freed: no later visit sees
    // it as taken (it reads id -3 at most), and every node freed is free.
    for (bdd_node* n : expected) n->id = 1;
    std::vector<bdd_node*> left = expected;
    std::size_t live_seen = 0;
    pool.for_each_taken([&](bdd_node* n) {
      if (n->id < 0) return;
      ++live_seen;
      if (!left.empty() && left.back() != n) {
        pool.recycle(left.back());
        left.pop_back();
      }
      left.erase(std::remove(left.begin(), left.end(), n), left.end());
    });
    EXPECT_EQ(live_seen, (expected.size() + 1) / 2) << count;
    EXPECT_EQ(pool.live(), expected.size() - expected.size() / 2) << count;
  }
}

}  // namespace
}  // namespace zel_test
