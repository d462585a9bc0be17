#include "util/stringexp.h"

#include <gtest/gtest.h>

namespace {

using zel::String;

// The vocabulary of the examples: variables a and b, "and" (infix), "not"
// (prefix) and the brackets "(" and ")".
zel::expressions_checker small_checker() {
  zel::expressions_checker checker;
  checker.add_variable("a");
  checker.add_variable("b");
  checker.add_operator("and", 2);
  checker.add_operator("not", 1);
  checker.add_factor("(", ")");
  return checker;
}

// The vocabulary with which receptivities are checked against an automaton
// with the inputs I0 and I1.
zel::expressions_checker receptivity_checker() {
  zel::expressions_checker checker;
  checker.accept_numbers();
  for (const char* op : {"+", "or", "OR", "*", "and", "AND"}) checker.add_operator(op, 2);
  for (const char* op : {"!", "not", "NOT"}) checker.add_operator(op, 1);
  for (const char* op : {">", ">=", "<", "<=", "==", "!="}) checker.add_operator(op, 2);
  checker.add_factor("(", ")");
  checker.add_factor("[", "]");
  for (const char* name : {"I0", "I1", "1", "0", "tick"}) checker.add_variable(name);
  return checker;
}

struct Case {
  String text;
  int result;
};

int quiet_check(zel::expressions_checker& checker, const String& text) {
  testing::internal::CaptureStderr();
  int result = checker.check(text);
  testing::internal::GetCapturedStderr();
  return result;
}

TEST(stringexp, checks_against_a_small_vocabulary) {
  const Case cases[] = {
      {"a and b", 0},
      {"not a and ( b )", 0},
      {"not a and (b)", 0},
      {"not not a", 0},
      {"( ( a ) )", 0},
      {"  a  ", 0},
      {"a b", 5},      // a counts 2, b counts 2
      {"a and", 8},    // the fault is the end of the text
      {"", 2},         // the empty token counts 1
      {"   ", 3},      // so does the blank that stands for the end
      {"a and c", 9},  // c is not registered
      {"A", 3},        // names are case-sensitive
      {"and a", 5},    // an infix operator where an operand is expected
      {"a not b", 7},  // a prefix operator after an operand
      {"( a", 5},      // depth 1 remains
      {"a and (b", 11},
      {"a )", 3},      // the closer ends the top level, depth -1
      {"a ) b", 3},    // text remains after the top level
      {"( a b )", 7},  // the opener is counted when its level fails
      {"()", 5},
      {"3", 3},  // numbers are operands only when accepted
  };
  for (const Case& c : cases) {
    zel::expressions_checker checker = small_checker();
    EXPECT_EQ(quiet_check(checker, c.text), c.result) << "'" << c.text << "'";
  }
}

TEST(stringexp, numbers_and_two_character_operators) {
  const Case cases[] = {
      {"I0 >= 3", 0},
      {"I0>=3", 0},
      {"I0 != -2.5", 0},
      {"I0==I1 or !I1", 0},
      {"I0 <= 10 and I1 < 0.5", 0},
      {"!I0", 0},
      {"! I0", 0},
      {"not (I0 OR I1) * [tick + 1]", 0},
      {"12", 0},
      {"-7 > I0", 0},
      {"I0 > = 3", 8},  // the two characters must touch
      {"I0 = 3", 6},    // "=" alone is nothing
      {"I0 === I1", 9},
      {"I0 == 1.5.2", 13},  // not a number
      {"I0 == 1.", 10},
      {"I0 == .5", 10},
      {"I0 == -", 9},
      {"I0 ! I1", 6},  // a prefix operator after an operand
      {"!= I0", 4},    // an infix operator first
      {"I2", 4},       // not declared
  };
  for (const Case& c : cases) {
    zel::expressions_checker checker = receptivity_checker();
    EXPECT_EQ(quiet_check(checker, c.text), c.result) << "'" << c.text << "'";
  }
}

TEST(stringexp, traces_every_token_on_standard_error) {
  zel::expressions_checker checker = small_checker();
  testing::internal::CaptureStderr();
  EXPECT_EQ(checker.check("a and b"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tok=a state=2\ntok=and state=1\ntok=b state=2\ntok= state=3\n");

  // A bracketed level traces inside the opener's line; the opener's own state
  // follows once its level is closed.
  testing::internal::CaptureStderr();
  EXPECT_EQ(checker.check("(a) c"), 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tok=(tok=a state=2\ntok=) state=3\n state=2\ntok=c state=4\n");
}

TEST(stringexp, rec_check_returns_what_follows_its_level) {
  zel::expressions_checker checker = small_checker();
  int depth = 0, error = 0, position = 1;
  testing::internal::CaptureStderr();
  String rest = checker.rec_check("a and (b)) not", depth, error, position);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rest, " not");
  EXPECT_EQ(depth, -1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(position, 1 + 2 + 4 + 2 + 2);

  depth = 0, error = 0, position = 1;
  testing::internal::CaptureStderr();
  rest = checker.rec_check("(a b) and a", depth, error, position);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rest, ") and a");
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(error, 1);
}

TEST(stringexp, the_first_registration_counts) {
  zel::expressions_checker checker;
  checker.add_variable("a");
  checker.add_variable("a");
  checker.add_operator("op", 1);
  checker.add_operator("op", 2);
  EXPECT_EQ(quiet_check(checker, "op a"), 0);
  EXPECT_NE(quiet_check(checker, "a op a"), 0);
}

TEST(stringexp, deep_nesting_does_not_exhaust_the_stack) {
  zel::expressions_checker checker = small_checker();
  const int levels = 200000;
  String text = String(levels, '(') + "a" + String(levels, ')');
  EXPECT_EQ(quiet_check(checker, text), 0);
  EXPECT_EQ(quiet_check(checker, String(levels, '(') + "a"), 1 + 2 * levels + 2);
}

TEST(stringexp, Stringtype) {
  for (const char* text : {"", "a and b", "12"}) EXPECT_EQ(zel::Stringtype(text), 2);
}

}  // namespace
