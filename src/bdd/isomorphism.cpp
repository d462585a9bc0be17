#include "bdd/isomorphism.h"

#include <iostream>
#include <unordered_map>
#include <vector>

#include "bdd/bddpp_manager.h"
#include "bdd/node_access.h"

namespace zel {

using namespace node_access;

namespace {

// Rebuilds source nodes in the target bottom-up, each node once: a shared
// node is reached by many paths, and copying it once per path would cost the
// number of paths instead of the number of nodes. The result of each node
// stands for its function with a normal link: renaming variables keeps the
// value of a function where every variable is 1, which is 1 for a node with
// a normal link, so a copied node never comes out complemented.
class node_copier {
 public:
  node_copier(bddpp_manager& target, bddpp_manager& source, const char* complemented_message)
      : target_(target),
        source_(source),
        complemented_message_(complemented_message),
        pause_(target) {}

  // target_index(node): the target index of a source node's variable, asked
  // before its children are copied (so that the variables created by name
  // come in the order the diagram meets them). direct: whether the node is
  // rebuilt by Find_or_create_bdd_node whatever the children's indexes.
  template <class TargetIndex>
  bdd_node* copy(bdd_node* node, TargetIndex& target_index, bool direct) {
    if (is_terminal(node)) return target_.one_node;
    if (!has_variable_of(source_, node)) return nullptr;
    auto known = copies_.find(node);
    if (known != copies_.end()) return known->second;
    long k = target_index(node);
    bdd_node* T = copy(then_child(node), target_index, direct);
    if (!T) return nullptr;
    bdd_node* E = copy(else_child(node), target_index, direct);
    if (!E) return nullptr;
    bdd_node* R = direct || below(k, T, E) ? find_or_create(k, T, E, else_link(node))
                                           : rebuild(k, T, E, else_link(node));
    if (R) copies_.emplace(node, R);
    return R;
  }

 private:
  // Whether the variable at target index k lies above both copied children.
  bool below(long k, const bdd_node* T, const bdd_node* E) const {
    return k >= 0 && k < target_.var_count && k < index_in(target_, T) && k < index_in(target_, E);
  }

  // Two children that two source variables turned into the same function
  // make no node: the function is that child.
  bdd_node* find_or_create(long k, bdd_node* T, bdd_node* E, int e) {
    if (T == E && e == 1) return T;
    int link = 1;
    return target_.Find_or_create_bdd_node(k, 1, e, T, E, link);
  }

  // "if x then T else E" by a disjunction, for a variable that is not above
  // both children; the bare node returned is held by one reference.
  bdd_node* rebuild(long k, bdd_node* T, bdd_node* E, int e) {
    bdd x = target_.Bdd_var_by_index(k);
    bdd r = target_.Bdd_or(target_.Bdd_and(target_.Bdd_not(x), bdd(&target_, e, E)),
                           target_.Bdd_and(x, bdd(&target_, 1, T)));
    if (r.link_type() == -1) std::cerr << complemented_message_ << std::endl;
    if (r.node()) hold(r.node());
    return r.node();
  }

  bddpp_manager& target_;
  bddpp_manager& source_;
  const char* complemented_message_;
  // The copies found by Find_or_create_bdd_node are held by no reference
  // until a parent takes them: no collection while the copy runs.
  bdd_collection_pause pause_;
  std::unordered_map<const bdd_node*, bdd_node*> copies_;
};

const char kBadCall[] = "ERROR: Bad call of Bdd_isomorphe() !";
const char kBadCallByName[] = "ERROR: Bad call of Bdd_isomorphe_by_name() !";

// The checks of the node forms: false when no copy is to be made, result
// then holding the answer: null without a target, without a node or for a
// node of another manager (after a message), the target's terminal without
// a source.
bool node_call_is_sound(bddpp_manager* target, bddpp_manager* source, bdd_node* node,
                        const char* bad_call, bdd_node*& result) {
  result = nullptr;
  if (!target || !node) return false;
  if (!source) {
    result = target->one_node;
    return false;
  }
  if (owner(node) != source) {
    std::cerr << bad_call << std::endl;
    return false;
  }
  return true;
}

// A handle form can copy f when both managers exist and f is a function of
// the source; otherwise it reports the call.
bool handle_call_is_sound(bddpp_manager* target, bddpp_manager* source, const bdd& f,
                          const char* bad_call) {
  if (target && source && f.node() && f.manager_ref() == source) return true;
  std::cerr << bad_call << std::endl;
  return false;
}

bdd zero_of(bddpp_manager* target) { return target ? target->Bdd_zero() : bdd(); }

}  // namespace

// ===================================================================== same positions

bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* node) {
  bdd_node* result;
  if (!node_call_is_sound(target, source, node, kBadCall, result)) return result;
  auto same_index = [source](const bdd_node* n) { return index_in(*source, n); };
  node_copier copier(*target, *source, "");
  return copier.copy(node, same_index, true);
}

bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, const bdd& f) {
  if (!handle_call_is_sound(target, source, f, kBadCall)) return zero_of(target);
  return bdd(target, f.link_type(), Bdd_isomorphe(target, source, f.node()));
}

// ===================================================================== through a table

bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* node,
                        const long* table) {
  bdd_node* result;
  if (!node_call_is_sound(target, source, node, kBadCall, result)) return result;
  auto through_table = [source, table](const bdd_node* n) { return table[index_in(*source, n)]; };
  node_copier copier(*target, *source,
                     "erreur inattendue dans Bdd_isomorphe() avec correspondance!");
  return copier.copy(node, through_table, false);
}

// Each node's function is rebuilt with an if-then-else on its variable's
// image; the copy of a complemented function is the complement of the copy.
bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, const bdd& f, const long* table) {
  if (!handle_call_is_sound(target, source, f, kBadCall)) return zero_of(target);
  bddpp_manager& t = *target;
  std::unordered_map<const bdd_node*, bdd> copies;
  auto copy = [&](auto& self, bdd_node* node) -> bdd {
    if (is_terminal(node)) return t.Bdd_one();
    if (!has_variable_of(*source, node)) return bdd();
    auto known = copies.find(node);
    if (known != copies.end()) return known->second;
    bdd x = t.Bdd_var_by_index(table[index_in(*source, node)]);
    bdd then_copy = self(self, then_child(node));
    bdd else_copy = self(self, else_child(node));
    if (else_link(node) == -1) else_copy = t.Bdd_not(else_copy);
    bdd r = t.Bdd_or(t.Bdd_and(t.Bdd_not(x), else_copy), t.Bdd_and(x, then_copy));
    copies.emplace(node, r);
    return r;
  };
  bdd r = copy(copy, f.node());
  return f.link_type() == -1 ? t.Bdd_not(r) : r;
}

// ===================================================================== by name

bdd_node* Bdd_isomorphe_by_name(bddpp_manager* target, bddpp_manager* source, bdd_node* node) {
  bdd_node* result;
  if (!node_call_is_sound(target, source, node, kBadCallByName, result)) return result;
  // Indexes, not ids, decide whether a variable lies above the children: the
  // two differ once a variable was inserted in the target. Appending keeps
  // every index, so each source variable is looked up once.
  std::vector<long> index_of_source_id(static_cast<std::size_t>(source->var_count), -1);
  auto by_name = [&](const bdd_node* n) {
    long& known = index_of_source_id[variable_id(n)];
    if (known >= 0) return known;
    const String name = source->names[variable_id(n)];  // a copy: target may be source
    long id = target->Id_var_by_name(name);
    if (id < 0) {
      target->New_node_var_last(name);
      id = target->Id_var_by_name(name);
    }
    known = target->index_of_id[id];
    return known;
  };
  node_copier copier(*target, *source, "erreur inattendue dans Bdd_isomorphe_by_name() !");
  return copier.copy(node, by_name, false);
}

bdd Bdd_isomorphe_by_name(bddpp_manager* target, bddpp_manager* source, const bdd& f) {
  if (!handle_call_is_sound(target, source, f, kBadCallByName)) return zero_of(target);
  return bdd(target, f.link_type(), Bdd_isomorphe_by_name(target, source, f.node()));
}

}  // namespace zel
