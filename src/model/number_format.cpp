#include "model/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
  if (v < 10) return 1;
  if (v < 100) return 2;
  if (v < 1000) return 3;
  if (v < 10000) return 4;
  if (v < 100000) return 5;
  if (v < 1000000) return 6;
  if (v < 10000000) return 7;
  if (v < 100000000) return 8;
  if (v < 1000000000) return 9;
  return 10;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// v in decimal, two digits at a time from the right: identifiers and
// coordinates are written by the million.
char* write_unsigned(char* out, std::uint32_t v) {
  char* const end = out + decimal_digits(v);
  char* p = end;
  while (v >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    std::memcpy(p - 2, kDigitPairs + 2 * v, 2);
  } else {
    p[-1] = static_cast<char>('0' + v);
  }
  return end;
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
  out = write_unsigned(out, whole);
  if (fraction.length != 0) {
    *out++ = '.';
    // All eight bytes at once (the caller's room covers them); only the
    // significant ones count.
    std::memcpy(out, fraction.digits, kFractionDigits);
    out += fraction.length;
  }
  return out;
}

}  // namespace

char* write_int(char* out, int v) {
  if (v < 0) {
    *out++ = '-';
    // Through 64 bits, so that the lowest int has a magnitude too.
    return write_unsigned(out, static_cast<std::uint32_t>(-static_cast<long long>(v)));
  }
  return write_unsigned(out, static_cast<std::uint32_t>(v));
}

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
