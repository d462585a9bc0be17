#include "generator/independent_cases.h"

#include <iostream>
#include <unordered_set>
#include <vector>

#include "util/random_source.h"

namespace zel {

namespace {

const char* const kNotEnoughInputs =
    "ERREUR: pas assez d'entrees pour selectionner chaque transition!!!";

// trunc(hasard() * range): 0 .. range - 1, and range itself only for the draw 32767.
int scaled_draw(int range) { return static_cast<int>(hasard() * static_cast<long double>(range)); }

// Marks over 0 .. size - 1 whose cost follows the number of marks set rather
// than size: an automaton may declare far more inputs than a state has
// transitions, and one call must not cost in proportion to all the inputs.
class index_marks {
 public:
  index_marks(int size, int most_marks) : dense_(size <= 4 * most_marks + 64) {
    if (dense_) {
      bits_.assign(static_cast<std::size_t>(size), 0);
    } else {
      sparse_.reserve(static_cast<std::size_t>(most_marks));
    }
  }

  bool marked(int i) const { return dense_ ? bits_[i] != 0 : sparse_.count(i) != 0; }

  void mark(int i) {
    if (dense_) {
      bits_[i] = 1;
    } else {
      sparse_.insert(i);
    }
  }

 private:
  bool dense_;
  std::vector<char> bits_;
  std::unordered_set<int> sparse_;
};

// i, or the first unmarked index after it, wrapping around; one must exist.
int first_unmarked_from(int i, int size, const index_marks& marks) {
  while (marks.marked(i)) i = (i + 1) % size;
  return i;
}

}  // namespace

std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables) {
  std::unique_ptr<String[]> conditions(new String[count > 0 ? count : 0]);
  if (n <= 0) {
    if (count == 1) {
      conditions[0] = "1";
    } else {
      std::cerr << kNotEnoughInputs << '\n';
    }
    return conditions;
  }
  if (count < 1) {
    std::cerr << "ERROR in build_independant_case: " << count << " conditions asked\n";
    return conditions;
  }
  // Each condition after the first needs a variable of its own; without
  // enough of them the search for a free variable below would never end.
  if (count - 1 > n) {
    std::cerr << kNotEnoughInputs << '\n';
    return conditions;
  }

  // The draws first, in their order: pass p chooses condition r and variable
  // s. The conditions then read as a decision list, so each text is written
  // once rather than grown by one literal per pass.
  index_marks chosen_conditions(count, count);
  index_marks used_variables(n, count);
  std::vector<int> chosen_at(static_cast<std::size_t>(count), -1);
  list_String picked;
  picked.reserve(static_cast<std::size_t>(count - 1));
  for (int pass = 0; pass == 0 || pass < count - 1; ++pass) {
    int r = scaled_draw(count - 1);
    int s = scaled_draw(n - 1);
    if (pass > 0) {
      r = first_unmarked_from(r, count, chosen_conditions);
      s = first_unmarked_from(s, n, used_variables);
    }
    chosen_conditions.mark(r);
    used_variables.mark(s);
    chosen_at[r] = pass;
    picked.push_back(variables[s].nom());
  }

  // "not A and not B and ... and not Z": the condition never chosen; the one
  // chosen at pass p is its part before "not" of the p-th name, then that
  // name.
  String negations;
  std::vector<std::size_t> before(picked.size());
  for (std::size_t p = 0; p < picked.size(); ++p) {
    if (p > 0) negations += " and ";
    before[p] = negations.size();
    negations += "not ";
    negations += picked[p];
  }
  for (int q = 0; q < count; ++q) {
    const int pass = chosen_at[q];
    if (pass < 0) {
      conditions[q] = negations;
      continue;
    }
    String& text = conditions[q];
    text.reserve(before[pass] + picked[pass].size());
    text.append(negations, 0, before[pass]);
    text += picked[pass];
  }
  return conditions;
}

}  // namespace zel
