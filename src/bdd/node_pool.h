// Storage of the nodes of one manager: nodes are carved from large blocks
// and recycled through a free list, so creating a node costs no allocation
// in the common case and destroying the manager frees every node at once,
// including nodes that were taken out of the Map.
//
// Internal to src/bdd: the manager holds its pool by value, which is the
// only reason its public header includes this one.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "bdd/bdd_node.h"

namespace zel {

class bdd_node_pool {
 public:
  bdd_node_pool() = default;
  bdd_node_pool(const bdd_node_pool&) = delete;
  bdd_node_pool& operator=(const bdd_node_pool&) = delete;

  // A node in its default-constructed state.
  bdd_node* allocate();
  // Resets the node to its default state and keeps it for reuse.
  void recycle(bdd_node* node);
  // Orders the recycled nodes so that the next allocations walk memory
  // upwards, as fresh ones do.
  void sort_free_list();

  std::size_t live() const { return live_; }

 private:
  static constexpr std::size_t kBlockNodes = 4096;
  std::vector<std::unique_ptr<bdd_node[]>> blocks_;
  std::size_t used_in_last_block_ = kBlockNodes;
  std::vector<bdd_node*> free_;
  std::size_t live_ = 0;
};

}  // namespace zel
