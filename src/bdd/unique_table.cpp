#include "bdd/unique_table.h"

#include <algorithm>
#include <tuple>

namespace zel {

namespace {

constexpr std::size_t kInitialSlots = 1024;

bool same_key(const bdd_node* node, long id, int else_link_type, const bdd_node* then_node,
              const bdd_node* else_node) {
  return node->then_node == then_node && node->else_node == else_node && node->id == id &&
         node->else_link_type == else_link_type;
}

}  // namespace

bdd_unique_table::bdd_unique_table() : slots_(kInitialSlots, nullptr), mask_(kInitialSlots - 1) {}

std::size_t bdd_unique_table::home_of(long id, int else_link_type, const bdd_node* then_node,
                                      const bdd_node* else_node) const {
  std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL;
  h ^= (reinterpret_cast<std::uintptr_t>(then_node) >> 4) * 0xc2b2ae3d27d4eb4fULL;
  h ^= (reinterpret_cast<std::uintptr_t>(else_node) >> 4) * 0x165667b19e3779f9ULL;
  h ^= static_cast<std::uint64_t>(else_link_type > 0);
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return static_cast<std::size_t>(h) & mask_;
}

std::size_t bdd_unique_table::home_of(const bdd_node* node) const {
  return home_of(node->id, node->else_link_type, node->then_node, node->else_node);
}

bdd_node* bdd_unique_table::find(long id, int else_link_type, const bdd_node* then_node,
                                 const bdd_node* else_node) const {
  for (std::size_t i = home_of(id, else_link_type, then_node, else_node);; i = (i + 1) & mask_) {
    bdd_node* node = slots_[i];
    if (!node) return nullptr;
    if (same_key(node, id, else_link_type, then_node, else_node)) return node;
  }
}

std::size_t bdd_unique_table::slot_of_key(const bdd_node* key) const {
  for (std::size_t i = home_of(key);; i = (i + 1) & mask_) {
    bdd_node* node = slots_[i];
    if (!node || same_key(node, key->id, key->else_link_type, key->then_node, key->else_node))
      return i;
  }
}

void bdd_unique_table::insert_new(bdd_node* node) {
  if ((count_ + 1) * 2 > slots_.size()) grow();
  std::size_t i = home_of(node);
  while (slots_[i]) i = (i + 1) & mask_;
  slots_[i] = node;
  ++count_;
}

bdd_node* bdd_unique_table::integrate(bdd_node* node) {
  if ((count_ + 1) * 2 > slots_.size()) grow();
  std::size_t i = slot_of_key(node);
  bdd_node* replaced = slots_[i];
  slots_[i] = node;
  if (!replaced) ++count_;
  return replaced == node ? nullptr : replaced;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* node) {
  std::size_t i = slot_of_key(node);
  bdd_node* removed = slots_[i];
  if (removed) erase_slot(i);
  return removed;
}

bool bdd_unique_table::holds(const bdd_node* node) const {
  return slots_[slot_of_key(node)] == node;
}

// Backward-shift deletion keeps every probe sequence unbroken without tombstones.
void bdd_unique_table::erase_slot(std::size_t hole) {
  slots_[hole] = nullptr;
  --count_;
  for (std::size_t i = (hole + 1) & mask_; slots_[i]; i = (i + 1) & mask_) {
    std::size_t home = home_of(slots_[i]);
    // The entry may move back to the hole unless its home lies cyclically in (hole, i].
    bool home_between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (!home_between) {
      slots_[hole] = slots_[i];
      slots_[i] = nullptr;
      hole = i;
    }
  }
}

void bdd_unique_table::grow() {
  std::vector<bdd_node*> old(slots_.size() * 2, nullptr);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (bdd_node* node : old) {
    if (!node) continue;
    std::size_t i = home_of(node);
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = node;
  }
}

std::vector<bdd_node*> bdd_unique_table::ordered() const {
  std::vector<bdd_node*> nodes;
  nodes.reserve(count_);
  for_each([&](bdd_node* node) { nodes.push_back(node); });
  auto full_key = [](const bdd_node* n) {
    return std::make_tuple(n->signature, n->id, n->then_node ? n->then_node->global_id : -3,
                           n->else_node ? n->else_node->global_id : -3, n->else_link_type);
  };
  std::sort(nodes.begin(), nodes.end(),
            [&](const bdd_node* x, const bdd_node* y) { return full_key(x) < full_key(y); });
  return nodes;
}

}  // namespace zel
