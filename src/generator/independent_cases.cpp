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

// The draws of one state, in their order: pass p chooses condition r and
// variable s. The conditions then read as a decision list: the one chosen at
// pass p negates the names picked before it, then holds its own; the one never
// chosen negates every name picked. Without such conditions, the error line
// and no draw, or the one condition that always holds.
struct decision_list {
  std::vector<int>& chosen_at;  // by condition, its pass or -1
  std::vector<String>& picked;  // by pass, the name picked
};

enum class list_kind { drawn, always, none };

list_kind draw_decision_list(int count, int n, const zel_declaration_variables* variables,
                             std::ostream& err, random_source& source, const decision_list& list) {
  if (n <= 0) {
    if (count == 1) return list_kind::always;
    err << kNotEnoughInputs << '\n';
    return list_kind::none;
  }
  if (count < 1) {
    err << "ERROR in build_independant_case: " << count << " conditions asked\n";
    return list_kind::none;
  }
  // Each condition after the first needs a variable of its own; without
  // enough of them the search for a free variable below would never end.
  if (count - 1 > n) {
    err << kNotEnoughInputs << '\n';
    return list_kind::none;
  }
  index_marks chosen_conditions(count, count);
  index_marks used_variables(n, count);
  list.chosen_at.assign(static_cast<std::size_t>(count), -1);
  list.picked.clear();
  list.picked.reserve(static_cast<std::size_t>(count - 1));
  for (int pass = 0; pass == 0 || pass < count - 1; ++pass) {
    int r = static_cast<int>(scaled_draw(source, count - 1));
    int s = static_cast<int>(scaled_draw(source, n - 1));
    if (pass > 0) {
      r = chosen_conditions.first_unmarked_from(r, count);
      s = used_variables.first_unmarked_from(s, n);
    }
    chosen_conditions.mark(r);
    used_variables.mark(s);
    list.chosen_at[static_cast<std::size_t>(r)] = pass;
    list.picked.push_back(variables[s].nom());
  }
  return list_kind::drawn;
}

// "not A and not B and ... and not Z", the condition never chosen, into
// negations; before[p], where the part of the condition chosen at pass p
// before its own name ends: before "not" of the p-th name.
void write_negations(const decision_list& list, String& negations,
                     std::vector<std::size_t>& before) {
  negations.clear();
  before.resize(list.picked.size());
  for (std::size_t p = 0; p < list.picked.size(); ++p) {
    if (p > 0) negations += " and ";
    before[p] = negations.size();
    negations += "not ";
    negations += list.picked[p];
  }
}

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
  std::vector<int> chosen_at;
  std::vector<String> picked;
  const decision_list list{chosen_at, picked};
  const list_kind kind = draw_decision_list(count, n, variables, err, source, list);
  if (kind == list_kind::always) conditions[0] = "1";
  if (kind != list_kind::drawn) return conditions;
  String negations;
  std::vector<std::size_t> before;
  write_negations(list, negations, before);
  for (int q = 0; q < count; ++q) {
    const int pass = list.chosen_at[static_cast<std::size_t>(q)];
    if (pass < 0) {
      conditions[q] = negations;
      continue;
    }
    const String& name = list.picked[static_cast<std::size_t>(pass)];
    String& text = conditions[q];
    text.reserve(before[pass] + name.size());
    text.append(negations, 0, before[pass]);
    text += name;
  }
  return conditions;
}

void independent_cases_writer::build(int count, int n, const zel_declaration_variables* variables,
                                     std::ostream& err, random_source& source,
                                     std::vector<shared_text>& conditions) {
  conditions.assign(static_cast<std::size_t>(count > 0 ? count : 0), shared_text());
  const decision_list list{chosen_at_, picked_};
  const list_kind kind = draw_decision_list(count, n, variables, err, source, list);
  if (kind == list_kind::always) conditions[0] = always();
  if (kind != list_kind::drawn) return;
  write_negations(list, negations_, before_);
  // The state's texts in one block, each after the negations: a record
  // header and the own name each.
  std::size_t room = text_arena::kRecordHeader + negations_.size();
  for (const String& name : list.picked) room += text_arena::kRecordHeader + name.size();
  arena_.reserve(room);
  const text_arena::ref whole = arena_.store_whole(negations_);
  for (int q = 0; q < count; ++q) {
    const int pass = list.chosen_at[static_cast<std::size_t>(q)];
    conditions[static_cast<std::size_t>(q)] = text_arena::share(
        pass < 0 ? whole
                 : arena_.store_after(whole, before_[static_cast<std::size_t>(pass)],
                                      list.picked[static_cast<std::size_t>(pass)]));
  }
}

const text_arena::ref& independent_cases_writer::always_ref() {
  if (!has_always_) {
    always_ = arena_.store("1");
    has_always_ = true;
  }
  return always_;
}

}  // namespace zel
