/*
 * Checks the text that append_double and append_int add to a String. Doubles are compared in two
 * ways: with literal texts, and with what a default-formatted ostringstream prints for the same
 * value. The stream is the reference for hand-picked edge values and for two runs of 20000 random
 * ones, whose generators have fixed seeds so that a failure can be repeated.
 */
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <sstream>

#include "util/lists.h"

namespace zel {
namespace {

String stream_text(double v) {
  std::ostringstream os;
  // A new stream starts with the global locale; the classic one pins the decimal point to '.' and
  // leaves digits ungrouped.
  os.imbue(std::locale::classic());
  os << v;
  return os.str();
}

String formatted(double v) {
  String out;
  append_double(out, v);
  return out;
}

// The texts have at most six significant digits: 999999 fits, but 999999.5 rounds up to 1000000,
// whose seventh digit brings in the exponent form.
TEST(number_format, documented_examples) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{3, "3"},
               {5.5, "5.5"},
               {2.25, "2.25"},
               {1.0 / 3, "0.333333"},
               {1000000, "1e+06"},
               {0.00001, "1e-05"},
               {0.0001, "0.0001"},
               {999999, "999999"},
               {1234567.8, "1.23457e+06"},
               {0.1, "0.1"},
               {-0.5, "-0.5"},
               {0, "0"},
               {-0.0, "-0"},
               {999999.5, "1e+06"},
               {1e100, "1e+100"},
               {-2.5e-300, "-2.5e-300"}};
  for (const auto& c : cases) EXPECT_EQ(formatted(c.value), c.text) << c.text;
}

TEST(number_format, same_text_as_a_default_stream) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 20000; ++i) {
    // Scaling by a random power of ten gives small magnitudes as much weight as large ones, so
    // both plain and exponent notation come up.
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(formatted(v), stream_text(v)) << v;
  }
  // Comparing texts rather than numbers lets NaN take part, as it is unequal to itself.
  for (double v :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(formatted(v), stream_text(v));
  }
}

// Short binary fractions are written without the general formatter; around
// the limits of that path (six significant digits, 10^6, 10^-4, the sign)
// the text must still be the stream's.
TEST(number_format, short_binary_fractions_match_a_default_stream) {
  const double edges[] = {999999.75, 999999.5,  999999,    999998.25, 123456.5,  123456.25,
                          99999.75,  99999.5,   100000.25, 12345.625, 0.0001,    1e6,
                          1e6 + 0.5, 0.5,       0.25,      0.125,     1.0 / 256, 1.0 / 512,
                          3.0 / 256, 1.0 / 128, 0.0,       -0.0,      -0.5,      -999999.75,
                          -123456.5, -2.25,     4194304,   1048575.75};
  for (double v : edges) EXPECT_EQ(formatted(v), stream_text(v)) << v;
  EXPECT_EQ(formatted(123456.5), "123456");  // a tie, rounded to even
  EXPECT_EQ(formatted(-0.0), "-0");

  // k / 2^j for random k and j, both signs, around every magnitude the path
  // accepts or turns down.
  std::mt19937_64 random(1789);
  std::uniform_int_distribution<long long> numerator(0, 1LL << 31);
  std::uniform_int_distribution<int> shift(0, 14);
  for (int i = 0; i < 20000; ++i) {
    const long long k = numerator(random) >> shift(random);
    // ldexp only changes the exponent, so v is exactly k / 2^j: 5 with a shift of 2 gives 1.25.
    // Odd rounds are negative, and a k of 0 then gives -0.0.
    const double v = std::ldexp(static_cast<double>(k), -shift(random)) * (i % 2 ? -1 : 1);
    ASSERT_EQ(formatted(v), stream_text(v)) << v;
  }
}

TEST(number_format, integers) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{0, "0"}, {-1, "-1"}, {1234567, "1234567"}, {-2147483648LL, "-2147483648"}};
  for (const auto& c : cases) {
    // The leading "x" shows that the digits go after what the String already holds.
    String out = "x";
    append_int(out, c.value);
    EXPECT_EQ(out, String("x") + c.text);
  }
}

}  // namespace
}  // namespace zel
