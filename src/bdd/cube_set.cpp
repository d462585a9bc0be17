#include "bdd/cube_set.h"

#include <algorithm>

namespace zel {

namespace {

// Each level of the search fixes one more variable; past this depth the
// question is left to the caller rather than to the call stack.
constexpr std::size_t kMaxDepth = 4096;

}  // namespace

void cube_set::clear(std::size_t variables) {
  words_ = std::max<std::size_t>(1, (variables + 63) / 64);
  positive_.clear();
  negative_.clear();
  sizes_.clear();
}

void cube_set::add(const long* literals, std::size_t count) {
  const std::size_t at = sizes_.size() * words_;
  positive_.resize(at + words_, 0);
  negative_.resize(at + words_, 0);
  word* positive = positive_.data() + at;
  word* negative = negative_.data() + at;
  for (std::size_t k = 0; k < count; ++k) {
    const long literal = literals[k];
    const std::size_t id = static_cast<std::size_t>((literal < 0 ? -literal : literal) - 1);
    (literal < 0 ? negative : positive)[id / 64] |= word{1} << (id % 64);
  }
  std::uint32_t size = 0;
  for (std::size_t w = 0; w < words_; ++w) {
    if (positive[w] & negative[w]) {  // x and not x
      positive_.resize(at);
      negative_.resize(at);
      return;
    }
    size += static_cast<std::uint32_t>(__builtin_popcountll(positive[w] | negative[w]));
  }
  sizes_.push_back(size);
}

// The cubes are split on a variable of the shortest one: those without its
// negative literal go to the half where it is 1, those without its positive
// literal to the half where it is 0, and two cubes overlap exactly when they
// overlap in one half. A subset whose shortest cube has no variable left
// unfixed overlaps (that cube holds on the whole half, and any other cube of
// the subset somewhere in it); a subset of fewer than two cubes does not.
// For a decision list the variable of the shortest cube is in every cube of
// the subset, so each split sets one cube apart.
cube_set::exclusion cube_set::pairwise_exclusion() {
  const std::size_t n = sizes_.size();
  if (n < 2) return exclusion::exclusive;
  stack_.resize(n);
  for (std::size_t c = 0; c < n; ++c) stack_[c] = static_cast<std::uint32_t>(c);
  std::stable_sort(stack_.begin(), stack_.end(),
                   [&](std::uint32_t x, std::uint32_t y) { return sizes_[x] < sizes_[y]; });
  fixed_.assign(words_, 0);
  steps_left_ = 4 * n * n + 64;
  exclusion found = search(0, n, 0);
  stack_.clear();
  return found;
}

cube_set::exclusion cube_set::search(std::size_t begin, std::size_t end, std::size_t depth) {
  const std::size_t count = end - begin;
  if (count < 2) return exclusion::exclusive;
  if (depth > kMaxDepth || steps_left_ < count) return exclusion::undecided;
  steps_left_ -= count;

  const std::uint32_t shortest = stack_[begin];
  std::size_t v = 0;
  bool found = false;
  for (std::size_t w = 0; w < words_ && !found; ++w) {
    word unfixed =
        (positive_[shortest * words_ + w] | negative_[shortest * words_ + w]) & ~fixed_[w];
    if (unfixed) {
      v = w * 64 + static_cast<std::size_t>(__builtin_ctzll(unfixed));
      found = true;
    }
  }
  if (!found) return exclusion::overlapping;

  const word bit = word{1} << (v % 64);
  fixed_[v / 64] |= bit;
  exclusion result = exclusion::exclusive;
  for (const std::vector<word>* excluded : {&negative_, &positive_}) {
    const std::size_t half = stack_.size();
    for (std::size_t k = begin; k < end; ++k)
      if (!has(*excluded, stack_[k], v)) stack_.push_back(stack_[k]);
    result = search(half, stack_.size(), depth + 1);
    stack_.resize(half);
    if (result != exclusion::exclusive) break;
  }
  fixed_[v / 64] &= ~bit;
  return result;
}

bool cube_set::exclusive_cubes_cover_all() {
  std::uint32_t largest = 0;
  for (std::uint32_t size : sizes_) largest = std::max(largest, size);
  count_by_size_.assign(largest + 1, 0);
  for (std::uint32_t size : sizes_) ++count_by_size_[size];
  // Two cubes of k literals weigh one of k - 1: carried from the longest up,
  // the shares add up to 1 exactly when nothing is left over on the way.
  for (std::uint32_t k = largest; k > 0; --k) {
    if (count_by_size_[k] % 2 != 0) return false;
    count_by_size_[k - 1] += count_by_size_[k] / 2;
  }
  return count_by_size_[0] == 1;
}

}  // namespace zel
