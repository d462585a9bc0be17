#include "bdd/unique_table.h"

#include <algorithm>
#include <tuple>

namespace zel {

void bdd_unique_table::add_tables(std::size_t id) {
  std::size_t old = tables_.size();
  tables_.resize(id + 1);
  for (std::size_t k = old; k <= id; ++k) {
    new_slots(tables_[k], kInitialBits);
    tables_[k].tag_shift = tag_shift_for(kInitialBits);
  }
}

bdd_unique_table::~bdd_unique_table() {
  for (sub_table& t : tables_) free_slots(t);
}

void bdd_unique_table::free_slots(sub_table& t) {
  if (!t.slots) return;
  const int log_bytes = t.bits + kLogSlotBytes;
  if (t.in_arena)
    arena_.release(t.slots, log_bytes);
  else
    delete[] t.slots;
  slot_bytes_ -= std::size_t{1} << log_bytes;
  t.slots = nullptr;
}

void bdd_unique_table::new_slots(sub_table& t, int bits) {
  free_slots(t);
  const int log_bytes = bits + kLogSlotBytes;
  const std::size_t n = std::size_t{1} << bits;
  t.in_arena = log_bytes >= bdd_slot_arena::kMinLog && slot_bytes_ >= kSmallTableBytes;
  t.slots = t.in_arena ? static_cast<slot_t*>(arena_.allocate(log_bytes)) : new slot_t[n];
  std::fill(t.slots, t.slots + n, slot_t{0});
  slot_bytes_ += std::size_t{1} << log_bytes;
  t.bits = bits;
  t.mask = n - 1;
  t.limit = bits < kSparseBits ? n / 2 : n / 4 * 3;
}

std::size_t bdd_unique_table::slot_count() const {
  std::size_t total = 0;
  for (const sub_table& t : tables_) total += t.size();
  return total;
}

void bdd_unique_table::set_position_bits(int bits) {
  tag_bits_ = 32 - bits;
  tag_mask_ = tag_bits_ ? (slot_t{1} << tag_bits_) - 1 : 0;
  largest_position_ = bits == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << bits) - 1;
}

// The hash bits given up are the lowest of each tag, so a sub-table that
// keeps the top bits of the hashes keeps its homes in the slots; one that
// no longer has the room for them takes the bottom bits from its nodes. No
// entry moves: the homes are the top bits of the hashes either way.
//
// Both kinds of sub-table that keep their kind rewrite their slots without
// a branch on each (an empty slot stays 0), in runs of 2^kInitialBits slots
// (every sub-table holds a multiple), which the compiler turns into vector
// code: a widening rewrites every slot of the table, and n-queens 9 spent
// 2.4 % of its instructions here with a branch per slot.
void bdd_unique_table::widen_positions(std::uint32_t position) {
  int bits = 32 - tag_bits_;
  while (bits < 32 && position >= (std::uint32_t{1} << bits) - 1) ++bits;
  const int old_tag_bits = tag_bits_;
  set_position_bits(bits);
  const int dropped = old_tag_bits - tag_bits_;
  const slot_t tag_mask = tag_mask_;
  constexpr std::size_t kRun = std::size_t{1} << kInitialBits;
  for (sub_table& t : tables_) {
    const int old_shift = t.tag_shift;
    t.tag_shift = tag_shift_for(t.bits);
    slot_t* const slots = t.slots;
    const std::size_t n = t.size();
    if (t.tag_shift) {
      // The top bits of the hash both before and after: the position and
      // the tag move down together, the lowest tag bits drop out.
      for (std::size_t k = 0; k < n; k += kRun)
        for (std::size_t r = 0; r < kRun; ++r) slots[k + r] >>= dropped;
    } else if (!old_shift) {
      // The bottom bits both before and after: the position moves down,
      // the lowest bits of the tag stay.
      for (std::size_t k = 0; k < n; k += kRun)
        for (std::size_t r = 0; r < kRun; ++r) {
          const slot_t slot = slots[k + r];
          slots[k + r] = ((slot >> dropped) & ~tag_mask) | (slot & tag_mask);
        }
    } else {
      // From the top bits to the bottom ones: read from the nodes.
      for (std::size_t k = 0; k < n; ++k) {
        const slot_t slot = slots[k];
        if (slot == 0) continue;
        const slot_t at = slot >> old_tag_bits;
        slots[k] = (at << tag_bits_) | tag_of(hash_of(pool_.node_at(at)), t);
      }
    }
  }
}

std::size_t bdd_unique_table::slot_of_key(const sub_table& t, const bdd_node* key) const {
  std::uint64_t h = hash_of(key);
  for (std::size_t i = home_of(h, t);; i = (i + 1) & t.mask) {
    slot_t slot = t.slots[i];
    if (!slot) return i;
    if (may_hold(slot, h, t)) {
      const bdd_node* node = node_of(slot);
      if (node->then_node == key->then_node && node->else_node == key->else_node &&
          node->else_link_type == key->else_link_type)
        return i;
    }
  }
}

void bdd_unique_table::insert_new(bdd_node* node) {
  reserve_one(node->id);
  sub_table& t = tables_[static_cast<std::size_t>(node->id)];
  std::uint64_t h = hash_of(node);
  std::size_t i = home_of(h, t);
  while (t.slots[i]) i = (i + 1) & t.mask;
  t.slots[i] = tagged(node, h, t);
  ++t.count;
  ++count_;
}

bdd_node* bdd_unique_table::integrate(bdd_node* node) {
  reserve_one(node->id);
  sub_table& t = tables_[static_cast<std::size_t>(node->id)];
  std::size_t i = slot_of_key(t, node);
  bdd_node* replaced = t.slots[i] ? node_of(t.slots[i]) : nullptr;
  t.slots[i] = tagged(node, hash_of(node), t);
  if (!replaced) {
    ++t.count;
    ++count_;
  }
  return replaced == node ? nullptr : replaced;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* node) {
  if (node->id < 0 || static_cast<std::size_t>(node->id) >= tables_.size()) return nullptr;
  sub_table& t = tables_[static_cast<std::size_t>(node->id)];
  std::size_t i = slot_of_key(t, node);
  if (!t.slots[i]) return nullptr;
  bdd_node* removed = node_of(t.slots[i]);
  erase_slot(t, i);
  return removed;
}

bool bdd_unique_table::holds(const bdd_node* node) const {
  if (node->id < 0 || static_cast<std::size_t>(node->id) >= tables_.size()) return false;
  const sub_table& t = tables_[static_cast<std::size_t>(node->id)];
  slot_t slot = t.slots[slot_of_key(t, node)];
  return slot && node_of(slot) == node;
}

// Backward-shift deletion keeps every probe sequence unbroken without tombstones.
void bdd_unique_table::erase_slot(sub_table& t, std::size_t hole) {
  t.slots[hole] = 0;
  --t.count;
  --count_;
  for (std::size_t i = (hole + 1) & t.mask; t.slots[i]; i = (i + 1) & t.mask) {
    std::size_t home = home_of_slot(t.slots[i], t);
    // The entry may move back to the hole unless its home lies cyclically in (hole, i].
    bool home_between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (!home_between) {
      t.slots[hole] = t.slots[i];
      t.slots[i] = 0;
      hole = i;
    }
  }
}

// The entries are gathered without a branch on each slot: about half the
// slots are empty, at random, and a branch on them is mispredicted half the
// time (n-queens 9: a tenth of all mispredictions).
std::size_t bdd_unique_table::gather(const sub_table& t) {
  const std::size_t n = t.size();
  if (scratch_.size() < n) scratch_.resize(n);
  slot_t* const gathered = scratch_.data();
  const slot_t* const slots = t.slots;
  std::size_t entries = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const slot_t slot = slots[k];
    gathered[entries] = slot;
    entries += static_cast<std::size_t>(slot != 0);
  }
  return entries;
}

// Re-enters every entry of t in a table of 2^bits slots.
void bdd_unique_table::rebuild(sub_table& t, int bits) { refill(t, bits, gather(t)); }

void bdd_unique_table::refill(sub_table& t, int bits, std::size_t entries) {
  const slot_t* const list = scratch_.data();
  const bool from_slots = t.tag_shift && tag_shift_for(bits);
  new_slots(t, bits);
  t.tag_shift = tag_shift_for(bits);
  if (from_slots) {
    for (std::size_t k = 0; k < entries; ++k) {
      const slot_t slot = list[k];
      std::size_t i = home_of_slot(slot, t);
      while (t.slots[i]) i = (i + 1) & t.mask;
      t.slots[i] = slot;
    }
    return;
  }
  // The homes and the hash bits come from the nodes, fetched a few entries
  // ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t k = 0; k < entries; ++k) {
    if (k + kAhead < entries) __builtin_prefetch(node_of(list[k + kAhead]));
    const slot_t slot = list[k];
    const std::uint64_t h = hash_of(node_of(slot));
    std::size_t i = home_of(h, t);
    while (t.slots[i]) i = (i + 1) & t.mask;
    t.slots[i] = (slot & ~tag_mask_) | tag_of(h, t);
  }
}

void bdd_unique_table::grow(sub_table& t) { rebuild(t, grown_bits(t.bits)); }

// The survivors are entered again in a smaller table only once the
// sub-table is less than an eighth full. A manager that collects by itself
// lets its Map grow back to about its size before the collection, and a
// sub-table halved at three eighths full mostly grew again, one more
// rebuild each time (n-queens 8 and 9 and the decision list of 400 ran 2 to
// 4 % faster without those).
void bdd_unique_table::compact(sub_table& t, std::size_t survivors) {
  count_ -= t.count - survivors;
  t.count = survivors;
  int bits = t.bits;
  while (bits > kInitialBits && survivors * 8 < (std::size_t{1} << bits)) --bits;
  refill(t, bits, survivors);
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
                    std::get<4>(x)) <
           std::tie(std::get<0>(y), std::get<1>(y), std::get<2>(y), std::get<3>(y), std::get<4>(y));
  });
  std::vector<bdd_node*> nodes;
  nodes.reserve(keyed.size());
  for (const key& k : keyed) nodes.push_back(std::get<5>(k));
  return nodes;
}

}  // namespace zel
