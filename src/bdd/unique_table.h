// The manager's unique table (its `Map`): at most one node per key
// (variable id, else link type, then child, else child). Lookups hash the
// full key, so they cost O(1) and stay exact whatever the number of nodes;
// the 64-bit signature of a node is only its display key, and listings come
// out in ascending signature order (ties, possible only past 2^20 nodes or
// 2^22 variables, are ordered by the full key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/bdd_node.h"

namespace zel {

class bdd_unique_table {
 public:
  bdd_unique_table();

  // The node under the key, or null.
  bdd_node* find(long id, int else_link_type, const bdd_node* then_node,
                 const bdd_node* else_node) const;
  // Enters a node whose key is known to be absent.
  void insert_new(bdd_node* node);
  // Enters the node under its key; a node already there is replaced and returned.
  bdd_node* integrate(bdd_node* node);
  // Removes the entry under the node's key; returns the node removed, or null.
  bdd_node* remove_key_of(const bdd_node* node);
  // True when the entry under the node's key is this very node.
  bool holds(const bdd_node* node) const;

  std::size_t size() const { return count_; }
  std::size_t slot_count() const { return slots_.size(); }

  // Visits every node, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (bdd_node* node : slots_)
      if (node) visit(node);
  }
  // Every node, in ascending signature order.
  std::vector<bdd_node*> ordered() const;

 private:
  std::size_t home_of(long id, int else_link_type, const bdd_node* then_node,
                      const bdd_node* else_node) const;
  std::size_t home_of(const bdd_node* node) const;
  std::size_t slot_of_key(const bdd_node* node) const;  // matching slot or the empty one
  void erase_slot(std::size_t slot);
  void grow();

  std::vector<bdd_node*> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace zel
