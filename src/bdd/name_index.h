// The lookup of a manager's variables by creation name: an open-addressing
// hash table over views of the names, which the manager's name_table owns.
// An expression parse looks up every name it reads, so this lookup is on the
// path of every receptivity token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zel {

class variable_name_index {
 public:
  // name must stay valid (and unchanged) as long as the index is used.
  void insert(std::string_view name, long id) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    place(name, id);
    ++count_;
  }
  // The id of the name, or -1.
  long find(std::string_view name) const {
    if (slots_.empty()) return -1;
    for (std::size_t i = hash(name) & mask_;; i = (i + 1) & mask_) {
      const slot& s = slots_[i];
      if (s.id < 0) return -1;
      if (same(s.name, name)) return s.id;
    }
  }

 private:
  struct slot {
    std::string_view name;
    long id = -1;
  };
  // Names are short: a plain loop beats a call to memcmp.
  static bool same(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i]) return false;
    return true;
  }
  // The bytes are gathered eight at a time and each group is mixed in with
  // one multiplication: the names of receptivities ("I57") are a few bytes,
  // and a multiplication per byte would cost more than the rest of the lookup.
  static std::size_t hash(std::string_view name) {
    const char* p = name.data();
    std::size_t left = name.size();
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ left;
    while (left > 0) {
      std::size_t take = left < 8 ? left : 8;
      std::uint64_t group = 0;
      for (std::size_t i = 0; i < take; ++i)
        group |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
      h = (h ^ group) * 0xbf58476d1ce4e5b9ULL;
      h ^= h >> 31;
      p += take;
      left -= take;
    }
    h *= 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void place(std::string_view name, long id) {
    std::size_t i = hash(name) & mask_;
    while (slots_[i].id >= 0) i = (i + 1) & mask_;
    slots_[i] = slot{name, id};
  }
  void grow() {
    std::vector<slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, slot());
    mask_ = slots_.size() - 1;
    for (const slot& s : old)
      if (s.id >= 0) place(s.name, s.id);
  }

  std::vector<slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace zel
