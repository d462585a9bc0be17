#include "bdd/parse_exp_bdd.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "bdd/cube_text.h"
#include "bdd/expression_tokens.h"
#include "util/stringpp.h"

namespace zel {

thread_local class_exp_bdd_parser* current_exp_bdd_parser = nullptr;

namespace {

// The value of a symbol on the LALR stack: function AND the conjunction of
// the literals literals[begin, end). A chain of conjunctions of literals is
// gathered there and built once, in variable order, when something else needs
// it: building it as written, one literal at a time, would cost time quadratic
// in its length. Values lie in stack order in literals, the top one's range at
// its end.
struct stack_value {
  bdd function;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// One parse runs at a time on a thread (the scanner and the grammar reach
// their parser through the thread's one pointer), so the parses of a thread
// share one workspace and reuse its room.
struct parse_workspace {
  std::vector<stack_value> values;
  std::vector<long> literals;  // variable id + 1, negated for a negative literal
  cube_reading cube;           // what the one-pass reader found
  void clear() {
    values.clear();
    literals.clear();
  }
};

parse_workspace& workspace() {
  static thread_local parse_workspace shared;
  return shared;
}

bool all_digits(const String& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Prechecks and parse shared by both forms of Parse_expression. Leaves status
// alone for the empty text; with_priority receives the prefix's value.
bdd parse_text(bddpp_manager& manager, const String& text, int& with_priority, int& status) {
  if (text.empty()) return manager.Bdd_zero();
  // The commonest texts, conjunctions of literals, are read in one pass and
  // their cube built directly. Such a text holds neither "/" nor a bracket,
  // so the prechecks below have nothing to say about it; the reader declines
  // everything else.
  cube_reading& cube = workspace().cube;
  if (manager.Parse_cube_reading_used() && read_cube_text(manager, text, cube)) {
    status = 0;
    if (cube.zero) return manager.Bdd_zero();
    return manager.Literal_list_to_bdd(cube.literals.data(), cube.literals.size());
  }
  bool slash = false;
  long balance = 0;  // "(" minus ")"; square brackets are not counted
  for (char c : text) {
    if (c == '/') slash = true;
    balance += (c == '(') - (c == ')');
  }
  if (slash) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": / char detection!"
              << std::endl;
    status = 1;
    return manager.Bdd_zero();
  }
  if (balance != 0) {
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

// The parse of text, which reports a function too large for the node limit
// or for the memory as a failure of its own instead of throwing.
bdd parse_within_limits(bddpp_manager& manager, const String& text, int& with_priority,
                        int& status) {
  const char* reason;
  try {
    return parse_text(manager, text, with_priority, status);
  } catch (const bdd_node_limit_reached&) {
    status = bddpp_manager::kParseTooComplex;
    reason = "too complex!";
  } catch (const std::bad_alloc&) {
    status = bddpp_manager::kParseOutOfMemory;
    reason = "out of memory!";
  } catch (const std::length_error&) {  // a table longer than the memory could hold
    status = bddpp_manager::kParseOutOfMemory;
    reason = "out of memory!";
  }
  std::cerr << "PARSING ERROR about expression: \"" << text << "\": " << reason << std::endl;
  return manager.Bdd_zero();
}

}  // namespace

// ===================================================================== tokens

int exp_bdd_token_code(const char* text, std::size_t length) {
  return expression_tokens::token_code(text, length);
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
  workspace().clear();
  if (!manager) {
    exp_bdderror("parsing error in expression: no bdd manager ...");
    return 1;
  }
  // The scanner and the grammar reach the parser through the current pointer.
  current_exp_bdd_parser = this;
  int status;
  try {
    status = exp_bddparse();
  } catch (...) {
    // The node limit, or memory, ran out in a rule: the values on the stack
    // must not outlive this parse, nor perhaps their manager.
    workspace().clear();
    throw;
  }
  workspace().clear();
  return status;
}

bdd class_exp_bdd_parser::bddexpression() const {
  if (result) return *result;
  return manager ? manager->Bdd_zero() : bdd();
}

int class_exp_bdd_parser::scan() {
  // next_Stringtoken with the blank as separator, read from position instead
  // of from a copy of the rest after each token: the same tokens, in time
  // linear in the length of the input.
  const std::size_t size = input.size();
  const char* text = input.data();
  std::size_t p = position;
  if (p >= size) {
    position = size;
    token.clear();
    token_begin = size;
    return kExpBddEnd;
  }
  while (p < size && text[p] == ' ') ++p;
  if (p == size) {
    // Only blanks were left: the token is one blank.
    position = size;
    token_begin = size - 1;
    token.assign(1, ' ');
    return kExpBddName;
  }
  const std::size_t end = expression_tokens::token_end(text, size, p);
  position = end;
  token_begin = p;
  token.assign(text + p, end - p);
  return exp_bdd_token_code(text + p, end - p);
}

bool class_exp_bdd_parser::push_variable(std::size_t begin, std::size_t length) {
  long id = manager->Id_var_by_name(input.data() + begin, length);
  if (id < 0) {
    exp_bdderror(("parsing error in expression: name \"" + input.substr(begin, length) +
                  "\" not identificated ...")
                     .c_str());
    return false;
  }
  parse_workspace& w = workspace();
  std::size_t at = w.literals.size();
  w.literals.push_back(id + 1);
  w.values.push_back(stack_value{manager->Bdd_one(), at, at + 1});
  return true;
}

void class_exp_bdd_parser::push_constant(bool one) {
  parse_workspace& w = workspace();
  std::size_t at = w.literals.size();
  w.values.push_back(stack_value{one ? manager->Bdd_one() : manager->Bdd_zero(), at, at});
}

bdd class_exp_bdd_parser::build_top() {
  parse_workspace& w = workspace();
  stack_value& top = w.values.back();
  if (top.end == top.begin) return top.function;
  // Built once, from the deepest variable up: building it as written, one
  // literal at a time, would cost time quadratic in its length.
  bdd cube = manager->Literal_list_to_bdd(w.literals.data() + top.begin, top.end - top.begin);
  w.literals.resize(top.begin);
  top.end = top.begin;
  if (manager->Bdd_is_one_tautologic(top.function)) return cube;
  return manager->Bdd_and(top.function, cube);
}

void class_exp_bdd_parser::negate_top() {
  parse_workspace& w = workspace();
  stack_value& top = w.values.back();
  if (top.end - top.begin == 1 && manager->Bdd_is_one_tautologic(top.function)) {
    w.literals[top.begin] = -w.literals[top.begin];
    return;
  }
  bdd f = build_top();
  top.function = manager->Bdd_not(f);
}

void class_exp_bdd_parser::combine_top(int operator_code) {
  parse_workspace& w = workspace();
  if (operator_code == kExpBddAnd) {
    stack_value& right = w.values.back();
    stack_value& left = w.values[w.values.size() - 2];
    if (manager->Bdd_is_one_tautologic(left.function)) {
      left.function = right.function;
    } else if (!manager->Bdd_is_one_tautologic(right.function)) {
      left.function = manager->Bdd_and(left.function, right.function);
    }
    if (left.end != right.begin)
      std::copy(w.literals.begin() + right.begin, w.literals.begin() + right.end,
                w.literals.begin() + left.end);
    left.end += right.end - right.begin;
    w.values.pop_back();
    w.literals.resize(w.values.back().end);
    return;
  }
  bdd g = build_top();
  w.values.pop_back();
  bdd f = build_top();
  bdd& combined = w.values.back().function;
  switch (operator_code) {
    case kExpBddOr:
      combined = manager->Bdd_or(f, g);
      break;
    case kExpBddXor:
      combined = manager->Bdd_xor(f, g);
      break;
    default:
      combined = manager->Bdd_xnor(f, g);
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
  result.reset(new bdd(build_top()));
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
  bdd f = parse_within_limits(*this, text, priority, status);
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
  return parse_within_limits(*this, text, priority, status);
}

}  // namespace zel
