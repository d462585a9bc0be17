// Mutually exclusive, jointly exhaustive conditions over the inputs: the
// receptivities that the generator gives the transitions leaving one state.
// Every decision is drawn from a random source: the one given, or the shared
// source (hasard).
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "model/declarations.h"
#include "model/shared_text.h"
#include "util/lists.h"
#include "util/random_source.h"

namespace zel {

// count condition texts over the names of variables[0 .. n - 1] ("I1",
// "not I1 and I0", "not I1 and not I0"): a decision list over count - 1
// distinct variables taken in the order drawn, so any two conditions exclude
// each other and together they hold for every valuation. Draws two values for
// the first condition and two per further one.
//
// With n <= 0 a single condition is "1" (always true); for another count the
// line "ERREUR: pas assez d'entrees pour selectionner chaque transition!!!"
// goes to standard error and the count texts stay empty. The same line and
// empty texts, without any draw, when count - 1 exceeds n (there are not
// enough variables to tell the conditions apart). A count below 1 gives no
// text and an error line.
std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables);
// The same, with the error lines on err: the construction passes its own
// error stream.
std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables,
                                                 std::ostream& err);
// The same, drawing from source instead of the shared source: the
// construction passes the source it draws from.
std::unique_ptr<String[]> build_independant_case(int count, int n,
                                                 const zel_declaration_variables* variables,
                                                 std::ostream& err, random_source& source);

// The same conditions, drawn the same way, for many states: their texts go
// into the writer's block of texts (shared_text.h), the negations of a state
// written once and every other condition of the state keeping only its own
// name after their beginning. A million conditions thus take no heap block
// each. The texts stay readable after the writer is gone.
class independent_cases_writer {
 public:
  // conditions gets count texts (none when count < 1).
  void build(int count, int n, const zel_declaration_variables* variables, std::ostream& err,
             random_source& source, std::vector<shared_text>& conditions);
  // "1", the condition that always holds, written once.
  shared_text always() { return text_arena::share(always_ref()); }

 private:
  const text_arena::ref& always_ref();

  text_arena arena_{std::size_t{1} << 12, std::size_t{1} << 25};
  text_arena::ref always_{};
  bool has_always_ = false;
  // The room of one state, kept from state to state.
  String negations_;
  std::vector<std::size_t> before_;
  std::vector<int> chosen_at_;
  std::vector<String> picked_;
};

}  // namespace zel
