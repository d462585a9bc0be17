/*
 * Computes functions under restrictions: cofactors by a cube, quantification of one variable,
 * reduction by a general function, and evaluation. Literal arrays are addressed by variable index,
 * with 1 for true, 0 for false and other values for unassigned. Bdd_cube_reduce is the base of
 * quantification, Bdd_reduce and Bdd_eval, and makes its nodes through Find_or_create_bdd_node,
 * whereas partial_evaluation only reads the diagram. Each memo lives for one computation, since
 * its results hold for one literal array or one k.
 */
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bdd/bddpp_manager.h"

namespace zel {

namespace {

// The cofactor of a diagram by a literal array. Results are remembered per
// node for the normal link (the complemented result shares the node), so a
// shared subgraph is rebuilt once; a second visit would only find in the Map
// the nodes the first one created.
class cofactor_by_literals {
 public:
  cofactor_by_literals(bddpp_manager& manager, const int* literals)
      : m_(manager), literals_(literals) {}

  // The sign of the edge into F comes in as a, and link receives the sign of the edge to the
  // returned node. Recursion is no deeper than the number of variables, as each call moves down
  // the order.
  bdd_node* run(int a, bdd_node* F, int& link) {
    bdd_node* one = m_.one_node;
    while (F != one) {
      int entry = literals_[m_.index_of_id[F->id]];
      if (entry == 1) {
        F = F->then_node;
      } else if (entry == 0) {
        a *= F->else_link_type;
        F = F->else_node;
      } else {
        break;
      }
    }
    if (F == one) {
      link = a;
      return one;
    }
    // Entries are stored for sign 1 and serve both signs: a stored link of -1 asked for with a =
    // -1 comes back as 1.
    auto known = memo_.find(F);
    if (known != memo_.end()) {
      link = a * known->second.second;
      return known->second.first;
    }
    int then_link = 1, else_link = 1;
    bdd_node* then_part = run(1, F->then_node, then_link);
    bdd_node* else_part = run(F->else_link_type, F->else_node, else_link);
    bdd_node* R;
    int r = 1;
    // When both cofactors agree, the test of this variable is redundant, and a node for it would
    // break canonicity.
    if (then_part == else_part && then_link == else_link) {
      R = then_part;
      r = then_link;
    } else {
      R = m_.Find_or_create_bdd_node(m_.index_of_id[F->id], then_link, else_link, then_part,
                                     else_part, r);
      if (!R) std::exit(1);  // already reported: an engine invariant is broken
    }
    memo_.emplace(F, std::make_pair(R, r));
    link = a * r;
    return R;
  }

 private:
  bddpp_manager& m_;
  const int* literals_;
  std::unordered_map<const bdd_node*, std::pair<bdd_node*, int>> memo_;
};

[[noreturn]] void unknown_node_in_evaluation() {
  std::cerr << "error in bddpp_manager::Bdd_eval(): unknown bdd type ..." << std::endl;
  std::exit(1);
}

// Three-valued evaluation under a partial assignment: 1, 0, or 2 when the
// function still depends on an unassigned variable. Values are remembered
// per node for the normal link; the complement swaps 1 and 0.
class partial_evaluation {
 public:
  partial_evaluation(const bddpp_manager& manager, const int* literals)
      : m_(manager), literals_(literals) {}

  int run(int a, const bdd_node* F) {
    for (;;) {
      if (!F || !F->manager() || F->id < -1 || F->id >= m_.var_count) unknown_node_in_evaluation();
      if (F->id == -1) return a == 1 ? 1 : 0;
      long index = m_.index_of_id[F->id];
      if (index >= m_.var_count) unknown_node_in_evaluation();
      int entry = literals_[index];
      if (entry == 1) {
        F = F->then_node;
      } else if (entry == 0) {
        a *= F->else_link_type;
        F = F->else_node;
      } else {
        break;
      }
    }
    int value;
    auto known = memo_.find(F);
    if (known != memo_.end()) {
      value = known->second;
    } else {
      int when_true = run(1, F->then_node);
      int when_false = run(F->else_link_type, F->else_node);
      // Branches that differ, or are both unknown, give 2. With x unassigned, x and y is 2 when y
      // is 1 (branches 1 and 0) but 0 when y is 0.
      value = when_true == when_false ? when_true : 2;
      memo_.emplace(F, value);
    }
    return a == 1 || value == 2 ? value : 1 - value;
  }

 private:
  const bddpp_manager& m_;
  const int* literals_;
  std::unordered_map<const bdd_node*, int> memo_;
};

// Nodes hold pointers and so lie at even addresses, which leaves the lowest bit free for the sign.
std::uintptr_t edge_key(const bdd& f) {
  return reinterpret_cast<std::uintptr_t>(f.node()) | (f.link_type() < 0 ? 1 : 0);
}

}  // namespace

// ===================================================================== cofactors

bdd_node* bddpp_manager::Bdd_cube_reduce(int a, bdd_node* F, const int* array, int& link) {
  if (!F) {
    std::cerr << "Error in Bdd_cube_reduce(): bdd has a Null pointer!" << std::endl;
    std::exit(1);
  }
  cofactor_by_literals cofactor(*this, array);
  return cofactor.run(a, F, link);
}

bdd bddpp_manager::Bdd_cube_reduce(const bdd& f, const bdd& c) {
  if (!f.node()) {
    std::cerr << "Error in Bdd_cube_reduce(): bdd has a Null pointer!" << std::endl;
    std::exit(1);
  }
  if (!c.node()) {
    std::cerr << "Error in Bdd_cube_reduce(): assertion has a Null pointer!" << std::endl;
    std::exit(1);
  }
  if (f.node() == one_node || c.node() == one_node) return f;
  // The entries start at 0, which the cofactor reads as a negative literal, so the result relies
  // on Bdd_to_literals marking absent variables with another value.
  std::vector<int> literals(var_count);
  Bdd_to_literals(c, literals.data());
  int link = 1;
  bdd_node* R = Bdd_cube_reduce(f.link_type(), f.node(), literals.data(), link);
  return handle(link, R);
}

// ===================================================================== quantification

bdd bddpp_manager::Bdd_exist(const bdd& f, const bdd& v) {
  // The sign of v is irrelevant because both cofactors are taken. Removing x from x and y gives y
  // or 0 = y here, and y and 0 = 0 in Bdd_forall.
  if (!owns(v) || !is_literal(v) || !Bdd_depends_on(f, v)) return f;
  bdd when_v = Bdd_cube_reduce(f, v);
  bdd when_not_v = Bdd_cube_reduce(f, Bdd_not(v));
  return Bdd_or(when_v, when_not_v);
}

bdd bddpp_manager::Bdd_forall(const bdd& f, const bdd& v) {
  if (!owns(v) || !is_literal(v) || !Bdd_depends_on(f, v)) return f;
  bdd when_v = Bdd_cube_reduce(f, v);
  bdd when_not_v = Bdd_cube_reduce(f, Bdd_not(v));
  return Bdd_and(when_v, when_not_v);
}

// The conjunction of the cofactors of f over a disjoint cube cover of g.
bdd bddpp_manager::Bdd_reduce(const bdd& f, const bdd& g) {
  if (!exists_common_variables(f, g)) return f;
  if (Bdd_is_cube(g)) return Bdd_cube_reduce(f, g);
  bdd r = Bdd_one();
  bdd h = g;
  // Taking m out of h before the next cube is chosen keeps the cubes disjoint and shrinks h to
  // zero. With f = x and g = x xor y, the cubes (x, not y) and (not x, y) give cofactors 1 and 0,
  // so r is 0.
  while (!Bdd_is_zero_tautologic(h)) {
    bdd m = Bdd_satisfy(h);
    if (!Bdd_is_cube(m)) {
      std::cerr << "ERROR about !!!" << std::endl;
      Print_bdd_structure(std::cerr, m);
      std::exit(1);
    }
    r = Bdd_and(r, Bdd_cube_reduce(f, m));
    h = Bdd_and(h, Bdd_not(m));
  }
  return r;
}

// ===================================================================== evaluation

bdd bddpp_manager::Bdd_eval(const bdd& f, const int* array) {
  bdd r = f;
  for (long index = 0; index < var_count; ++index) {
    // Any other value leaves the variable free, so the result need not be a constant.
    if (array[index] != 0 && array[index] != 1) continue;
    long id = id_of_index[index];
    // Fixing a variable the function does not depend on changes nothing.
    if (!node_depends_on_id(r.node(), id)) continue;
    bdd x = handle(1, var_nodes[id]);
    r = Bdd_cube_reduce(r, array[index] == 1 ? x : Bdd_not(x));
  }
  return r;
}

int bddpp_manager::Bdd_eval_for_literal(const bdd& f, const int* array) {
  partial_evaluation evaluation(*this, array);
  return evaluation.run(f.link_type(), f.node());
}

// Replaces each non-constant part that starts at index k or later by one. Such a part can be
// satisfied, so this amounts to quantifying those variables existentially: with k = 1, x0 and x1
// becomes x0.
bdd bddpp_manager::Bdd_keep_first_variables(const bdd& f, long k) {
  std::unordered_map<std::uintptr_t, bdd> memo;
  auto keep = [&](auto& self, const bdd& g) -> bdd {
    if (!g.node() || g.node() == one_node) return g;
    long i = top_index(g);
    if (i >= k) return Bdd_one();
    // The sign belongs in the key because the cut yields one for a part and for its complement
    // alike, so the result for not g is not the complement of the result for g.
    auto known = memo.find(edge_key(g));
    if (known != memo.end()) return known->second;
    bdd then_part = self(self, Bdd_then(g));
    bdd else_part = self(self, Bdd_else(g));
    bdd r = Bdd_ite(1, i, then_part, else_part);
    memo.emplace(edge_key(g), r);
    return r;
  };
  return keep(keep, f);
}

}  // namespace zel
