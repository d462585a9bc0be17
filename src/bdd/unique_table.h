// The manager's unique table (its `Map`): at most one node per key
// (variable id, else link type, then child, else child). Lookups hash the
// full key, so they cost O(1) and stay exact whatever the number of nodes;
// the 64-bit signature of a node is only its display key, and listings come
// out in ascending signature order (ties, possible only past 2^20 nodes or
// 2^22 variables, are ordered by the full key).
//
// Internal to src/bdd: the manager's header only declares the table; the
// engine's files that create nodes include this one, and so do the tests
// that inspect the Map on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/bdd_node.h"

namespace zel {

// Where a key was looked for: its hash and the slot that ended the probe.
// Outside the class so that the manager's header can declare it.
struct bdd_unique_probe {
  std::size_t slot = 0;
  std::uint64_t hash = 0;
};

class bdd_unique_table {
 public:
  bdd_unique_table();

  using probe = bdd_unique_probe;

  // The node under the key, or null; where (if given) receives the empty
  // slot in which the key would enter.
  bdd_node* find(long id, int else_link_type, const bdd_node* then_node, const bdd_node* else_node,
                 probe* where = nullptr) const;
  // Makes room for one more entry; call before find when insert_at may follow.
  void reserve_one() {
    if (over_full(count_ + 1)) grow();
  }
  // Enters a node whose key find() has just reported absent at where.
  void insert_at(const probe& where, bdd_node* node) {
    slots_[where.slot] = tagged(node, where.hash);
    ++count_;
  }
  // Enters a node whose key is known to be absent.
  void insert_new(bdd_node* node);
  // Enters the node under its key; a node already there is replaced and returned.
  bdd_node* integrate(bdd_node* node);
  // Removes the entry under the node's key; returns the node removed, or null.
  bdd_node* remove_key_of(const bdd_node* node);
  // True when the entry under the node's key is this very node.
  bool holds(const bdd_node* node) const;

  std::size_t size() const { return count_; }
  std::size_t slot_count() const { return slots_.size(); }

  // Visits every node, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (std::uintptr_t slot : slots_)
      if (slot) visit(node_of(slot));
  }
  // The same, fetching the nodes a few slots ahead: a visit that reads every
  // node is bound by memory latency. visit must not change the table.
  template <class Visit>
  void for_each_prefetched(Visit&& visit) const {
    constexpr std::size_t kAhead = 8;
    const std::size_t n = slots_.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (k + kAhead < n && slots_[k + kAhead]) __builtin_prefetch(node_of(slots_[k + kAhead]));
      if (slots_[k]) visit(node_of(slots_[k]));
    }
  }
  // Removes every node for which removed(node) holds, about `removing` of
  // them: one by one when they are few, otherwise in one pass that rebuilds
  // the table at a size that suits the survivors.
  template <class Removed>
  void remove_all(Removed&& removed, const std::vector<bdd_node*>& candidates,
                  std::size_t removing) {
    if (removing * 4 < count_) {
      for (bdd_node* node : candidates)
        if (removed(node) && holds(node)) remove_key_of(node);
      return;
    }
    std::size_t survivors = count_ > removing ? count_ - removing : 0;
    // The table keeps its size unless it would be very sparse: the Map
    // usually grows back after a collection.
    std::size_t slots = slots_.size();
    if (survivors * 16 < slots) {
      slots = kInitialSlots;
      while (slots < 2 * survivors) slots *= 2;
    }
    std::vector<std::uintptr_t> old(slots, 0);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    count_ = 0;
    reinsert(old, removed);
    while (over_full(count_)) grow();
  }

  // Every node, in ascending signature order.
  std::vector<bdd_node*> ordered() const;

 private:
  // A slot holds a node pointer with a 16-bit fragment of its key's hash in
  // the upper bits, unused by user-space addresses on the usual platforms,
  // so that a probe reads the node only when the fragments agree. Should a
  // node ever come with those bits in use, the table drops the fragments for
  // good and compares every node it meets.
  static constexpr std::size_t kInitialSlots = 1024;
  // At most three quarters full: probes stay short, the hash fragments spare
  // the node reads, and a smaller table keeps more of itself in cache.
  bool over_full(std::size_t entries) const { return entries * 4 > slots_.size() * 3; }
  static constexpr int kTagShift = 48;
  static constexpr std::uintptr_t kPointerMask = (std::uintptr_t{1} << kTagShift) - 1;
  bdd_node* node_of(std::uintptr_t slot) const {
    return reinterpret_cast<bdd_node*>(slot & pointer_mask_);
  }
  std::uintptr_t tagged(bdd_node* node, std::uint64_t hash);
  bool may_hold(std::uintptr_t slot, std::uint64_t hash) const {
    return !tags_ || (slot >> kTagShift) == tag_of(hash);
  }
  static std::uintptr_t tag_of(std::uint64_t hash) { return (hash >> kTagShift) | 1; }
  void drop_tags();

  static std::uint64_t hash_of(long id, int else_link_type, const bdd_node* then_node,
                               const bdd_node* else_node);
  static std::uint64_t hash_of(const bdd_node* node) {
    return hash_of(node->id, node->else_link_type, node->then_node, node->else_node);
  }
  std::size_t slot_of_key(const bdd_node* node) const;  // matching slot or the empty one
  void erase_slot(std::size_t slot);
  void grow();
  // Enters the nodes of old slots for which skip(node) is false. The nodes
  // of the slots ahead are fetched early: the loop is bound by memory latency.
  template <class Skip>
  void reinsert(const std::vector<std::uintptr_t>& old, Skip&& skip) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < old.size(); ++k) {
      if (k + kAhead < old.size() && old[k + kAhead]) __builtin_prefetch(node_of(old[k + kAhead]));
      std::uintptr_t slot = old[k];
      if (!slot || skip(node_of(slot))) continue;
      std::size_t i = hash_of(node_of(slot)) & mask_;
      while (slots_[i]) i = (i + 1) & mask_;
      slots_[i] = slot;
      ++count_;
    }
  }

  std::vector<std::uintptr_t> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  bool tags_ = true;
  std::uintptr_t pointer_mask_ = kPointerMask;
};

}  // namespace zel
