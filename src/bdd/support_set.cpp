#include "bdd/support_set.h"

#include <algorithm>

namespace zel {

namespace {

constexpr std::size_t kMemoSlots = std::size_t{1} << 14;

std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

std::uint64_t hash_ids(const std::vector<std::int32_t>& ids) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ ids.size();
  for (std::int32_t id : ids) h = mix64(h ^ static_cast<std::uint32_t>(id)) + 0x9e3779b97f4a7c15ULL;
  return h;
}

std::size_t memo_slot(long id, const void* a, const void* b) {
  std::uint64_t h =
      mix64(static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ULL ^
            reinterpret_cast<std::uintptr_t>(a) ^ (reinterpret_cast<std::uintptr_t>(b) << 7));
  return static_cast<std::size_t>(h) & (kMemoSlots - 1);
}

void append_range(std::vector<std::int32_t>& out, const support_set& s) {
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// ------------------------------------------------------------------ view

bool support_set::contains(long id) const {
  if (!data_) return false;
  return std::binary_search(data_->ids.begin(), data_->ids.end(), id,
                            [](long x, long y) { return x < y; });
}

bool support_set::intersects(const support_set& other) const {
  const std::int32_t* p = begin();
  const std::int32_t* pe = end();
  const std::int32_t* q = other.begin();
  const std::int32_t* qe = other.end();
  while (p != pe && q != qe) {
    if (*p == *q) return true;
    if (*p < *q)
      ++p;
    else
      ++q;
  }
  return false;
}

std::set<long> support_set::to_set() const { return std::set<long>(begin(), end()); }

// ------------------------------------------------------------------ pool

support_set_pool::support_set_pool() : memo_(kMemoSlots) {}

support_set_pool::~support_set_pool() {
  for (auto& entry : by_hash_) delete entry.second;
}

support_set support_set_pool::intern(const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return support_set();
  std::uint64_t h = hash_ids(ids);
  auto range = by_hash_.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->ids == ids) return support_set(it->second);
  auto* data = new support_data;
  data->hash = h;
  data->ids = ids;
  by_hash_.emplace(h, data);
  return support_set(data);
}

support_set support_set_pool::singleton(long id) {
  scratch_.assign(1, static_cast<std::int32_t>(id));
  return intern(scratch_);
}

support_set support_set_pool::with_union(long id, support_set a, support_set b) {
  // The union does not depend on the order of the children.
  if (a.data_ > b.data_) std::swap(a, b);
  memo_entry& slot = memo_[memo_slot(id, a.data_, b.data_)];
  if (slot.result && slot.id == id && slot.a == a.data_ && slot.b == b.data_)
    return support_set(slot.result);

  scratch_.clear();
  if (a == b || b.empty()) {
    append_range(scratch_, a);
  } else if (a.empty()) {
    append_range(scratch_, b);
  } else {
    scratch_.reserve(a.size() + b.size() + 1);
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(scratch_));
  }
  auto at = std::lower_bound(scratch_.begin(), scratch_.end(), static_cast<std::int32_t>(id));
  if (at == scratch_.end() || *at != id) scratch_.insert(at, static_cast<std::int32_t>(id));

  support_set result = intern(scratch_);
  slot.id = id;
  slot.a = a.data_;
  slot.b = b.data_;
  slot.result = result.data_;
  return result;
}

void support_set_pool::acquire(support_set s) {
  if (s.data_) ++s.data_->holders;
}

void support_set_pool::release(support_set s) {
  if (s.data_) --s.data_->holders;
}

void support_set_pool::clear_memo() { std::fill(memo_.begin(), memo_.end(), memo_entry()); }

void support_set_pool::sweep() {
  clear_memo();
  for (auto it = by_hash_.begin(); it != by_hash_.end();) {
    if (it->second->holders <= 0) {
      delete it->second;
      it = by_hash_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zel
