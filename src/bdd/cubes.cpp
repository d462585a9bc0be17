#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "bdd/bddpp_manager.h"
#include "bdd/unique_table.h"

namespace zel {

// ===================================================================== satisfying paths

int bddpp_manager::Bdd_OneSat(bdd_node* F, int link, int* array) {
  if (!F) {
    std::cerr << "ERROR: call bddpp_manager::Bdd_OneSat() with null reference" << std::endl;
    std::exit(1);
  }
  if (F == one_node) return link == 1 ? 1 : 0;
  long index = index_of(F);
  array[index] = 1;
  if (Bdd_OneSat(F->then_node, link, array)) return 1;
  array[index] = 0;
  return Bdd_OneSat(F->else_node, link * F->else_link_type, array);
}

// The constant zero has no satisfying path: its "cube" is the constant zero.
bdd bddpp_manager::Bdd_satisfy(const bdd& f) {
  std::vector<int> literals(var_count, 2);
  if (!Bdd_OneSat(f.node(), f.link_type(), literals.data())) return Bdd_zero();
  return Literals_to_bdd(literals.data());
}

// ===================================================================== literal arrays

bdd bddpp_manager::Literals_to_bdd(const int* array) {
  bdd r = Bdd_one();
  for (long index = 0; index < var_count; ++index) {
    if (array[index] != 0 && array[index] != 1) continue;
    bdd x = handle(1, var_nodes[id_of_index[index]]);
    r = Bdd_and(r, array[index] == 1 ? x : Bdd_not(x));
  }
  return r;
}

bdd_node* bddpp_manager::literal_above(long index, bool positive, bdd_node* cube_node, int& link) {
  // "if x then cube else 0" or "if x then 0 else cube", with the then edge
  // kept normal as Find_or_create_bdd_node keeps it.
  const long id = id_of_index[index];
  bdd_node* then_node = positive ? cube_node : one_node;
  bdd_node* else_node = positive ? one_node : cube_node;
  const int else_link = -link;
  if (!positive) link = -1;
  if (then_node == one_node && else_node == one_node)
    return else_link == 1 ? one_node : var_nodes[id];
  return find_or_create(id, else_link, then_node, else_node);
}

bdd bddpp_manager::Literal_list_to_bdd(const long* literals, std::size_t count) {
  if (count == 0) return Bdd_one();
  std::vector<signed char>& sign = cube_sign_at_index_;
  if (sign.size() < static_cast<std::size_t>(var_count)) sign.resize(var_count, 0);
  std::vector<long>& present = cube_indexes_;
  present.clear();
  long low = var_count, high = -1;
  bool contradiction = false;
  for (std::size_t k = 0; k < count; ++k) {
    const long literal = literals[k];
    const long index = index_of_id[(literal < 0 ? -literal : literal) - 1];
    const signed char s = literal < 0 ? -1 : 1;
    if (sign[index] == 0) {
      present.push_back(index);
      low = std::min(low, index);
      high = std::max(high, index);
    } else if (sign[index] != s) {
      contradiction = true;
    }
    sign[index] = s;
  }
  if (contradiction) {
    for (long index : present) sign[index] = 0;
    return Bdd_zero();  // x and not x
  }
  // Walking the range of indexes is cheaper than sorting when the literals
  // fill a fair part of it, as in conditions over all the inputs.
  bdd_node* node = one_node;
  int link = 1;
  try {
    if (static_cast<std::size_t>(high - low) <= 16 * present.size()) {
      for (long index = high; index >= low; --index) {
        if (sign[index] == 0) continue;
        node = literal_above(index, sign[index] > 0, node, link);
        sign[index] = 0;
      }
    } else {
      std::sort(present.begin(), present.end(), std::greater<long>());
      for (long index : present) {
        node = literal_above(index, sign[index] > 0, node, link);
        sign[index] = 0;
      }
    }
  } catch (...) {
    // The node limit, or memory, ran out half way: the next call expects
    // every sign cleared.
    for (long index : present) sign[index] = 0;
    throw;
  }
  return handle(link, node);
}

namespace {

// Walks the single path of a cube from the root. The visitor receives each
// variable index with true for a positive literal; the walk goes on after a
// warning so that a non-cube still yields the literals of one path.
template <class Visit>
void walk_cube(bddpp_manager& m, int a, bdd_node* F, Visit&& visit) {
  bdd_node* one = m.one_node;
  int link = a;
  bdd_node* node = F;
  while (node && node != one) {
    long index = m.index_of_id[node->id];
    if (node->then_node == one && node->else_node == one) {
      visit(index, link == 1);
      return;
    }
    if (node->then_node == one) {
      if (link != -1)
        std::cerr << "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      visit(index, false);
      link *= node->else_link_type;
      node = node->else_node;
    } else {
      if (node->else_node != one)
        std::cerr << "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      if (link * node->else_link_type != -1)
        std::cerr << "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ..."
                  << std::endl;
      visit(index, true);
      node = node->then_node;
    }
  }
}

// Null node: warning, nothing to walk. Constant one: fatal. Constant zero:
// no literal. Returns true when there is a path to walk.
bool cube_walk_allowed(bddpp_manager& m, int a, bdd_node* F) {
  if (!F) {
    std::cerr << "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !"
              << std::endl;
    return false;
  }
  if (F == m.one_node) {
    if (a == 1) {
      std::cerr << "ERROR in  bddpp_manager::Bdd_node_to_literals() :" << std::endl;
      std::cerr << "constant 1 is not a literal ..." << std::endl;
      std::exit(1);
    }
    return false;
  }
  return true;
}

}  // namespace

void bddpp_manager::Bdd_node_to_literals(int a, bdd_node* F, int* array) {
  std::fill(array, array + var_count, 2);
  if (!cube_walk_allowed(*this, a, F)) return;
  walk_cube(*this, a, F, [&](long index, bool positive) { array[index] = positive ? 1 : 0; });
}

void bddpp_manager::Bdd_to_literals(const bdd& f, int* array) {
  Bdd_node_to_literals(f.link_type(), f.node(), array);
}

void bddpp_manager::Bdd_node_to_literals(int a, bdd_node* F, list_long& positives,
                                         list_long& negatives) {
  positives.clear();
  negatives.clear();
  if (!cube_walk_allowed(*this, a, F)) return;
  walk_cube(*this, a, F, [&](long index, bool positive) {
    (positive ? positives : negatives).push_back(index);
  });
}

void bddpp_manager::Bdd_to_literals(const bdd& f, list_long& positives, list_long& negatives) {
  Bdd_node_to_literals(f.link_type(), f.node(), positives, negatives);
}

// ===================================================================== minterms

bdd bddpp_manager::Minterm(long m, int k, const bdd* vars) {
  if (m < 0) return Bdd_zero();
  bdd r = Bdd_one();
  for (int i = 0; i < k; ++i) {
    bool bit = i < 63 && ((m >> i) & 1) != 0;
    r = Bdd_and(r, bit ? vars[i] : Bdd_not(vars[i]));
  }
  return r;
}

// A truth table in one int holds at most 32 minterms: k ranges over 0 to 5.
int bddpp_manager::Id_function_by_bdd(const bdd& f, int k, const bdd* vars) {
  if (k < 0 || k > 5) {
    std::cerr << "In bddpp_manager::Id_function_by_bdd(): number of variables (" << k
              << ") too big! avorted ..." << std::endl;
    return 0;
  }
  unsigned int table = 0;
  for (long m = 0; m < (1L << k); ++m)
    if (Bdd_imply(Minterm(m, k, vars), f)) table |= 1u << m;
  return static_cast<int>(table);
}

bdd bddpp_manager::Bdd_function_by_id(unsigned int t, int k, const bdd* vars) {
  bdd r = Bdd_zero();
  for (long m = 0; m < 32; ++m)
    if ((t >> m) & 1u) r = Bdd_or(r, Minterm(m, k, vars));
  return r;
}

// ===================================================================== implicants

bdd bddpp_manager::Bdd_one_implicant(const bdd& f) {
  if (!f.node() || f.node() == one_node || is_literal(f)) return f;
  bdd x = handle(1, var_nodes[f.node()->id]);
  bdd T = Bdd_then(f);
  bdd E = Bdd_else(f);
  if (Bdd_is_one_tautologic(T)) return x;
  if (Bdd_is_zero_tautologic(T)) return Bdd_and(Bdd_not(x), Bdd_one_implicant(E));
  if (Bdd_is_one_tautologic(E)) return Bdd_not(x);
  if (Bdd_is_zero_tautologic(E)) return Bdd_and(x, Bdd_one_implicant(T));
  if (Bdd_support_size(E) < Bdd_support_size(T)) return Bdd_and(Bdd_not(x), Bdd_one_implicant(E));
  return Bdd_and(x, Bdd_one_implicant(T));
}

// ===================================================================== simplification under an
// exclusion

bdd bddpp_manager::Bdd_simplify(const bdd& f, const bdd& g) {
  if (!f.node() || f.node() == one_node) return f;
  bdd r = f;
  std::vector<long> ids = support_ids(f.node());
  for (long id : ids) {
    bdd a = Bdd_exist(r, Bdd_var_by_id(id));
    if (Bdds_excl(a, g)) r = a;
  }
  return r;
}

// Considers only the support ids of f that are smaller than f's top index.
bdd bddpp_manager::Bdd_simplify2(const bdd& f, const bdd& g) {
  if (!f.node() || f.node() == one_node) return f;
  bdd r = f;
  long top = top_index(f);
  std::vector<long> ids = support_ids(f.node());
  for (long s : ids) {
    if (s >= top) continue;
    bdd a = Bdd_exist(r, Bdd_var_by_index(s));
    if (Bdds_excl(a, g)) r = a;
  }
  return r;
}

bdd bddpp_manager::Bdd_simplify3(const bdd& f, const bdd& g) {
  if (!f.node() || f.node() == one_node) return f;
  list_bdd primes;
  Bdd_prime_implicants(f, primes);
  bdd r = Bdd_zero();
  for (const bdd& p : primes) {
    bdd enlarged = p;
    if (p.node() && p.node() != one_node) {
      std::vector<long> ids = support_ids(p.node());
      for (long id : ids) {
        bdd a = Bdd_exist(enlarged, Bdd_var_by_id(id));
        if (Bdds_excl(a, g)) enlarged = a;
      }
    }
    r = Bdd_or(r, enlarged);
  }
  return r;
}

}  // namespace zel
