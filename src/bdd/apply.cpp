#include <cstdlib>
#include <iostream>

#include "bdd/bddpp_manager.h"

namespace zel {

// ===================================================================== conjunction and disjunction
//
// One recursion serves both operations: f or g is the complement of
// (not f) and (not g), and because a function and its complement share their
// node, the disjunction reaches exactly the nodes, in the same order, that
// its own recursion would reach. The computed table therefore serves both.

namespace {

// The terminal cases: a constant operand, or one node on both sides. True
// when (link, R) is the result.
inline bool immediate_conjunction(bdd_node* one, int a, bdd_node* A, int b, bdd_node* B, int& link,
                                  bdd_node*& R) {
  if (A == one) {
    if (a == 1) {
      link = b;
      R = B;
    } else {
      link = -1;
      R = one;
    }
    return true;
  }
  if (B == one) {
    if (b == 1) {
      link = a;
      R = A;
    } else {
      link = -1;
      R = one;
    }
    return true;
  }
  if (A == B) {
    if (a == b) {
      link = a;
      R = A;
    } else {
      link = -1;
      R = one;
    }
    return true;
  }
  return false;
}

}  // namespace

bdd_node* bddpp_manager::conjoin(int a, bdd_node* A, int b, bdd_node* B, int& link) {
  bdd_node* R = nullptr;
  if (immediate_conjunction(one_node, a, A, b, B, link, R)) return R;
  return expand_conjunction(a, A, b, B, link);
}

// Both operands are non-terminal and different.
bdd_node* bddpp_manager::expand_conjunction(int a, bdd_node* A, int b, bdd_node* B, int& link) {
  bdd_node* R = nullptr;
  if (use_computed_table_ && computed_.lookup(a, A, b, B, link, R)) return R;

  long i = index_of(A);
  long j = index_of(B);
  // Cofactors of the operands on the top variable: an operand whose variable
  // is below the top one is the same on both sides.
  int a_then = a, a_else = a, b_then = b, b_else = b;
  bdd_node *A_then = A, *A_else = A, *B_then = B, *B_else = B;
  long top = i <= j ? i : j;
  if (i == top) {
    A_then = A->then_node;
    A_else = A->else_node;
    a_else = a * A->else_link_type;
  }
  if (j == top) {
    B_then = B->then_node;
    B_else = B->else_node;
    b_else = b * B->else_link_type;
  }
  int then_link, else_link;
  bdd_node* then_part;
  bdd_node* else_part;
  // The else operands are needed once the then side is done: fetching them
  // now overlaps their memory latency with that work.
  __builtin_prefetch(A_else);
  __builtin_prefetch(B_else);
  // For j < i the expanded operand, B, is passed first.
  if (i <= j) {
    if (!immediate_conjunction(one_node, a_then, A_then, b_then, B_then, then_link, then_part))
      then_part = expand_conjunction(a_then, A_then, b_then, B_then, then_link);
    if (!immediate_conjunction(one_node, a_else, A_else, b_else, B_else, else_link, else_part))
      else_part = expand_conjunction(a_else, A_else, b_else, B_else, else_link);
  } else {
    if (!immediate_conjunction(one_node, b_then, B_then, a_then, A_then, then_link, then_part))
      then_part = expand_conjunction(b_then, B_then, a_then, A_then, then_link);
    if (!immediate_conjunction(one_node, b_else, B_else, a_else, A_else, else_link, else_part))
      else_part = expand_conjunction(b_else, B_else, a_else, A_else, else_link);
  }

  int r = 1;
  if (then_part == else_part && then_link == else_link) {
    R = then_part;
    r = then_link;
  } else {
    // Both parts lie below the top index (the consistency check below
    // catches the contrary), and they differ, so they are not both the
    // terminal: the checks of Find_or_create_bdd_node have nothing to find.
    R = make_node(top, then_link, else_link, then_part, else_part, r);
  }
  if (R != one_node) {
    long result_index = index_of(R);
    if (result_index < i && result_index < j) report_apply_inconsistency(a, A, b, B, r, R);
  }
  if (use_computed_table_) computed_.store(a, A, b, B, r, R);
  link = r;
  return R;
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
