// The .zel scanner as its users see it: the class zelFlexLexer that flex
// generates from lex.zel (a FlexLexer reading an input stream and copying the
// bytes no token takes to an output stream), the display names of its token
// codes, and the scanner's end-of-input answer. Depends on flex's FlexLexer.h
// and on tokens.h only; never include this from the generated scanner itself,
// which brings its own copy of the class.
#pragma once

#undef yyFlexLexer
#define yyFlexLexer zelFlexLexer
#include <FlexLexer.h>

#include "reader/tokens.h"
#include "util/lists.h"

namespace zel {

// Display name of a token code, from the token list of tokens.h: "NAME",
// "Normal Star", "(", ...; "OTHER" for the model and assignment keywords,
// "Pre:", "---", "Action:", "/", decimal numbers and every code that is no
// token.
String type_lexeme(int code);

// Called at the end of input: there is never more input, so it answers 1.
int zelwrap();

}  // namespace zel
