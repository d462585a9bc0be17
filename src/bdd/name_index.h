// The lookup of a manager's variables by creation name: an open-addressing
// hash table over views of the names, which the manager's name_table owns.
// An expression parse looks up every name it reads, so this lookup is on the
// path of every receptivity token.
//
// Internal to src/bdd: the manager holds its index by value and looks names
// up inline, which is the only reason its public header includes this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zel {

class variable_name_index {
 public:
  // name must stay valid (and unchanged) as long as the index is used.
  void insert(std::string_view name, long id) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    place(slot{name, key_of(name.data(), name.size()), id});
    ++count_;
  }
  // The id of the name, or -1.
  long find(std::string_view name) const {
    if (slots_.empty()) return -1;
    const std::uint64_t key = key_of(name.data(), name.size());
    for (std::size_t i = hash(key, name.size()) & mask_;; i = (i + 1) & mask_) {
      const slot& s = slots_[i];
      if (s.id < 0) return -1;
      if (s.key == key && s.name.size() == name.size() &&
          (name.size() <= 8 || same_tail(s.name, name)))
        return s.id;
    }
  }

 private:
  struct slot {
    std::string_view name;
    std::uint64_t key = 0;
    long id = -1;
  };

  static std::uint32_t load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  // For names of at most 8 bytes, the key and the length together are the
  // name: 4 to 8 bytes are the first four and the last four (which overlap
  // below 8), 1 to 3 bytes the first, middle and last. Longer names add a
  // mix of their middle bytes. Fixed-size loads only: this is on the path of
  // every name of every receptivity.
  static std::uint64_t key_of(const char* p, std::size_t n) {
    if (n >= 4) {
      std::uint64_t key = load32(p) | (std::uint64_t{load32(p + n - 4)} << 32);
      for (std::size_t i = 4; i + 4 < n; ++i)
        key = (key ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ULL;
      return key;
    }
    if (n == 0) return 0;
    return static_cast<unsigned char>(p[0]) |
           (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
           (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
  }
  static std::size_t hash(std::uint64_t key, std::size_t n) {
    std::uint64_t h = (key ^ (std::uint64_t{n} << 59)) * 0x9e3779b97f4a7c15ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  // Names longer than 8 bytes whose keys agree.
  static bool same_tail(std::string_view x, std::string_view y) {
    return std::memcmp(x.data(), y.data(), x.size()) == 0;
  }
  void place(const slot& s) {
    std::size_t i = hash(s.key, s.name.size()) & mask_;
    while (slots_[i].id >= 0) i = (i + 1) & mask_;
    slots_[i] = s;
  }
  void grow() {
    std::vector<slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, slot());
    mask_ = slots_.size() - 1;
    for (const slot& s : old)
      if (s.id >= 0) place(s);
  }

  std::vector<slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace zel
