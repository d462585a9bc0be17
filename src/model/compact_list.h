// compact_list<T, N>: an ordered list of plain values that keeps up to N of
// them inside the object and moves to the heap only beyond that. Transitions
// and states carry several short lists each (points, actions, pre and post
// transitions); with millions of them, one heap block per list would cost
// more than the list itself. Only for trivially copyable T.
//
// Invariant: size_ <= N means the values sit in the storage itself; otherwise
// the storage holds the address of a heap block whose capacity is the
// smallest N x 2^k not below size_, so the capacity never needs storing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace zel {

template <typename T, std::uint32_t N>
class compact_list {
  static_assert(std::is_trivially_copyable<T>::value, "compact_list holds plain values");
  static_assert(N > 0, "at least one value inside");

 public:
  static constexpr std::uint32_t kInlineCapacity = N;
  using value_type = T;
  using const_iterator = const T*;
  using iterator = T*;

  compact_list() noexcept {}
  compact_list(std::initializer_list<T> values) { assign(values.begin(), values.size()); }
  explicit compact_list(const std::vector<T>& values) { assign(values.data(), values.size()); }
  compact_list(const compact_list& other) { assign(other.data(), other.size_); }
  compact_list(compact_list&& other) noexcept { steal(other); }
  ~compact_list() { release(); }

  compact_list& operator=(const compact_list& other) {
    if (this != &other) assign(other.data(), other.size_);
    return *this;
  }
  compact_list& operator=(compact_list&& other) noexcept {
    if (this != &other) {
      release();
      steal(other);
    }
    return *this;
  }
  compact_list& operator=(const std::vector<T>& values) {
    assign(values.data(), values.size());
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return on_heap() ? heap() : local(); }
  T* data() { return on_heap() ? heap() : local(); }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& back() const { return data()[size_ - 1]; }

  void push_back(T value) {
    if (size_ < N) {
      local()[size_++] = value;
      return;
    }
    if (full()) move_to_block(size_ + std::size_t{1});
    heap()[size_++] = value;
  }
  // values may not point into this list.
  void append(const T* values, std::size_t count) {
    if (count == 0) return;
    const std::size_t total = size_ + count;
    if (total <= N) {
      std::memcpy(local() + size_, values, count * sizeof(T));
    } else {
      if (!on_heap() || capacity_for(total) != capacity_for(size_)) move_to_block(total);
      std::memcpy(heap() + size_, values, count * sizeof(T));
    }
    size_ = static_cast<std::uint32_t>(total);
  }
  void clear() {
    release();
    size_ = 0;
  }
  // Removes every occurrence of value, keeping the others in order.
  void erase_value(T value) {
    T* values = data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      if (!(values[i] == value)) values[kept++] = values[i];
    }
    shrink_to(kept);
  }
  void reverse() {
    T* values = data();
    for (std::size_t i = 0, j = size_; i + 1 < j; ++i, --j) {
      const T swapped = values[i];
      values[i] = values[j - 1];
      values[j - 1] = swapped;
    }
  }

  std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }
  // Lets code written against the plain vector lists keep compiling.
  operator std::vector<T>() const { return to_vector(); }

  // Value by value, so that 0.0 equals -0.0 as it does in a vector.
  friend bool operator==(const compact_list& a, const compact_list& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const compact_list& a, const compact_list& b) { return !(a == b); }
  friend bool operator==(const compact_list& a, const std::vector<T>& b) {
    return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const std::vector<T>& a, const compact_list& b) { return b == a; }
  friend bool operator!=(const compact_list& a, const std::vector<T>& b) { return !(a == b); }
  friend bool operator!=(const std::vector<T>& a, const compact_list& b) { return !(b == a); }

 private:
  bool on_heap() const { return size_ > N; }
  // The storage holds the values, or the address of their heap block; that
  // address is copied in and out, as it may lie at any four-byte boundary.
  T* local() { return reinterpret_cast<T*>(storage_); }
  const T* local() const { return reinterpret_cast<const T*>(storage_); }
  T* heap() const {
    T* block;
    std::memcpy(&block, storage_, sizeof block);
    return block;
  }
  void set_heap(T* block) { std::memcpy(storage_, &block, sizeof block); }
  // Storage is full when the size is N x 2^k.
  bool full() const {
    const std::uint32_t blocks = size_ / N;
    return size_ % N == 0 && (blocks & (blocks - 1)) == 0;
  }

  static std::size_t capacity_for(std::size_t count) {
    std::size_t capacity = N;
    while (capacity < count) capacity *= 2;
    return capacity;
  }

  // Moves the values into a new heap block sized for count (> N) values; the
  // size is left to the caller.
  void move_to_block(std::size_t count) {
    T* block = new T[capacity_for(count)];
    if (size_ != 0) std::memcpy(block, data(), size_ * sizeof(T));
    release();
    set_heap(block);
  }

  // Keeps the first count values, giving the block back when they fit inside
  // or when a smaller one holds them.
  void shrink_to(std::size_t count) {
    if (on_heap() && capacity_for(count) != capacity_for(size_)) {
      T* old = heap();
      if (count <= N) {
        std::memcpy(local(), old, count * sizeof(T));
      } else {
        T* block = new T[capacity_for(count)];
        std::memcpy(block, old, count * sizeof(T));
        set_heap(block);
      }
      delete[] old;
    }
    size_ = static_cast<std::uint32_t>(count);
  }

  void assign(const T* values, std::size_t count) {
    release();
    size_ = 0;
    if (count > N) set_heap(new T[capacity_for(count)]);
    size_ = static_cast<std::uint32_t>(count);
    if (count != 0) std::memcpy(data(), values, count * sizeof(T));
  }

  void release() {
    if (on_heap()) delete[] heap();
  }

  void steal(compact_list& other) noexcept {
    size_ = other.size_;
    // The heap address, or the values in use: no byte left unset is read.
    const std::size_t bytes = other.on_heap() ? sizeof(T*) : size_ * sizeof(T);
    std::memcpy(storage_, other.storage_, bytes);
    other.size_ = 0;
  }

  static constexpr std::size_t kStorageBytes = N * sizeof(T) > sizeof(T*) ? N * sizeof(T)
                                                                          : sizeof(T*);
  // For ints, three of them and the size fill 16 bytes: the storage is only
  // as aligned as the values need.
  alignas(T) unsigned char storage_[kStorageBytes];
  std::uint32_t size_ = 0;
};

}  // namespace zel
