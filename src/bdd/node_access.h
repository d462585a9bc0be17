// Internal to src/bdd. The reads and writes of node fields that the
// diagnostics, the logic exporters and the copies between managers make,
// gathered in one place: when the node layout changes, these helpers change
// and those three files do not. The Boolean operations keep their own direct
// accesses, on their hot paths.
//
// Marks: a node is marked when its `mark` is not 0. The only other value a
// mark takes is kClearing, and only during Bdd_clear_marks, which uses it as
// the visited test of its walk.
#pragma once

#include <cstdint>

#include "bdd/bdd_node.h"
#include "bdd/bddpp_manager.h"

namespace zel {

// The writes of the fields a node keeps aside, for the engine's own files and
// for the tests that make nodes by hand.
struct bdd_node_writer {
  static void set_number(bdd_node* node, long k) { node->set_number(static_cast<int>(k)); }
  static void set_global_id(bdd_node* node, long id) { node->set_global_id(id); }
};

namespace node_access {

inline bool is_terminal(const bdd_node* node) { return node->id == -1; }

inline long variable_id(const bdd_node* node) { return node->id; }
inline bdd_node* then_child(const bdd_node* node) { return node->then_node; }
inline bdd_node* else_child(const bdd_node* node) { return node->else_node; }
inline int else_link(const bdd_node* node) { return node->else_link_type; }
inline long global_id(const bdd_node* node) { return node->global_id(); }
inline bddpp_manager* owner(const bdd_node* node) { return node->manager(); }
inline std::int64_t signature_of(const bdd_node* node) { return node->signature(); }
inline int refs_of(const bdd_node* node) { return node->refs; }
// A reference that no handle or parent node holds: it keeps a node that a
// copy returns bare from being collected.
inline void hold(bdd_node* node) { ++node->refs; }

// The node of a single variable: both children the terminal, the else edge
// complemented.
inline bool is_variable_node(const bdd_node* node) {
  const bdd_node* t = node->then_node;
  const bdd_node* e = node->else_node;
  return t && e && t->id == -1 && e->id == -1 && node->else_link_type == -1;
}

// True when the node's variable is one of m's: only such nodes have an index
// and children to follow.
inline bool has_variable_of(const bddpp_manager& m, const bdd_node* node) {
  return node->id >= 0 && node->id < m.var_count;
}

// The node's index in m: -1 for the terminal, -3 for a node without a
// manager or without a variable of m.
inline long index_in(const bddpp_manager& m, const bdd_node* node) {
  if (!node->manager()) return -3;
  if (node->id == -1) return -1;
  if (!has_variable_of(m, node)) return -3;
  return m.index_of_id[node->id];
}

inline bool is_marked(const bdd_node* node) { return node->mark != 0; }
inline void set_mark(bdd_node* node) { node->mark = 1; }
inline void clear_mark(bdd_node* node) { node->mark = 0; }

constexpr std::int8_t kClearing = -128;
inline bool is_being_cleared(const bdd_node* node) { return node->mark == kClearing; }
inline void set_being_cleared(bdd_node* node) { node->mark = kClearing; }

inline int number_of(const bdd_node* node) { return node->number(); }
inline void set_number(bdd_node* node, long k) { bdd_node_writer::set_number(node, k); }

}  // namespace node_access
}  // namespace zel
