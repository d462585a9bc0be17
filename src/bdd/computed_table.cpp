#include "bdd/computed_table.h"

#include <new>

#include "util/platform.h"

namespace zel {

bdd_computed_table::~bdd_computed_table() {
  if (region_) ::operator delete(region_, std::align_val_t{kRegionBytes});
}

void bdd_computed_table::resize(std::size_t slots) {
  if (slots * sizeof(entry) <= kHeapBytes) {
    heap_.reset(new entry[slots]);
    slots_ = heap_.get();
  } else {
    if (!region_) {
      region_ = ::operator new(kRegionBytes, std::align_val_t{kRegionBytes});
      platform::prefer_large_pages(region_, kRegionBytes);
    }
    heap_.reset();
    slots_ = static_cast<entry*>(region_);
    std::uninitialized_fill(slots_, slots_ + slots, entry());
  }
  count_ = slots;
  mask_ = slots - 1;
}

}  // namespace zel
