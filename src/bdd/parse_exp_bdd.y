// Grammar of receptivity expressions (see parse_exp_bdd.h). Bison's C
// skeleton: its stacks start with room for 200 entries and double up to 10000,
// past which the parse ends with "memory exhausted". An action may throw (the
// node limit reached, or memory): Parse_expression catches it. Token values
// are trivial (a priority, or where a name stands in the input); the
// functions of the symbols live on the parser's own value stack, which the
// actions keep in step with the LALR stack.
//
// The start rule accepts as soon as a complete line has been reduced, without
// waiting for the end of the input: "a b" gives a. Bison's default reductions
// are what makes that work, since the token after a complete line is only
// examined by a shift.

%define api.prefix {zel_exp_bdd_}
// Pure: the look-ahead and its value live in the parse call, not in globals,
// so threads parse side by side.
%define api.pure full

%code requires {
#include <cstddef>

struct zel_exp_bdd_span {
  std::size_t begin;
  std::size_t length;
};
}

%code {
#include "bdd/expression_tokens.h"
#include "bdd/parse_exp_bdd.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// The stacks grow on the processor's stack, which needs no freeing: the node
// limit, or memory, running out in a rule throws through the parse, which
// would leak stacks taken from the heap. At their limit they take about
// 170 KB.
#define YYSTACK_USE_ALLOCA 1

int zel_exp_bdd_lex(ZEL_EXP_BDD_STYPE* value);
void zel_exp_bdd_error(const char* message);

namespace {
zel::class_exp_bdd_parser& parser() { return *zel::current_exp_bdd_parser; }
}  // namespace
}

%union {
  int priority;
  zel_exp_bdd_span name;
}

// The tokens of the list in expression_tokens.h, under its numbers; the end
// of this file checks that the two agree.
%token OR 258 AND 259 XOR 260 XNOR 261
%token NOT 264 OPEN 265 CLOSE 266 OPEN_ANGLE 267 CLOSE_ANGLE 268
%token <name> NAME 269
%token ZERO 270 ONE 271

%type <priority> priority priority_value

%start text

%%

text
  : line { YYACCEPT; }
  ;

line
  : priority expression { parser().accept_line($1); }
  ;

priority
  : %empty { $$ = 0; }
  | OPEN_ANGLE priority_value CLOSE_ANGLE { $$ = $2; }
  ;

priority_value
  : ZERO {
      zel_exp_bdd_error("parsing error in expression: \"0\" is not a correct priority value ...");
      YYABORT;
    }
  | ONE { $$ = 1; }
  | NAME {
      int value = 0;
      if (!parser().priority_of_name($1.begin, $1.length, value)) YYABORT;
      $$ = value;
    }
  ;

expression
  : expression OR term { parser().combine_top(zel::kExpBddOr); }
  | expression XOR term { parser().combine_top(zel::kExpBddXor); }
  | expression XNOR term { parser().combine_top(zel::kExpBddXnor); }
  | term
  ;

term
  : term AND factor { parser().combine_top(zel::kExpBddAnd); }
  | factor
  ;

factor
  : OPEN expression CLOSE
  | NOT factor { parser().negate_top(); }
  | ZERO { parser().push_constant(false); }
  | ONE { parser().push_constant(true); }
  | NAME { if (!parser().push_variable($1.begin, $1.length)) YYABORT; }
  ;

%%

// The grammar's numbering is the token list's: every token of the list under
// its code, and no token besides them and bison's own three (the end of the
// input, error and the undefined token).
#define ZEL_EXP_BDD_TOKEN_AGREES(name, symbol, code)                         \
  static_assert(int{symbol} == zel::kExpBdd##name && int{symbol} == (code), \
                #symbol " is numbered as in expression_tokens.h");
ZEL_EXP_BDD_TOKENS(ZEL_EXP_BDD_TOKEN_AGREES)
#undef ZEL_EXP_BDD_TOKEN_AGREES
static_assert(int{ZEL_EXP_BDD_EOF} == zel::kExpBddEnd);
static_assert(YYNTOKENS == zel::kExpBddTokenCount + 3,
              "every token of the grammar is in expression_tokens.h");

// A name's value tells where it stands in the input, so that the actions
// read it there whatever token the parser has looked at since.
int zel_exp_bdd_lex(ZEL_EXP_BDD_STYPE* value) {
  int code = zel::exp_bddlex();
  if (code == NAME) {
    value->name.begin = parser().token_begin;
    value->name.length = parser().token.size();
  }
  return code;
}

void zel_exp_bdd_error(const char* message) { zel::exp_bdderror(message); }

namespace zel {

int exp_bddparse() {
  if (!current_exp_bdd_parser) {
    exp_bdderror("exp_bddparse(): no expression parser");
    return 1;
  }
  return zel_exp_bdd_parse();
}

}  // namespace zel
