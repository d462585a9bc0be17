// The receptivity expression parser: tokens, precedence and associativity,
// the priority prefix, early success, refusals with their messages, the stack
// limit, and name lookup by creation name.
#include "bdd/parse_exp_bdd.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <string>
#include <vector>

// The scanner's token codes, internal to src/bdd, tested here on purpose.
#include "bdd/expression_tokens.h"
#include "bdd_test_support.h"
#include "util/stringpp.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Variables a, b, c at ids 0, 1, 2, and names that look like something else.
class expressions : public testing::Test {
 protected:
  void SetUp() override {
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
    m.New_var_last("a.b");
    m.New_var_last("x_1");
    m.New_var_last("01");
    m.New_var_last("band");
    m.New_var_last("Or");
  }
  table T(const bdd& f) { return truth_table(f); }

  struct outcome {
    bdd f;
    int status;
    int priority;
    std::string messages;
  };
  outcome parse2(const std::string& text, int status_before = 42) {
    outcome o{bdd(), status_before, 0, ""};
    CaptureStderr();
    o.f = m.Parse_expression(text, o.status);
    o.messages = GetCapturedStderr();
    return o;
  }
  outcome parse3(const std::string& text, int status_before = 42) {
    outcome o{bdd(), status_before, 99, ""};
    CaptureStderr();
    o.f = m.Parse_expression(text, o.priority, o.status);
    o.messages = GetCapturedStderr();
    return o;
  }

  bddpp_manager m;
  bdd a, b, c;
};

TEST_F(expressions, functions_precedence_and_synonyms) {
  const table A = literal_table(0), B = literal_table(1), C = literal_table(2);
  const table ab = A & B;
  struct Case {
    const char* text;
    table expected;
  } cases[] = {
      {"a and b or not c", ab | ~C},
      {"a & b | !c", ab | ~C},
      {"a . b + ~c", ab | ~C},
      {"a AND b OR NOT c", ab | ~C},
      {"a or b and c", A | (B & C)},
      {"not a and b", ~A & B},
      {"a or b xor c", (A | B) ^ C},
      {"a xor b or c", (A ^ B) | C},
      {"a XOR b xnor c", ~((A ^ B) ^ C)},
      {"a xnor b", ~(A ^ B)},
      {"a XNOR b", ~(A ^ B)},
      {"a xor b and c", A ^ (B & C)},
      {"[a or b] and c", (A | B) & C},
      {"(a or b) and c", (A | B) & C},
      {"[(a or b)] and c", (A | B) & C},
      {"not not a", A},
      {"! ~ NOT a", ~A},
      {"not (a or b)", ~(A | B)},
      {"1", all_ones()},
      {"0", table()},
      {"a and 1", A},
      {"a or 0", A},
      {"a and not a", table()},
      {"((((a))))", A},
      {"  a  or   b  ", A | B},
      {"a|b", A | B},
      {"a&!b", A & ~B},
      {"(a)and(b)", ab},
  };
  for (const Case& k : cases) {
    outcome o = parse2(k.text);
    EXPECT_EQ(o.status, 0) << k.text;
    EXPECT_EQ(o.messages, "") << k.text;
    EXPECT_EQ(T(o.f), k.expected) << k.text;
  }
}

TEST_F(expressions, words_are_names_not_operators) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"a.b", "a.b"},    // the full stop joins a word
      {"x_1", "x_1"},    //
      {"01", "01"},      // only "0" and "1" are constants
      {"band", "band"},  // "and" inside a word
      {"Or", "Or"},      // operators are case-sensitive
  };
  for (const Case& k : cases) {
    outcome o = parse2(k.text);
    EXPECT_EQ(o.status, 0) << k.text;
    EXPECT_EQ(o.f, m.Bdd_var_by_name(k.name)) << k.text;
  }
  // "a.b" is the variable of that name, not a conjunction.
  EXPECT_NE(parse2("a.b").f, m.Bdd_and(a, b));
  EXPECT_EQ(parse2("a . b").f, m.Bdd_and(a, b));
}

TEST_F(expressions, early_success_after_a_complete_line) {
  // The token after a complete line ends the parse; neither it nor the rest
  // is examined, not even an undeclared name or an unbalanced bracket.
  for (const char* text : {"a b", "a ]", "a undeclared", "a <2>", "a ] ] [", "a\tand b", "a b c d",
                           "a and b c", "(a or b) c"}) {
    outcome o = parse2(text);
    EXPECT_EQ(o.status, 0) << text;
    EXPECT_EQ(o.messages, "") << text;
  }
  EXPECT_EQ(parse2("a b").f, a);
  EXPECT_EQ(parse2("a <2>").f, a);
  EXPECT_EQ(parse2("a and b c").f, m.Bdd_and(a, b));
  EXPECT_EQ(parse2("(a or b) c").f, m.Bdd_or(a, b));
  // A tab is no separator: it is a token of its own, and ends the line.
  EXPECT_EQ(parse2("a\tand b").f, a);
}

TEST_F(expressions, priority_prefix) {
  struct Case {
    const char* text;
    int priority;
  } accepted[] = {
      {"<2> a", 2},      {"< 2 > a", 2},      {"<2>a", 2},
      {"<other> a", -1}, {"<default> a", -1}, {"<00> a", 0},
      {"<007> a", 7},    {"<1> a", 1},        {"<2147483647> a", 2147483647},
  };
  for (const Case& k : accepted) {
    outcome o = parse3(k.text);
    EXPECT_EQ(o.status, 0) << k.text;
    EXPECT_EQ(o.priority, k.priority) << k.text;
    EXPECT_EQ(o.f, a) << k.text;
    EXPECT_EQ(o.messages, "") << k.text;
  }
  EXPECT_EQ(parse3("<other> a and b").f, m.Bdd_and(a, b));
  // Without a prefix the priority is 0.
  outcome plain = parse3("a or b");
  EXPECT_EQ(plain.priority, 0);
  EXPECT_EQ(plain.f, m.Bdd_or(a, b));

  // The two-argument form refuses every non-zero priority, and accepts 0.
  for (const char* text : {"<2> a", "<other> a", "<1> a"}) {
    outcome o = parse2(text);
    EXPECT_EQ(o.status, 1) << text;
    EXPECT_EQ(o.f, m.Bdd_zero()) << text;
    EXPECT_EQ(o.messages, "PARSING ERROR about expression: \"" + std::string(text) +
                              "\": unknown symbols '<' and '>' \n");
  }
  outcome zero_prefix = parse2("<00> a");
  EXPECT_EQ(zero_prefix.status, 0);
  EXPECT_EQ(zero_prefix.f, a);
}

TEST_F(expressions, refusals_and_their_messages) {
  struct Case {
    const char* text;
    int status;
    const char* messages;
  } cases[] = {
      {"a and", 1, "syntax error\nPARSING ERROR about expression: \"a and\"\n"},
      {"and a", 1, "syntax error\nPARSING ERROR about expression: \"and a\"\n"},
      {"a or", 1, "syntax error\nPARSING ERROR about expression: \"a or\"\n"},
      {"not", 1, "syntax error\nPARSING ERROR about expression: \"not\"\n"},
      {"[a or b and c", 1, "syntax error\nPARSING ERROR about expression: \"[a or b and c\"\n"},
      {"(a or b] and c", 1,
       "PARSING ERROR about expression: \"(a or b] and c\": bad parenthesing!\n"},
      {"a)", 1, "PARSING ERROR about expression: \"a)\": bad parenthesing!\n"},
      {"a / b", 1, "PARSING ERROR about expression: \"a / b\": / char detection!\n"},
      // The slash is looked for before the brackets are counted.
      {"(a / b", 1, "PARSING ERROR about expression: \"(a / b\": / char detection!\n"},
      {"q", 1,
       "parsing error in expression: name \"q\" not identificated ...\n"
       "PARSING ERROR about expression: \"q\"\n"},
      {"a and I0", 1,
       "parsing error in expression: name \"I0\" not identificated ...\n"
       "PARSING ERROR about expression: \"a and I0\"\n"},
      // Blanks only: the scanner gives one blank, an unknown name.
      {"   ", 1,
       "parsing error in expression: name \" \" not identificated ...\n"
       "PARSING ERROR about expression: \"   \"\n"},
      // After the last operand's operator, the trailing blank is a name too.
      {"a and ", 1,
       "parsing error in expression: name \" \" not identificated ...\n"
       "PARSING ERROR about expression: \"a and \"\n"},
      {"<0> a", 1,
       "parsing error in expression: \"0\" is not a correct priority value ...\n"
       "PARSING ERROR about expression: \"<0> a\"\n"},
      {"<x> a", 1,
       "parsing error in expression: name \"x\" is not a correct priority value ...\n"
       "PARSING ERROR about expression: \"<x> a\"\n"},
      {"<-1> a", 1,
       "parsing error in expression: name \"-1\" is not a correct priority value ...\n"
       "PARSING ERROR about expression: \"<-1> a\"\n"},
      // Past the range of int: refused rather than wrapped to a small value.
      {"<4294967295> a", 1,
       "parsing error in expression: name \"4294967295\" is not a correct priority value ...\n"
       "PARSING ERROR about expression: \"<4294967295> a\"\n"},
      {"<2 a", 1, "syntax error\nPARSING ERROR about expression: \"<2 a\"\n"},
      {"<> a", 1, "syntax error\nPARSING ERROR about expression: \"<> a\"\n"},
      {"a ( b", 1, "PARSING ERROR about expression: \"a ( b\": bad parenthesing!\n"},
  };
  for (const Case& k : cases) {
    for (bool with_priority : {false, true}) {
      outcome o = with_priority ? parse3(k.text) : parse2(k.text);
      EXPECT_EQ(o.status, k.status) << k.text;
      EXPECT_EQ(o.f, m.Bdd_zero()) << k.text;
      EXPECT_EQ(o.messages, k.messages) << k.text;
      if (with_priority) {
        EXPECT_EQ(o.priority, 0) << k.text;
      }
    }
  }
}

TEST_F(expressions, empty_text_leaves_the_status_alone) {
  outcome two = parse2("", 42);
  EXPECT_EQ(two.status, 42);
  EXPECT_EQ(two.f, m.Bdd_zero());
  EXPECT_EQ(two.messages, "");
  outcome three = parse3("", 42);
  EXPECT_EQ(three.status, 42);
  EXPECT_EQ(three.priority, 0);
  EXPECT_EQ(three.f, m.Bdd_zero());
  EXPECT_EQ(three.messages, "");
}

TEST_F(expressions, names_are_looked_up_by_creation_name) {
  m.Rename_var("alpha", "a");
  outcome display = parse2("alpha and b");
  EXPECT_EQ(display.status, 1);
  EXPECT_EQ(display.messages,
            "parsing error in expression: name \"alpha\" not identificated ...\n"
            "PARSING ERROR about expression: \"alpha and b\"\n");
  outcome creation = parse2("a and b");
  EXPECT_EQ(creation.status, 0);
  EXPECT_EQ(creation.f, m.Bdd_and(a, b));
}

TEST_F(expressions, stack_limit) {
  // Each "not" holds one entry of the parse stack: 9,000 fit (the stacks grow
  // from 200 entries), 10,000 do not.
  auto nots = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "not ";
    return text + "a";
  };
  outcome deep = parse2(nots(9000));
  EXPECT_EQ(deep.status, 0);
  EXPECT_EQ(deep.f, a);
  outcome too_deep = parse2(nots(10000));
  EXPECT_EQ(too_deep.status, 2);
  EXPECT_EQ(too_deep.f, m.Bdd_zero());
  EXPECT_EQ(too_deep.messages.substr(0, 17), "memory exhausted\n");

  std::string brackets = std::string(5000, '(') + "a or b" + std::string(5000, ')');
  outcome nested = parse2(brackets);
  EXPECT_EQ(nested.status, 0);
  EXPECT_EQ(nested.f, m.Bdd_or(a, b));
}

TEST_F(expressions, long_texts) {
  // A long conjunction and disjunction, as the generator writes for states
  // with many inputs: 200,000 tokens, parsed in one pass.
  std::string text = "a";
  for (int i = 0; i < 50000; ++i) text += (i % 2 ? " and not c" : " or b");
  outcome o = parse2(text);
  EXPECT_EQ(o.status, 0);
  // a or (b and not c) or (b and not c) ...
  EXPECT_EQ(T(o.f), literal_table(0) | (literal_table(1) & ~literal_table(2)));
}

TEST(expression_tokens, codes) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"or", 258},  {"OR", 258},  {"+", 258},   {"|", 258},   {"and", 259},  {"AND", 259},
      {".", 259},   {"&", 259},   {"xor", 260}, {"XOR", 260}, {"xnor", 261}, {"XNOR", 261},
      {"not", 264}, {"NOT", 264}, {"!", 264},   {"~", 264},   {"(", 265},    {"[", 265},
      {")", 266},   {"]", 266},   {"<", 267},   {">", 268},   {"0", 270},    {"1", 271},
      {"01", 269},  {"Or", 269},  {"And", 269}, {"Not", 269}, {"I0", 269},   {" ", 269},
      {"-", 269},   {"-3", 269},  {"\t", 269},  {"*", 269},   {"10", 269},   {"", 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(zel::exp_bdd_token_code(k.text, std::string(k.text).size()), k.code) << k.text;
}

// The scanner walks its input by position: it must give exactly the tokens
// that next_Stringtoken gives when the rest is copied after each token.
TEST(expression_tokens, same_tokens_as_next_Stringtoken) {
  std::vector<std::string> texts = {
      "a and b or not c",  "  <2>  a.b&!c ",   "[x_1 | -3.5] -", "a\tb\n c", "   ", "a",
      "not(I0 >= -1.5)  ", "@,.a b--1.2.3 -x", "((a))",          ""};
  std::mt19937 rng(11);
  const std::string alphabet = "ab1_.,@- ()[]<>!~&|+\t/x0\xe9\x8c\n";
  for (int i = 0; i < 300; ++i) {
    std::string text;
    int length = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int j = 0; j < length; ++j)
      text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    texts.push_back(text);
  }
  bddpp_manager m;
  for (const std::string& text : texts) {
    zel::class_exp_bdd_parser parser(&m);
    parser.input = text;
    parser.position = 0;
    std::string rest = text;
    for (int guard = 0; guard <= static_cast<int>(text.size()) + 1; ++guard) {
      std::string expected = zel::next_Stringtoken(rest, ' ', rest);
      int code = parser.scan();
      ASSERT_EQ(parser.token, expected) << "in \"" << text << "\"";
      ASSERT_EQ(text.substr(parser.token_begin, parser.token.size()), parser.token);
      EXPECT_EQ(code, zel::exp_bdd_token_code(expected.data(), expected.size()));
      if (code == zel::kExpBddEnd) break;
    }
    EXPECT_EQ(parser.position, text.size()) << "in \"" << text << "\"";
  }
}

TEST(expression_parser, object) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  {
    zel::class_exp_bdd_parser parser(&m);
    EXPECT_EQ(zel::current_exp_bdd_parser, &parser);
    EXPECT_EQ(parser.prio(), 0);
    EXPECT_EQ(parser.bddexpression(), m.Bdd_zero());
    EXPECT_EQ(parser.parse("<3> a xor b"), 0);
    EXPECT_EQ(parser.prio(), 3);
    EXPECT_EQ(parser.bddexpression(), m.Bdd_xor(a, b));
    // The parser can be used again; a failure leaves no result.
    CaptureStderr();
    EXPECT_EQ(parser.parse("a xor"), 1);
    EXPECT_EQ(GetCapturedStderr(), "syntax error\n");
    EXPECT_EQ(parser.bddexpression(), m.Bdd_zero());
  }
  // A released parser is no longer reachable: a parse without one fails
  // with a message instead of reading freed memory.
  EXPECT_EQ(zel::current_exp_bdd_parser, nullptr);
  CaptureStderr();
  EXPECT_EQ(zel::exp_bddparse(), 1);
  EXPECT_NE(GetCapturedStderr(), "");
  EXPECT_EQ(zel::exp_bddlex(), 0);
}

}  // namespace
}  // namespace zel_test

namespace zel_test {
namespace {

// Threads that each hold a manager of their own parse side by side (the
// determinism tests of automata built on several threads): every parse gives
// what it gives alone. Texts with brackets and "or" go through the grammar,
// not the one-pass reader of conjunctions.
TEST(expression_parser, threads_parse_side_by_side) {
  const std::vector<std::string> texts = {
      "(a or b) and not c", "not (a and b) or c", "a xor (b or not c)",
      "((a)) and (b or (c and not a))", "a or (b and c) or not (a or c)",
  };
  // Each text's truth table in the first round; a failed parse, or a later
  // round that differs from the first, is a mismatch.
  struct parses {
    std::vector<table> tables;
    int mismatches = 0;
  };
  auto parse_all = [&texts](int rounds, parses& out) {
    bddpp_manager m;
    m.New_var_last("a");
    m.New_var_last("b");
    m.New_var_last("c");
    for (int r = 0; r < rounds; ++r) {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        int status = 1;
        const table t = truth_table(m.Parse_expression(texts[i], status));
        if (r == 0) out.tables.push_back(t);
        if (status != 0 || out.tables[i] != t) ++out.mismatches;
      }
    }
  };
  parses alone, first, second;
  parse_all(1, alone);
  ASSERT_EQ(alone.mismatches, 0);
  std::thread one([&] { parse_all(3000, first); });
  std::thread two([&] { parse_all(3000, second); });
  one.join();
  two.join();
  EXPECT_EQ(first.tables, alone.tables);
  EXPECT_EQ(second.tables, alone.tables);
  EXPECT_EQ(first.mismatches, 0);
  EXPECT_EQ(second.mismatches, 0);
}

}  // namespace
}  // namespace zel_test
