#include "reader/scanner.h"

namespace zel {

String type_lexeme(int code) {
  switch (code) {
#define ZEL_TOKEN_LEXEME(stem, code, lexeme) \
  case stem##_CODE:                          \
    return lexeme;
    ZEL_TOKENS(ZEL_TOKEN_LEXEME)
#undef ZEL_TOKEN_LEXEME
    default:
      return "OTHER";
  }
}

int zelwrap() { return 1; }

}  // namespace zel
