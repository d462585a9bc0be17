/*
 * Recognises a few functions of four variables and supplies a ready-made cover for each. The
 * covers are kept as text; a lookup parses a row into products, joins them into one function and
 * compares that with f, stopping at the first row that matches. Nothing is kept between lookups,
 * so each one builds its rows again in the manager it is given.
 */
#include "bdd/sop_table.h"

namespace zel {

// The letters stand for indexes, not for variable names. The number of rows must equal
// kTabulatedCoverCount: a missing row would leave a null pointer that the parser would
// dereference.
const char* const kTabulatedCovers[kTabulatedCoverCount] = {
    "b'c + b'd + ac + a'd + bc'd'",
    "ab'c' + c'd + abc + a'cd' + b'd",
    "bc + ab'd' + c'd + a'c",
    "cd + bc'd' + ab' + a'c + a'd",
    "a'c + a'd + b'c + bd + ac'd'",
    "a'bc' + ab'd' + a'b'c + bd + c'd + abc",
    "ab'd' + abd + a'bc' + a'b'd + ac + cd'",
    "bd' + b'c + ac'd + a'b",
    "b'c + ac + ab'd' + a'bd' + bc'd",
    "ac + b'c + a'bc' + ad' + b'd",
    "bc + a'b + a'c + ab'd' + b'c'd",
    "a'd + bd' + ac + ab'",
    "ab + ac' + cd' + a'b'd",
    "cd + a'bd' + a'b'd + ab'd' + abc'",
    "b'c + b'd + a'bc' + cd + ad'",
    "c'd + b'c + ac + ab' + a'bd'",
    "b + ad' + c'd + a'c",
    "a'b'c + bd' + ad + c'd + ac'",
    "a'b'c + bd' + bc' + ac'd' + acd",
    "ab' + b'd + cd' + bc'",
    "a'd + bc'd' + ab' + ac",
    "c'd + a'b'c + bc' + bd + ad'",
    "a'b + b'c'd + b'cd' + ac'd' + bcd",
    "a'd + c'd + a'b + bc + ab'd'",
    "a'b + ac'd' + acd + a'c'd + b'cd'",
    "ac' + bc' + a'b'c + ad + bd'",
    "abd + ab'd' + a'bd' + a'b'c + c'd",
    "bd' + a'c + ab'c' + a'd",
    "a'bd' + abd + a'b'd + bc + ab'c' + cd'",
    "bd + a'bc' + ab'd' + a'b'c + c'd",
    "abd + ab'd' + a'b'd + a'cd' + ac' + bc'",
    "ac'd + bc' + acd' + a'b'c + bd",
    "a'd + cd' + ac' + ab",
    "a'b'd + a'bd' + bc' + acd + ab'd'",
};

namespace {

// Matches the letters a to d accepted by the parser, which become indexes 0 to 3.
constexpr long kTabulatedVariables = 4;

}  // namespace

// Reads the text one character at a time, and-ing literals into product until a "+" or the end
// closes it. "ab' + c" yields two products, ab' and c. Blanks match no branch and are skipped.
list_bdd tabulated_cover_products(bddpp_manager& manager, const char* cover) {
  list_bdd products;
  bdd product = manager.Bdd_one();
  bool in_product = false;
  for (const char* c = cover;; ++c) {
    if (*c >= 'a' && *c <= 'd') {
      bdd literal = manager.Bdd_var_by_index(*c - 'a');
      // The quote follows its letter, so one character of lookahead decides the sign; after the
      // last letter it reads the terminating null.
      if (c[1] == '\'') {
        literal = manager.Bdd_not(literal);
        ++c;
      }
      product = manager.Bdd_and(product, literal);
      in_product = true;
    } else if (*c == '+' || *c == '\0') {
      // Without the flag, a text with no literals would add the constant one as a product and
      // change the sum.
      if (in_product) products.push_back(product);
      product = manager.Bdd_one();
      in_product = false;
      // The end is tested after the push, so the last product, which no "+" follows, is kept.
      if (*c == '\0') break;
    }
  }
  return products;
}

bool find_tabulated_cover(bddpp_manager& manager, const bdd& f, list_bdd& list) {
  list.clear();
  if (manager.var_count < kTabulatedVariables || !f.node()) return false;
  // Every tabulated function depends on the first four variables only; any
  // other f cannot match, and building the table for it would be wasted.
  for (long id : manager.set_of_id_depend_on(f))
    if (id >= manager.var_count || manager.index_of_id[id] >= kTabulatedVariables) return false;
  for (const char* cover : kTabulatedCovers) {
    list_bdd products = tabulated_cover_products(manager, cover);
    bdd g = manager.Bdd_zero();
    for (const bdd& p : products) g = manager.Bdd_or(g, p);
    // The comparison is between functions, so f matches however it was built.
    if (manager.Bdd_equiv(g, f)) {
      list = std::move(products);
      return true;
    }
  }
  return false;
}

}  // namespace zel
