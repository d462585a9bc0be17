#include "model/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zel {

namespace {

// Coordinates are mostly short binary fractions (the generator's are
// multiples of 0.25): a value that is a multiple of 1/256 has an exact decimal
// expansion of at most 8 fractional digits, obtained with integer arithmetic.
constexpr double kFractionScale = 256.0;
constexpr std::uint32_t kFractionMask = 255;
constexpr std::uint32_t kFifthPower8 = 390625;  // 5^8: (f / 2^8) = (f x 5^8) / 10^8
constexpr int kFractionDigits = 8;
// "%g" switches to exponent notation from 10^6 on; below it, a value with at
// most six significant digits is written exactly, in fixed notation.
constexpr double kFixedLimit = 1e6;
constexpr int kSignificantDigits = 6;

int decimal_digits(std::uint32_t v) {
  int digits = 1;
  while (v >= 10) {
    v /= 10;
    ++digits;
  }
  return digits;
}

// The decimal digits of f / 256 after the point, for every f: at most eight,
// without trailing zeros, and how many of them are significant when the
// whole part is 0 (the digits after the leading zeros).
struct fraction_text {
  char digits[kFractionDigits] = {};
  int length = 0;
  int significant = 0;
};

constexpr std::array<fraction_text, kFractionMask + 1> make_fraction_texts() {
  std::array<fraction_text, kFractionMask + 1> texts{};
  for (std::uint32_t f = 1; f <= kFractionMask; ++f) {
    std::uint32_t value = f * kFifthPower8;
    int length = kFractionDigits;
    while (value % 10 == 0) {
      value /= 10;
      --length;
    }
    fraction_text& text = texts[f];
    text.length = length;
    for (int i = length - 1; i >= 0; --i) {
      text.digits[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    int leading_zeros = 0;
    while (text.digits[leading_zeros] == '0') ++leading_zeros;
    text.significant = length - leading_zeros;
  }
  return texts;
}

constexpr std::array<fraction_text, kFractionMask + 1> kFractionTexts = make_fraction_texts();

// The exact text of v when v is a multiple of 1/256 below 10^6 in magnitude
// with at most six significant digits: then "%g" neither rounds nor switches
// to exponent notation (the smallest such non-zero value, 1/256, is above
// 10^-4), and writes the exact decimal without trailing zeros. Returns null
// for any other value.
char* write_short_binary_fraction(char* out, double v) {
  const double magnitude = std::fabs(v);
  // Also false for NaN.
  if (!(magnitude < kFixedLimit)) return nullptr;
  const double scaled = magnitude * kFractionScale;  // exact: a power of two
  const auto units = static_cast<std::uint32_t>(scaled);
  if (static_cast<double>(units) != scaled) return nullptr;

  const std::uint32_t whole = units >> kFractionDigits;
  const fraction_text& fraction = kFractionTexts[units & kFractionMask];
  const int significant =
      whole != 0 ? decimal_digits(whole) + fraction.length : fraction.significant;
  if (significant > kSignificantDigits) return nullptr;

  if (std::signbit(v)) *out++ = '-';
  out = std::to_chars(out, out + kMaxIntChars, whole).ptr;
  if (fraction.length != 0) {
    *out++ = '.';
    out = put_text(out, fraction.digits, static_cast<std::size_t>(fraction.length));
  }
  return out;
}

}  // namespace

char* write_int(char* out, int v) { return std::to_chars(out, out + kMaxIntChars, v).ptr; }

char* write_int(char* out, long long v) { return std::to_chars(out, out + kMaxIntChars, v).ptr; }

char* write_double(char* out, double v) {
  if (char* end = write_short_binary_fraction(out, v)) return end;
  // The general format with precision 6 is printf's "%g", which is what the
  // stream's num_put uses for a double under default flags; to_chars never
  // looks at the C or C++ locale.
  return std::to_chars(out, out + kMaxDoubleChars, v, std::chars_format::general, 6).ptr;
}

void append_int(std::string& out, long long v) {
  char buffer[kMaxIntChars];
  out.append(buffer, write_int(buffer, v));
}

void append_double(std::string& out, double v) {
  char buffer[kMaxDoubleChars];
  out.append(buffer, write_double(buffer, v));
}

}  // namespace zel
