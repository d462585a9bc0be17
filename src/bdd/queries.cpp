/*
 * Answers questions about existing diagrams: tests for constants, literals and cubes, dependency
 * on variables, and access to the parts of a top node. A function is a node plus a link of 1 or
 * -1, and only else edges carry a sign of their own, so going down multiplies the link along an
 * else branch and keeps it along a then branch. Dependency questions end in walk_nodes, which
 * marks nodes and uses stacks held by the manager. support_ids also returns a vector shared
 * between calls, so walks must not be nested or run concurrently on one manager.
 */
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "bdd/bddpp_manager.h"

namespace zel {

// A handle without a node cannot be taken apart; like the null references
// of the conjunction, it ends the process.
void bddpp_manager::require_node(const bdd& f, const char* operation) {
  if (f.node()) return;
  std::cerr << "ERROR: call bddpp_manager::" << operation << "() with null reference" << std::endl;
  std::exit(1);
}

// ===================================================================== tests

int bddpp_manager::Bdds_excl(const bdd& f, const bdd& g) {
  // Two functions exclude each other when their conjunction is the constant zero, as for x and not
  // x.
  return Bdd_is_zero_tautologic(Bdd_and(f, g));
}

int bddpp_manager::Bdds_exclude(const bdd& f, const bdd& g) { return Bdds_excl(f, g); }

int bddpp_manager::Bdd_equiv(const bdd& f, const bdd& g) {
  return Bdd_is_one_tautologic(Bdd_xnor(f, g));
}

int bddpp_manager::Bdd_imply(const bdd& f, const bdd& g) {
  // f implies g exactly when (not f) or g is the constant one, so a zero f implies every g.
  return Bdd_is_one_tautologic(Bdd_or(Bdd_not(f), g));
}

int bddpp_manager::Bdd_is_tautology(const bdd& f, int v) {
  return v != 0 ? Bdd_is_one_tautologic(f) : Bdd_is_zero_tautologic(f);
}

// Both constants share the terminal node and differ only in their link, so comparing the node
// alone accepts one and zero alike.
int bddpp_manager::Bdd_is_tautology(const bdd& f) { return f.node() == one_node ? 1 : 0; }

int bddpp_manager::Bdd_is_one_tautologic(const bdd& f) {
  return f.node() == one_node && f.link_type() == 1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_zero_tautologic(const bdd& f) {
  return f.node() == one_node && f.link_type() == -1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_var(const bdd& f) { return is_literal(f) && f.link_type() == 1 ? 1 : 0; }

int bddpp_manager::Bdd_is_negvar(const bdd& f) {
  return is_literal(f) && f.link_type() == -1 ? 1 : 0;
}

// A cube is a single path to the constant one: at every node one branch is
// the constant zero.
int bddpp_manager::Bdd_is_cube(const bdd& f) {
  // The then edge keeps the incoming link; the else edge multiplies it by else_link_type. For not
  // x, link is -1 and the then branch reads as zero, then the else link is -1 * -1 = 1 at the
  // terminal and the answer is 1. A constant skips the loop and is accepted with either link.
  int link = f.link_type();
  const bdd_node* node = f.node();
  if (!node) return 0;
  while (node != one_node) {
    int else_link = link * node->else_link_type;
    bool then_zero = node->then_node == one_node && link == -1;
    bool else_zero = node->else_node == one_node && else_link == -1;
    if (then_zero) {
      node = node->else_node;
      link = else_link;
    } else if (else_zero) {
      node = node->then_node;
    } else {
      return 0;
    }
  }
  return 1;
}

// Only the top node of g counts: the question is whether f depends on that node's variable,
// whatever lies below it.
int bddpp_manager::Bdd_depends_on(const bdd& f, const bdd& g) {
  return Bdd_node_depends_on(f.node(), g.node());
}

int bddpp_manager::Bdd_node_depends_on(bdd_node* F, bdd_node* G) {
  if (!F || !G || F->manager() != this || G->manager() != this) {
    std::cerr << "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
                 "initialized!"
              << std::endl;
    return 0;
  }
  if (G->id == F->id) return 1;
  return F != one_node && node_depends_on_id(F, G->id) ? 1 : 0;
}

int bddpp_manager::Variable_awaited(const bdd& f, long index) {
  // An index is a position in the variable order while nodes carry ids, hence the translation
  // through id_of_index once the range is checked.
  if (index < 0 || index >= var_count) return 0;
  return Bdd_node_depends_on(f.node(), var_nodes[id_of_index[index]]);
}

int bddpp_manager::Variable_true_awaited(const bdd& f, long index) {
  if (!Variable_awaited(f, index)) return 0;
  // The variable may still be true if fixing it to true leaves f something other than zero. For f
  // = not x the cofactor by x is zero, which gives 0 here and 1 in Variable_false_awaited.
  return Bdd_is_zero_tautologic(Bdd_cube_reduce(f, Bdd_var_by_index(index))) ? 0 : 1;
}

int bddpp_manager::Variable_false_awaited(const bdd& f, long index) {
  if (!Variable_awaited(f, index)) return 0;
  return Bdd_is_zero_tautologic(Bdd_cube_reduce(f, Bdd_not(Bdd_var_by_index(index)))) ? 0 : 1;
}

int bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) {
  if (!f.node() || !g.node()) return 0;
  const std::vector<long>& in_f = support_ids(f.node());
  // The ids of f are copied because the next support_ids call clears and refills the very vector
  // in_f refers to.
  std::vector<long> of_f(in_f.begin(), in_f.end());
  const std::vector<long>& of_g = support_ids(g.node());
  auto x = of_f.begin();
  auto y = of_g.begin();
  // Both lists are sorted by id, so stepping past the smaller id cannot miss a match: {1, 4} and
  // {2, 4} meet at 4 after two steps.
  while (x != of_f.end() && y != of_g.end()) {
    if (*x == *y) return 1;
    if (*x < *y)
      ++x;
    else
      ++y;
  }
  return 0;
}

// ===================================================================== accessors

bdd bddpp_manager::Bdd_then(const bdd& f) {
  require_node(f, "Bdd_then");
  if (f.node() == one_node) {
    std::cerr << "ERROR in Bdd_then(): calling with a tautologic function!" << std::endl;
    std::exit(1);
  }
  return handle(f.link_type(), f.node()->then_node);
}

bdd bddpp_manager::Bdd_else(const bdd& f) {
  require_node(f, "Bdd_else");
  if (f.node() == one_node) {
    std::cerr << "ERROR in Bdd_else(): calling with a tautologic function!" << std::endl;
    std::exit(1);
  }
  // The signs multiply: a complemented f with a complemented else edge has a plain else cofactor,
  // -1 * -1 = 1.
  return handle(f.link_type() * f.node()->else_link_type, f.node()->else_node);
}

// The result is the positive variable of the top node, whatever the link of f. A constant is
// answered with a message and zero, where Bdd_then and Bdd_else exit.
bdd bddpp_manager::Bdd_if(const bdd& f) {
  const bdd_node* node = f.node();
  if (node && node != one_node && node->id >= 0 && node->id < var_count)
    return handle(1, var_nodes[node->id]);
  std::cerr << std::endl;
  std::cerr << "calling bddpp_manager::Bdd_if() with bdd index= " << top_index(f)
            << " :out of range!" << std::endl;
  return Bdd_zero();
}

std::set<long> bddpp_manager::set_of_id_depend_on(const bdd& f) {
  if (!owns(f)) {
    std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager"
              << std::endl;
    return {};
  }
  const std::vector<long>& ids = support_ids(f.node());
  return std::set<long>(ids.begin(), ids.end());
}

std::set<long> bddpp_manager::set_of_index_depend_on(const bdd& f) {
  if (!owns(f)) {
    std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager"
              << std::endl;
    return {};
  }
  std::set<long> indexes;
  for (long id : support_ids(f.node())) indexes.insert(index_of_id[id]);
  return indexes;
}

// The array needs room for var_count entries and is filled by index, not by id; a null handle
// leaves it all zeros.
void bddpp_manager::Present_variables(const bdd& f, int* array) {
  std::fill(array, array + var_count, 0);
  if (!f.node()) return;
  for (long id : support_ids(f.node()))
    if (id < var_count) array[index_of_id[id]] = 1;
}

}  // namespace zel

namespace zel {

// ===================================================================== supports
//
// Nodes keep no support set: the variables of a function are those of the
// nodes of its diagram, found by one walk that visits each node once (the
// node's visited flag, cleared again before the walk returns). Canonical
// diagrams hold no node of a variable the function does not depend on, so
// the walk answers exactly the question of dependency.

// Visits every node below F (F included, the terminal excluded) once, in
// no particular order; descends below a node only when descend(node) holds.
template <class Visit, class Descend>
void bddpp_manager::walk_nodes(const bdd_node* F, Visit&& visit, Descend&& descend) const {
  std::vector<bdd_node*>& stack = walk_stack_;
  std::vector<bdd_node*>& seen = walk_seen_;
  stack.clear();
  seen.clear();
  // Marking a node when it is pushed, not when it is visited, keeps one reached from two parents
  // from being stacked twice. The terminal has a negative id and stops here.
  auto push = [&](bdd_node* node) {
    if (node->id < 0 || node->visited()) return;
    node->set_visited();
    seen.push_back(node);
    stack.push_back(node);
  };
  push(const_cast<bdd_node*>(F));
  while (!stack.empty()) {
    bdd_node* node = stack.back();
    stack.pop_back();
    visit(node);
    if (!descend(node)) continue;
    push(node->then_node);
    push(node->else_node);
  }
  // A flag left set would make a later walk skip the node and whatever is reachable only through
  // it.
  for (bdd_node* node : seen) node->clear_visited();
}

const std::vector<long>& bddpp_manager::support_ids(const bdd_node* F) const {
  std::vector<long>& ids = support_scratch_;
  ids.clear();
  if (!F || F->id < 0) return ids;
  if (support_seen_.size() < static_cast<std::size_t>(var_count))
    support_seen_.resize(static_cast<std::size_t>(var_count), 0);
  walk_nodes(
      F,
      [&](const bdd_node* node) {
        // Several nodes may test the same variable, and only the first adds its id. An id at or
        // above var_count has no slot in support_seen_, so its repeats stay until unique removes
        // them.
        if (node->id < var_count) {
          char& seen = support_seen_[static_cast<std::size_t>(node->id)];
          if (seen) return;
          seen = 1;
        }
        ids.push_back(node->id);
      },
      [](const bdd_node*) { return true; });
  // Resetting only the entries set above makes the cost follow the size of the support, not the
  // number of variables.
  for (long id : ids)
    if (id < var_count) support_seen_[static_cast<std::size_t>(id)] = 0;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::size_t bddpp_manager::Bdd_support_size(const bdd& f) const {
  const bdd_node* F = f.node();
  if (!F || F->id < 0) return 0;
  // A sort by support size asks for each function many times.
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(F) / sizeof(bdd_node)) & (kSupportMemo - 1);
  if (support_memo_.empty()) support_memo_.resize(kSupportMemo);
  // A slot remembers one node; the stored address tells whether it is the one asked for, and
  // another node falling on the slot replaces it.
  if (support_memo_[slot].node == F) return support_memo_[slot].size;
  std::size_t size = support_ids(F).size();
  support_memo_[slot] = {F, size};
  return size;
}

bool bddpp_manager::node_depends_on_id(const bdd_node* F, long id) const {
  if (!F || F->id < 0) return false;
  if (F->id == id) return true;
  // Without an index for this id there is nothing to prune by, so the search covers the whole
  // diagram until it succeeds.
  if (id < 0 || id >= var_count) {
    bool found = false;
    walk_nodes(
        F, [&](const bdd_node* node) { found = found || node->id == id; },
        [&](const bdd_node*) { return !found; });
    return found;
  }
  // Below a node at the variable's index or lower, the variable cannot occur.
  long target = index_of_id[id];
  bool found = false;
  walk_nodes(
      F, [&](const bdd_node* node) { found = found || node->id == id; },
      [&](const bdd_node* node) {
        // Indexes grow from the root down, so a node of index 5 cannot lead to a variable of index
        // 3. Once found is set, nodes still on the stack are visited but not expanded.
        return !found && node->id < var_count && index_of_id[node->id] < target;
      });
  return found;
}

}  // namespace zel
