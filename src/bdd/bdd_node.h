// The decision node of the BDD engine and its signature. Nodes are owned and
// created by their bddpp_manager (bddpp_manager.h); handles (bdd.h) only
// count references on them. Depends on the support sets and nothing else.
// Public: handles count references inline, on every copy, so the handle's
// header needs the node whole; outside src/bdd the fields are read, never
// written.
#pragma once

#include <cstdint>

#include "bdd/support_set.h"

namespace zel {

class bddpp_manager;

// A node with variable x, children T and E and else link type l denotes
// "if x then T else E" (E complemented when l is -1). Then edges are never
// complemented. The terminal node (id -1) denotes the constant one.
//
// Invariants kept by the manager for every non-terminal node:
//  - each non-terminal child has a greater variable index than the node;
//  - then_node == else_node never comes with a normal else link;
//  - the node is in the manager's Map, so at most one node exists per
//    (variable id, else link type, then child, else child);
//  - refs counts the handles on the node plus the nodes having it as a child.
class bdd_node {
 public:
  bdd_node() = default;
  bdd_node(const bdd_node&) = delete;
  bdd_node& operator=(const bdd_node&) = delete;

  // Same variable, same else link type, same children.
  bool operator==(const bdd_node& other) const {
    return id == other.id && else_link_type == other.else_link_type &&
           then_node == other.then_node && else_node == other.else_node;
  }
  bool operator!=(const bdd_node& other) const { return !(*this == other); }

  // The node check: the node has a manager and, unless it is the terminal, a
  // variable of that manager, two children other than itself, each
  // non-terminal child below it in the order and correct itself, and a
  // non-negative signature.
  bool is_correct() const;
  // Sets array[global id] to 1 for every unmarked node reachable from node
  // (the terminal included) and marks it.
  static void Lustre_writing_node_used(int* array, bdd_node* node);

  // The fields the operations read on every step come first, together in
  // one cache line; the order also leaves no padding (72 bytes).
  long id = -3;  // variable id; -1 for the terminal
  bdd_node* then_node = nullptr;
  bdd_node* else_node = nullptr;
  int else_link_type = 1;
  int refs = 0;
  bddpp_manager* manager = nullptr;
  std::int64_t signature = -3;
  support_set support;  // ids the function depends on, ascending
  long global_id = 0;   // creation number in the manager, never reused
  int number = 0;       // scratch number of traversals
  int mark = 0;         // visited flag of traversals
};

// The Map key of a node with variable id v, else link type l and children T,
// E: v in bits 41-63, T's global id from bit 21, E's global id from bit 1,
// bit 0 set for a normal else link. Unique while global ids stay below 2^20
// and variable ids below 2^22; the manager keys its table on the full fields,
// so larger managers stay correct and the signature remains a display key.
// A child with a negative global id ends the process.
std::int64_t bdd_node_signature(long v, int l, const bdd_node* then_node,
                                const bdd_node* else_node);

}  // namespace zel
