/*
 * Derives two things from a node and its children: a 64-bit key packed from variable, children's
 * global ids and link, and the set of variable ids reachable from it.
 */
#include "bdd/bdd_node.h"

#include <cstdlib>
#include <iostream>
#include <unordered_set>

namespace zel {

std::int64_t bdd_node_signature(long v, int l, const bdd_node* then_node,
                                const bdd_node* else_node) {
  if (v == -1 || v == -3) return static_cast<std::int64_t>(v);
  if (!then_node || then_node->global_id() < 0) {
    std::cerr << "ERROR in bdd_node_signature(): then node have a bad global id!" << std::endl;
    std::exit(1);
  }
  if (!else_node || else_node->global_id() < 0) {
    std::cerr << "ERROR in bdd_node_signature(): else node have a bad global id!" << std::endl;
    std::exit(1);
  }
  // Unsigned arithmetic gives the two's-complement packing without overflow.
  std::uint64_t upper = static_cast<std::uint32_t>(static_cast<std::uint32_t>(v) << 9);
  // Bits 41 to 63 hold v, 21 to 40 the then id, 1 to 20 the else id, bit 0 the link (1 for l = 1,
  // 0 for -1); the fields stay apart while global ids are below 2^20.
  std::uint64_t key = upper << 32;
  key |= static_cast<std::uint64_t>(then_node->global_id()) << 21;
  key |= static_cast<std::uint64_t>(else_node->global_id()) << 1;
  key |= static_cast<std::uint64_t>(((l + 1) >> 1) & 1);
  return static_cast<std::int64_t>(key);
}

std::int64_t bdd_node::signature() const {
  if (id == -1 || id == -3) return id;
  // A missing child gives -3 here, where bdd_node_signature would end the process.
  if (!then_node || !else_node) return -3;
  return bdd_node_signature(id, else_link_type, then_node, else_node);
}

std::set<long> bdd_node::support() const {
  std::set<long> ids;
  std::unordered_set<const bdd_node*> seen;
  auto walk = [&](auto& self, const bdd_node* node) -> void {
    // Shared nodes are walked once, not once per path.
    if (!node || node->id < 0 || !seen.insert(node).second) return;
    ids.insert(node->id);
    self(self, node->then_node);
    self(self, node->else_node);
  };
  walk(walk, this);
  return ids;
}

}  // namespace zel
