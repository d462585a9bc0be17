#include "bdd/cube_text.h"

#include "bdd/bddpp_manager.h"
#include "bdd/expression_tokens.h"

namespace zel {

namespace {

using expression_tokens::token_code;
using expression_tokens::token_end;

// Each negation is one more entry on the parser's stack, whose depth is
// bounded: far below that bound, a longer run is left to the parser.
constexpr int kMaxNegations = 64;

std::size_t skip_blanks(const char* text, std::size_t size, std::size_t p) {
  while (p < size && text[p] == ' ') ++p;
  return p;
}

// The common tokens of generated receptivities, "not " and "and " followed by
// a blank, recognised without cutting a token: the shortcut gives the very
// token the scanner would cut, since a blank ends every token.
bool starts_with_not_blank(const char* t, std::size_t size, std::size_t p) {
  return p + 3 < size && t[p] == 'n' && t[p + 1] == 'o' && t[p + 2] == 't' && t[p + 3] == ' ';
}
bool starts_with_and_blank(const char* t, std::size_t size, std::size_t p) {
  return p + 3 < size && t[p] == 'a' && t[p + 1] == 'n' && t[p + 2] == 'd' && t[p + 3] == ' ';
}

}  // namespace

bool read_cube_text(bddpp_manager& manager, const String& input, cube_reading& reading) {
  reading.literals.clear();
  reading.zero = false;
  const char* text = input.data();
  const std::size_t size = input.size();
  std::size_t p = 0;
  for (;;) {
    // A factor: negations, then a name or a constant.
    p = skip_blanks(text, size, p);
    // Nothing left, or only blanks (which the scanner gives as the name " "):
    // a missing operand or a name to look up; the parser decides.
    if (p == size) return false;
    int negations = 0;
    std::size_t end;
    int code;
    for (;;) {
      if (starts_with_not_blank(text, size, p)) {
        end = p + 3;
        code = kExpBddNot;
      } else {
        end = token_end(text, size, p);
        code = token_code(text + p, end - p);
      }
      if (code != kExpBddNot) break;
      if (++negations > kMaxNegations) return false;
      p = skip_blanks(text, size, end);
      if (p == size) return false;
    }
    const bool negative = negations % 2 == 1;
    if (code == kExpBddName) {
      // A name "/" would be refused before parsing, whatever the manager holds.
      if (end - p == 1 && text[p] == '/') return false;
      long id = manager.Id_var_by_name(text + p, end - p);
      if (id < 0) return false;
      reading.literals.push_back(negative ? -(id + 1) : id + 1);
    } else if (code == kExpBddZero || code == kExpBddOne) {
      if ((code == kExpBddOne) == negative) reading.zero = true;
    } else {
      return false;
    }

    // After a factor: the end, or "and" and the next factor.
    p = skip_blanks(text, size, end);
    if (p == size) return true;  // blanks at the end are a name the parse never reads
    if (starts_with_and_blank(text, size, p)) {
      p += 3;
      continue;
    }
    end = token_end(text, size, p);
    if (token_code(text + p, end - p) != kExpBddAnd) return false;
    p = end;
  }
}

}  // namespace zel
