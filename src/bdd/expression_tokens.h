// The tokens of receptivity expressions, shared by the parser's scanner and
// the one-pass reader of conjunctions of literals (cube_text.h), so that both
// cut and classify a text in exactly the same way. They are the tokens of
// next_Stringtoken with the blank as separator.
#pragma once

#include <cstddef>

#include "util/stringpp.h"

namespace zel {

// Token codes of the scanner; 0 is the end of the input.
enum exp_bdd_token : int {
  kExpBddEnd = 0,
  kExpBddOr = 258,
  kExpBddAnd = 259,
  kExpBddXor = 260,
  kExpBddXnor = 261,
  kExpBddNot = 264,
  kExpBddOpen = 265,
  kExpBddClose = 266,
  kExpBddOpenAngle = 267,
  kExpBddCloseAngle = 268,
  kExpBddName = 269,
  kExpBddZero = 270,
  kExpBddOne = 271,
};

namespace expression_tokens {

// The end of the token that starts at p (p < size, text[p] not a blank).
inline std::size_t token_end(const char* text, std::size_t size, std::size_t p) {
  return Stringtoken_end(text, size, p, ' ');
}

inline bool same3(const char* t, char a, char b, char c) {
  return t[0] == a && t[1] == b && t[2] == c;
}

// The class of a token's text, by exact and case-sensitive comparison
// (kExpBddEnd for the empty text).
inline int token_code(const char* t, std::size_t length) {
  switch (length) {
    case 0:
      return kExpBddEnd;
    case 1:
      switch (t[0]) {
        case '+':
        case '|':
          return kExpBddOr;
        case '.':
        case '&':
          return kExpBddAnd;
        case '!':
        case '~':
          return kExpBddNot;
        case '(':
        case '[':
          return kExpBddOpen;
        case ')':
        case ']':
          return kExpBddClose;
        case '<':
          return kExpBddOpenAngle;
        case '>':
          return kExpBddCloseAngle;
        case '0':
          return kExpBddZero;
        case '1':
          return kExpBddOne;
        default:
          return kExpBddName;
      }
    case 2:
      if ((t[0] == 'o' && t[1] == 'r') || (t[0] == 'O' && t[1] == 'R')) return kExpBddOr;
      return kExpBddName;
    case 3:
      if (same3(t, 'a', 'n', 'd') || same3(t, 'A', 'N', 'D')) return kExpBddAnd;
      if (same3(t, 'n', 'o', 't') || same3(t, 'N', 'O', 'T')) return kExpBddNot;
      if (same3(t, 'x', 'o', 'r') || same3(t, 'X', 'O', 'R')) return kExpBddXor;
      return kExpBddName;
    case 4:
      if ((t[0] == 'x' && same3(t + 1, 'n', 'o', 'r')) ||
          (t[0] == 'X' && same3(t + 1, 'N', 'O', 'R')))
        return kExpBddXnor;
      return kExpBddName;
    default:
      return kExpBddName;
  }
}

}  // namespace expression_tokens
}  // namespace zel
