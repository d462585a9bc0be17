// The expression checker: checks the syntax of an infix expression text
// against a vocabulary given by its user (operators with their arity, bracket
// pairs, operand names), without evaluating anything. It answers 0 for a
// well-formed expression, else a position near the first fault, and traces
// every token it examines on standard error. Independent of the BDD parser;
// depends only on the tokeniser of stringpp.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "util/lists.h"

namespace zel {

class expressions_checker {
 public:
  expressions_checker() = default;
  ~expressions_checker() = default;

  // Lets numbers stand as operands beside the registered variables: an
  // optional '-', digits, and optionally '.' and more digits ("12", "-3.5").
  void accept_numbers();
  // arity 1: a prefix operator (such as "not"); 2: an infix operator. An
  // operator of two non-word characters (">=") is recognised when its two
  // characters are written next to each other.
  void add_operator(const String& op, int arity);
  // Any closer ends the innermost open bracket, whatever its opener.
  void add_factor(const String& opener, const String& closer);
  void add_variable(const String& name);

  // 0 when text is a complete expression, else the 1-based position reached:
  // the sum of the lengths plus one of the tokens examined.
  int check(const String& text);
  // Checks one bracket level of text (the brackets it opens included) and
  // returns what follows the part consumed; error becomes 1 on a fault. depth
  // goes up by one per opener and down by one per closer met.
  String rec_check(const String& text, int& depth, int& error, int& position);

 private:
  bool is_variable(const String& token) const;
  bool is_number(const String& token) const;
  // The arity registered first for token, or -1 when it is no operator.
  int arity_of(const String& token) const;
  bool is_opener(const String& token) const;
  bool is_closer(const String& token) const;
  // The next token of text from pos (which moves past it), two-character
  // operators joined.
  String next_token(const String& text, std::size_t& pos) const;

  int accept_numbers_ = 0;
  list_int arities_;
  list_String operators_;
  list_String openers_;
  list_String closers_;
  list_String variables_;
  // Lookups by name over the lists above; the first registration counts.
  std::unordered_map<String, int> arity_by_operator_;
  std::unordered_set<String> opener_set_, closer_set_, variable_set_;
};

// The type of an expression text: 2 for every text.
int Stringtype(const String& text);

}  // namespace zel
