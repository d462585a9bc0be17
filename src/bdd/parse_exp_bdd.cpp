#include "bdd/parse_exp_bdd.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iostream>

#include "util/stringpp.h"

namespace zel {

class_exp_bdd_parser* current_exp_bdd_parser = nullptr;

namespace {

bool same(const char* text, std::size_t length, const char* word) {
  return std::strlen(word) == length && std::memcmp(text, word, length) == 0;
}

bool all_digits(const String& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Prechecks and parse shared by both forms of Parse_expression. Leaves status
// alone for the empty text; with_priority receives the prefix's value.
bdd parse_text(bddpp_manager& manager, const String& text, int& with_priority, int& status) {
  if (text.empty()) return manager.Bdd_zero();
  if (text.find('/') != String::npos) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": / char detection!"
              << std::endl;
    status = 1;
    return manager.Bdd_zero();
  }
  if (std::count(text.begin(), text.end(), '(') != std::count(text.begin(), text.end(), ')')) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": bad parenthesing!"
              << std::endl;
    status = 1;
    return manager.Bdd_zero();
  }
  class_exp_bdd_parser parser(&manager);
  status = parser.parse(text);
  if (status != 0) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\"" << std::endl;
    return manager.Bdd_zero();
  }
  with_priority = parser.prio();
  return parser.bddexpression();
}

}  // namespace

// ===================================================================== tokens

int exp_bdd_token_code(const char* text, std::size_t length) {
  if (length == 0) return kExpBddEnd;
  if (length == 1) {
    switch (text[0]) {
      case '+':
      case '|':
        return kExpBddOr;
      case '.':
      case '&':
        return kExpBddAnd;
      case '!':
      case '~':
        return kExpBddNot;
      case '(':
      case '[':
        return kExpBddOpen;
      case ')':
      case ']':
        return kExpBddClose;
      case '<':
        return kExpBddOpenAngle;
      case '>':
        return kExpBddCloseAngle;
      case '0':
        return kExpBddZero;
      case '1':
        return kExpBddOne;
      default:
        return kExpBddName;
    }
  }
  if (same(text, length, "or") || same(text, length, "OR")) return kExpBddOr;
  if (same(text, length, "and") || same(text, length, "AND")) return kExpBddAnd;
  if (same(text, length, "xor") || same(text, length, "XOR")) return kExpBddXor;
  if (same(text, length, "xnor") || same(text, length, "XNOR")) return kExpBddXnor;
  if (same(text, length, "not") || same(text, length, "NOT")) return kExpBddNot;
  return kExpBddName;
}

// ===================================================================== parser object

class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* m) : manager(m) {
  current_exp_bdd_parser = this;
}

class_exp_bdd_parser::~class_exp_bdd_parser() {
  if (current_exp_bdd_parser == this) current_exp_bdd_parser = nullptr;
}

int class_exp_bdd_parser::parse(const String& text) {
  input = text;
  position = 0;
  token.clear();
  token_begin = 0;
  priority = 0;
  result.reset();
  values_.clear();
  if (!manager) {
    exp_bdderror("parsing error in expression: no bdd manager ...");
    return 1;
  }
  // The scanner and the grammar reach the parser through the current pointer.
  current_exp_bdd_parser = this;
  int status = exp_bddparse();
  values_.clear();
  return status;
}

bdd class_exp_bdd_parser::bddexpression() const {
  if (result) return *result;
  return manager ? manager->Bdd_zero() : bdd();
}

int class_exp_bdd_parser::scan() {
  // Index-based form of next_Stringtoken: the same tokens, without copying the
  // rest of the input after each one.
  token = next_Stringtoken_from(input, ' ', position);
  token_begin = position - token.size();
  return exp_bdd_token_code(token.data(), token.size());
}

bool class_exp_bdd_parser::push_variable(std::size_t begin, std::size_t length) {
  String name(input, begin, length);
  long id = manager->Id_var_by_name(name);
  if (id < 0) {
    exp_bdderror(
        ("parsing error in expression: name \"" + name + "\" not identificated ...").c_str());
    return false;
  }
  values_.push_back(manager->Bdd_var_by_id(id));
  return true;
}

void class_exp_bdd_parser::push_constant(bool one) {
  values_.push_back(one ? manager->Bdd_one() : manager->Bdd_zero());
}

void class_exp_bdd_parser::negate_top() { values_.back() = manager->Bdd_not(values_.back()); }

void class_exp_bdd_parser::combine_top(int operator_code) {
  bdd right = std::move(values_.back());
  values_.pop_back();
  bdd& left = values_.back();
  switch (operator_code) {
    case kExpBddOr:
      left = manager->Bdd_or(left, right);
      break;
    case kExpBddXor:
      left = manager->Bdd_xor(left, right);
      break;
    case kExpBddXnor:
      left = manager->Bdd_xnor(left, right);
      break;
    default:
      left = manager->Bdd_and(left, right);
  }
}

bool class_exp_bdd_parser::priority_of_name(std::size_t begin, std::size_t length, int& value) {
  String name(input, begin, length);
  if (name == "other" || name == "default") {
    value = -1;
    return true;
  }
  if (all_digits(name)) {
    long long v = 0;
    for (char c : name) {
      v = v * 10 + (c - '0');
      if (v > INT_MAX) break;
    }
    // A value past the range of int is refused rather than wrapped, which
    // could turn it into a small or negative priority.
    if (v <= INT_MAX) {
      value = static_cast<int>(v);
      return true;
    }
  }
  exp_bdderror(
      ("parsing error in expression: name \"" + name + "\" is not a correct priority value ...")
          .c_str());
  return false;
}

void class_exp_bdd_parser::accept_line(int line_priority) {
  priority = line_priority;
  result.reset(new bdd(values_.back()));
}

// ===================================================================== scanner and messages

int exp_bddlex() {
  if (!current_exp_bdd_parser) return kExpBddEnd;
  return current_exp_bdd_parser->scan();
}

void exp_bdderror(const char* message) { std::cerr << message << std::endl; }

// ===================================================================== manager entry points

bdd bddpp_manager::Parse_expression(const String& text, int& status) {
  int priority = 0;
  bdd f = parse_text(*this, text, priority, status);
  if (priority != 0) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": unknown symbols '<' and '>' "
              << std::endl;
    status = 1;
    return Bdd_zero();
  }
  return f;
}

bdd bddpp_manager::Parse_expression(const String& text, int& priority, int& status) {
  priority = 0;
  return parse_text(*this, text, priority, status);
}

}  // namespace zel
