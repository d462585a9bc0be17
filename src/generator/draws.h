// Internal to the random construction (random_automaton.cpp,
// independent_cases.cpp): the one way it scales a draw of the source it is
// given, and the one set of marks it keeps over indexes while it draws
// distinct values.
#pragma once

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "util/lists.h"
#include "util/random_source.h"

namespace zel::construction {

// x truncated toward zero, |x| below 2^63: what static_cast<long long>(x)
// gives. On x87 the cast switches the rounding mode to truncation and back,
// and each switch waits for every instruction before it, the
// construction's stores to fresh memory included: on the
// 1,000,000-transition shape vortigen took 0.59 to 0.68 s of processor
// time with the cast, as its code happened to lie, and 0.54 without. Rounding
// in the current mode instead and stepping back when that went past x gives
// the same integer: the rounded r is within one of x, so when it lies past
// x (above it for x >= 0, below it under 0) the truncation is the next
// integer toward zero.
inline long long truncated(long double x) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  long long r;
  __asm__("fistpll %0" : "=m"(r) : "t"(x) : "st");
  const long double back = static_cast<long double>(r);
  r -= static_cast<long long>(x >= 0 && back > x);
  r += static_cast<long long>(x < 0 && back < x);
  return r;
#else
  return static_cast<long long>(x);
#endif
}

// trunc(hasard() * range): 0 .. range - 1, and range itself for the draw
// 32767, which each caller folds back in its own way.
inline long long scaled_draw(random_source& source, long double range) {
  return truncated(source.hasard() * range);
}

// Marks over the indexes 0 .. size - 1, cleared by undoing only what was
// marked since the last clear, so that a round of marks costs what it marks,
// not size. A byte per index, unless the marks expected over the set's whole
// life are few next to size (an automaton may declare far more inputs than a
// state has transitions): then a hash set, so that no call costs in
// proportion to size.
class index_marks {
 public:
  index_marks(int size, long long expected_marks)
      : dense_(static_cast<long long>(size) <= 4 * expected_marks + 64) {
    if (dense_) {
      bits_.assign(static_cast<std::size_t>(size), 0);
    } else {
      sparse_.reserve(static_cast<std::size_t>(std::min<long long>(expected_marks, 4096)));
    }
  }

  bool marked(int i) const { return dense_ ? bits_[i] != 0 : sparse_.count(i) != 0; }

  void mark(int i) {
    if (dense_) {
      bits_[i] = 1;
      marked_.push_back(i);
    } else {
      sparse_.insert(i);
    }
  }

  void clear() {
    for (int i : marked_) bits_[i] = 0;
    marked_.clear();
    sparse_.clear();
  }

  // i, or the first unmarked index after it, wrapping around past size - 1;
  // one must exist.
  int first_unmarked_from(int i, int size) const {
    while (marked(i)) {
      if (++i == size) i = 0;
    }
    return i;
  }

 private:
  bool dense_;
  std::vector<char> bits_;
  list_int marked_;
  std::unordered_set<int> sparse_;
};

}  // namespace zel::construction
