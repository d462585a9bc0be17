/*
 * Chooses where the cache's entries live, heap or large-page region, and empties them at every
 * resize.
 */
#include "bdd/computed_table.h"

#include <memory>

#include "bdd/slot_arena.h"

namespace zel {

static_assert(bdd_computed_table::kRegionBytes == bdd_slot_arena::kRegionBytes,
              "the table's region is one large-page region");

bdd_computed_table::~bdd_computed_table() {
  if (region_) delete_large_page_region(region_);
}

void bdd_computed_table::resize(std::size_t slots) {
  // With 8-byte edges, 2^12 slots take 98304 bytes and stay on the heap; 2^13 take 196608 and go
  // to the region.
  if (slots * sizeof(entry) <= kHeapBytes) {
    heap_.reset(new entry[slots]);
    slots_ = heap_.get();
  } else {
    if (!region_) region_ = new_large_page_region(kRegionBytes);
    heap_.reset();
    slots_ = static_cast<entry*>(region_);
    // A reused region still holds the entries of its earlier use.
    std::uninitialized_fill(slots_, slots_ + slots, entry());
  }
  count_ = slots;
  mask_ = slots - 1;
}

}  // namespace zel
