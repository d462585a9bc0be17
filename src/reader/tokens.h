// Token codes shared by the .zel scanner (lex.zel) and the grammar
// (parse_zel.y): the codes are part of the reader's interface, so both sides
// take them from here; and the longest token the scanner takes, which both
// sides know too. Depends on the standard library only.
#pragma once

#include <atomic>
#include <cstddef>

// The one list of the tokens, in code order: X(stem, code, lexeme) makes the
// scanner's code stem_CODE and stands for the grammar's token stem_TOKEN,
// which parse_zel.y declares under the same code; lexeme is the display name
// that type_lexeme gives the code ("OTHER" for the tokens it leaves unnamed).
// The enum below, type_lexeme (scanner.cpp) and the grammar's checks of its
// own numbering (parse_zel.y) are made from it: a token missing from either
// side, or numbered differently, does not compile.
#define ZEL_TOKENS(X)                    \
  X(BASIC_MODEL, 258, "OTHER")           \
  X(PAR_AUTOMATA_MODEL, 259, "OTHER")    \
  X(LIGHT_ESTEREL_MODEL, 260, "OTHER")   \
  X(SYNCCHARTS_MODEL, 261, "OTHER")      \
  X(LE_VHDL_ASSIGN, 262, "OTHER")        \
  X(LE_C_ASSIGN, 263, "OTHER")           \
  X(LE_NUSMV_ASSIGN, 264, "OTHER")       \
  X(LE_LUSTRE_ASSIGN, 265, "OTHER")      \
  X(LE_ESTEREL_ASSIGN, 266, "OTHER")     \
  X(N_S, 267, "Normal Star")             \
  X(F_S, 268, "Final Star")              \
  X(DEUX_POINTS, 269, "DEUX_POINTS")     \
  X(VIRGULE, 270, "VIRGULE")             \
  X(POINT_VIRGULE, 271, "POINT_VIRGULE") \
  X(NAME, 272, "NAME")                   \
  X(TYPE, 273, "TYPE")                   \
  X(INPUT, 274, "INPUT")                 \
  X(SENSOR, 275, "SENSOR")               \
  X(OUTPUT, 276, "OUTPUT")               \
  X(LOCAL, 277, "LOCAL")                 \
  X(PRE, 278, "OTHER")                   \
  X(UNDEF, 279, "OTHER")                 \
  X(VARIABLE, 280, "VARIABLE")           \
  X(RUN, 281, "RUN")                     \
  X(FUNCTION, 282, "FUNCTION")           \
  X(CONSTANT, 283, "CONSTANT")           \
  X(ACTION, 284, "OTHER")                \
  X(STAR, 285, "STAR")                   \
  X(TRANSITION, 286, "TRANSITION")       \
  X(ENCAPSULATION, 287, "ENCAPSULATION") \
  X(TO, 288, "TO")                       \
  X(FROM, 289, "FROM")                   \
  X(BY, 290, "BY")                       \
  X(SLASH, 291, "OTHER")                 \
  X(PAR_OUVRANTE, 292, "(")              \
  X(PAR_FERMANTE, 293, ")")              \
  X(NUMBER, 294, "NUMBER")               \
  X(DNUMBER, 295, "OTHER")               \
  X(WORD, 296, "WORD")                   \
  X(STRING, 297, "STRING")

namespace zel {

enum zel_token_code : int {
  END_OF_INPUT_CODE = 0,
#define ZEL_TOKEN_CODE(stem, code, lexeme) stem##_CODE = code,
  ZEL_TOKENS(ZEL_TOKEN_CODE)
#undef ZEL_TOKEN_CODE
};

// What the scanner answers instead of a token longer than the limit below, at
// the first such token and at every later call: it is the grammar's undefined
// token, which no rule takes, so that the parse stops there.
constexpr int TOKEN_TOO_LONG_CODE = 257;

// The longest token (a word, a number, a string with its quotes, a run of
// blanks) that the scanner takes, in bytes. Its input buffer then never grows
// past about twice this size, far from the limits of its int sizes. Tests
// lower it with set_max_token_bytes, which never raises it above this
// default; the setting holds for every scanner of the process.
constexpr std::size_t kMaxTokenBytes = std::size_t{256} << 20;
namespace token_limit_internal {
// Read inline: the scanner checks it after every token it matches.
inline std::atomic<std::size_t> limit{kMaxTokenBytes};
}  // namespace token_limit_internal
inline std::size_t max_token_bytes() {
  return token_limit_internal::limit.load(std::memory_order_relaxed);
}
// Returns the previous limit; a limit of 0 counts as 1.
std::size_t set_max_token_bytes(std::size_t bytes);

// The number of tokens in the list (the end of the input not counted).
#define ZEL_TOKEN_ONE(stem, code, lexeme) +1
constexpr int kZelTokenCount = 0 ZEL_TOKENS(ZEL_TOKEN_ONE);
#undef ZEL_TOKEN_ONE

}  // namespace zel
