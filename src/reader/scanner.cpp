/*
 * Swaps the process-wide token limit and names token codes through a switch expanded from
 * ZEL_TOKENS.
 */
#include "reader/scanner.h"

#include <algorithm>
#include <atomic>

namespace zel {

std::size_t set_max_token_bytes(std::size_t bytes) {
  // Relaxed order is enough: the limit guards no other data.
  return token_limit_internal::limit.exchange(std::clamp<std::size_t>(bytes, 1, kMaxTokenBytes),
                                              std::memory_order_relaxed);
}

String type_lexeme(int code) {
  switch (code) {
#define ZEL_TOKEN_LEXEME(stem, code, lexeme) \
  case stem##_CODE:                          \
    return lexeme;
    // One case per entry, so a duplicated code does not compile.
    ZEL_TOKENS(ZEL_TOKEN_LEXEME)
#undef ZEL_TOKEN_LEXEME
    default:
      return "OTHER";
  }
}

int zelwrap() { return 1; }

}  // namespace zel
