// A set of cubes, each given by its literals, and two questions about it
// answered without building a single node: do the cubes exclude each other
// pairwise, and do they together cover every valuation. The conditions that
// leave one state of a generated automaton are such cubes (a decision list
// over the inputs), and these answers are all the determinism test needs
// from them when the answers are yes. Depends on nothing but the standard
// library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

class cube_set {
 public:
  // Empties the set, keeping its room, for cubes over variable ids below
  // variables.
  void clear(std::size_t variables);
  // Adds the cube of the literals, each a variable id + 1, negated for a
  // negative literal, in any order and with repeats. A variable with both
  // signs makes the constant zero, which excludes every cube and covers
  // nothing: it is not kept.
  void add(const long* literals, std::size_t count);

  enum class exclusion { exclusive, overlapping, undecided };
  // Whether any two cubes share a valuation. Undecided only when the search
  // would take several times the steps of a comparison of every pair.
  exclusion pairwise_exclusion();
  // Whether cubes that exclude each other pairwise cover every valuation:
  // their shares of the valuations (2^-k for k literals) add up to exactly 1.
  // Meaningless for overlapping cubes.
  bool exclusive_cubes_cover_all();

  std::size_t size() const { return sizes_.size(); }

 private:
  using word = std::uint64_t;
  // Cube c's literals as bits by variable id: positive_[c * words_ + w] and
  // negative_[c * words_ + w] for w below words_.
  std::size_t words_ = 0;
  std::vector<word> positive_, negative_;
  std::vector<std::uint32_t> sizes_;  // distinct variables of each cube
  // Scratch of the search. The cubes are ranked by size (stably) and a
  // subset of them is a bit set over the ranks, subset_words_ words, so that
  // the shortest cube of a subset is its first bit. By variable id, the
  // ranks of the cubes with its positive and with its negative literal:
  // halving a subset on a variable takes a few words, not a pass over its
  // cubes. The subsets of the search are stacked, one per level; the
  // variables fixed on the way down.
  std::vector<std::uint32_t> by_rank_;
  std::size_t subset_words_ = 0;
  std::vector<word> positive_ranks_, negative_ranks_;
  std::vector<word> subsets_;
  std::vector<word> fixed_;
  std::size_t steps_left_ = 0;
  std::vector<long> count_by_size_;

  // The subset at level depth of the stack (made room for by the caller).
  word* subset(std::size_t depth) { return subsets_.data() + depth * subset_words_; }
  exclusion search(std::size_t depth);
};

}  // namespace zel
