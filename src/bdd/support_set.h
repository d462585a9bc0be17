// Support sets of BDD nodes: the ordered set of variable ids a node's function
// depends on. A set is an immutable list in increasing id order whose cells
// are hash-consed, so equal sets are one list and sets share their common
// tails: the support of a new node is usually its own id in front of a child's
// list, one new cell. Each node holds a pointer-sized view. The pool belongs
// to the manager. Depends on nothing but the standard library.
//
// Internal to src/bdd: nodes hold a view and the manager holds the pool by
// value, which is the only reason the public bdd_node.h and bddpp_manager.h
// include this one. Outside src/bdd a node's support is asked of the
// manager (Bdd_support_size, set_of_id_depend_on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace zel {

// One cell of a list: its id, the length of the list from here, the rest.
struct support_cell {
  std::int32_t id = 0;
  std::uint32_t size = 0;
  support_cell* next = nullptr;
  std::uint32_t holders = 0;  // nodes whose support starts here + cells whose next is this
};

// A read-only view of an interned set. The empty set is the null view. Two
// views of one pool are equal exactly when their sets are equal.
class support_set {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = long;
    using difference_type = std::ptrdiff_t;
    using pointer = const long*;
    using reference = long;
    explicit iterator(const support_cell* cell = nullptr) : cell_(cell) {}
    long operator*() const { return cell_->id; }
    iterator& operator++() {
      cell_ = cell_->next;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      cell_ = cell_->next;
      return before;
    }
    bool operator==(const iterator& other) const { return cell_ == other.cell_; }
    bool operator!=(const iterator& other) const { return cell_ != other.cell_; }

   private:
    const support_cell* cell_;
  };

  support_set() = default;

  std::size_t size() const { return head_ ? head_->size : 0; }
  bool empty() const { return head_ == nullptr; }
  bool contains(long id) const;
  bool intersects(const support_set& other) const;
  iterator begin() const { return iterator(head_); }
  iterator end() const { return iterator(); }
  std::set<long> to_set() const { return std::set<long>(begin(), end()); }

  bool operator==(const support_set& other) const { return head_ == other.head_; }
  bool operator!=(const support_set& other) const { return head_ != other.head_; }

 private:
  explicit support_set(support_cell* head) : head_(head) {}
  support_cell* head_ = nullptr;
  friend class support_set_pool;
};

// Interns the cells and counts their holders. A cell without holders stays
// interned until sweep(), which the garbage collector calls.
class support_set_pool {
 public:
  support_set_pool();
  support_set_pool(const support_set_pool&) = delete;
  support_set_pool& operator=(const support_set_pool&) = delete;

  support_set singleton(long id);
  // {id} ∪ a ∪ b, the support of a node from its variable and its children.
  support_set with_union(long id, support_set a, support_set b);

  void acquire(support_set s) {
    if (s.head_) ++s.head_->holders;
  }
  void release(support_set s) {
    if (s.head_) --s.head_->holders;
  }
  // Frees every cell left without holders and forgets the remembered unions.
  void sweep();

  std::size_t cell_count() const { return count_; }

 private:
  struct memo_entry {
    long id = -1;
    const support_cell* a = nullptr;
    const support_cell* b = nullptr;
    support_cell* result = nullptr;
  };

  support_cell* intern(std::int32_t id, support_cell* next);
  std::size_t home_of(std::int32_t id, const support_cell* next) const;
  void erase_slot(std::size_t slot);
  void grow();
  support_cell* allocate();

  std::vector<support_cell*> slots_;  // open addressing on (id, next)
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  std::vector<std::unique_ptr<support_cell[]>> blocks_;
  std::size_t used_in_last_block_;
  std::vector<support_cell*> free_;
  std::vector<memo_entry> memo_;  // direct-mapped cache of recent unions
  std::vector<std::int32_t> scratch_;
};

}  // namespace zel
