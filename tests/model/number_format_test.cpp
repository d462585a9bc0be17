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
  os.imbue(std::locale::classic());
  os << v;
  return os.str();
}

String formatted(double v) {
  String out;
  append_double(out, v);
  return out;
}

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
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    ASSERT_EQ(formatted(v), stream_text(v)) << v;
  }
  for (double v :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(formatted(v), stream_text(v));
  }
}

TEST(number_format, integers) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {{0, "0"}, {-1, "-1"}, {1234567, "1234567"}, {-2147483648LL, "-2147483648"}};
  for (const auto& c : cases) {
    String out = "x";
    append_int(out, c.value);
    EXPECT_EQ(out, String("x") + c.text);
  }
}

}  // namespace
}  // namespace zel
