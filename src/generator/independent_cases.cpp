#include "generator/independent_cases.h"

#include <iostream>
#include <ostream>
#include <vector>

#include "generator/draws.h"

namespace zel {

namespace {

const char* const kNotEnoughInputs =
    "ERREUR: pas assez d'entrees pour selectionner chaque transition!!!";

using construction::index_marks;
using construction::scaled_draw;

}  // namespace

std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables) {
  return build_independant_case(count, n, variables, std::cerr);
}

std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables,
                                                 std::ostream& err) {
  return build_independant_case(count, n, variables, err, shared_random_source());
}

std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables,
                                                 std::ostream& err, random_source& source) {
  std::unique_ptr<String[]> conditions(new String[count > 0 ? count : 0]);
  if (n <= 0) {
    if (count == 1) {
      conditions[0] = "1";
    } else {
      err << kNotEnoughInputs << '\n';
    }
    return conditions;
  }
  if (count < 1) {
    err << "ERROR in build_independant_case: " << count << " conditions asked\n";
    return conditions;
  }
  // Each condition after the first needs a variable of its own; without
  // enough of them the search for a free variable below would never end.
  if (count - 1 > n) {
    err << kNotEnoughInputs << '\n';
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
    int r = static_cast<int>(scaled_draw(source, count - 1));
    int s = static_cast<int>(scaled_draw(source, n - 1));
    if (pass > 0) {
      r = chosen_conditions.first_unmarked_from(r, count);
      s = used_variables.first_unmarked_from(s, n);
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
