/*
 * Runs zelFlexLexer over in-memory text and checks both things it produces: the tokens returned by
 * yylex() and the bytes no rule takes, which go to its output stream. scan() drains a fresh
 * scanner into a scan_result, which tests compare with hand-written rows or with reference_scan(),
 * a slower model built on literal_rules() and a few character tests. Other tests call yylex()
 * directly to see what happens at the end of input, past the token limit and on a failed read.
 * That limit is set by a free function, not on a scanner object, so tests change it through the
 * token_limit guard, which puts the old value back.
 */
#include "reader/scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <streambuf>
#include <vector>

namespace zel {
namespace {

// One yylex() answer: the code it returned and the exact bytes matched, so a string token keeps
// its quotes and a keyword its colon.
struct token {
  int code;
  String text;
  // Both fields count: "42" as a number and "42" as a word are different tokens. The vector
  // comparisons in the tests rely on this operator.
  bool operator==(const token& o) const { return code == o.code && text == o.text; }
};

// Lets a failed comparison print tokens readably. It sits in the same namespace as token so that
// argument-dependent lookup finds it from inside the test library.
std::ostream& operator<<(std::ostream& os, const token& t) {
  return os << "{" << t.code << ", \"" << t.text << "\"}";
}

struct scan_result {
  std::vector<token> tokens;
  String copied;  // what went to the output stream
};

// Blanks appear in neither half of the result. The input must keep each token within the token
// limit: a refusal code is not 0 and is repeated by later calls, so the loop below would not end.
scan_result scan(const String& input) {
  std::istringstream in(input);
  std::ostringstream out;
  // The scanner is given pointers to both streams, so they are declared first and outlive it.
  zelFlexLexer scanner(&in, &out);
  scan_result r;
  for (int code = scanner.yylex(); code != 0; code = scanner.yylex()) {
    // The length comes from YYLeng() because a token may hold zero bytes, at which a plain C
    // string would stop. The text is copied at once, since the next yylex() call may reuse the
    // scanner's buffer.
    r.tokens.push_back(
        {code, String(scanner.YYText(), static_cast<std::size_t>(scanner.YYLeng()))});
  }
  r.copied = out.str();
  return r;
}

// One row of the table: an input with the full token list and the copied bytes expected from it.
// The name is only a label for failure messages.
struct scan_case {
  const char* name;
  String input;
  std::vector<token> tokens;
  String copied;
};

TEST(scanner, token_table) {
  // The longest match wins, and the earlier rule wins a tie. In "1e+06" the word "1e" (2 bytes)
  // beats the number "1" (1 byte), the "+" is copied, and "06" fits number and word equally, so it
  // is a number. In "--1" the first dash starts no token and is copied, then "-1" matches. Inputs
  // and texts with a zero byte are built with an explicit length, or they would end at that byte.
  const std::vector<scan_case> cases = {
      {"empty input", "", {}, ""},
      {"blanks tabs and line feeds are skipped", " \t\n \n", {}, ""},
      {"keyword then word", "Name:demo", {{NAME_CODE, "Name:"}, {WORD_CODE, "demo"}}, ""},
      {"keyword, blank, word", "Name: demo", {{NAME_CODE, "Name:"}, {WORD_CODE, "demo"}}, ""},
      {"NS: then string", "NS:\"s\"", {{N_S_CODE, "NS:"}, {STRING_CODE, "\"s\""}}, ""},
      {"NS blank colon", "NS :", {{WORD_CODE, "NS"}, {DEUX_POINTS_CODE, ":"}}, ""},
      {"keyword needs its colon", "Input :", {{WORD_CODE, "Input"}, {DEUX_POINTS_CODE, ":"}}, ""},
      {"longer word beats keyword",
       "Inputs:",
       {{WORD_CODE, "Inputs"}, {DEUX_POINTS_CODE, ":"}},
       ""},
      {"keywords are case-sensitive",
       "input:",
       {{WORD_CODE, "input"}, {DEUX_POINTS_CODE, ":"}},
       ""},
      {"digits alone are a number", "42", {{NUMBER_CODE, "42"}}, ""},
      {"negative number", "-1", {{NUMBER_CODE, "-1"}}, ""},
      {"digits then letters are a word", "12abc", {{WORD_CODE, "12abc"}}, ""},
      {"minus digits letters", "-12abc", {{NUMBER_CODE, "-12"}, {WORD_CODE, "abc"}}, ""},
      {"trailing full stop", "1.", {{DNUMBER_CODE, "1."}}, ""},
      {"negative decimal", "-1.25", {{DNUMBER_CODE, "-1.25"}}, ""},
      {"decimal", "0.5", {{DNUMBER_CODE, "0.5"}}, ""},
      {"leading full stop", ".5", {{NUMBER_CODE, "5"}}, "."},
      {"exponent is not part of a number", "1e+06", {{WORD_CODE, "1e"}, {NUMBER_CODE, "06"}}, "+"},
      {"negative exponent", "1e-05", {{WORD_CODE, "1e"}, {NUMBER_CODE, "-05"}}, ""},
      {"minus without digit", "- 5", {{NUMBER_CODE, "5"}}, "-"},
      {"three dashes", "---", {{UNDEF_CODE, "---"}}, ""},
      {"four dashes", "----", {{UNDEF_CODE, "---"}}, "-"},
      {"three dashes then digit", "---1", {{UNDEF_CODE, "---"}, {NUMBER_CODE, "1"}}, ""},
      {"two dashes", "--", {}, "--"},
      {"two dashes then digit", "--1", {{NUMBER_CODE, "-1"}}, "-"},
      {"five dashes", "-----", {{UNDEF_CODE, "---"}}, "--"},
      {"dashes between words", "a--b", {{WORD_CODE, "a"}, {WORD_CODE, "b"}}, "--"},
      {"string over two lines", "\"a\nb\"", {{STRING_CODE, "\"a\nb\""}}, ""},
      {"no escape in strings", "\"a\\\"b\"", {{STRING_CODE, "\"a\\\""}, {WORD_CODE, "b"}}, "\""},
      {"lone double quote", "\"abc def", {{WORD_CODE, "abc"}, {WORD_CODE, "def"}}, "\""},
      {"empty string", "\"\"", {{STRING_CODE, "\"\""}}, ""},
      {"carriage returns are copied",
       "Name:\r\ndemo\r\n",
       {{NAME_CODE, "Name:"}, {WORD_CODE, "demo"}},
       "\r\r"},
      {"other bytes are copied",
       "a+b=c<d>e!f'g\\h\f\v",
       {{WORD_CODE, "a"},
        {WORD_CODE, "b"},
        {WORD_CODE, "c"},
        {WORD_CODE, "d"},
        {WORD_CODE, "e"},
        {WORD_CODE, "f"},
        {WORD_CODE, "g"},
        {WORD_CODE, "h"}},
       "+=<>!'\\\f\v"},
      {"accented letters are not word bytes",
       "caf\xc3\xa9 \xe9t\xe9",
       {{WORD_CODE, "caf"}, {WORD_CODE, "t"}},
       "\xc3\xa9\xe9\xe9"},
      {"punctuation",
       ":;,()/",
       {{DEUX_POINTS_CODE, ":"},
        {POINT_VIRGULE_CODE, ";"},
        {VIRGULE_CODE, ","},
        {PAR_OUVRANTE_CODE, "("},
        {PAR_FERMANTE_CODE, ")"},
        {SLASH_CODE, "/"}},
       ""},
      {"point list",
       "1,0 2.5,-3",
       {{NUMBER_CODE, "1"},
        {VIRGULE_CODE, ","},
        {NUMBER_CODE, "0"},
        {DNUMBER_CODE, "2.5"},
        {VIRGULE_CODE, ","},
        {NUMBER_CODE, "-3"}},
       ""},
      {"zero byte between words",
       String("a\0b", 3),
       {{WORD_CODE, "a"}, {WORD_CODE, "b"}},
       String("\0", 1)},
      {"zero byte inside a string",
       String("\"x\0y\"", 5),
       {{STRING_CODE, String("\"x\0y\"", 5)}},
       ""},
  };
  for (const scan_case& c : cases) {
    // Tokens and copied bytes are checked separately, so a byte that is silently dropped fails the
    // row even when the tokens are right. EXPECT lets the later rows run after a failure.
    const scan_result r = scan(c.input);
    EXPECT_EQ(r.tokens, c.tokens) << c.name;
    EXPECT_EQ(r.copied, c.copied) << c.name;
  }
}

// The rules of the token table that match a fixed text, in rule order.
const std::vector<std::pair<String, int>>& literal_rules() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference. A keyword beats the word inside it by length alone: "NS:" offers 3 bytes where the
  // word rule offers 2.
  static const std::vector<std::pair<String, int>> rules = {
      {"basic_model:", BASIC_MODEL_CODE},
      {"par_automata_model:", PAR_AUTOMATA_MODEL_CODE},
      {"light_esterel_model:", LIGHT_ESTEREL_MODEL_CODE},
      {"synccharts_model:", SYNCCHARTS_MODEL_CODE},
      {"vhdl_assign:", LE_VHDL_ASSIGN_CODE},
      {"c_assign:", LE_C_ASSIGN_CODE},
      {"nusmv_assign:", LE_NUSMV_ASSIGN_CODE},
      {"lustre_assign:", LE_LUSTRE_ASSIGN_CODE},
      {"esterel_assign:", LE_ESTEREL_ASSIGN_CODE},
      {"NS:", N_S_CODE},
      {"FS:", F_S_CODE},
      {":", DEUX_POINTS_CODE},
      {";", POINT_VIRGULE_CODE},
      {",", VIRGULE_CODE},
      {"(", PAR_OUVRANTE_CODE},
      {")", PAR_FERMANTE_CODE},
      {"Name:", NAME_CODE},
      {"Type:", TYPE_CODE},
      {"Input:", INPUT_CODE},
      {"Sensor:", SENSOR_CODE},
      {"Output:", OUTPUT_CODE},
      {"Local:", LOCAL_CODE},
      {"Variable:", VARIABLE_CODE},
      {"Action:", ACTION_CODE},
      {"Pre:", PRE_CODE},
      {"---", UNDEF_CODE},
      {"Star:", STAR_CODE},
      {"Encapsulation:", ENCAPSULATION_CODE},
      {"Run:", RUN_CODE},
      {"Function:", FUNCTION_CODE},
      {"Constant:", CONSTANT_CODE},
      {"Transition:", TRANSITION_CODE},
      {"To:", TO_CODE},
      {"From:", FROM_CODE},
      {"By:", BY_CODE},
      {"/", SLASH_CODE},
  };
  return rules;
}

TEST(scanner, every_keyword_with_its_colon) {
  for (const auto& [text, code] : literal_rules()) {
    // Keeps only the keywords. The size test drops ":" itself, whose stem would be empty and give
    // no word token; the last-byte test drops "---" and the other punctuation.
    if (text.size() < 2 || text.back() != ':') continue;
    EXPECT_EQ(scan(text).tokens, (std::vector<token>{{code, text}})) << text;
    // Without its colon the stem is an ordinary word.
    const String stem = text.substr(0, text.size() - 1);
    EXPECT_EQ(scan(stem).tokens, (std::vector<token>{{WORD_CODE, stem}})) << stem;
  }
}

TEST(scanner, end_of_input_is_answered_again_and_again) {
  std::istringstream in("w");
  std::ostringstream out;
  zelFlexLexer scanner(&in, &out);
  EXPECT_EQ(scanner.yylex(), WORD_CODE);
  // yylex() must go on answering 0 once the input is used up, so a caller that asks once more gets
  // neither a stale token nor an error. A yywrap() result of 1 tells a flex scanner that no
  // further input follows.
  EXPECT_EQ(scanner.yylex(), 0);
  EXPECT_EQ(scanner.yylex(), 0);
  EXPECT_EQ(scanner.yywrap(), 1);
  EXPECT_EQ(zelwrap(), 1);
}

// A token far larger than the scanner's first buffer comes out whole, and the
// tokens around it are unharmed.
TEST(scanner, token_longer_than_the_buffer) {
  // With its quotes the string token is 100002 bytes. The run of 70000 sevens fits the number and
  // word rules at the same length, so it also checks the tie at a large size.
  const String body(100000, 'x');
  const scan_result r = scan("a \"" + body + "\" b " + String(70000, '7') + " c");
  // ASSERT rather than EXPECT, because the lines below index the vector and must not run when it
  // is short.
  ASSERT_EQ(r.tokens.size(), 5u);
  EXPECT_EQ(r.tokens[0], (token{WORD_CODE, "a"}));
  EXPECT_EQ(r.tokens[1], (token{STRING_CODE, "\"" + body + "\""}));
  EXPECT_EQ(r.tokens[2], (token{WORD_CODE, "b"}));
  EXPECT_EQ(r.tokens[3], (token{NUMBER_CODE, String(70000, '7')}));
  EXPECT_EQ(r.tokens[4], (token{WORD_CODE, "c"}));
}

// Many short tokens across several buffer refills.
TEST(scanner, many_tokens_across_refills) {
  String input;
  for (int i = 0; i < 20000; ++i)
    input += "w" + std::to_string(i) + ", \"s" + std::to_string(i) + "\"\n";
  const scan_result r = scan(input);
  // Each input line gives a word, a comma and a string, so 20000 lines give 60000 tokens and line
  // i starts at index 3 * i.
  ASSERT_EQ(r.tokens.size(), 60000u);
  // A stride of 997 samples 21 lines, from 0 to 19940, spread over the whole input; the size check
  // above covers tokens lost or split in between.
  for (int i = 0; i < 20000; i += 997) {
    EXPECT_EQ(r.tokens[3 * i], (token{WORD_CODE, "w" + std::to_string(i)}));
    EXPECT_EQ(r.tokens[3 * i + 1], (token{VIRGULE_CODE, ","}));
    EXPECT_EQ(r.tokens[3 * i + 2], (token{STRING_CODE, "\"s" + std::to_string(i) + "\""}));
  }
}

// The token table applied the plain way, for comparison: at each position the
// longest match of every rule, the earliest rule on a tie; a byte no rule
// takes is copied.
scan_result reference_scan(const String& in) {
  // This model knows no token limit, so its answer matches the scanner's only for inputs whose
  // tokens stay within it.
  const std::vector<std::pair<String, int>>& literals = literal_rules();
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto word_byte = [&](char c) {
    return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  // A carriage return is not in this set, so it falls through to the copied bytes, as do form feed
  // and vertical tab.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  scan_result r;
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    if (blank(in[i])) {
      while (i < n && blank(in[i])) ++i;
      continue;
    }
    std::size_t best = 0;
    int code = 0;
    // Keeps the longest match so far. The strict comparison leaves the earlier offer in place on a
    // tie, so the order of the calls below is the rule order: for "42" NUMBER_CODE is offered
    // before WORD_CODE and stays. An offer of length 0 never wins.
    auto offer = [&](std::size_t length, int c) {
      if (length > best) {
        best = length;
        code = c;
      }
    };
    for (const auto& [text, c] : literals) {
      // compare() clips the range at the end of the input, so a text cut off there, such as "Nam",
      // compares unequal instead of reading past the end.
      if (in.compare(i, text.size(), text) == 0) offer(text.size(), c);
    }
    std::size_t j = i;
    // The minus belongs to the number only when a digit follows; k > j below checks that. A lone
    // "-" therefore makes no offer and is copied.
    if (j < n && in[j] == '-') ++j;
    std::size_t k = j;
    while (k < n && digit(in[k])) ++k;
    if (k > j) {
      offer(k - i, NUMBER_CODE);
      // The full stop needs digits before it but none after it: "1." offers 2 bytes and "-1.25"
      // offers 5, against 1 and 2 for the plain number. ".5" never gets here at its full stop.
      if (k < n && in[k] == '.') {
        std::size_t f = k + 1;
        while (f < n && digit(in[f])) ++f;
        offer(f - i, DNUMBER_CODE);
      }
    }
    std::size_t w = i;
    while (w < n && word_byte(in[w])) ++w;
    // Offered last among the rules that can tie with it. "12abc" gives 5 bytes here against 2 for
    // the number, so it is a word; "-12abc" gives 0 because a dash is not a word byte, so the
    // number "-12" is taken and "abc" follows.
    offer(w - i, WORD_CODE);
    if (in[i] == '"') {
      // The next quote closes the string whatever lies between, line feeds, backslashes and zero
      // bytes included. Without one there is no offer, and the opening quote alone is copied.
      const std::size_t close = in.find('"', i + 1);
      if (close != String::npos) offer(close + 1 - i, STRING_CODE);
    }
    // No rule matched: one byte is copied and scanning resumes at the next. Together with best
    // being at least 1 below, this moves i forward on each pass, so the loop ends.
    if (best == 0) {
      r.copied += in[i++];
      continue;
    }
    r.tokens.push_back({code, in.substr(i, best)});
    i += best;
  }
  return r;
}

// Random texts of every kind of token, stray byte, zero byte, lone double
// quote and string, short and far longer than the scanner's buffer, so that
// tokens start and end on every side of its refills and growths.
TEST(scanner, agrees_with_the_token_table_on_random_texts) {
  // The pieces are joined with no separator, so neighbours merge into new tokens: "-" before "12"
  // gives the number "-12", and "NS" before ":" gives the keyword.
  const std::vector<String> pieces = {"Name:",
                                      "NS:",
                                      "FS:",
                                      "Star:",
                                      "Transition:",
                                      "From:",
                                      "basic_model:",
                                      "c_assign:",
                                      "Input",
                                      "NS",
                                      ":",
                                      ";",
                                      ",",
                                      "(",
                                      ")",
                                      "/",
                                      "---",
                                      "-",
                                      ".",
                                      "+",
                                      "\r",
                                      "\xe9",
                                      String("\0", 1),
                                      "\"",
                                      "12",
                                      "-7",
                                      "3.25",
                                      "-0.5",
                                      "1.",
                                      "12abc",
                                      "w_1",
                                      "1e",
                                      " ",
                                      "\n",
                                      "\t",
                                      "\"\"",
                                      "\"a b\"",
                                      String("\"x\0y\"", 5),
                                      "\"two\nlines\""};
  // A fixed seed, and a plain remainder instead of a library distribution, whose results may
  // differ between standard libraries, make the texts the same on each run. A reported round
  // number can therefore be replayed.
  std::mt19937 random(20240611u);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    String input;
    // One round in ten is large, from 40000 to 79999 bytes before the last piece overshoots; the
    // others aim below 3000, and a target of 0 tests the empty input.
    const std::size_t target = round % 10 == 0 ? 40000 + pick(40000) : pick(3000);
    while (input.size() < target) {
      const std::size_t kind = pick(20);
      if (kind == 0) {
        // A long string, or a long run with no closing quote.
        String body(1 + pick(round % 10 == 0 ? 30000 : 500), 'q');
        for (char& c : body) {
          if (pick(40) == 0) c = pieces[pick(pieces.size())][0];
        }
        // Some pieces start with a quote, which would close the string early, so quotes are
        // removed from the body. The body may end up shorter than the length drawn.
        body.erase(std::remove(body.begin(), body.end(), '"'), body.end());
        // One body in four is left open. It then runs on to the next quote in a later piece, or
        // stays a lone quote if none comes.
        input += "\"" + body + (pick(4) == 0 ? "" : "\"");
      } else {
        input += pieces[pick(pieces.size())];
      }
    }
    const scan_result expected = reference_scan(input);
    const scan_result r = scan(input);
    // ASSERT ends the test at the first round that differs, which avoids printing many large token
    // lists.
    ASSERT_EQ(r.tokens, expected.tokens) << "round " << round;
    ASSERT_EQ(r.copied, expected.copied) << "round " << round;
  }
}

// A string whose closing quote sits on each side of the end of the first
// buffer, and a lone quote whose search runs through several refills to the
// end of the input before the bytes after it are scanned.
TEST(scanner, strings_across_the_first_refill) {
  for (std::size_t at = 16370; at < 16400; ++at) {
    // The opening quote is at offset at - 3 and the two letters follow, so the closing quote lands
    // exactly at offset at. The loop moves it one byte at a time through 30 positions.
    const String input = String(at - 3, ' ') + "\"" + String(2, 's') + "\" w";
    const scan_result r = scan(input);
    EXPECT_EQ(r.tokens, (std::vector<token>{{STRING_CODE, "\"ss\""}, {WORD_CODE, "w"}})) << at;
  }
  String tail;
  for (int i = 0; i < 10000; ++i) tail += " w" + std::to_string(i);
  const scan_result r = scan("a \"" + tail);
  // One "a" and the 10000 words of the tail. The quote is not a token but the only copied byte,
  // and index 10000 holds the last word, w9999.
  ASSERT_EQ(r.tokens.size(), 10001u);
  EXPECT_EQ(r.tokens[0], (token{WORD_CODE, "a"}));
  EXPECT_EQ(r.tokens[10000], (token{WORD_CODE, "w9999"}));
  EXPECT_EQ(r.copied, "\"");
}

// ---------------------------------------------------------------- the token limit

// Lowers the scanner's token limit for one test.
class token_limit {
 public:
  // set_max_token_bytes() hands back the limit it replaces, which is kept for the destructor.
  // Guards in one scope are destroyed in reverse order, so nested ones unwind to the first value.
  explicit token_limit(std::size_t bytes) : previous_(set_max_token_bytes(bytes)) {}
  ~token_limit() { set_max_token_bytes(previous_); }
  // A copy would put the old limit back a second time, possibly while another guard is still in
  // force.
  token_limit(const token_limit&) = delete;
  token_limit& operator=(const token_limit&) = delete;

 private:
  std::size_t previous_;
};

// The codes up to the first refusal, then two more calls.
std::vector<int> codes_until_refused(const String& input) {
  std::istringstream in(input);
  std::ostringstream out;
  zelFlexLexer scanner(&in, &out);
  std::vector<int> codes;
  // Has no condition of its own because the ending code must be recorded before the loop stops.
  // The input "ab" gives the word code and then three zeros.
  for (int code = scanner.yylex();; code = scanner.yylex()) {
    codes.push_back(code);
    if (code == 0 || code == TOKEN_TOO_LONG_CODE) break;
  }
  codes.push_back(scanner.yylex());
  codes.push_back(scanner.yylex());
  return codes;
}

// A token up to the limit is taken whole; one byte more and it is refused,
// as is every later call, whatever follows it. Limits below the first buffer
// (the token seen whole in the buffer) and above it (the token refused at a
// refill), for each kind of token that can be long.
TEST(scanner, tokens_longer_than_the_limit_are_refused) {
  const int too_long = TOKEN_TOO_LONG_CODE;
  for (const std::size_t limit : {std::size_t{100}, std::size_t{40000}}) {
    // Declared inside the loop, so the limit is restored before the next pass sets its own.
    const token_limit lowered(limit);
    struct limit_case {
      const char* name;
      String token;  // exactly `limit` bytes
      int code;
      String longer;  // limit + 1 bytes
    };
    // Lengths count the fixed bytes too. At limit 100 the string is 98 letters and two quotes, and
    // its longer form has 99 letters, 101 bytes in all.
    const std::vector<limit_case> cases = {
        {"word", String(limit, 'w'), WORD_CODE, String(limit + 1, 'w')},
        {"number", String(limit, '7'), NUMBER_CODE, String(limit + 1, '7')},
        {"decimal", "1." + String(limit - 2, '5'), DNUMBER_CODE, "1." + String(limit - 1, '5')},
        {"string", "\"" + String(limit - 2, 's') + "\"", STRING_CODE,
         "\"" + String(limit - 1, 's') + "\""},
    };
    for (const limit_case& c : cases) {
      const String label = String(c.name) + " at limit " + std::to_string(limit);
      const scan_result taken = scan("a " + c.token + " b");
      ASSERT_EQ(taken.tokens.size(), 3u) << label;
      EXPECT_EQ(taken.tokens[1], (token{c.code, c.token})) << label;
      // The leading "a" shows that tokens before the long one are still delivered. The "b" after
      // it must not appear, since a refusal is final for that scanner.
      EXPECT_EQ(codes_until_refused("a " + c.longer + " b"),
                (std::vector<int>{WORD_CODE, too_long, too_long, too_long}))
          << label;
    }
    // Blanks between tokens are a token too; a string never closed is
    // refused once it passes the limit instead of being taken for a lone
    // quote followed by tokens.
    EXPECT_EQ(codes_until_refused("a" + String(limit, ' ') + "b"),
              (std::vector<int>{WORD_CODE, WORD_CODE, 0, 0, 0}));
    EXPECT_EQ(codes_until_refused("a" + String(limit + 1, '\n') + "b"),
              (std::vector<int>{WORD_CODE, too_long, too_long, too_long}));
    String words;
    while (words.size() <= limit) words += " w";
    // The words hold no quote, so the search for a closing one passes the limit before the input
    // ends, and none of the words come out as tokens.
    EXPECT_EQ(codes_until_refused("a \"" + words),
              (std::vector<int>{WORD_CODE, too_long, too_long, too_long}));
  }
}

// An endless input of one letter: the scanner reads about the limit and
// stops, rather than growing its buffer until memory or its sizes run out.
class endless_letters : public std::streambuf {
 public:
  // Counts bytes handed to the stream in whole blocks, which can be more than the scanner has
  // used.
  std::size_t given() const { return given_; }

 protected:
  // Called each time the current block is used up. It hands out the same block again by resetting
  // the read pointers, and returns the first letter without consuming it, as underflow() requires.
  int_type underflow() override {
    std::fill(std::begin(block_), std::end(block_), 'x');
    setg(block_, block_, block_ + sizeof block_);
    given_ += sizeof block_;
    return 'x';
  }

 private:
  char block_[4096];
  std::size_t given_ = 0;
};

TEST(scanner, endless_token_reads_no_further_than_the_limit) {
  const std::size_t limit = 1000000;
  const token_limit lowered(limit);
  endless_letters source;
  std::istream in(&source);
  std::ostringstream out;
  zelFlexLexer scanner(&in, &out);
  EXPECT_EQ(scanner.yylex(), TOKEN_TOO_LONG_CODE);
  // The allowance of two blocks over the limit makes the bound 1008192 bytes, leaving room for
  // reads that come in whole blocks.
  EXPECT_LE(source.given(), limit + 2 * sizeof(char[4096]));
  EXPECT_EQ(scanner.yylex(), TOKEN_TOO_LONG_CODE);
}

TEST(scanner, token_limit_is_never_raised_above_its_default) {
  // A request above kMaxTokenBytes is cut down to it, and the request for 0 below becomes 1, so
  // the limit stays between 1 and the default.
  const token_limit raised(kMaxTokenBytes * 4);
  EXPECT_EQ(max_token_bytes(), kMaxTokenBytes);
  const token_limit lowered(0);
  EXPECT_EQ(max_token_bytes(), 1u);
}

// A stream whose reads fail hard.
class failing_buffer : public std::streambuf {
 protected:
  // The standard input functions of a stream catch this exception and set badbit, unless the
  // stream was told to rethrow, so the scanner meets a stream gone bad.
  int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST(scanner_death, input_failure_ends_the_process_with_status_2) {
  // The block runs in a child process, so its exit does not end the test run. The pattern is
  // anchored at both ends: the message must be all that reaches standard error.
  EXPECT_EXIT(
      {
        failing_buffer buffer;
        std::istream in(&buffer);
        std::ostringstream out;
        zelFlexLexer scanner(&in, &out);
        scanner.yylex();
      },
      ::testing::ExitedWithCode(2), "^input in flex scanner failed\n$");
}

TEST(scanner, type_lexeme_names) {
  // The codes are written as plain numbers, not constants, so renumbering a token shows up here.
  const std::vector<std::pair<int, const char*>> names = {
      {267, "Normal Star"},
      {268, "Final Star"},
      {269, "DEUX_POINTS"},
      {270, "VIRGULE"},
      {271, "POINT_VIRGULE"},
      {272, "NAME"},
      {273, "TYPE"},
      {274, "INPUT"},
      {275, "SENSOR"},
      {276, "OUTPUT"},
      {277, "LOCAL"},
      {280, "VARIABLE"},
      {281, "RUN"},
      {282, "FUNCTION"},
      {283, "CONSTANT"},
      {285, "STAR"},
      {286, "TRANSITION"},
      {287, "ENCAPSULATION"},
      {288, "TO"},
      {289, "FROM"},
      {290, "BY"},
      {292, "("},
      {293, ")"},
      {294, "NUMBER"},
      {296, "WORD"},
      {297, "STRING"},
  };
  for (const auto& [code, name] : names) EXPECT_EQ(type_lexeme(code), name) << code;
  // Covers the gaps inside the named range (278, 279, 284, 291 and 295) as well as values below
  // and above it, 0 and a negative number.
  for (int code : {0, 257, 258, 262, 266, 278, 279, 284, 291, 295, 298, -1}) {
    EXPECT_EQ(type_lexeme(code), "OTHER") << code;
  }
}

}  // namespace
}  // namespace zel
