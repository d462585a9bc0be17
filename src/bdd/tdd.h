// The ternary decision tree of a function, from which prime implicants are
// collected: every inner node has a then subtree (top variable 1), an else
// subtree (top variable 0) and a consensus subtree (the conjunction of the
// two cofactors). The tree is not shared; it lives for one computation.
#pragma once

#include <iosfwd>
#include <memory>

#include "bdd/bddpp_manager.h"

namespace zel {

class Tdd {
 public:
  // Without a manager the node stays empty, after a message.
  Tdd(bddpp_manager* manager, const bdd& f);
  Tdd(const Tdd&) = delete;
  Tdd& operator=(const Tdd&) = delete;

  // Collects into list the implicants found below this node, the path so far
  // being cube. An implicant replaces the first element of the list that
  // implies it, or is appended.
  void Bdd_implicants_loc(const bdd& cube, list_bdd& list);
  // The prime implicants of the tree's function (list is emptied first).
  void Bdd_prime_implicants(list_bdd& list);
  // The tree as "if x", "else if !x" and "dont care x" blocks, each subtree
  // indented by two more blanks; a leaf as "1" or "0".
  void Print_bdd_structure(std::ostream& out) const;

  bddpp_manager* manager = nullptr;
  bdd value;  // the constant of a leaf, the positive literal of an inner node
  std::unique_ptr<Tdd> then_tree;
  std::unique_ptr<Tdd> else_tree;
  std::unique_ptr<Tdd> consensus_tree;
};

}  // namespace zel
