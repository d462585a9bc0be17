// The tokens of receptivity expressions, shared by the parser's scanner and
// the one-pass reader of conjunctions of literals (cube_text.h), so that both
// cut and classify a text in exactly the same way. They are the tokens of
// next_Stringtoken with the blank as separator.
//
// Internal to src/bdd: the scanner (parse_exp_bdd.cpp), the grammar
// (parse_exp_bdd.y) and the one-pass reader (cube_text.cpp) include it, and
// the tests of the scanner.
#pragma once

#include <cstddef>

#include "util/stringpp.h"

// The one list of the grammar's tokens, in code order: X(name, symbol, code)
// makes the scanner's code kExpBdd<name> and stands for the token that
// parse_exp_bdd.y declares as "%token symbol code". The enum below and the
// grammar's checks of its own numbering (at the end of parse_exp_bdd.y) are
// made from it: a token missing from either side, or numbered differently,
// does not compile.
#define ZEL_EXP_BDD_TOKENS(X)     \
  X(Or, OR, 258)                  \
  X(And, AND, 259)                \
  X(Xor, XOR, 260)                \
  X(Xnor, XNOR, 261)              \
  X(Not, NOT, 264)                \
  X(Open, OPEN, 265)              \
  X(Close, CLOSE, 266)            \
  X(OpenAngle, OPEN_ANGLE, 267)   \
  X(CloseAngle, CLOSE_ANGLE, 268) \
  X(Name, NAME, 269)              \
  X(Zero, ZERO, 270)              \
  X(One, ONE, 271)

namespace zel {

// Token codes of the scanner; 0 is the end of the input.
enum exp_bdd_token : int {
  kExpBddEnd = 0,
#define ZEL_EXP_BDD_TOKEN_CODE(name, symbol, code) kExpBdd##name = code,
  ZEL_EXP_BDD_TOKENS(ZEL_EXP_BDD_TOKEN_CODE)
#undef ZEL_EXP_BDD_TOKEN_CODE
};

// The number of tokens in the list (the end of the input not counted).
#define ZEL_EXP_BDD_TOKEN_ONE(name, symbol, code) +1
constexpr int kExpBddTokenCount = 0 ZEL_EXP_BDD_TOKENS(ZEL_EXP_BDD_TOKEN_ONE);
#undef ZEL_EXP_BDD_TOKEN_ONE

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
