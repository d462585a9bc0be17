// The fixed covers of level 3 of the sums of products: 34 functions of the
// first four variables (a, b, c, d at indexes 0 to 3) for which the greedy
// levels miss a shorter or clearer sum, each with the cover to print instead.
// Internal to src/bdd: used by sop.cpp (level 3) and by the tests of the table.
#pragma once

#include "bdd/bddpp_manager.h"

namespace zel {

constexpr int kTabulatedCoverCount = 34;

// Row i of the table, products joined by " + ", juxtaposition for "and" and
// x' for "not x": "b'c + b'd + ac + a'd + bc'd'".
extern const char* const kTabulatedCovers[kTabulatedCoverCount];

// The products of one row's text, in the order written; the manager needs at
// least four variables.
list_bdd tabulated_cover_products(bddpp_manager& manager, const char* cover);

// When f is one of the tabulated functions, list receives its cover and the
// answer is true; otherwise list is left empty. False at once when the manager
// has fewer than four variables or f depends on a variable past index 3.
bool find_tabulated_cover(bddpp_manager& manager, const bdd& f, list_bdd& list);

}  // namespace zel
