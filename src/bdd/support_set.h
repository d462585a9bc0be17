// Support sets of BDD nodes: the ordered set of variable ids a node's function
// depends on. Sets are interned in a pool owned by the manager, so equal sets
// are stored once and every node holds a pointer-sized view. A manager of
// millions of nodes typically needs only a few thousand distinct sets.
// Depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

namespace zel {

// Storage of one interned set; only the pool creates and frees it.
struct support_data {
  std::uint64_t hash = 0;
  long holders = 0;               // nodes whose support is this set
  std::vector<std::int32_t> ids;  // strictly increasing
};

// A read-only view of an interned set. The empty set is the null view. Two
// views of one pool are equal exactly when their sets are equal.
class support_set {
 public:
  support_set() = default;

  std::size_t size() const { return data_ ? data_->ids.size() : 0; }
  bool empty() const { return size() == 0; }
  bool contains(long id) const;
  bool intersects(const support_set& other) const;
  const std::int32_t* begin() const { return data_ ? data_->ids.data() : nullptr; }
  const std::int32_t* end() const {
    return data_ ? data_->ids.data() + data_->ids.size() : nullptr;
  }
  std::set<long> to_set() const;

  bool operator==(const support_set& other) const { return data_ == other.data_; }
  bool operator!=(const support_set& other) const { return data_ != other.data_; }

 private:
  explicit support_set(support_data* data) : data_(data) {}
  support_data* data_ = nullptr;
  friend class support_set_pool;
};

// Interns sets and counts the nodes holding each one. A set whose holders
// drop to zero stays interned until sweep(), which the garbage collector calls.
class support_set_pool {
 public:
  support_set_pool();
  ~support_set_pool();
  support_set_pool(const support_set_pool&) = delete;
  support_set_pool& operator=(const support_set_pool&) = delete;

  support_set singleton(long id);
  // {id} ∪ a ∪ b, the support of a node from its variable and its children.
  support_set with_union(long id, support_set a, support_set b);

  void acquire(support_set s);
  void release(support_set s);
  // Frees every set without holders and forgets the remembered unions.
  void sweep();

  std::size_t distinct_sets() const { return by_hash_.size(); }

 private:
  struct memo_entry {
    long id = -1;
    const support_data* a = nullptr;
    const support_data* b = nullptr;
    support_data* result = nullptr;
  };

  support_set intern(const std::vector<std::int32_t>& ids);
  void clear_memo();

  std::unordered_multimap<std::uint64_t, support_data*> by_hash_;
  std::vector<memo_entry> memo_;  // direct-mapped cache of recent unions
  std::vector<std::int32_t> scratch_;
};

}  // namespace zel
