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
  // Scratch of the search: subsets of cube numbers, stacked, and the
  // variables fixed on the way down.
  std::vector<std::uint32_t> stack_;
  std::vector<word> fixed_;
  std::size_t steps_left_ = 0;
  std::vector<long> count_by_size_;

  bool has(const std::vector<word>& bits, std::uint32_t cube, std::size_t id) const {
    return (bits[cube * words_ + id / 64] >> (id % 64)) & 1;
  }
  exclusion search(std::size_t begin, std::size_t end, std::size_t depth);
};

}  // namespace zel
