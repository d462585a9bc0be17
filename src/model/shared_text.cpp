/*
 * Stores texts as records inside reference-counted blocks and puts them back together from a head
 * and a tail. The arena's store compares a text with the base of the current block, then either
 * writes just the differing end or hands over to store_whole, which finds room and may set a new
 * base. Both paths end in write_record, which relies on its caller having checked the room. The
 * arena holds one reference on each of its blocks and each non-empty shared_text holds another,
 * all given back through drop. Head offsets count from the start of their own block, so a base is
 * of no use once a new block is opened.
 */
#include "model/shared_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>
#include <stdexcept>

#include "util/platform.h"

namespace zel {

namespace {

using text_block_internal::block;
using text_block_internal::kRecordHeader;
// Offsets and lengths are 32-bit: no block, and so no text, is larger.
constexpr std::size_t kLargestBlock = 0xFFFFFFFFu - 64;

// Header and bytes come from one allocation. The count starts at 1, and that reference belongs to
// the caller.
block* new_block(std::size_t capacity) {
  if (capacity > kLargestBlock) throw std::length_error("text too long for a text block");
  void* memory = ::operator new(sizeof(block) + capacity);
  block* b = ::new (memory) block;
  b->refs.store(1, std::memory_order_relaxed);
  b->capacity = static_cast<std::uint32_t>(capacity);
  b->used = 0;
  // Blocks of megabytes are written once each, from start to end: in large
  // pages, their first touches cost little.
  platform::prefer_large_pages(b->bytes(), capacity);
  return b;
}

// The decrement that reaches zero must see what other threads did with the block before letting
// go, hence acq_rel. The header was built by placement new over raw memory, so it is destroyed and
// freed in two steps.
void drop(block* b) noexcept {
  if (b != nullptr && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    b->~block();
    ::operator delete(b);
  }
}

// Goes through memcpy because tails have any length, so a record may start at an unaligned offset.
std::uint32_t load_u32(const char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void store_u32(char* at, std::uint32_t v) { std::memcpy(at, &v, sizeof v); }

// The length of the common beginning of a and b, eight bytes at a time.
std::size_t common_prefix(const char* a, const char* b, std::size_t n) {
  std::size_t i = 0;
  // Both texts must have at least n readable bytes; store ensures it by comparing only texts no
  // longer than the base.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      // If the lowest set bit is bit 19, then 19 / 8 = 2: two bytes agree and the third differs.
      const std::uint64_t diff = x ^ y;
      // Little-endian: the first differing byte is the lowest set one.
      return i + static_cast<std::size_t>(__builtin_ctzll(diff) / 8);
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

// ---------------------------------------------------------------- shared_text

shared_text::shared_text(std::string_view text) {
  if (text.empty()) return;
  block* b = new_block(kRecordHeader + text.size());
  // Offset 0 marks a text without a head. No tail can start there, since a record header fills the
  // first eight bytes of the block.
  store_u32(b->bytes(), 0);
  store_u32(b->bytes() + 4, static_cast<std::uint32_t>(text.size()));
  std::memcpy(b->bytes() + kRecordHeader, text.data(), text.size());
  b->used = b->capacity;
  block_ = b;  // the block's one reference is this text's
}

shared_text& shared_text::operator=(const shared_text& other) noexcept {
  if (this != &other) {
    other.retain();
    release();
    block_ = other.block_;
    record_ = other.record_;
    head_ = other.head_;
  }
  return *this;
}

shared_text& shared_text::operator=(shared_text&& other) noexcept {
  // Without this test, moving a text onto itself would release its block and lose the text.
  if (this != &other) {
    release();
    block_ = other.block_;
    record_ = other.record_;
    head_ = other.head_;
    other.block_ = nullptr;
    other.record_ = 0;
    other.head_ = 0;
  }
  return *this;
}

void shared_text::release() noexcept {
  drop(block_);
  block_ = nullptr;
}

// Needs a non-null block_. At 0 lies the head's offset, at 4 the tail's length.
std::uint32_t shared_text::read_u32(std::size_t at) const {
  return load_u32(block_->bytes() + record_ + at);
}

std::string shared_text::str() const {
  std::string out;
  append_to(out);
  return out;
}

void shared_text::append_to(std::string& out) const {
  const std::string_view h = head();
  const std::string_view t = tail();
  out.reserve(out.size() + h.size() + t.size());
  out.append(h.data(), h.size());
  out.append(t.data(), t.size());
}

char* shared_text::copy_to(char* out) const {
  const std::string_view h = head();
  const std::string_view t = tail();
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!h.empty()) std::memcpy(out, h.data(), h.size());
  out += h.size();
  if (!t.empty()) std::memcpy(out, t.data(), t.size());
  return out + t.size();
}

std::string_view shared_text::view(std::string& scratch) const {
  // Without a head the view points straight into the block and scratch is left untouched;
  // otherwise it lasts only until scratch changes.
  if (head_ == 0) return tail();
  scratch.clear();
  append_to(scratch);
  return scratch;
}

bool shared_text::equals(std::string_view text) const {
  // The sizes are compared first, so the second substr never starts past the end of text, which
  // would throw.
  const std::string_view h = head();
  const std::string_view t = tail();
  return text.size() == h.size() + t.size() && text.substr(0, h.size()) == h &&
         text.substr(h.size()) == t;
}

bool operator==(const shared_text& a, const shared_text& b) {
  if (a.size() != b.size()) return false;
  if (a.block_ == b.block_ && a.record_ == b.record_ && a.head_ == b.head_) return true;
  std::string scratch;
  // The two texts may be split at different places, so one is made contiguous before the pieces
  // are compared.
  return a.equals(b.view(scratch));
}

std::ostream& operator<<(std::ostream& os, const shared_text& text) {
  const std::string_view h = text.head();
  const std::string_view t = text.tail();
  os.write(h.data(), static_cast<std::streamsize>(h.size()));
  os.write(t.data(), static_cast<std::streamsize>(t.size()));
  return os;
}

// ---------------------------------------------------------------- text_arena

text_arena::text_arena(std::size_t first_block, std::size_t largest_block)
    : next_size_(std::max<std::size_t>(first_block, 64)),
      largest_(std::max(largest_block, next_size_)) {}

text_arena::~text_arena() {
  mapping_.reset();  // the helper ends before the blocks it maps may go
  for (block* b : blocks_) drop(b);
}

// In a block of 32 MiB, the first call maps 0 to 8 MiB and sets the next step at 4 MiB used; that
// one maps 8 to 16 MiB and sets the next at 12 MiB. The step that reaches the capacity turns
// further ones off.
void text_arena::map_ahead() {
  mapping_.reset();
  const std::size_t from = mapped_to_;
  const std::size_t to = std::min<std::size_t>(current_->capacity, from + kPagesAhead);
  mapped_to_ = to;
  map_ahead_at_ =
      to < current_->capacity ? static_cast<std::uint32_t>(to - kPagesAhead / 2) : 0xFFFFFFFFu;
  // A page_populator leaves ranges shorter than its minimum alone. The
  // mapping is a hint: without it, the writing maps its pages.
  mapping_ = platform::page_populator::start(current_->bytes() + from, to - from);
}

block* text_arena::room_for(std::size_t tail) {
  const std::size_t needed = kRecordHeader + tail;
  if (current_ != nullptr && current_->capacity - current_->used >= needed) return current_;
  // With next_size_ at 4096, a text of 10000 bytes gets a block of 10008, and next_size_ still
  // doubles to 8192.
  const std::size_t size = std::max(needed, next_size_);
  // The list of blocks grows first, so that a failure leaves nothing behind.
  blocks_.reserve(blocks_.size() + 1);
  block* b = new_block(size);
  blocks_.push_back(b);
  current_ = b;
  has_base_ = false;
  next_size_ = std::min(next_size_ * 2, largest_);
  mapping_.reset();
  mapped_to_ = 0;
  map_ahead_at_ = 0xFFFFFFFFu;
  if (size >= 2 * kPagesAhead) map_ahead();
  return b;
}

void text_arena::reserve(std::size_t bytes) {
  if (current_ != nullptr && current_->capacity - current_->used >= bytes) return;
  // The count given to reserve includes record headers, while room_for adds one itself: 100 bytes
  // become a tail of 92.
  room_for(bytes > kRecordHeader ? bytes - kRecordHeader : 0);
}

text_arena::ref text_arena::write_record(block* b, std::uint32_t head_at, std::uint32_t head,
                                         std::string_view tail) {
  const std::uint32_t record = b->used;
  char* out = b->bytes() + record;
  store_u32(out, head_at);
  store_u32(out + 4, static_cast<std::uint32_t>(tail.size()));
  if (!tail.empty()) std::memcpy(out + kRecordHeader, tail.data(), tail.size());
  b->used = static_cast<std::uint32_t>(record + kRecordHeader + tail.size());
  if (b->used >= map_ahead_at_ && b == current_) map_ahead();
  return ref{b, record, head};
}

text_arena::ref text_arena::store(std::string_view text) {
  if (text.empty()) return ref{nullptr, 0, 0};
  // With the base "not A and not B and C", the text "not A and not B and D" shares 20 bytes, so
  // its record takes 9 bytes instead of 29.
  if (has_base_ && text.size() <= base_size_) {
    const char* base = current_->bytes() + base_at_;
    const std::size_t shared = common_prefix(base, text.data(), text.size());
    if (shared >= kShareAtLeast &&
        current_->capacity - current_->used >= kRecordHeader + text.size() - shared) {
      return write_record(current_, base_at_, static_cast<std::uint32_t>(shared),
                          text.substr(shared));
    }
  }
  return store_whole(text);
}

text_arena::ref text_arena::store_whole(std::string_view text) {
  if (text.empty()) return ref{nullptr, 0, 0};
  // It becomes the text the next ones are compared with, unless it is too
  // short for any text to share enough of it.
  block* b = room_for(text.size());
  const ref r = write_record(b, 0, 0, text);
  // A shorter text leaves the former base in place, provided it went into the same block.
  if (text.size() >= kShareAtLeast) {
    base_at_ = r.record + static_cast<std::uint32_t>(kRecordHeader);
    base_size_ = static_cast<std::uint32_t>(text.size());
    has_base_ = true;
  }
  return r;
}

text_arena::ref text_arena::store_after(const ref& base, std::size_t head, std::string_view tail) {
  const std::uint32_t base_at = base.record + static_cast<std::uint32_t>(kRecordHeader);
  // A head longer than the base is cut to the base's length. An empty base gives 0, and the tail
  // is then stored alone.
  head = std::min<std::size_t>(head, tail_of(base).size());
  if (base.head == 0 && base.block == current_ && current_ != nullptr &&
      current_->capacity - current_->used >= kRecordHeader + tail.size()) {
    return write_record(current_, base_at, static_cast<std::uint32_t>(head), tail);
  }
  // The base is in another block: the text is written whole.
  std::string whole = text_of(base).substr(0, head);
  whole.append(tail.data(), tail.size());
  // Later calls with the same old base also come here, but store can still share their beginning
  // with the base of the current block.
  return store(whole);
}

// The block records where a head starts but not how long it is; the length travels in the ref, so
// a ref needs all three of its fields.
std::string_view text_arena::head_of(const ref& r) {
  if (r.block == nullptr) return {};
  return {r.block->bytes() + load_u32(r.block->bytes() + r.record), r.head};
}

std::string_view text_arena::tail_of(const ref& r) {
  if (r.block == nullptr) return {};
  return {r.block->bytes() + r.record + kRecordHeader, load_u32(r.block->bytes() + r.record + 4)};
}

std::string text_arena::text_of(const ref& r) {
  std::string out(head_of(r));
  out.append(tail_of(r));
  return out;
}

}  // namespace zel
