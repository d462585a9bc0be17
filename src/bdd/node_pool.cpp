/*
 * Hands out node slots from large blocks and takes them back for reuse. Slot 0 of a block holds a
 * header with what its nodes share: the manager, the block's index and an optional array of
 * numbers, which the bdd_node accessors at the end read through the node's block. Recycled slots
 * are tracked as one bit each in free_words_, which recycle sets and take_free clears.
 */
#include "bdd/node_pool.h"

#include <cstring>
#include <new>

#include "bdd/slot_arena.h"

namespace zel {

namespace {

constexpr std::align_val_t kAlignment{bdd_node_pool::kBlockBytes};
static_assert(bdd_node_pool::kRegionBytes == bdd_slot_arena::kRegionBytes,
              "the pool's regions are large-page regions");

}  // namespace

bdd_node_pool::~bdd_node_pool() {
  // The numbers go first, since the pointer to them lies in the block. Single blocks are the first
  // single_blocks_ entries, as blocks_ only grows; the others go with their regions.
  for (std::size_t k = 0; k < blocks_.size(); ++k) {
    delete[] blocks_[k]->numbers;
    if (k < single_blocks_) ::operator delete(static_cast<void*>(blocks_[k]), kAlignment);
  }
  for (void* region : regions_) delete_large_page_region(region);
}

void* bdd_node_pool::new_block() {
  if (blocks_.size() * kBlockBytes < kSmallPoolBytes) {
    ++single_blocks_;
    return ::operator new(kBlockBytes, kAlignment);
  }
  if (blocks_left_in_region_ == 0) {
    void* region = new_large_page_region(kRegionBytes);
    regions_.push_back(region);
    blocks_left_in_region_ = kRegionBytes / kBlockBytes;
  }
  // With 8 blocks to a region, the counter runs 8, 7, 6 and the offsets 0, 1, 2 blocks.
  auto* next = static_cast<char*>(regions_.back()) +
               (kRegionBytes / kBlockBytes - blocks_left_in_region_--) * kBlockBytes;
  return next;
}

bdd_node* bdd_node_pool::fresh() {
  if (used_in_last_block_ == kSlots) {
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    void* memory = new_block();
    auto* header = static_cast<block_header*>(memory);
    header->manager = manager_;
    header->numbers = nullptr;
    header->index = blocks_.size();
    blocks_.push_back(header);
    free_words_.resize(free_words_.size() + kWordsPerBlock, 0);
    used_in_last_block_ = 1;  // slot 0 is the header
  }
  auto* slots = reinterpret_cast<bdd_node*>(blocks_.back());
  bdd_node* node = new (&slots[used_in_last_block_++]) bdd_node;
  node->flags_ = bdd_node::kInPool;
  return node;
}

// Needs at least one free slot, or the scan runs past the last word. No word before free_cursor_
// has a bit set, so the lowest free slot is taken: a word of binary 1100 gives bit 2 and becomes
// 1000.
bdd_node* bdd_node_pool::take_free() {
  while (free_words_[free_cursor_] == 0) ++free_cursor_;
  std::uint64_t& word = free_words_[free_cursor_];
  const std::size_t bit = static_cast<std::size_t>(__builtin_ctzll(word));
  word &= word - 1;
  --free_count_;
  auto* slots = reinterpret_cast<bdd_node*>(blocks_[free_cursor_ / kWordsPerBlock]);
  bdd_node* node = &slots[(free_cursor_ % kWordsPerBlock) * 64 + bit];
  node->flags_ = bdd_node::kInPool;
  return node;
}

// The children's references must be released before this call, which clears both pointers. The id
// -3 keeps a collection from treating the slot as a node.
void bdd_node_pool::recycle(bdd_node* node) {
  --live_;
  node->id = -3;
  node->refs = 0;
  node->set_global_id(0);
  node->else_link_type = 1;
  node->mark = 0;
  node->flags_ = bdd_node::kInPool;
  node->then_node = nullptr;
  node->else_node = nullptr;
  block_header* header = header_of(node);
  const std::size_t slot = slot_of(node);
  // The slot's next node must not inherit this number.
  if (header->numbers) header->numbers[slot] = 0;
  const std::size_t word = header->index * kWordsPerBlock + slot / 64;
  free_words_[word] |= std::uint64_t{1} << (slot % 64);
  if (word < free_cursor_) free_cursor_ = word;
  ++free_count_;
}

std::size_t bdd_node_pool::bytes() const {
  std::size_t total = blocks_.size() * kBlockBytes;
  for (const block_header* block : blocks_)
    if (block->numbers) total += kSlots * sizeof(int);
  return total;
}

// ===================================================================== node fields kept aside

bddpp_manager* bdd_node::manager() const {
  return (flags_ & kInPool) ? bdd_node_pool::header_of(this)->manager : nullptr;
}

int bdd_node::number() const {
  if (!(flags_ & kInPool)) return 0;
  const int* numbers = bdd_node_pool::header_of(this)->numbers;
  return numbers ? numbers[bdd_node_pool::slot_of(this)] : 0;
}

void bdd_node::set_number(int k) {
  if (!(flags_ & kInPool)) return;
  bdd_node_pool::block_header* header = bdd_node_pool::header_of(this);
  if (!header->numbers) {
    // A missing array already reads as 0, so storing 0 allocates nothing.
    if (k == 0) return;
    header->numbers = new int[bdd_node_pool::kSlots]();
  }
  header->numbers[bdd_node_pool::slot_of(this)] = k;
}

}  // namespace zel
