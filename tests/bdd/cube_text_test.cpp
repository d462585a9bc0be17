// The one-pass reader of conjunctions of literals and the cubes built from
// literal lists: Parse_expression must give the same function, status,
// priority and messages whether the reader takes a text or the grammar does,
// over texts that are conjunctions and texts that only nearly are.
#include "bdd/cube_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::cube_reading;
using zel::read_cube_text;

// Names that look like operators or constants, and names made of one of the
// characters the prechecks look at ("/" is refused before any lookup).
const std::vector<std::string> kVariables = {"a",  "b",  "c",  "a.b", "x_1", "01", "band",
                                             "Or", "I7", "-3", "*",   "/",   "\t", " "};

// The variables decision lists are drawn from: names that extend others
// ("b" and "band"), with a dot, starting with a digit or a minus.
const std::vector<std::string> kListNames = {"a", "b", "c", "I7", "x_1", "band", "a.b", "01", "-3"};

class cube_texts : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kVariables) m.New_var_last(name);
  }

  struct outcome {
    bdd f;
    int status = 42;
    int priority = 99;
    std::string messages;
    bool operator==(const outcome& o) const {
      return f == o.f && status == o.status && priority == o.priority && messages == o.messages;
    }
  };
  outcome parse(const std::string& text, bool reader, bool with_priority) {
    m.Parse_set_cube_reading(reader);
    outcome o;
    CaptureStderr();
    o.f = with_priority ? m.Parse_expression(text, o.priority, o.status)
                        : m.Parse_expression(text, o.status);
    o.messages = GetCapturedStderr();
    m.Parse_set_cube_reading(true);
    return o;
  }
  // Both forms, with and without the reader: true when the reader took it.
  bool expect_same_either_way(const std::string& text) {
    for (bool with_priority : {false, true}) {
      outcome grammar = parse(text, false, with_priority);
      outcome reader = parse(text, true, with_priority);
      EXPECT_TRUE(grammar == reader)
          << "\"" << text << "\" " << (with_priority ? "with" : "without") << " priority: status "
          << grammar.status << " / " << reader.status << ", messages \"" << grammar.messages
          << "\" / \"" << reader.messages << "\"";
    }
    cube_reading reading;
    return read_cube_text(m, text, reading);
  }

  bddpp_manager m;
};

TEST_F(cube_texts, what_the_reader_takes) {
  struct Case {
    const char* text;
    bool taken;
    std::vector<long> literals;  // id + 1, negated for a negative literal
    bool zero;
  } cases[] = {
      {"a", true, {1}, false},
      {"not I7 and b and not c", true, {-9, 2, -3}, false},
      {"!a & ~b . NOT c AND x_1", true, {-1, -2, -3, 5}, false},
      {"not not a", true, {1}, false},
      {"not!~a", true, {-1}, false},
      {"  a  and  b  ", true, {1, 2}, false},
      {"1", true, {}, false},
      {"0", true, {}, true},
      {"a and not 1", true, {1}, true},
      {"a.b and band and Or and 01", true, {4, 7, 8, 6}, false},
      {"-3 and * and \t", true, {10, 11, 13}, false},
      {"a and not a", true, {1, -1}, false},
      {"a&b", true, {1, 2}, false},
      // Left to the grammar.
      {"", false, {}, false},
      {"   ", false, {}, false},
      {"a b", false, {}, false},
      {"a and ", false, {}, false},
      {"a and", false, {}, false},
      {"a or b", false, {}, false},
      {"(a)", false, {}, false},
      {"[a] and b", false, {}, false},
      {"<1> a", false, {}, false},
      {"a and q", false, {}, false},
      {"a and /", false, {}, false},
      {"not", false, {}, false},
  };
  for (const Case& k : cases) {
    cube_reading reading;
    ASSERT_EQ(read_cube_text(m, k.text, reading), k.taken) << "\"" << k.text << "\"";
    if (!k.taken) continue;
    EXPECT_EQ(reading.literals, k.literals) << k.text;
    EXPECT_EQ(reading.zero, k.zero) << k.text;
  }
  // A run of negations far longer than any receptivity is left to the grammar.
  std::string negations;
  for (int i = 0; i < 65; ++i) negations += "not ";
  cube_reading reading;
  EXPECT_TRUE(read_cube_text(m, negations.substr(4) + "a", reading));
  EXPECT_FALSE(read_cube_text(m, negations + "a", reading));
}

TEST_F(cube_texts, same_outcome_as_the_grammar) {
  // Hand-picked near misses first, then random texts: mostly conjunctions
  // of literals, each possibly broken by one change.
  std::vector<std::string> texts = {
      "a",           "not a",  "a and b", "a b",        "a ]",       "a )",      "a ) (",
      "a <2>",       "a and",  "a and ",  "a or b",     "a xor b",   "<2> a",    "<00> a",
      "<0> a",       "a / b",  "a and /", "/",          "(a",        "q",        "a and q",
      "   ",         "",       "1",       "0",          "not 0",     "1 and a",  "0 and q",
      "a and not a", "a  ",    "not",     "not not",    "a and not", "a.b",      "a . b",
      "a .b",        "a&b",    "a& b",    "-3 and a",   "- and a",   "a and \t", "\tand a",
      "a\tand b",    "not\ta", "nota",    "a and band", "a andb"};
  // Deep enough for the parser's stack limit: "memory exhausted".
  std::string deep;
  for (int i = 0; i < 10001; ++i) deep += "not ";
  texts.push_back(deep + "a");
  const std::vector<std::string> names = {"a",  "b",  "c", "a.b", "x_1", "01", "band", "Or",
                                          "I7", "-3", "*", "q",   "I8",  "0",  "1",    "/"};
  const std::vector<std::string> nots = {"not ", "NOT ", "!", "~", "! ", "not not ", "Not "};
  const std::vector<std::string> ands = {" and ", " AND ",   " & ",   " . ", "&",
                                         " &",    "  and  ", " And ", " and"};
  const std::vector<std::string> breaks = {" or c", " ]",   " )", "(",  " b",   " ",
                                           "  ",    "/",    "\t", " <", " and", " xor a",
                                           "<1> ",  " not", "[",  "0 ", " 1",   " and (b)"};
  std::mt19937 rng(2024);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int factors = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int k = 0; k < factors; ++k) {
      if (k > 0) text += chance(92) ? " and " : pick(ands);
      if (chance(40)) text += chance(80) ? "not " : pick(nots);
      text += chance(85) ? pick({"a", "b", "c", "I7"}) : pick(names);
    }
    if (chance(30)) {
      const std::string broken = pick(breaks);
      if (chance(50)) {
        text += broken;
      } else {
        text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng), broken);
      }
    }
    if (chance(10)) text = " " + text;
    texts.push_back(text);
  }
  int taken = 0, left = 0;
  for (const std::string& text : texts) (expect_same_either_way(text) ? taken : left)++;
  // Both paths were exercised at length.
  EXPECT_GT(taken, 1000);
  EXPECT_GT(left, 500);
}

TEST_F(cube_texts, a_reader_with_memory_reads_as_the_reader_without) {
  // Decision lists as the generator writes them, whose texts share their
  // beginnings, with changes anywhere in some texts: a blank more, another
  // synonym, a name that extends another ("b" and "band"), a cut in the
  // middle of a token, a tail the grammar must take.
  const std::vector<std::string>& names = kListNames;
  const std::vector<std::string> changes = {" ",     "  ", "and", "nd", "not ", "!", " & ",
                                            " or b", "b",  "1",   "0",  "q",    "(", "/"};
  std::mt19937 rng(17);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  zel::cube_text_reader reader;
  auto expect_same = [&](const std::string& text) {
    cube_reading remembered, fresh;
    const bool by_reader = reader.read(m, text, remembered);
    EXPECT_EQ(by_reader, read_cube_text(m, text, fresh)) << "\"" << text << "\"";
    if (by_reader) {
      EXPECT_EQ(remembered.literals, fresh.literals) << "\"" << text << "\"";
      EXPECT_EQ(remembered.zero, fresh.zero) << "\"" << text << "\"";
    }
    return by_reader;
  };
  // Texts that agree up to where a token of the first one ended without a
  // blank: what follows decides what that token was.
  const std::vector<std::vector<std::string>> pairs = {
      {"not a and!b and c", "not a andx_1 and c"},
      {"not a and!b and c", "not a and!b andc"},
      {"a and b and c", "a and band and c"},
      {"a and b and c", "a and b  and c"},
      {"a &b and c", "a &&b and c"},
      {"not a and not b and c", "not a and not b and not c and I7"},
      {"not a and not b and not c and I7", "not a and not b and c"},
      {"not a and not b and not c and I7", "not a and not b and not c and I7 or b"},
  };
  for (const std::vector<std::string>& sequence : pairs) {
    reader.forget();
    for (const std::string& text : sequence) expect_same(text);
  }
  int taken = 0;
  for (int list = 0; list < 300; ++list) {
    std::vector<std::string> order = names;
    std::shuffle(order.begin(), order.end(), rng);
    order.resize(1 + below(order.size()));
    std::vector<std::string> texts;
    std::string prefix;
    for (const std::string& name : order) {
      texts.push_back(prefix + name);
      prefix += "not " + name + " and ";
    }
    texts.push_back(prefix.substr(0, prefix.size() - 5));
    std::shuffle(texts.begin(), texts.end(), rng);
    for (std::string& text : texts) {
      if (below(4) == 0) text.insert(below(text.size() + 1), changes[below(changes.size())]);
      if (below(8) == 0) text.erase(below(text.size() + 1));
      taken += expect_same(text);
    }
  }
  EXPECT_GT(taken, 1000);
  // Forgotten, the reader starts afresh: in another manager the same names
  // are other variables.
  bddpp_manager other;
  for (const char* name : {"c", "b", "a"}) other.New_var_last(name);
  cube_reading first;
  ASSERT_TRUE(reader.read(m, "not a and not b and c", first));
  reader.forget();
  cube_reading second;
  ASSERT_TRUE(reader.read(other, "not a and not b and c", second));
  EXPECT_EQ(second.literals, (std::vector<long>{-3, -2, 1}));
}

TEST_F(cube_texts, a_reader_of_pieces_reads_as_the_reader_of_whole_texts) {
  // Texts as a block of texts keeps them: the first bytes of a base (a head,
  // cut anywhere: at a factor, inside a token, between blanks, the whole
  // base) and a tail of their own. Bases of the generator's form, some
  // changed; texts of two bases interleaved; a base given alone.
  const std::vector<std::string>& names = kListNames;
  const std::vector<std::string> tails = {"a", "c",     "I7", "band", "",      " ",   "b or c",
                                          "0", "not 1", "x",  "nd b", "b and", "(a)", "a  "};
  std::mt19937 rng(29);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  zel::cube_text_reader reader;
  int taken = 0, resumed = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> bases(2);
    for (std::string& base : bases) {
      std::vector<std::string> order = names;
      std::shuffle(order.begin(), order.end(), rng);
      order.resize(1 + below(order.size()));
      for (const std::string& name : order) {
        // Now and then a constant: "0" makes the whole text zero.
        const std::string factor = below(6) == 0 ? (below(2) == 0 ? "0" : "not 0") : "not " + name;
        base += (base.empty() ? "" : " and ") + factor;
      }
      if (below(5) == 0) base.insert(below(base.size() + 1), tails[below(tails.size())]);
    }
    for (int k = 0; k < 12; ++k) {
      const std::string& base = bases[below(2)];
      // Mostly heads that end where a factor starts, as the generator cuts them.
      std::size_t cut = below(base.size() + 1);
      if (below(3) != 0) {
        std::size_t at = base.find(" and ", cut);
        cut = at == std::string::npos ? base.size() : at + 5;
      }
      const std::string_view head(base.data(), cut);
      const std::string tail = cut == base.size() && below(2) ? "" : tails[below(tails.size())];
      const std::string whole = std::string(head) + tail;
      cube_reading in_pieces, fresh;
      const bool by_pieces = reader.read(m, head, tail, in_pieces);
      const bool alone = read_cube_text(m, whole, fresh);
      ASSERT_EQ(by_pieces, alone) << "\"" << head << "\" + \"" << tail << "\"";
      if (alone) {
        EXPECT_EQ(in_pieces.literals, fresh.literals) << "\"" << whole << "\"";
        EXPECT_EQ(in_pieces.zero, fresh.zero) << "\"" << whole << "\"";
        ++taken;
        resumed += cut > 0 && !tail.empty();
      }
    }
    reader.forget();
  }
  EXPECT_GT(taken, 1000);
  EXPECT_GT(resumed, 500);
}

TEST(literal_lists, same_cube_as_the_conjunction) {
  // Variables inserted before others, so that ids and indexes differ.
  bddpp_manager m;
  for (const char* name : {"a", "b", "c", "d"}) m.New_var_last(name);
  m.New_var_before(0, "e");
  m.New_var_before(2, "f");
  m.New_var_after(5, "g");
  const long vars = m.var_count;
  std::mt19937 rng(5);
  for (int round = 0; round < 500; ++round) {
    std::vector<long> literals;
    const int count = std::uniform_int_distribution<int>(0, 9)(rng);
    bdd expected = m.Bdd_one();
    for (int k = 0; k < count; ++k) {
      long id = std::uniform_int_distribution<long>(0, vars - 1)(rng);
      bool positive = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
      literals.push_back(positive ? id + 1 : -(id + 1));
      bdd x = m.Bdd_var_by_id(id);
      expected = m.Bdd_and(expected, positive ? x : m.Bdd_not(x));
    }
    EXPECT_EQ(m.Literal_list_to_bdd(literals.data(), literals.size()), expected);
  }
  expect_invariants(m);
  // A wide range of indexes with few literals takes the sorting path.
  bddpp_manager wide;
  for (int i = 0; i < 200; ++i) wide.New_var_last("v" + std::to_string(i));
  std::vector<long> sparse = {200, -1, 100};
  bdd cube = wide.Literal_list_to_bdd(sparse.data(), sparse.size());
  bdd expected = wide.Bdd_and(wide.Bdd_and(wide.Bdd_var_by_id(199), wide.Bdd_var_by_id(99)),
                              wide.Bdd_not(wide.Bdd_var_by_id(0)));
  EXPECT_EQ(cube, expected);
  expect_invariants(wide);
}

}  // namespace
}  // namespace zel_test
