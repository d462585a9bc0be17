#include "util/stringexp.h"

#include <iostream>
#include <string>

#include "util/stringpp.h"

namespace zel {

namespace {

enum State { kOperand = 1, kOperator = 2, kLevelEnd = 3, kFault = 4 };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_end_of_text(const String& token) { return token.empty() || token == " "; }

void trace_state(String& trace, int state) {
  trace += " state=";
  trace += std::to_string(state);
  trace += '\n';
}

}  // namespace

void expressions_checker::accept_numbers() { accept_numbers_ = 1; }

void expressions_checker::add_operator(const String& op, int arity) {
  operators_.push_back(op);
  arities_.push_back(arity);
  arity_by_operator_.emplace(op, arity);
}

void expressions_checker::add_factor(const String& opener, const String& closer) {
  openers_.push_back(opener);
  closers_.push_back(closer);
  opener_set_.insert(opener);
  closer_set_.insert(closer);
}

void expressions_checker::add_variable(const String& name) {
  variables_.push_back(name);
  variable_set_.insert(name);
}

bool expressions_checker::is_variable(const String& token) const {
  return variable_set_.count(token) != 0;
}

bool expressions_checker::is_number(const String& token) const {
  std::size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
  std::size_t digits = i;
  while (i < token.size() && is_digit(token[i])) ++i;
  if (i == digits) return false;
  if (i == token.size()) return true;
  if (token[i] != '.') return false;
  std::size_t fraction = ++i;
  while (i < token.size() && is_digit(token[i])) ++i;
  return i > fraction && i == token.size();
}

int expressions_checker::arity_of(const String& token) const {
  auto found = arity_by_operator_.find(token);
  return found == arity_by_operator_.end() ? -1 : found->second;
}

bool expressions_checker::is_opener(const String& token) const {
  return opener_set_.count(token) != 0;
}

bool expressions_checker::is_closer(const String& token) const {
  return closer_set_.count(token) != 0;
}

String expressions_checker::next_token(const String& text, std::size_t& pos) const {
  String token = next_Stringtoken_from(text, ' ', pos);
  // The tokeniser cuts ">=" into ">" and "=": glue two adjacent non-word
  // characters back together when they form a registered operator.
  if (token.size() == 1 && token[0] != ' ' && !est_lc(token[0]) && pos < text.size() &&
      text[pos] != ' ' && !est_lc(text[pos])) {
    String pair = token + text[pos];
    if (arity_of(pair) >= 0) {
      ++pos;
      return pair;
    }
  }
  return token;
}

String expressions_checker::rec_check(const String& text, int& depth, int& error, int& position) {
  // Each opener starts a nested level; the levels are kept on an explicit
  // stack (the length of each one's opener) so that deep nesting cannot
  // exhaust the call stack. A level that ends hands its verdict to the level
  // that opened it, which then goes on as after an operand.
  std::size_t pos = 0;  // the rest of the text starts there
  list_int opener_lengths;
  // The trace goes to standard error in one piece when the call returns: the
  // stream is unbuffered and a write per fragment would dominate the cost.
  String trace;
  int state = kOperand;
  for (;;) {
    String token = next_token(text, pos);
    trace += "tok=";
    trace += token;
    if (state == kOperand) {
      if (is_end_of_text(token)) {
        state = kFault;
      } else if (is_variable(token) || (accept_numbers_ && is_number(token))) {
        state = kOperator;
      } else if (int arity = arity_of(token); arity >= 0) {
        state = arity == 1 ? kOperand : kFault;
      } else if (is_opener(token)) {
        ++depth;
        opener_lengths.push_back(static_cast<int>(token.size()));
        continue;  // the new level starts expecting an operand
      } else {
        state = kFault;
      }
    } else {
      if (is_end_of_text(token)) {
        state = kLevelEnd;
      } else if (int arity = arity_of(token); arity >= 0) {
        state = arity == 2 ? kOperand : kFault;
      } else if (is_closer(token)) {
        --depth;
        state = kLevelEnd;
      } else {
        state = kFault;
      }
    }
    trace_state(trace, state);
    if (state != kLevelEnd) position += static_cast<int>(token.size()) + 1;
    if (state == kOperand || state == kOperator) continue;

    // This level is over: close it and every enclosing level it brings down.
    for (;;) {
      if (state != kLevelEnd) error = 1;
      if (opener_lengths.empty()) {
        std::cerr.write(trace.data(), static_cast<std::streamsize>(trace.size()));
        std::cerr.flush();
        return text.substr(pos);
      }
      int opener_length = opener_lengths.back();
      opener_lengths.pop_back();
      state = error == 0 ? kOperator : kFault;
      trace_state(trace, state);
      position += opener_length + 1;
      if (state == kOperator) break;
    }
  }
}

int expressions_checker::check(const String& text) {
  int depth = 0, error = 0, position = 1;
  String rest = rec_check(text, depth, error, position);
  if (rest.empty() && error == 0 && depth == 0) return 0;
  return position;
}

int Stringtype(const String& /*text*/) { return 2; }

}  // namespace zel
