// The decision node of the BDD engine and its signature. Nodes are owned and
// created by their bddpp_manager (bddpp_manager.h); handles (bdd.h) only
// count references on them. Depends on the standard library only.
// Public: handles count references inline, on every copy, so the handle's
// header needs the node whole; outside src/bdd the fields are read, never
// written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

namespace zel {

class bddpp_manager;
class bdd_node_pool;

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
//
// Layout: the fields every operation reads on every step are stored in the
// node itself, 32 bytes, so that a node fills one half of a cache line and
// a million nodes take 32 MB. The others are derived or kept aside:
//  - manager(): the pool block that holds the node names its manager (nodes
//    live in aligned blocks, node_pool.h);
//  - signature(): computed from the variable, the else link type and the
//    children's global ids, which never change;
//  - number(): the scratch number of traversals, in an array of the block
//    made when a traversal first numbers one of its nodes;
//  - support(): the variables the function depends on, found by a walk of
//    the diagram when asked (the manager answers the same questions faster:
//    set_of_id_depend_on, Bdd_support_size).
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

  // The owning manager; null for a node made outside a manager.
  bddpp_manager* manager() const;
  // The Map key (bdd_node_signature); -3 for a default-constructed node, -1
  // for the terminal, -3 for a node without both children.
  std::int64_t signature() const;
  // Creation number in the manager, never reused: 1 for the terminal.
  long global_id() const {
    return static_cast<long>(global_id_low_) | (static_cast<long>(global_id_high_) << 32);
  }
  // Scratch number of traversals (0 until one numbers the node).
  int number() const;
  // The ids the function depends on, ascending; empty for the terminal.
  std::set<long> support() const;

  // The hot part, read on every step of the operations.
  bdd_node* then_node = nullptr;
  bdd_node* else_node = nullptr;
  std::int32_t id = -3;  // variable id; -1 for the terminal
  std::int32_t refs = 0;

 private:
  std::uint32_t global_id_low_ = 0;

 public:
  std::int8_t else_link_type = 1;
  std::int8_t mark = 0;  // visited flag of traversals

 private:
  std::uint8_t global_id_high_ = 0;  // global ids have 40 bits
  // kInPool: the node lives in a pool block (manager() and number() read
  // the block); kVisited: a walk of the manager's own (support questions)
  // has passed here and will clear the flag before it returns; kOffMap: the
  // node was taken out of the Map (Map_suppress, or another node integrated
  // under its key), so a collection never frees it for being unreferenced,
  // only once a node it is a child of is freed.
  std::uint8_t flags_ = 0;
  static constexpr std::uint8_t kInPool = 1;
  static constexpr std::uint8_t kVisited = 2;
  static constexpr std::uint8_t kOffMap = 4;

  void set_global_id(long id) {
    global_id_low_ = static_cast<std::uint32_t>(id);
    global_id_high_ = static_cast<std::uint8_t>(static_cast<std::uint64_t>(id) >> 32);
  }
  void set_number(int k);
  bool visited() const { return flags_ & kVisited; }
  void set_visited() { flags_ |= kVisited; }
  void clear_visited() { flags_ &= static_cast<std::uint8_t>(~kVisited); }
  bool off_map() const { return flags_ & kOffMap; }
  void set_off_map(bool off) {
    flags_ = static_cast<std::uint8_t>(off ? flags_ | kOffMap : flags_ & ~kOffMap);
  }

  friend class bddpp_manager;
  friend class bdd_node_pool;
  friend struct bdd_node_writer;
};

static_assert(sizeof(bdd_node) <= 32, "the hot part of a node fits in 32 bytes");

// The Map key of a node with variable id v, else link type l and children T,
// E: v in bits 41-63, T's global id from bit 21, E's global id from bit 1,
// bit 0 set for a normal else link. Unique while global ids stay below 2^20
// and variable ids below 2^22; the manager keys its table on the full fields,
// so larger managers stay correct and the signature remains a display key.
// A missing child ends the process.
std::int64_t bdd_node_signature(long v, int l, const bdd_node* then_node,
                                const bdd_node* else_node);

}  // namespace zel
