#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "bdd/bddpp_manager.h"
#include "bdd/unique_table.h"

namespace zel {

// ===================================================================== conjunction and disjunction
//
// One recursion serves both operations: f or g is the complement of
// (not f) and (not g), and because a function and its complement share their
// node, the disjunction reaches exactly the nodes, in the same order, that
// its own recursion would reach. The computed table therefore serves both.

namespace {

inline bdd_edge edge_of(bdd_node* node, int link) {
  return reinterpret_cast<bdd_edge>(node) | static_cast<bdd_edge>(link < 0);
}
inline bdd_node* node_at(bdd_edge e) { return reinterpret_cast<bdd_node*>(e & ~bdd_edge{1}); }
inline int link_of(bdd_edge e) { return (e & 1) ? -1 : 1; }

}  // namespace

// Here, where its one caller can inline it: the lookup is half the time of
// the conjunction. The edge of "if x then t else e", t and e two different
// edges below the variable id: a node's then edge is never complemented, so
// a complemented t complements the node and its else edge.
inline bdd_edge bddpp_manager::make_node(long id, bdd_edge t, bdd_edge e) {
  const bdd_edge complement = t & 1;
  bdd_node* T = node_at(t);
  e ^= complement;
  bdd_node* E = node_at(e);
  const int else_link = link_of(e);
  if (T == one_node && E == one_node) return edge_of(var_nodes[id], 1) | complement;
  // The last parent of E first: it is the node wanted unless its slot was
  // freed (id -3) or holds another key, or the node left the Map.
  const std::uint32_t at = bdd_node_pool::position_of(E);
  if (at >= last_parent_.size())
    last_parent_.resize(std::max<std::size_t>(at + 1, last_parent_.size() * 2));
  std::uint32_t& last = last_parent_[at];
  if (last) {
    bdd_node* P = pool_.node_at(last);
    if (P->else_node == E && P->then_node == T && P->id == id && P->else_link_type == else_link &&
        !P->off_map())
      return edge_of(P, 1) | complement;
  }
  bdd_node* R =
      Map->find_or_add(id, else_link, T, E, [&] { return create_node(id, else_link, T, E); });
  last = bdd_node_pool::position_of(R);
  return edge_of(R, 1) | complement;
}

// The conjunction when an operand settles it (a constant, equal operands,
// a function and its complement); 0, which is no edge, otherwise. Tested
// before each recursive call: about half the calls end here, and they then
// cost no call. An edge and its complement differ in bit 0 alone, so each
// case is one comparison of the edges without that bit, and the common
// path, nothing settled, takes three.
inline bdd_edge settled_conjunction(bdd_edge f, bdd_edge g, bdd_edge one) {
  const bdd_edge zero = one | 1;
  if ((f | 1) == zero) return f == one ? g : zero;
  if ((g | 1) == zero) return g == one ? f : zero;
  if ((f | 1) == (g | 1)) return f == g ? f : zero;
  return 0;
}

// The recursion works on edges (node and complement bit in one word): the
// terminal cases are then comparisons of words, and the cofactors of an
// edge are its node's children with the complement passed on.
bdd_node* bddpp_manager::conjoin(int a, bdd_node* A, int b, bdd_node* B, int& link) {
  const bdd_edge f = edge_of(A, a);
  const bdd_edge g = edge_of(B, b);
  bdd_edge r = settled_conjunction(f, g, reinterpret_cast<bdd_edge>(one_node));
  if (!r) {
    grow_computed_table_if_due();
    r = conjoin_edges(f, g);
  }
  link = link_of(r);
  return node_at(r);
}

// f and g settle nothing (settled_conjunction gave 0).
bdd_edge bddpp_manager::conjoin_edges(bdd_edge f, bdd_edge g) {
  const bdd_edge one = reinterpret_cast<bdd_edge>(one_node);
  // The table's key is ordered; the recursion keeps the operands' order,
  // which the report of a failed check shows.
  const bdd_edge low = f < g ? f : g;
  const bdd_edge high = f < g ? g : f;
  bdd_edge r;
  // The operands' nodes are read next: their fetch overlaps the lookup.
  __builtin_prefetch(node_at(f));
  __builtin_prefetch(node_at(g));
  // The table is not resized during the recursion (conjoin() grows it
  // before), so the entry found here takes the result at the end.
  bdd_computed_table::entry* cached = nullptr;
  if (use_computed_table_) {
    cached = &computed_.entry_for(low, high);
    if (cached->holds(low, high)) return cached->result;
  }

  const bdd_node* F = node_at(f);
  const bdd_node* G = node_at(g);
  const long i = index_of_id[F->id];
  const long j = index_of_id[G->id];
  const long top_id = i <= j ? F->id : G->id;
  // Cofactors on the top variable: an operand whose variable lies below it
  // is the same on both sides. The then edge of a node is never
  // complemented, so the complement of the operand passes on unchanged.
  bdd_edge f1 = f, f0 = f, g1 = g, g0 = g;
  if (i <= j) {
    f1 = reinterpret_cast<bdd_edge>(F->then_node) | (f & 1);
    f0 = reinterpret_cast<bdd_edge>(F->else_node) | ((f & 1) ^ (F->else_link_type < 0));
  }
  if (j <= i) {
    g1 = reinterpret_cast<bdd_edge>(G->then_node) | (g & 1);
    g0 = reinterpret_cast<bdd_edge>(G->else_node) | ((g & 1) ^ (G->else_link_type < 0));
  }
  // The else operands are needed once the then side is done: fetching them
  // now overlaps their memory latency with that work.
  __builtin_prefetch(node_at(f0));
  __builtin_prefetch(node_at(g0));
  // Then before else: nodes are created in the order of this walk, and
  // their global ids show it.
  // The operand expanded comes first (both when they share the top variable).
  if (i > j) {
    std::swap(f1, g1);
    std::swap(f0, g0);
  }
  bdd_edge t = settled_conjunction(f1, g1, one);
  if (!t) t = conjoin_edges(f1, g1);
  bdd_edge e = settled_conjunction(f0, g0, one);
  if (!e) e = conjoin_edges(f0, g0);
  if (t == e) {
    r = t;
    if (node_at(r) != one_node) check_conjunction_index(f, g, r);
  } else {
    // Both parts lie below the top index and differ: the checks of
    // Find_or_create_bdd_node have nothing to find. The node made lies at
    // the top index, so only a part that is the result (t == e above) needs
    // the check of the result's index.
    r = make_node(top_id, t, e);
  }
  // The key is ordered again rather than kept across the recursive calls:
  // the fewer values live across them, the fewer the recursion saves and
  // restores around each.
  if (cached) cached->set(f < g ? f : g, f < g ? g : f, r);
  return r;
}

// A result that is one of its parts must not lie above the operands' top
// index. Out of line: the operands' nodes are read again here, on a path
// that a few steps in a hundred take, so that the recursion keeps nothing
// for it across its calls.
void bddpp_manager::check_conjunction_index(bdd_edge f, bdd_edge g, bdd_edge r) {
  const long top = std::min(index_of(node_at(f)), index_of(node_at(g)));
  if (index_of(node_at(r)) < top)
    report_apply_inconsistency(link_of(f), node_at(f), link_of(g), node_at(g), link_of(r),
                               node_at(r));
}

bdd_node* bddpp_manager::Bdd_and(int a, bdd_node* A, int b, bdd_node* B, int& link) {
  if (!A || !B) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_and() with null reference" << std::endl;
    std::cerr << "Bdd_and(" << static_cast<const void*>(A) << "," << static_cast<const void*>(B)
              << ")" << std::endl;
    std::exit(1);
  }
  apply_is_or_ = false;
  return conjoin(a, A, b, B, link);
}

bdd_node* bddpp_manager::Bdd_or(int a, bdd_node* A, int b, bdd_node* B, int& link) {
  if (!A || !B) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_or() with null reference" << std::endl;
    std::exit(1);
  }
  apply_is_or_ = true;
  bdd_node* R = conjoin(-a, A, -b, B, link);
  link = -link;
  return R;
}

bdd bddpp_manager::Bdd_and(const bdd& f, const bdd& g) {
  if (f.node() && g.node() && (f.manager_ref() != this || g.manager_ref() != this)) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_and() with a bdd of another manager" << std::endl;
    std::exit(1);
  }
  collect_if_due();
  int link = 1;
  bdd_node* R = Bdd_and(f.link_type(), f.node(), g.link_type(), g.node(), link);
  return handle(link, R);
}

bdd bddpp_manager::Bdd_or(const bdd& f, const bdd& g) {
  if (f.node() && g.node() && (f.manager_ref() != this || g.manager_ref() != this)) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_or() with a bdd of another manager" << std::endl;
    std::exit(1);
  }
  collect_if_due();
  int link = 1;
  bdd_node* R = Bdd_or(f.link_type(), f.node(), g.link_type(), g.node(), link);
  return handle(link, R);
}

// The dump names the operands of the failing step (for the disjunction, its
// own operands, not the complemented ones the shared recursion works on).
void bddpp_manager::report_apply_inconsistency(int a, bdd_node* A, int b, bdd_node* B, int r,
                                               bdd_node* R) {
  bool is_or = apply_is_or_;
  if (is_or) {
    a = -a;
    b = -b;
    r = -r;
  }
  long i = index_of(A);
  long j = index_of(B);
  long result_index = index_of(R);
  if (is_or)
    std::cerr << "INTERNAL ERROR in Bdd_or(): result has an index (" << result_index
              << ") less than the operands (" << i << ") and (" << j << ")!" << std::endl;
  else
    std::cerr << "INTERNAL ERROR in Bdd_and(): result has an index (" << result_index
              << ") less than the operands (" << i << " ) of x  and (" << j << ") of y!"
              << std::endl;
  // The dump: the operands and the result numbered in one sequence and
  // listed by those numbers, then the whole manager.
  Bdd_global_clear_marks();
  long next = Bdd_incremental_id(A, 0);
  next = Bdd_incremental_id(B, next);
  Bdd_incremental_id(R, next);
  std::cerr << std::endl << std::endl;
  std::cerr << "param1= " << (a == -1 ? "NOT" : "");
  Print_bdd_structure_loc(std::cerr, 5, A);
  if (!is_or && !A->is_correct())
    std::cerr << "BE CAREFUL: x is not correct!" << std::endl << std::endl;
  std::cerr << "param2=" << (b == -1 ? "NOT" : "");
  Print_bdd_structure_loc(std::cerr, 5, B);
  if (!is_or && !B->is_correct())
    std::cerr << "BE CAREFUL: y is not correct!" << std::endl << std::endl;
  std::cerr << "result=" << (r == -1 ? "NOT" : "");
  Print_bdd_structure_loc(std::cerr, 5, R);
  std::cerr << std::endl;
  Bdd_stats(std::cerr);
  std::exit(1);
}

// ===================================================================== connectives

bdd bddpp_manager::Bdd_not(const bdd& f) { return bdd(f.manager_ref(), -f.link_type(), f.node()); }

bdd bddpp_manager::Bdd_nand(const bdd& f, const bdd& g) { return Bdd_not(Bdd_and(f, g)); }

bdd bddpp_manager::Bdd_nor(const bdd& f, const bdd& g) { return Bdd_not(Bdd_or(f, g)); }

bdd bddpp_manager::Bdd_xor(const bdd& f, const bdd& g) {
  bdd left = Bdd_and(f, Bdd_not(g));
  bdd right = Bdd_and(Bdd_not(f), g);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_xnor(const bdd& f, const bdd& g) { return Bdd_not(Bdd_xor(f, g)); }

bdd bddpp_manager::Bdd_eq(const bdd& f, const bdd& g) { return Bdd_xnor(f, g); }

bdd bddpp_manager::Bdd_implication(const bdd& f, const bdd& g) { return Bdd_or(Bdd_not(f), g); }

bdd bddpp_manager::Bdd_ite(const bdd& c, const bdd& f, const bdd& g) {
  bdd when_true = Bdd_and(c, f);
  bdd when_false = Bdd_and(Bdd_not(c), g);
  return Bdd_or(when_true, when_false);
}

bdd bddpp_manager::Bdd_ite(int link, long index, const bdd& f, const bdd& g) {
  bdd_node* condition = nullptr;
  if (index == -1) {
    condition = one_node;
  } else if (index >= 0 && index < var_count) {
    condition = var_nodes[id_of_index[index]];
  } else {
    std::cerr << "ERROR: abnormal index in bddpp_manager::Bdd_ite()" << std::endl;
  }
  return Bdd_ite(handle(link, condition), f, g);
}

}  // namespace zel
