#include "bdd/node_pool.h"

#include <algorithm>
#include <functional>

namespace zel {

bdd_node* bdd_node_pool::allocate() {
  ++live_;
  if (!free_.empty()) {
    bdd_node* node = free_.back();
    free_.pop_back();
    return node;
  }
  if (used_in_last_block_ == kBlockNodes) {
    blocks_.emplace_back(new bdd_node[kBlockNodes]);
    used_in_last_block_ = 0;
  }
  return &blocks_.back()[used_in_last_block_++];
}

void bdd_node_pool::recycle(bdd_node* node) {
  --live_;
  node->manager = nullptr;
  node->signature = -3;
  node->id = -3;
  node->support = support_set();
  node->number = 0;
  node->global_id = 0;
  node->mark = 0;
  node->refs = 0;
  node->else_link_type = 1;
  node->then_node = nullptr;
  node->else_node = nullptr;
  free_.push_back(node);
}

void bdd_node_pool::sort_free_list() { std::sort(free_.begin(), free_.end(), std::greater<>()); }

}  // namespace zel
