#include "bdd/unique_table.h"

#include <algorithm>
#include <tuple>

namespace zel {

namespace {

bool same_key(const bdd_node* node, long id, int else_link_type, const bdd_node* then_node,
              const bdd_node* else_node) {
  return node->then_node == then_node && node->else_node == else_node && node->id == id &&
         node->else_link_type == else_link_type;
}

}  // namespace

bdd_unique_table::bdd_unique_table() : slots_(kInitialSlots, 0), mask_(kInitialSlots - 1) {}

std::uint64_t bdd_unique_table::hash_of(long id, int else_link_type, const bdd_node* then_node,
                                        const bdd_node* else_node) {
  std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL;
  h ^= (reinterpret_cast<std::uintptr_t>(then_node) >> 4) * 0xc2b2ae3d27d4eb4fULL;
  h ^= (reinterpret_cast<std::uintptr_t>(else_node) >> 4) * 0x165667b19e3779f9ULL;
  h ^= static_cast<std::uint64_t>(else_link_type > 0);
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 29;
  return h;
}

std::uintptr_t bdd_unique_table::tagged(bdd_node* node, std::uint64_t hash) {
  auto address = reinterpret_cast<std::uintptr_t>(node);
  if (tags_ && (address & ~kPointerMask)) drop_tags();
  return tags_ ? address | (tag_of(hash) << kTagShift) : address;
}

void bdd_unique_table::drop_tags() {
  for (std::uintptr_t& slot : slots_) slot &= kPointerMask;
  tags_ = false;
  pointer_mask_ = ~std::uintptr_t{0};
}

bdd_node* bdd_unique_table::find(long id, int else_link_type, const bdd_node* then_node,
                                 const bdd_node* else_node, probe* where) const {
  std::uint64_t h = hash_of(id, else_link_type, then_node, else_node);
  for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
    std::uintptr_t slot = slots_[i];
    if (!slot) {
      if (where) *where = probe{i, h};
      return nullptr;
    }
    if (may_hold(slot, h)) {
      bdd_node* node = node_of(slot);
      if (same_key(node, id, else_link_type, then_node, else_node)) return node;
    }
  }
}

std::size_t bdd_unique_table::slot_of_key(const bdd_node* key) const {
  std::uint64_t h = hash_of(key->id, key->else_link_type, key->then_node, key->else_node);
  for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
    std::uintptr_t slot = slots_[i];
    if (!slot) return i;
    if (may_hold(slot, h) &&
        same_key(node_of(slot), key->id, key->else_link_type, key->then_node, key->else_node))
      return i;
  }
}

void bdd_unique_table::insert_new(bdd_node* node) {
  if (over_full(count_ + 1)) grow();
  std::uint64_t h = hash_of(node->id, node->else_link_type, node->then_node, node->else_node);
  std::size_t i = h & mask_;
  while (slots_[i]) i = (i + 1) & mask_;
  slots_[i] = tagged(node, h);
  ++count_;
}

bdd_node* bdd_unique_table::integrate(bdd_node* node) {
  if (over_full(count_ + 1)) grow();
  std::size_t i = slot_of_key(node);
  bdd_node* replaced = slots_[i] ? node_of(slots_[i]) : nullptr;
  slots_[i] =
      tagged(node, hash_of(node->id, node->else_link_type, node->then_node, node->else_node));
  if (!replaced) ++count_;
  return replaced == node ? nullptr : replaced;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* node) {
  std::size_t i = slot_of_key(node);
  if (!slots_[i]) return nullptr;
  bdd_node* removed = node_of(slots_[i]);
  erase_slot(i);
  return removed;
}

bool bdd_unique_table::holds(const bdd_node* node) const {
  std::uintptr_t slot = slots_[slot_of_key(node)];
  return slot && node_of(slot) == node;
}

// Backward-shift deletion keeps every probe sequence unbroken without tombstones.
void bdd_unique_table::erase_slot(std::size_t hole) {
  slots_[hole] = 0;
  --count_;
  for (std::size_t i = (hole + 1) & mask_; slots_[i]; i = (i + 1) & mask_) {
    std::size_t home = hash_of(node_of(slots_[i])) & mask_;
    // The entry may move back to the hole unless its home lies cyclically in (hole, i].
    bool home_between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (!home_between) {
      slots_[hole] = slots_[i];
      slots_[i] = 0;
      hole = i;
    }
  }
}

void bdd_unique_table::grow() {
  std::vector<std::uintptr_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  count_ = 0;
  reinsert(old, [](const bdd_node*) { return false; });
}

std::vector<bdd_node*> bdd_unique_table::ordered() const {
  // Signatures are computed from the children: once per node, not per comparison.
  using key = std::tuple<std::int64_t, long, long, long, int, bdd_node*>;
  std::vector<key> keyed;
  keyed.reserve(count_);
  for_each([&](bdd_node* n) {
    keyed.emplace_back(n->signature(), n->id, n->then_node ? n->then_node->global_id() : -3,
                       n->else_node ? n->else_node->global_id() : -3, n->else_link_type, n);
  });
  std::sort(keyed.begin(), keyed.end(), [](const key& x, const key& y) {
    return std::tie(std::get<0>(x), std::get<1>(x), std::get<2>(x), std::get<3>(x),
                    std::get<4>(x)) < std::tie(std::get<0>(y), std::get<1>(y), std::get<2>(y),
                                               std::get<3>(y), std::get<4>(y));
  });
  std::vector<bdd_node*> nodes;
  nodes.reserve(keyed.size());
  for (const key& k : keyed) nodes.push_back(std::get<5>(k));
  return nodes;
}

}  // namespace zel
