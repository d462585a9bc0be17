// Copies of functions from one manager (the source) into another (the
// target): with the same variable positions, through a table of positions,
// or by variable names, creating the missing variables at the end of the
// target. Each copy visits every node of the source diagram once.
//
// The node forms return a bare node that stands for the copied function with
// a normal link; a node they build through a disjunction is held by one extra
// reference, never released. The handle forms return the copied function.
// Managers are given by pointer: a missing one is a misuse, reported on
// standard error.
#pragma once

#include "bdd/bdd.h"
#include "bdd/bdd_node.h"

namespace zel {

class bddpp_manager;

// Variables correspond by index: the target must have at least the source's
// variables, in the same positions.
bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* node);
bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, const bdd& f);
// The variable at index i of the source becomes the variable at index
// table[i] of the target (table: one entry per source index).
bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* node,
                        const long* table);
bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, const bdd& f, const long* table);
// Each variable of the source is matched, by its display name, with the
// target's variable created under that name, which is appended when missing.
bdd_node* Bdd_isomorphe_by_name(bddpp_manager* target, bddpp_manager* source, bdd_node* node);
bdd Bdd_isomorphe_by_name(bddpp_manager* target, bddpp_manager* source, const bdd& f);

}  // namespace zel
