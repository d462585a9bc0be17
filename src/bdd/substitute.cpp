#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "bdd/bddpp_manager.h"

namespace zel {

namespace {

std::uintptr_t edge_key(const bdd& f) {
  return reinterpret_cast<std::uintptr_t>(f.node()) | (f.link_type() < 0 ? 1 : 0);
}

}  // namespace

// ===================================================================== composition
//
// Each recursion rebuilds every node of f bottom-up with an if-then-else.
// Results are remembered per (link, node) for the duration of one call: a
// second visit would rebuild the same function from nodes that already exist.

bdd bddpp_manager::Bdd_compose(const bdd& f, const bdd& v, const bdd& g) {
  if (!owns(v) || !Bdd_is_var(v)) {
    std::cerr << "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!"
              << std::endl;
    return Bdd_zero();
  }
  long replaced_index = top_index(v);
  std::unordered_map<std::uintptr_t, bdd> memo;
  auto compose = [&](auto& self, const bdd& h) -> bdd {
    if (!h.node() || h.node() == one_node) return h;
    auto known = memo.find(edge_key(h));
    if (known != memo.end()) return known->second;
    bdd then_part = self(self, Bdd_then(h));
    bdd else_part = self(self, Bdd_else(h));
    bdd r = top_index(h) == replaced_index
                ? Bdd_ite(g, then_part, else_part)
                : Bdd_ite(handle(1, var_nodes[h.node()->id]), then_part, else_part);
    memo.emplace(edge_key(h), r);
    return r;
  };
  return compose(compose, f);
}

bdd bddpp_manager::Bdd_replace_vars(const bdd& f, const long* table) {
  std::unordered_map<std::uintptr_t, bdd> memo;
  auto replace = [&](auto& self, const bdd& h) -> bdd {
    if (!h.node() || h.node() == one_node) return h;
    auto known = memo.find(edge_key(h));
    if (known != memo.end()) return known->second;
    bdd then_part = self(self, Bdd_then(h));
    bdd else_part = self(self, Bdd_else(h));
    bdd r = Bdd_ite(Bdd_var_by_index(table[top_index(h)]), then_part, else_part);
    memo.emplace(edge_key(h), r);
    return r;
  };
  return replace(replace, f);
}

// ===================================================================== associations
//
// Associations are kept by variable index with their link type, so that a
// complemented function comes back as itself and an inserted variable does
// not shift the associations of the others.

void bddpp_manager::Bdd_assoc_bdd_to_var(const bdd& f, const bdd& v) {
  if (!owns(v) || !Bdd_is_var(v)) {
    bool both_one = Bdd_is_one_tautologic(v) && Bdd_is_one_tautologic(f);
    bool both_zero = Bdd_is_zero_tautologic(v) && Bdd_is_zero_tautologic(f);
    if (both_one || both_zero) return;
    std::cerr << "error in bddpp_manager::Bdd_assoc_bdd_to_var():" << std::endl;
    std::cerr << "     second parameter is not a var !" << std::endl;
    std::cerr << "replace from: " << message_sop_text(v)
              << " by expression: " << message_sop_text(f) << std::endl;
    std::exit(1);
  }
  long k = top_index(v);
  bdd g = f;
  for (long i = 0; i < var_count; ++i) {
    if (!assoc_nodes[i]) continue;
    bdd x = handle(1, var_nodes[id_of_index[i]]);
    bdd association = handle(assoc_link_types[i], assoc_nodes[i]);
    if (Bdd_depends_on(g, x) && !Bdd_depends_on(association, x)) g = Bdd_compose(g, x, association);
  }
  assoc_nodes[k] = g.node();
  assoc_link_types[k] = g.link_type();
  if (Bdd_depends_on(g, v)) return;
  for (long j = 0; j < var_count; ++j) {
    if (j == k || !assoc_nodes[j]) continue;
    bdd association = handle(assoc_link_types[j], assoc_nodes[j]);
    if (!Bdd_depends_on(association, v)) continue;
    bdd updated = Bdd_compose(association, v, g);
    assoc_nodes[j] = updated.node();
    assoc_link_types[j] = updated.link_type();
  }
}

bdd bddpp_manager::Bdd_follow_assoc(const bdd& f, int& loop) {
  loop = -1;
  if (owns(f) && Bdd_is_var(f)) {
    long k = top_index(f);
    if (!assoc_nodes[k]) return f;
    bdd association = handle(assoc_link_types[k], assoc_nodes[k]);
    if (Bdd_depends_on(association, f)) loop = static_cast<int>(k);
    return association;
  }
  if (!f.node() || f.node() == one_node) return f;
  bdd r = f;
  std::vector<long> ids = support_ids(f.node());
  for (long id : ids) {
    long k = index_of_id[id];
    if (!assoc_nodes[k]) continue;
    bdd x = handle(1, var_nodes[id]);
    bdd association = handle(assoc_link_types[k], assoc_nodes[k]);
    if (Bdd_depends_on(association, x))
      loop = static_cast<int>(k);
    else
      r = Bdd_compose(r, x, association);
  }
  return r;
}

// The functions of a fatal message, as a level-1 sum of products with "+"
// between products, "." between literals and "!" before negated variables. A
// handle of no or another manager shows as "?" rather than ending the process
// before the message is complete.
String bddpp_manager::message_sop_text(const bdd& f) {
  if (!owns(f)) return "?";
  return Print_sop_to_String("+", ".", "!", "", f, 1);
}

}  // namespace zel
