// shared_text: an immutable text kept in a shared block of texts, the form a
// transition keeps its receptivity in; text_arena: what fills such blocks.
//
// A large automaton holds a million receptivities. Each in a heap block of its
// own costs an allocation, and the fresh pages those blocks land on cost more
// than everything else a load or a construction does. Texts are therefore
// written one after the other into large blocks, and a text that begins like
// one written shortly before it keeps only its own end: the generator's
// conditions of one state ("not A and not B and C") and a loaded file's
// receptivities mostly share long beginnings.
//
// A text is read as two pieces, a head (a prefix of a text written earlier in
// the same block) and a tail (its own bytes). A block counts the shared_text
// values that point into it (atomically, so that copies on several threads
// are safe) and is released with the last one, so a shared_text is a plain
// value: it may be copied, moved and kept anywhere, also after the arena that
// wrote it or the container that held it is gone. Nothing in a block changes
// once written; only its arena appends to it.
//
// Depends on util's platform layer (for large pages and the mapping of pages
// ahead) and the standard library.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

namespace platform {
class page_populator;
}

class text_arena;

namespace text_block_internal {

// A block: its header, then records. A record is the offset of its head in
// the block (4 bytes), the length of its tail (4 bytes) and the tail's bytes.
constexpr std::size_t kRecordHeader = 8;

struct block {
  std::atomic<std::uint64_t> refs;
  std::uint32_t capacity;
  std::uint32_t used;
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

}  // namespace text_block_internal

class shared_text {
 public:
  shared_text() noexcept = default;
  // A text of its own, in a block of its own (one allocation; the empty text
  // takes none).
  explicit shared_text(std::string_view text);
  shared_text(const shared_text& other) noexcept
      : block_(other.block_), record_(other.record_), head_(other.head_) {
    retain();
  }
  shared_text(shared_text&& other) noexcept
      : block_(other.block_), record_(other.record_), head_(other.head_) {
    other.block_ = nullptr;
    other.record_ = 0;
    other.head_ = 0;
  }
  shared_text& operator=(const shared_text& other) noexcept;
  shared_text& operator=(shared_text&& other) noexcept;
  ~shared_text() { release(); }

  std::string_view head() const {
    if (block_ == nullptr) return {};
    return {block_->bytes() + read_u32(0), head_};
  }
  std::string_view tail() const {
    if (block_ == nullptr) return {};
    return {block_->bytes() + record_ + kRecordHeader, read_u32(4)};
  }
  std::size_t size() const { return block_ == nullptr ? 0 : std::size_t{head_} + read_u32(4); }
  bool empty() const { return size() == 0; }

  // The text as one piece.
  std::string str() const;
  void append_to(std::string& out) const;
  // Copies the text to out, which has room for size() bytes; returns its end.
  char* copy_to(char* out) const;
  // The whole text, made contiguous in scratch when it is in two pieces.
  std::string_view view(std::string& scratch) const;

  bool equals(std::string_view text) const;
  friend bool operator==(const shared_text& a, const shared_text& b);
  friend bool operator!=(const shared_text& a, const shared_text& b) { return !(a == b); }
  friend bool operator==(const shared_text& a, std::string_view b) { return a.equals(b); }
  friend bool operator==(std::string_view a, const shared_text& b) { return b.equals(a); }
  friend bool operator!=(const shared_text& a, std::string_view b) { return !a.equals(b); }
  friend bool operator!=(std::string_view a, const shared_text& b) { return !b.equals(a); }
  friend bool operator==(const shared_text& a, const char* b) { return a.equals(b); }
  friend bool operator!=(const shared_text& a, const char* b) { return !a.equals(b); }

  // Texts in the same block, for callers that recognise how a text was
  // written (a head taken from another text of the block).
  const void* block_identity() const { return block_; }
  // Where its head is taken from: the first byte of the text it was
  // written after, also when its head is empty; null for a text written
  // whole, whose bytes may be the head source of others.
  const char* head_source() const {
    if (block_ == nullptr || read_u32(0) == 0) return nullptr;
    return block_->bytes() + read_u32(0);
  }
  std::size_t head_offset() const { return block_ == nullptr ? 0 : read_u32(0); }

 private:
  friend class text_arena;
  using block = text_block_internal::block;
  static constexpr std::size_t kRecordHeader = text_block_internal::kRecordHeader;

  shared_text(block* b, std::uint32_t record, std::uint32_t head) noexcept
      : block_(b), record_(record), head_(head) {
    retain();
  }
  std::uint32_t read_u32(std::size_t at) const;
  void retain() const noexcept {
    if (block_ != nullptr) block_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept;

  block* block_ = nullptr;
  std::uint32_t record_ = 0;  // where the record starts in the block
  std::uint32_t head_ = 0;    // the length of the head
};

std::ostream& operator<<(std::ostream& os, const shared_text& text);

// Writes texts into blocks, one after the other. A text that begins with at
// least kShareAtLeast bytes of the last text written whole in the same block
// keeps only its end; a text longer than that one is written whole and takes
// its place. The arena holds its blocks until it is destroyed, so that the
// texts it hands out meanwhile may also be kept as plain references (ref).
// One thread at a time (the arena's own helper only maps pages, below).
//
// In a block of many megabytes, the pages a little ahead of the writing are
// mapped on another processor (platform::page_populator), kPagesAhead bytes
// at a time: on a virtual machine the first touch of a fresh large page may
// cost milliseconds, which the writing then no longer waits for. At most
// that much of a block is mapped and never written.
class text_arena {
 public:
  static constexpr std::size_t kShareAtLeast = 16;

  // Blocks start at first_block bytes and double up to largest_block; a text
  // longer than a block gets a block of its own size.
  explicit text_arena(std::size_t first_block = std::size_t{1} << 12,
                      std::size_t largest_block = std::size_t{1} << 20);
  ~text_arena();
  text_arena(const text_arena&) = delete;
  text_arena& operator=(const text_arena&) = delete;

  // A stored text, valid as long as the arena lives: a plain value, for
  // places that cannot hold a shared_text (a parser's value stack).
  struct ref {
    text_block_internal::block* block;
    std::uint32_t record;
    std::uint32_t head;
  };

  // Room for the next bytes bytes of records (kRecordHeader and the tail
  // each) in one block, so that the texts written after a base can share
  // its beginning.
  static constexpr std::size_t kRecordHeader = text_block_internal::kRecordHeader;
  void reserve(std::size_t bytes);

  ref store(std::string_view text);
  // The text written whole, never sharing the beginning of another: a base
  // for store_after.
  ref store_whole(std::string_view text);
  // A text made of the first head bytes of a text stored whole (its base,
  // a ref whose head is empty, from this arena) and then tail: the same text
  // as store(base's first head bytes + tail), written without comparing.
  ref store_after(const ref& base, std::size_t head, std::string_view tail);
  static shared_text share(const ref& r) { return shared_text(r.block, r.record, r.head); }
  static std::string_view head_of(const ref& r);
  static std::string_view tail_of(const ref& r);
  // The text of a ref as one piece.
  static std::string text_of(const ref& r);

 private:
  using block = text_block_internal::block;
  // Room for a record with a tail of tail bytes, in the current block or a new one.
  block* room_for(std::size_t tail);
  ref write_record(block* b, std::uint32_t head_at, std::uint32_t head, std::string_view tail);
  // Maps the next kPagesAhead bytes of the current block on another
  // processor, once the writing has come within half of that of the end of
  // what is mapped.
  void map_ahead();

  static constexpr std::size_t kPagesAhead = std::size_t{8} << 20;

  std::vector<block*> blocks_;
  block* current_ = nullptr;
  std::size_t next_size_;
  std::size_t largest_;
  // The last text written whole in the current block: where its bytes start
  // and how many.
  std::uint32_t base_at_ = 0;
  std::uint32_t base_size_ = 0;
  bool has_base_ = false;
  // The pages of the current block mapped ahead of the writing: up to
  // mapped_to_, the next step due once used reaches map_ahead_at_ (never, in
  // a block too small for it).
  std::unique_ptr<platform::page_populator> mapping_;
  std::size_t mapped_to_ = 0;
  std::uint32_t map_ahead_at_ = 0xFFFFFFFFu;
};

}  // namespace zel
