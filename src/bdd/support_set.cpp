/*
 * Builds and shares sorted id lists so that equal sets are the same cells and comparing two sets
 * is comparing two pointers. A union is first looked up in a small cache, otherwise merged and
 * interned from its last new element forward onto an existing tail. Holder counts record which
 * cells are in use, but cells are freed only in sweep(). A view that must survive a sweep
 * therefore has to be acquired before it.
 */
#include "bdd/support_set.h"

#include <algorithm>
#include <utility>

namespace zel {

namespace {

// The memo of unions grows with the cells, up to its largest size: a fresh
// pool (each new manager has one) then costs little to set up.
constexpr std::size_t kMaxMemoSlots = std::size_t{1} << 14;
// Must be a power of two, since slots are picked with a mask; doubling in grow() keeps it so.
constexpr std::size_t kInitialSlots = 1024;
constexpr std::size_t kBlockCells = 4096;

// Spreads every input bit towards the low bits, the ones the slot mask keeps.
std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// Shifting b keeps two equal addresses from cancelling out in the exclusive or. slots must be a
// power of two.
std::size_t memo_slot(long id, const void* a, const void* b, std::size_t slots) {
  std::uint64_t h =
      mix64(static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL ^
            reinterpret_cast<std::uintptr_t>(a) ^ (reinterpret_cast<std::uintptr_t>(b) << 7));
  return static_cast<std::size_t>(h) & (slots - 1);
}

}  // namespace

// ------------------------------------------------------------------ view

bool support_set::contains(long id) const {
  // Increasing order lets the search stop early: looking for 4 in {2, 5, 9} ends at 5.
  for (const support_cell* cell = head_; cell && cell->id <= id; cell = cell->next)
    if (cell->id == id) return true;
  return false;
}

bool support_set::intersects(const support_set& other) const {
  const support_cell* p = head_;
  const support_cell* q = other.head_;
  while (p && q) {
    // A shared cell means a shared tail, so the pointer test answers without reading the ids.
    if (p == q || p->id == q->id) return true;
    if (p->id < q->id)
      p = p->next;
    else
      q = q->next;
  }
  return false;
}

// ------------------------------------------------------------------ pool

support_set_pool::support_set_pool()
    : slots_(kInitialSlots, nullptr),
      mask_(kInitialSlots - 1),
      used_in_last_block_(kBlockCells),
      memo_(kInitialSlots) {}

// A recycled cell still holds its old contents; intern() overwrites all four fields.
support_cell* support_set_pool::allocate() {
  if (!free_.empty()) {
    support_cell* cell = free_.back();
    free_.pop_back();
    return cell;
  }
  // The constructor starts this counter at its limit, so the first request creates the first
  // block.
  if (used_in_last_block_ == kBlockCells) {
    // Cells live in separate arrays, so adding a block never moves the cells that others point to.
    blocks_.emplace_back(new support_cell[kBlockCells]);
    used_in_last_block_ = 0;
  }
  return &blocks_.back()[used_in_last_block_++];
}

std::size_t support_set_pool::home_of(std::int32_t id, const support_cell* next) const {
  std::uint64_t h =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) * 0x9e3779b97f4a7c15ULL;
  // Alignment leaves the lowest address bits nearly constant, so they are dropped before mixing.
  h ^= (reinterpret_cast<std::uintptr_t>(next) >> 3) * 0xc2b2ae3d27d4eb4fULL;
  h ^= h >> 31;
  return static_cast<std::size_t>(h) & mask_;
}

// Returns the one cell for this id and tail, creating it if needed. next must be null or already
// interned, with a larger first id; then comparing the id and one pointer compares whole lists.
support_cell* support_set_pool::intern(std::int32_t id, support_cell* next) {
  std::size_t i = home_of(id, next);
  for (; slots_[i]; i = (i + 1) & mask_)
    if (slots_[i]->id == id && slots_[i]->next == next) return slots_[i];
  support_cell* cell = allocate();
  cell->id = id;
  cell->next = next;
  cell->size = next ? next->size + 1 : 1;
  cell->holders = 0;
  // The new cell holds its tail, but nobody holds the new cell until a node acquires it or another
  // cell is put in front.
  if (next) ++next->holders;
  slots_[i] = cell;
  // The table stays at most half full, so probes always meet an empty slot. With 1024 slots, the
  // 513th cell makes it double.
  if (++count_ * 2 > slots_.size()) grow();
  return cell;
}

void support_set_pool::grow() {
  std::vector<support_cell*> old(slots_.size() * 2, nullptr);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (support_cell* cell : old) {
    if (!cell) continue;
    // Only the slots are rebuilt; the cells keep their addresses, and being distinct they need no
    // comparison.
    std::size_t i = home_of(cell->id, cell->next);
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = cell;
  }
}

// Backward-shift deletion, as in the unique table.
void support_set_pool::erase_slot(std::size_t hole) {
  slots_[hole] = nullptr;
  --count_;
  for (std::size_t i = (hole + 1) & mask_; slots_[i]; i = (i + 1) & mask_) {
    std::size_t home = home_of(slots_[i]->id, slots_[i]->next);
    // An entry stays if its home lies after the hole and up to i, counted around the end of the
    // table. With 8 slots, hole 7 and an entry at 0 whose home is 7, the entry moves into the
    // hole; left there, a later search would stop at the gap and intern a duplicate.
    bool home_between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (!home_between) {
      slots_[hole] = slots_[i];
      slots_[i] = nullptr;
      hole = i;
    }
  }
}

support_set support_set_pool::singleton(long id) {
  return support_set(intern(static_cast<std::int32_t>(id), nullptr));
}

// Merges the two lists and the id into a prefix of new elements; as soon as
// the id is placed and one list is exhausted, the rest of the other list is
// the tail of the result as it stands.
support_set support_set_pool::with_union(long id, support_set a, support_set b) {
  // The union is symmetric, so ordering the pair lets both argument orders share one memo entry.
  if (a.head_ > b.head_) std::swap(a, b);
  // Resized here, before an entry is held, never while one is.
  if (memo_.size() < kMaxMemoSlots && memo_.size() < slots_.size())
    memo_.assign(std::min(kMaxMemoSlots, slots_.size()), memo_entry());
  memo_entry& slot = memo_[memo_slot(id, a.head_, b.head_, memo_.size())];
  // A union contains at least id, so a null result can only mean an unused entry.
  if (slot.result && slot.id == id && slot.a == a.head_ && slot.b == b.head_)
    return support_set(slot.result);

  scratch_.clear();
  support_cell* pa = a.head_;
  support_cell* pb = b.head_;
  if (pa == pb) pb = nullptr;
  bool id_pending = true;
  support_cell* tail = nullptr;
  for (;;) {
    // With id 1, a = {2, 5} and b = {2}, the scratch list gets 1 and 2, then b is exhausted and
    // the existing cell of 5 becomes the tail.
    if (!id_pending && (!pa || !pb)) {
      tail = pa ? pa : pb;
      break;
    }
    // Reached when id is larger than every element of both lists.
    if (!pa && !pb) {
      scratch_.push_back(static_cast<std::int32_t>(id));
      break;
    }
    long next = id_pending ? id : (pa ? pa->id : pb->id);
    if (pa && pa->id < next) next = pa->id;
    if (pb && pb->id < next) next = pb->id;
    scratch_.push_back(static_cast<std::int32_t>(next));
    if (id_pending && id == next) id_pending = false;
    // Every list showing the chosen id advances, which removes duplicates.
    if (pa && pa->id == next) pa = pa->next;
    if (pb && pb->id == next) pb = pb->next;
  }
  // Goes backwards because a cell can be interned only once its tail exists.
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) tail = intern(*it, tail);

  slot.id = id;
  slot.a = a.head_;
  slot.b = b.head_;
  slot.result = tail;
  return support_set(tail);
}

void support_set_pool::sweep() {
  // The remembered unions do not count as holders, so they could point to cells freed below and
  // later reused.
  std::fill(memo_.begin(), memo_.end(), memo_entry());
  std::vector<support_cell*> unheld;
  // Gathered before any removal, since erase_slot() moves entries during its work.
  for (support_cell* cell : slots_)
    if (cell && cell->holders == 0) unheld.push_back(cell);
  while (!unheld.empty()) {
    support_cell* cell = unheld.back();
    unheld.pop_back();
    std::size_t i = home_of(cell->id, cell->next);
    while (slots_[i] != cell) i = (i + 1) & mask_;
    erase_slot(i);
    // Freeing a cell may free its tail in turn. If 1, 2, 5 loses its last holder while a node
    // holds {5}, cells 1 and 2 go and 5 stays with one holder.
    if (cell->next && --cell->next->holders == 0) unheld.push_back(cell->next);
    free_.push_back(cell);
  }
}

}  // namespace zel
