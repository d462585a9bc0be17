// The manager's unique table (its `Map`): at most one node per key
// (variable id, else link type, then child, else child). One sub-table per
// variable id, each open-addressed on (then child, else child, else link
// type), so lookups cost O(1) and stay exact whatever the number of nodes;
// the 64-bit signature of a node is only its display key, and listings come
// out in ascending signature order (ties, possible only past 2^20 nodes or
// 2^22 variables, are ordered by the full key).
//
// A slot is 32 bits: the node's position in the manager's pool
// (node_pool.h) and, beside it, bits of its key's hash, as many as the
// positions leave: 16 while the pool holds fewer than 2^16 nodes, one less
// each time the positions need one more bit. Half the size of an address,
// the slot arrays take half the room in the caches, where the first probe
// of a lookup mostly misses (n-queens 10 ran 8 to 15 % faster than with
// 64-bit slots, and peaks at 27 MB instead of 31). A probe reads the node
// only when the hash bits agree. The home of an entry is the top bits of its
// hash: a sub-table small enough keeps the top bits of the hashes, so that
// growing it or compacting it after a collection finds the homes in the
// slots; a larger one keeps the bottom bits, which tell apart keys of
// neighbouring homes too, and reads its nodes when it grows.
//
// Internal to src/bdd: the manager's header only declares the table; the
// engine's files that create nodes include this one, and so do the tests
// that inspect the Map on purpose.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/bdd_node.h"
#include "bdd/node_pool.h"
#include "bdd/slot_arena.h"

namespace zel {

class bdd_unique_table {
 public:
  // The table of the nodes of pool; every node it holds must be one of the
  // pool's. position_bits: the bits that positions take at first, the rest
  // of a slot holding hash bits (a test changes it to reach the table with
  // few hash bits, or none).
  explicit bdd_unique_table(const bdd_node_pool& pool, int position_bits = kInitialPositionBits)
      : pool_(pool) {
    set_position_bits(std::max(1, std::min(position_bits, 32)));
  }
  ~bdd_unique_table();
  bdd_unique_table(const bdd_unique_table&) = delete;
  bdd_unique_table& operator=(const bdd_unique_table&) = delete;

  // The node under the key, or null.
  bdd_node* find(long id, int else_link_type, const bdd_node* then_node,
                 const bdd_node* else_node) const {
    if (id < 0 || static_cast<std::size_t>(id) >= tables_.size()) return nullptr;
    const sub_table& t = tables_[static_cast<std::size_t>(id)];
    std::uint64_t h = hash_of(else_link_type, then_node, else_node);
    for (std::size_t i = home_of(h, t);; i = (i + 1) & t.mask) {
      slot_t slot = t.slots[i];
      if (!slot) return nullptr;
      if (may_hold(slot, h, t)) {
        bdd_node* node = node_of(slot);
        if (node->then_node == then_node && node->else_node == else_node &&
            node->else_link_type == else_link_type)
          return node;
      }
    }
  }
  // The node under the key of variable id, which has a sub-table (see
  // add_ids); when the key is absent, the node make() returns enters under
  // it. One probe either way: the node creation, on every step of the
  // operations, is the lookup's own miss. If make() throws, the table is
  // unchanged. A sub-table grows after an entry takes it past its limit
  // (over_full), so probes never meet a fuller one.
  template <class Make>
  bdd_node* find_or_add(long id, int else_link_type, bdd_node* then_node, bdd_node* else_node,
                        Make&& make) {
    sub_table& t = tables_[static_cast<std::size_t>(id)];
    const std::uint64_t h = hash_of(else_link_type, then_node, else_node);
    std::size_t i = home_of(h, t);
    for (slot_t slot; (slot = t.slots[i]) != 0; i = (i + 1) & t.mask) {
      if (may_hold(slot, h, t)) {
        bdd_node* node = node_of(slot);
        if (node->then_node == then_node && node->else_node == else_node &&
            node->else_link_type == else_link_type)
          return node;
      }
    }
    bdd_node* node = make();
    t.slots[i] = tagged(node, h, t);
    ++count_;
    if (over_full(++t.count, t)) grow(t);
    return node;
  }
  // Gives every variable id below count a sub-table. Entering a node
  // (insert_new, integrate) gives its id and those below one; find_or_add
  // takes only such ids (the manager enters each variable's node).
  void add_ids(std::size_t count) {
    if (count > tables_.size()) add_tables(count - 1);
  }
  // Enters a node of the pool whose key is known to be absent.
  void insert_new(bdd_node* node);
  // Enters a node of the pool under its key; a node already there is
  // replaced and returned.
  bdd_node* integrate(bdd_node* node);
  // Removes the entry under the node's key; returns the node removed, or null.
  bdd_node* remove_key_of(const bdd_node* node);
  // True when the entry under the node's key is this very node.
  bool holds(const bdd_node* node) const;

  std::size_t size() const { return count_; }
  std::size_t slot_count() const;

  // Visits every node, in no particular order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (const sub_table& t : tables_)
      for (std::size_t k = 0; k < t.size(); ++k)
        if (t.slots[k]) visit(node_of(t.slots[k]));
  }
  // Removes every entry for whose node's pool position removed(position)
  // is true, without reading the nodes: a collection has recycled them.
  // Each sub-table is gathered, filtered and, when it lost entries,
  // entered again from its survivors.
  template <class Removed>
  void remove_positions(Removed&& removed) {
    for (sub_table& t : tables_) {
      if (t.count == 0) continue;
      const std::size_t entries = gather(t);
      slot_t* const list = scratch_.data();
      std::size_t kept = 0;
      for (std::size_t e = 0; e < entries; ++e) {
        const slot_t slot = list[e];
        list[kept] = slot;
        kept += static_cast<std::size_t>(!removed(slot >> tag_bits_));
      }
      if (kept < entries) compact(t, kept);
    }
  }

  // Every node, in ascending signature order.
  std::vector<bdd_node*> ordered() const;

 private:
  using slot_t = std::uint32_t;
  struct sub_table {
    slot_t* slots = nullptr;  // 1 << bits of them
    std::size_t mask = 0;
    std::size_t count = 0;
    std::size_t limit = 0;  // the entries it holds before it grows (over_full)
    int bits = 0;
    // Where the slots' hash bits come from: the top of the hash (64 minus
    // their number: the homes can be read from the slots) or its bottom (0).
    int tag_shift = 0;
    bool in_arena = false;  // the slots come from arena_, not from the heap
    std::size_t size() const { return mask + 1; }
  };
  // Past this many bytes of slot arrays, the arrays of a page or more come
  // from the arena, where a large page costs one fault instead of 512: a
  // small manager (the determinism test makes many) never faults in a large
  // page.
  static constexpr std::size_t kSmallTableBytes = std::size_t{1} << 17;
  static constexpr int kInitialBits = 4;
  static constexpr int kLogSlotBytes = 2;
  static_assert(sizeof(slot_t) == std::size_t{1} << kLogSlotBytes, "a slot takes 2^2 bytes");
  static constexpr int kInitialPositionBits = 16;

  // A sub-table below 2^kSparseBits slots is at most half full and grows
  // fourfold; a larger one is at most three quarters full and grows
  // twofold. The small ones, which fit the caches whole, then take a
  // quarter as many rebuilds and shorter probes, while the large ones,
  // whose first probe mostly misses the caches anyway, keep their arrays
  // small. Against three quarters and twofold throughout: n-queens 7 to 10
  // 0.82 to 0.83, 0.84 to 0.86, 0.94 to 0.95 and 0.95 to 0.99 times BuDDy's
  // time before, 0.69 to 0.70, 0.72 to 0.73, 0.84 to 0.85 and 0.87 to 0.90
  // after, for 2 % fewer instructions. Half full and fourfold throughout
  // peaked at 31 MB on n-queens 10 (27 before) and ran it no faster, and a
  // limit at 2^15 or 2^16 slots ran it 3 to 7 % slower than at 2^14.
  // (Measured when slots took 8 bytes: n-queens 10 peaked at 49 MB against
  // 53 at half full throughout, in about the same time.)
  static constexpr int kSparseBits = 14;
  static bool over_full(std::size_t entries, const sub_table& t) { return entries > t.limit; }
  static int grown_bits(int bits) { return bits + (bits < kSparseBits ? 2 : 1); }
  bdd_node* node_of(slot_t slot) const { return pool_.node_at(slot >> tag_bits_); }
  // A sub-table of 2^bits slots keeps the top bits of the hashes while they
  // hold its homes and kFilterBits more, which tell apart most keys of the
  // same home; a larger one keeps the bottom bits, which tell apart keys of
  // any homes, and finds the homes in the nodes.
  static constexpr int kFilterBits = 4;
  int tag_shift_for(int bits) const { return tag_bits_ >= bits + kFilterBits ? 64 - tag_bits_ : 0; }
  slot_t tag_of(std::uint64_t hash, const sub_table& t) const {
    return static_cast<slot_t>(hash >> t.tag_shift) & tag_mask_;
  }
  slot_t tagged(const bdd_node* node, std::uint64_t hash, const sub_table& t) {
    const std::uint32_t position = bdd_node_pool::position_of(node);
    if (position >= largest_position_) widen_positions(position);
    return (position << tag_bits_) | tag_of(hash, t);
  }
  bool may_hold(slot_t slot, std::uint64_t hash, const sub_table& t) const {
    return (slot & tag_mask_) == tag_of(hash, t);
  }
  // Gives positions the bits that position needs, taking them from the
  // hash bits of every slot; every entry keeps its place.
  void widen_positions(std::uint32_t position);
  void set_position_bits(int bits);

  // One multiplication of a key that holds the then child's address bits
  // low and the else edge's high: the top bits of the product, which make
  // the homes and the tags of small sub-tables, depend on every bit of the
  // key, and folding them onto the bottom half gives large sub-tables bottom
  // bits that do too. Against two multiplications and a finishing mix: 2 %
  // fewer instructions on n-queens 9, and a tenth fewer probes past the home.
  static std::uint64_t hash_of(int else_link_type, const bdd_node* then_node,
                               const bdd_node* else_node) {
    const std::uint64_t key =
        (reinterpret_cast<std::uintptr_t>(then_node) >> 5) ^
        (((reinterpret_cast<std::uintptr_t>(else_node) >> 4) | (else_link_type < 0)) << 32);
    const std::uint64_t h = key * 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 32);
  }
  static std::uint64_t hash_of(const bdd_node* node) {
    return hash_of(node->else_link_type, node->then_node, node->else_node);
  }
  // The home slot: the top bits of the hash.
  static std::size_t home_of(std::uint64_t hash, const sub_table& t) {
    return static_cast<std::size_t>(hash >> (64 - t.bits));
  }
  // The home of an entry of t.
  std::size_t home_of_slot(slot_t slot, const sub_table& t) const {
    if (t.tag_shift) return static_cast<std::size_t>((slot & tag_mask_) >> (tag_bits_ - t.bits));
    return static_cast<std::size_t>(hash_of(node_of(slot)) >> (64 - t.bits));
  }
  void add_tables(std::size_t id);
  // Makes room for one more entry of variable id.
  void reserve_one(long id) {
    if (id < 0) return;
    if (static_cast<std::size_t>(id) >= tables_.size()) add_tables(static_cast<std::size_t>(id));
    sub_table& t = tables_[static_cast<std::size_t>(id)];
    if (over_full(t.count + 1, t)) grow(t);
  }
  std::size_t slot_of_key(const sub_table& t, const bdd_node* node) const;
  void erase_slot(sub_table& t, std::size_t slot);
  void grow(sub_table& t);
  // Copies the entries of t, in slot order, to the front of the scratch
  // list; returns their number.
  std::size_t gather(const sub_table& t);
  void rebuild(sub_table& t, int bits);
  // Gives t a table of 2^bits slots holding the first entries of the
  // scratch list.
  void refill(sub_table& t, int bits, std::size_t entries);
  // After a collection removed entries of t: its survivors, their number
  // given, are the first ones of the scratch list.
  void compact(sub_table& t, std::size_t survivors);
  // Gives t a zeroed array of 2^bits slots in place of its own.
  void new_slots(sub_table& t, int bits);
  void free_slots(sub_table& t);

  const bdd_node_pool& pool_;
  bdd_slot_arena arena_;
  std::vector<sub_table> tables_;  // by variable id
  std::size_t slot_bytes_ = 0;     // of every sub-table's array
  std::vector<slot_t> scratch_;
  std::size_t count_ = 0;
  // A slot: position << tag_bits_ | the top tag_bits_ bits of the hash.
  int tag_bits_ = 0;
  slot_t tag_mask_ = 0;
  std::uint32_t largest_position_ = 0;  // positions stay below it
};

}  // namespace zel
