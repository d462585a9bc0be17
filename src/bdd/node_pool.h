// Storage of the nodes of one manager: nodes are carved from large aligned
// blocks and their slots reused once freed, so creating a node costs no
// allocation in the common case and destroying the manager frees every node
// at once, including nodes that were taken out of the Map.
//
// Freed slots are kept in a bit set and handed out lowest position first,
// not last freed first: after a collection, which frees nodes all over the
// pool (the dead children of a dead node wherever they lie), the nodes an
// operation creates one after the other still come out side by side, as
// they do from fresh blocks, and a walk of its result reads neighbouring
// memory. Taking a slot reads no freed node either.
//
// A block is kBlockBytes long and aligned on its length; its first slot is
// a header naming the manager and the block's array of traversal numbers,
// so that a node finds both from its own address and carries neither.
//
// Past kSmallPoolBytes, blocks are carved from regions of kRegionBytes
// aligned on their length and backed by large pages where the system has
// them: the nodes of a large manager are read at random addresses, and with
// ordinary pages nearly every such read also misses the address translation
// cache, and each ordinary page costs a fault on its first touch, which on a
// virtual machine costs more than filling the page (n-queens 8, 5 MB at its
// peak, made 240 such faults in its first megabyte of nodes). A small
// manager (the determinism test makes many) keeps single blocks and never
// faults in a large page.
//
// Internal to src/bdd: the manager holds its pool by value, which is the
// only reason its public header includes this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bdd/bdd_node.h"

namespace zel {

class bdd_node_pool {
 public:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  static constexpr std::size_t kSlots = kBlockBytes / sizeof(bdd_node);
  static constexpr std::size_t kRegionBytes = std::size_t{1} << 21;
  static constexpr std::size_t kSmallPoolBytes = std::size_t{1} << 17;

  explicit bdd_node_pool(bddpp_manager* manager) : manager_(manager) {}
  bdd_node_pool(const bdd_node_pool&) = delete;
  bdd_node_pool& operator=(const bdd_node_pool&) = delete;
  ~bdd_node_pool();

  // A node in its default-constructed state, known to the pool: the free
  // slot of lowest position first, a fresh slot when none is free.
  // Throws std::bad_alloc, the pool unchanged, once it is exhausted().
  bdd_node* allocate() {
    bdd_node* node = free_count_ ? take_free() : fresh();
    ++live_;
    return node;
  }
  // Resets the node to its default state and keeps its slot for reuse. A
  // freed node has id -3 and is never read as a node again until allocated.
  void recycle(bdd_node* node);

  std::size_t live() const { return live_; }
  // True when the slot at the position is free (recycled, not yet taken
  // again); the position is one the pool has handed out.
  bool is_free(std::uint32_t position) const {
    return (free_words_[position / 64] >> (position % 64)) & 1;
  }
  // Visits every node taken (allocated and not recycled), in the order of
  // their positions: block after block, each read from its start to its
  // end. A visit may recycle nodes; those not yet visited are then skipped
  // or visited recycled (id -3), never read as live nodes.
  template <class Visit>
  void for_each_taken(Visit&& visit) {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      auto* const slots = reinterpret_cast<bdd_node*>(blocks_[b]);
      const std::size_t used = b + 1 == blocks_.size() ? used_in_last_block_ : kSlots;
      for (std::size_t w = 0; w * 64 < used; ++w) {
        std::uint64_t taken = ~free_words_[b * kWordsPerBlock + w];
        if (w == 0) taken &= ~std::uint64_t{1};  // slot 0: the header
        if (used - w * 64 < 64) taken &= (std::uint64_t{1} << (used - w * 64)) - 1;
        while (taken) {
          const std::size_t bit = static_cast<std::size_t>(__builtin_ctzll(taken));
          taken &= taken - 1;
          visit(&slots[w * 64 + bit]);
        }
      }
    }
  }
  // True when no node can be allocated any more: every slot of the largest
  // pool is taken.
  bool exhausted() const {
    return free_count_ == 0 && used_in_last_block_ == kSlots && blocks_.size() == kMaxBlocks;
  }
  // True when the node is one of this pool's own.
  bool holds(const bdd_node* node) const {
    if (!(node->flags_ & bdd_node::kInPool)) return false;
    const block_header* header = header_of(node);
    return header->index < blocks_.size() && blocks_[header->index] == header;
  }

  // A node's position: its block's index times kSlots plus its slot. The
  // unique table stores positions, 32 bits, instead of addresses: its slot
  // arrays take half the room in the caches. Positions are never 0 (slot 0
  // of a block is its header) and stay below kMaxBlocks * kSlots, so
  // 0xffffffff is never one either.
  static std::uint32_t position_of(const bdd_node* node) {
    return static_cast<std::uint32_t>(header_of(node)->index * kSlots + slot_of(node));
  }
  bdd_node* node_at(std::uint32_t position) const {
    return reinterpret_cast<bdd_node*>(blocks_[position / kSlots]) + position % kSlots;
  }
  static constexpr std::size_t kMaxBlocks = (std::size_t{1} << 21) - 1;
  static_assert(kSlots % 64 == 0, "the free bit of a position is that bit of the free words");
  // Bytes held by the blocks and their number arrays.
  std::size_t bytes() const;

  // The header of the block holding a pooled node.
  struct block_header {
    bddpp_manager* manager;
    int* numbers;         // by slot, made by the first number written in the block
    std::uint64_t index;  // the block's position in blocks_
    std::uint64_t unused;
  };
  static block_header* header_of(const bdd_node* node) {
    return reinterpret_cast<block_header*>(reinterpret_cast<std::uintptr_t>(node) &
                                           ~(std::uintptr_t{kBlockBytes} - 1));
  }
  static std::size_t slot_of(const bdd_node* node) {
    return (reinterpret_cast<std::uintptr_t>(node) & (kBlockBytes - 1)) / sizeof(bdd_node);
  }

 private:
  static_assert(sizeof(block_header) == sizeof(bdd_node), "the header takes one slot");
  static_assert(kBlockBytes % sizeof(bdd_node) == 0, "slots fill a block");
  static_assert(kMaxBlocks * kSlots <= 0xffffffffu, "positions fit 32 bits, 0xffffffff excluded");

  bdd_node* fresh();
  bdd_node* take_free();
  void* new_block();

  static constexpr std::size_t kWordsPerBlock = kSlots / 64;

  bddpp_manager* manager_;
  std::vector<block_header*> blocks_;
  std::vector<void*> regions_;  // each kRegionBytes, carved into blocks
  std::size_t blocks_left_in_region_ = 0;
  std::size_t single_blocks_ = 0;  // blocks_[0..single_blocks_) stand alone
  std::size_t used_in_last_block_ = kSlots;
  // The free slots, one bit each, kWordsPerBlock words per block in the
  // order of blocks_. Every set bit lies in a word at or after free_cursor_.
  std::vector<std::uint64_t> free_words_;
  std::size_t free_cursor_ = 0;
  std::size_t free_count_ = 0;
  std::size_t live_ = 0;
};

}  // namespace zel
