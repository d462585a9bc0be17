/*
 * Splits a function on its top variable into three subtrees, down to the constants. The manager's
 * entry point builds that tree for a non-constant function, and its root walks it with a growing
 * cube, adding to a working list at non-zero leaves. Cubes implied by others are then filtered
 * out.
 */
#include "bdd/tdd.h"

#include <iostream>

namespace zel {

Tdd::Tdd(bddpp_manager* manager_of_f, const bdd& f) : manager(manager_of_f) {
  if (!manager) {
    std::cerr << "in Tdd::Tdd() : error: bdd manager not yet created !" << std::endl;
    return;
  }
  if (manager->Bdd_is_tautology(f)) {
    value = f;
    return;
  }
  value = manager->Bdd_if(f);
  bdd when_true = manager->Bdd_then(f);
  bdd when_false = manager->Bdd_else(f);
  then_tree.reset(new Tdd(manager, when_true));
  else_tree.reset(new Tdd(manager, when_false));
  // Finds the implicants that do not need the top variable. For x or y split on x, the branches
  // give x and !x&y; this subtree gives y, which then replaces !x&y.
  consensus_tree.reset(new Tdd(manager, manager->Bdd_and(when_true, when_false)));
}

void Tdd::Bdd_implicants_loc(const bdd& cube, list_bdd& list) {
  if (!manager || !value.node()) return;
  if (!then_tree) {
    if (manager->Bdd_is_zero_tautologic(value)) return;
    // Stopping at the first match keeps every element from implying a later one, so the forward
    // pass in Bdd_prime_implicants is enough.
    for (bdd& element : list) {
      if (manager->Bdd_imply(element, cube)) {
        element = cube;
        return;
      }
    }
    list.push_back(cube);
    return;
  }
  then_tree->Bdd_implicants_loc(manager->Bdd_and(cube, value), list);
  else_tree->Bdd_implicants_loc(manager->Bdd_and(cube, manager->Bdd_not(value)), list);
  consensus_tree->Bdd_implicants_loc(cube, list);
}

void Tdd::Bdd_prime_implicants(list_bdd& list) {
  list.clear();
  if (!manager) return;
  list_bdd working;
  Bdd_implicants_loc(manager->Bdd_one(), working);
  // An implicant that implies an earlier one is not prime.
  for (std::size_t r = 0; r < working.size(); ++r)
    for (std::size_t s = r + 1; s < working.size(); ++s)
      if (manager->Bdd_imply(working[s], working[r])) working[s] = manager->Bdd_zero();
  for (const bdd& element : working)
    if (!manager->Bdd_is_zero_tautologic(element)) list.push_back(element);
}

void bddpp_manager::Bdd_prime_implicants(const bdd& f, list_bdd& list) {
  list.clear();
  if (Bdd_is_tautology(f)) {
    list.push_back(f);
    return;
  }
  Tdd tree(this, f);
  tree.Bdd_prime_implicants(list);
}

}  // namespace zel
