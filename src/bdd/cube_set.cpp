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
  by_rank_.resize(n);
  for (std::size_t c = 0; c < n; ++c) by_rank_[c] = static_cast<std::uint32_t>(c);
  std::stable_sort(by_rank_.begin(), by_rank_.end(),
                   [&](std::uint32_t x, std::uint32_t y) { return sizes_[x] < sizes_[y]; });
  subset_words_ = (n + 63) / 64;
  const std::size_t variables = words_ * 64;
  positive_ranks_.assign(variables * subset_words_, 0);
  negative_ranks_.assign(variables * subset_words_, 0);
  for (std::size_t rank = 0; rank < n; ++rank) {
    const std::size_t cube = by_rank_[rank];
    const word bit = word{1} << (rank % 64);
    const std::size_t at = rank / 64;
    for (std::size_t w = 0; w < words_; ++w) {
      for (word bits = positive_[cube * words_ + w]; bits; bits &= bits - 1) {
        const std::size_t id = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        positive_ranks_[id * subset_words_ + at] |= bit;
      }
      for (word bits = negative_[cube * words_ + w]; bits; bits &= bits - 1) {
        const std::size_t id = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        negative_ranks_[id * subset_words_ + at] |= bit;
      }
    }
  }
  subsets_.assign(subset_words_, 0);
  for (std::size_t rank = 0; rank < n; ++rank) subsets_[rank / 64] |= word{1} << (rank % 64);
  fixed_.assign(words_, 0);
  steps_left_ = 4 * n * n + 64;
  return search(0);
}

cube_set::exclusion cube_set::search(std::size_t depth) {
  const word* set = subset(depth);
  std::size_t count = 0;
  std::size_t first = subset_words_;
  for (std::size_t w = 0; w < subset_words_; ++w) {
    if (set[w] && first == subset_words_) first = w;
    count += static_cast<std::size_t>(__builtin_popcountll(set[w]));
  }
  if (count < 2) return exclusion::exclusive;
  if (depth > kMaxDepth || steps_left_ < count) return exclusion::undecided;
  steps_left_ -= count;

  const std::size_t shortest =
      by_rank_[first * 64 + static_cast<std::size_t>(__builtin_ctzll(set[first]))];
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
  if (subsets_.size() < (depth + 2) * subset_words_) subsets_.resize((depth + 2) * subset_words_);
  exclusion result = exclusion::exclusive;
  for (const std::vector<word>* excluded : {&negative_ranks_, &positive_ranks_}) {
    const word* whole = subset(depth);
    const word* out = excluded->data() + v * subset_words_;
    word* half = subset(depth + 1);
    for (std::size_t w = 0; w < subset_words_; ++w) half[w] = whole[w] & ~out[w];
    result = search(depth + 1);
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
