/* The .zel grammar: bison turns it into the LALR(1) parser zel::zel_grammar.
 *
 * Every rule writes its trace line first, then builds its value. Values are
 * plain pointers to texts, declarations and lists, so that moving them on the
 * parser's stack costs nothing; each rule takes what its right side holds
 * (setting the slot to null) and bison's %destructor releases whatever is
 * left on the stack when a parse stops, accepted or not. Lists recurse on the
 * left and grow in place: building a list of n entries costs O(n) and the
 * stack stays a few entries deep.
 *
 * Bison sets a rule's value to its first symbol's ($$ = $1) before the
 * action runs, and the parser then moves the value whole. A rule whose value
 * is its first symbol's (a list grown in place, a number or a text passed on)
 * therefore leaves $$ alone: a value written in part just before that move
 * stalls the processor, and these rules are reduced millions of times on a
 * large file.
 *
 * The token numbering is fixed by the token list of reader/tokens.h, which the
 * code section checks this grammar against, and the tokens are declared
 * in code order, which is the order the expected tokens of a syntax error
 * message follow. There is no error recovery: the first syntax error ends the
 * parse. */

%require "3.2"
%language "c++"
%skeleton "lalr1.cc"

%define api.namespace {zel}
%define api.parser.class {zel_grammar}
%define parse.error verbose

%param {class_zel_parser& zp} {value_pools& pools}

%code requires {
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/container.h"
#include "model/declarations.h"
#include "model/shared_text.h"
#include "model/state.h"
#include "model/transition.h"
#include "util/lists.h"
#include "util/platform.h"

namespace zel {

class class_zel_parser;

// A state as read; the zel_tpen_etat is made when the state joins its list,
// so that each state draws its generated name once, in file order.
struct star_entry {
  int type = zel_tpen_etat::kNormal;
  String name;
  double x = 0.0;
  double y = 0.0;
  zel_run_instance run;
  list_int actions;
};

// Stack values are heap objects, so that moving them costs nothing. A load
// makes millions of the common ones (texts, states and transitions as read,
// their short lists) while only a few live at once: a released one waits
// here to be handed out again instead of going back to the allocator. A
// spare holds whatever it held last; whoever takes it sets it first.
// Quoted strings go into the load's block of texts (shared_text.h) as they
// are read, the receptivities to stay there: a large file holds millions of
// them, and none takes a heap block of its own.
class value_pools {
 public:
  value_pools() : strings(std::size_t{1} << 12, std::size_t{1} << 25) {}

  text_arena strings;
  // The pages of the transition list's block, mapped on another processor
  // ahead of the transitions that fill them; stopped before the block can be
  // freed: when the list moves to a larger block, once it is complete, and
  // before a list left on the stack is deleted.
  std::unique_ptr<platform::page_populator> transition_pages;

  template <typename T>
  static constexpr bool pooled =
      std::is_same_v<T, String> || std::is_same_v<T, list_int> ||
      std::is_same_v<T, list_double> || std::is_same_v<T, zel_run_instance> ||
      std::is_same_v<T, star_entry> || std::is_same_v<T, zel_tpen_transition>;

  template <typename T>
  T* get() {
    auto& spare = std::get<spares<T>>(spares_);
    if (spare.empty()) return new T();
    T* value = spare.back().release();
    spare.pop_back();
    return value;
  }
  template <typename T>
  void put(T* value) {
    std::get<spares<T>>(spares_).emplace_back(value);
  }

 private:
  template <typename T>
  using spares = std::vector<std::unique_ptr<T>>;
  std::tuple<spares<String>, spares<list_int>, spares<list_double>, spares<zel_run_instance>,
             spares<star_entry>, spares<zel_tpen_transition>>
      spares_;
};

}  // namespace zel
}

%union {
  int integer;
  double real;
  zel::String* text;
  zel::text_arena::ref quoted;
  zel::list_String* texts;
  zel::zel_declaration_variables* variable;
  zel::list_declaration_variables* variables;
  zel::zel_declaration_progs* prog;
  zel::list_declaration_progs* progs;
  zel::zel_declaration_functions* function;
  zel::list_declaration_functions* functions;
  zel::zel_declaration_constants* constant;
  zel::list_declaration_constants* constants;
  zel::zel_assign_value* assign;
  zel::list_assign_values* assigns;
  zel::zel_declaration_pres* pre;
  zel::list_declaration_pres* pres;
  zel::zel_run_instance* run;
  zel::list_int* integers;
  zel::star_entry* star;
  zel::list_etats* stars;
  zel::list_double* points;
  zel::zel_tpen_transition* transition;
  zel::list_transitions* transitions;
}

%destructor { delete $$; } <text> <texts> <variable> <variables> <prog> <progs> <function>
%destructor { delete $$; } <functions> <constant> <constants> <assign> <assigns> <pre> <pres>
%destructor { delete $$; } <run> <integers> <star> <stars> <points> <transition>
%destructor { pools.transition_pages.reset(); delete $$; } <transitions>

%code {
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "reader/parse_zel.h"
#include "reader/scanner.h"
#include "reader/tokens.h"
#include "util/platform.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// A number token ("-" and digits) read as the C library's atoi reads it here:
// strtol's value, saturated at the range of long, cut to an int. Spelled out
// because atoi itself has no defined result on overflow.
int number_value(const char* text, std::size_t length) {
  const bool negative = length > 0 && text[0] == '-';
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
  unsigned long long magnitude = 0;
  for (std::size_t i = negative ? 1 : 0; i < length; ++i) {
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  const long value = negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
  return static_cast<int>(value);
}

// Sets a number token's value with one store of the whole value, built in a
// vector register: the parser moves the value whole as it shifts the token,
// and a move that reads bytes a narrower store has just written waits for it
// to complete (as would a copy of a value set in memory). Numbers are most
// of the tokens that carry a value.
template <typename T>
void set_value(zel_grammar::semantic_type* slot, T value) {
  static_assert(sizeof(T) <= 8 && sizeof(zel_grammar::semantic_type) == 16);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  using two_words = std::uint64_t __attribute__((vector_size(16)));
  const two_words whole = {bits, 0};
  std::memcpy(static_cast<void*>(slot), &whole, sizeof whole);
}

// The token values: a word's bytes, a string's bytes without its two double
// quotes, a number read as atoi reads it, a decimal number read by Stod.
int yylex(zel_grammar::semantic_type* value, class_zel_parser& zp, value_pools& pools) {
  zelFlexLexer* scanner = zp.mon_scanner();
  if (scanner == nullptr) return END_OF_INPUT_CODE;
  const int code = scanner->yylex();
  const char* text = scanner->YYText();
  const auto length = static_cast<std::size_t>(scanner->YYLeng());
  switch (code) {
    case NUMBER_CODE:
      set_value(value, number_value(text, length));
      break;
    case DNUMBER_CODE:
      set_value(value, Stod(String(text, length), '.'));
      break;
    case WORD_CODE:
      value->text = pools.get<String>();
      value->text->assign(text, length);
      break;
    case STRING_CODE:
      value->quoted = pools.strings.store(std::string_view(text + 1, length - 2));
      break;
    case TOKEN_TOO_LONG_CODE:
      // No rule takes it: the parse stops with this message rather than the
      // undefined token's.
      throw zel_grammar::syntax_error("syntax error, token longer than " +
                                      std::to_string(max_token_bytes()) + " bytes");
    default:
      break;
  }
  return code;
}

// Takes the value out of a stack slot, leaving the slot empty so that nothing
// is released twice; the object goes back to its pool, if it has one.
template <typename T>
T take(value_pools& pools, T*& slot) {
  std::unique_ptr<T> owned(slot);
  slot = nullptr;
  T value = std::move(*owned);
  if constexpr (value_pools::pooled<T>) pools.put(owned.release());
  return value;
}

// A new stack value, from its pool if it has one.
template <typename T, typename... Args>
T* fresh(value_pools& pools, Args&&... args) {
  if constexpr (value_pools::pooled<T>) {
    T* value = pools.get<T>();
    if constexpr (std::is_aggregate_v<T>) {
      *value = T{std::forward<Args>(args)...};
    } else {
      *value = T(std::forward<Args>(args)...);
    }
    return value;
  } else {
    return new T(std::forward<Args>(args)...);
  }
}

// Hands a list over from a stack slot to the rule's result.
template <typename T>
T* pass(T*& slot) {
  T* list = slot;
  slot = nullptr;
  return list;
}

template <typename List, typename Value>
List* list_of_one(Value&& value) {
  auto list = std::make_unique<List>();
  list->push_back(std::forward<Value>(value));
  return list.release();
}

// Adds to the list of a rule's first symbol, which is also the rule's value:
// bison sets $$ to $1 before every action (see the grammar's opening note), so
// the rule passes both, the same list, and bison sees the value set and the
// list used. The slot of $1 keeps the list too: a reduced rule's right side is
// popped without its destructor, and an action that throws leaves the list to it.
template <typename List, typename Value>
void append(List* list, const List* /* the same, from $1 */, Value&& value) {
  list->push_back(std::forward<Value>(value));
}

// The transitions of a large file fill hundreds of megabytes, and first
// touches of fresh memory are most of what such a list costs: once far enough
// into the file, the list grows at once to the length the rest of the file
// promises (class_zel_parser::expected_entries), so that the transitions move
// once and the blocks outgrown are few and small; room reserved and never
// used is never touched. Before that, or when the promise falls short, it
// grows as a vector would. Each new block is asked for in large pages before
// the transitions move in (platform.h), and the block sized from the promise
// has its pages mapped on another processor, as far as the promise without
// its margin: on a virtual machine a fresh large page may cost milliseconds
// (a load of 1,000,000 transitions right after copies of its file: 1.15 s
// without, 0.74 s with it).
void append(const class_zel_parser& zp, value_pools& pools, list_transitions* transitions,
            const list_transitions* /* the same, from $1 */, zel_tpen_transition&& value) {
  list_transitions& list = *transitions;
  if (list.size() == list.capacity()) {
    const std::size_t expected = zp.expected_entries(list.size());
    const std::size_t grown = expected != 0 ? list.capacity() + list.capacity() / 2
                                            : 2 * list.capacity();
    list_transitions larger;
    larger.reserve(std::max<std::size_t>({64, grown, expected}));
    platform::prefer_large_pages(larger.data(), larger.capacity() * sizeof(zel_tpen_transition));
    pools.transition_pages.reset();
    // A hint: without it, the transitions map their pages.
    if (expected != 0)
      pools.transition_pages = platform::page_populator::start(
          larger.data(), zp.expected_entries(list.size(), false) * sizeof(zel_tpen_transition));
    std::move(list.begin(), list.end(), std::back_inserter(larger));
    list.swap(larger);
  }
  list.push_back(std::move(value));
}

// The header's numeric model: n + 1 above 0. Wraps like the 32-bit sum rather
// than overflowing on the largest number.
int numeric_model(int n) {
  if (n <= 0) return n;
  return static_cast<int>(static_cast<unsigned>(n) + 1u);
}

zel_tpen_etat make_state(value_pools& pools, star_entry*& slot) {
  const star_entry s = take(pools, slot);
  return zel_tpen_etat(s.type, s.name, &s.x, &s.y, &s.run, s.actions);
}

// Older headers without an action section: one action per output, by name.
list_String actions_from_outputs(const list_declaration_variables& outputs) {
  list_String actions;
  actions.reserve(outputs.size());
  for (const zel_declaration_variables& v : outputs) actions.push_back(v.nom());
  return actions;
}

// A run written as a path and a module only: the path's last "/" separates
// the directory from the file name.
zel_declaration_progs legacy_run(const String& path_and_file, const String& module) {
  String file;
  const String path = last_record(path_and_file, '/', file);
  return zel_declaration_progs(path, file, module, list_declaration_variables(),
                               list_declaration_variables(), list_declaration_variables());
}

// A list from its pool, emptied: it keeps the room it had, so that the
// points and actions of the next transition seldom need the allocator.
template <typename List>
List* empty_list(value_pools& pools) {
  List* list = pools.get<List>();
  list->clear();
  return list;
}

// Returns a stack value to its pool as it is, its room included.
template <typename T>
void give_back(value_pools& pools, T*& slot) {
  pools.put(slot);
  slot = nullptr;
}

// The points and actions are copied into the transition, which keeps a few
// inside; the receptivity is moved in: on large automata it is most of what
// a transition holds.
zel_tpen_transition* make_transition(value_pools& pools, int amont, int aval, int kind,
                                     list_double*& points, double x, double y, int priority,
                                     const text_arena::ref& receptivity, list_int*& actions) {
  zel_tpen_transition* t = fresh<zel_tpen_transition>(pools, amont, aval, kind, *points, x, y);
  t->modif_priorite(priority);
  t->modif_receptivite(text_arena::share(receptivity));
  t->modif_actions(*actions);
  give_back(pools, points);
  give_back(pools, actions);
  return t;
}

// The header's lists, each released once the container holds its copy.
struct header_lists {
  std::unique_ptr<String> name;
  int model = 0;
  std::unique_ptr<list_String> types;
  std::unique_ptr<list_declaration_variables> inputs, sensors, outputs, locals, variables;
  std::unique_ptr<list_declaration_progs> runs;
  std::unique_ptr<list_declaration_functions> functions;
  std::unique_ptr<list_declaration_constants> constants;
  std::unique_ptr<list_declaration_pres> pres;
  std::unique_ptr<list_String> actions;
};

template <typename T>
std::unique_ptr<T> own(T*& slot) {
  return std::unique_ptr<T>(pass(slot));
}

template <typename T>
const T& or_empty(const std::unique_ptr<T>& list) {
  static const T empty;
  return list ? *list : empty;
}

void create_container(class_zel_parser& zp, const header_lists& h) {
  zp.def_resultat(new zel_tpen_fichier(
      *h.name, h.model, or_empty(h.types), or_empty(h.inputs), or_empty(h.sensors),
      or_empty(h.outputs), or_empty(h.locals), or_empty(h.variables), or_empty(h.runs),
      or_empty(h.functions), or_empty(h.constants), or_empty(h.pres), or_empty(h.actions)));
}

}  // namespace

// The grammar's numbering is the token list's (tokens.h): every token of the
// list under its code, and no token besides them and bison's own three (the
// end of the input, error and the undefined token).
#define ZEL_TOKEN_AGREES(stem, code, lexeme)                           \
  static_assert(int{zel_grammar::token::stem##_TOKEN} == stem##_CODE, \
                #stem "_TOKEN is numbered as in tokens.h");
ZEL_TOKENS(ZEL_TOKEN_AGREES)
#undef ZEL_TOKEN_AGREES
static_assert(int{zel_grammar::token::ZEL_END} == END_OF_INPUT_CODE);
static_assert(int{zel_grammar::YYNTOKENS} == kZelTokenCount + 3,
              "every token of the grammar is in tokens.h");

void zel_grammar::error(const std::string& message) { zelerror(message.c_str()); }

}  // namespace zel
}

%token ZEL_END 0 "$end"
%token BASIC_MODEL_TOKEN 258
%token PAR_AUTOMATA_MODEL_TOKEN 259
%token LIGHT_ESTEREL_MODEL_TOKEN 260
%token SYNCCHARTS_MODEL_TOKEN 261
%token LE_VHDL_ASSIGN_TOKEN 262
%token LE_C_ASSIGN_TOKEN 263
%token LE_NUSMV_ASSIGN_TOKEN 264
%token LE_LUSTRE_ASSIGN_TOKEN 265
%token LE_ESTEREL_ASSIGN_TOKEN 266
%token N_S_TOKEN 267
%token F_S_TOKEN 268
%token DEUX_POINTS_TOKEN 269
%token VIRGULE_TOKEN 270
%token POINT_VIRGULE_TOKEN 271
%token NAME_TOKEN 272
%token TYPE_TOKEN 273
%token INPUT_TOKEN 274
%token SENSOR_TOKEN 275
%token OUTPUT_TOKEN 276
%token LOCAL_TOKEN 277
%token PRE_TOKEN 278
%token UNDEF_TOKEN 279
%token VARIABLE_TOKEN 280
%token RUN_TOKEN 281
%token FUNCTION_TOKEN 282
%token CONSTANT_TOKEN 283
%token ACTION_TOKEN 284
%token STAR_TOKEN 285
%token TRANSITION_TOKEN 286
%token ENCAPSULATION_TOKEN 287
%token TO_TOKEN 288
%token FROM_TOKEN 289
%token BY_TOKEN 290
%token SLASH_TOKEN 291
%token PAR_OUVRANTE_TOKEN 292
%token PAR_FERMANTE_TOKEN 293
%token <integer> NUMBER_TOKEN 294
%token <real> DNUMBER_TOKEN 295
%token <text> WORD_TOKEN 296
%token <quoted> STRING_TOKEN 297

%type <text> mot nom_module identword typeinoutput chaine nom_etat
%type <quoted> chaine_condition_recep
%type <integer> ident modele type_etat action_associe
%type <real> coord xpos_etat ypos_etat
%type <variable> inoutput
%type <variables> liste_inoutput def_inputs def_sensors def_outputs def_locals def_variables
%type <texts> liste_types def_types liste_actions def_actions liste_mots
%type <prog> run_entite
%type <progs> liste_runs def_runs
%type <function> function_entite
%type <functions> liste_functions def_functions
%type <constant> constant_entite
%type <constants> liste_constants def_constants
%type <assign> s_assign
%type <assigns> assign_value_list
%type <pre> pre_entite
%type <pres> liste_pres def_pres
%type <run> instance_run
%type <integers> l_actions_associes
%type <star> star
%type <stars> liste_stars
%type <points> liste_points
%type <transition> transition
%type <transitions> liste_transitions

%start synccharts

%%

synccharts:
  entete corps {
    zp.trace(1, 1, "synccharts cree");
    if (zel_tpen_fichier* c = zp.resultat()) {
      c->normalise_diametre_etats();
      c->update_simple_connexite();
      c->raj_pre_post_transitions();
    }
  }
;

entete:
  NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_types def_inputs
  def_sensors def_outputs def_locals def_variables def_runs def_functions def_constants
  def_pres def_actions {
    zp.trace(2, 1, "entete et table bdd cree");
    create_container(zp, {own($2), $4, own($6), own($7), own($8), own($9), own($10),
                          own($11), own($12), own($13), own($14), own($15), own($16)});
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_types def_inputs
  def_sensors def_outputs def_locals def_variables def_runs def_functions def_constants
  def_actions {
    zp.trace(2, 2, "entete et table bdd cree version anterieur a 3.6.0");
    create_container(zp, {own($2), $4, own($6), own($7), own($8), own($9), own($10),
                          own($11), own($12), own($13), own($14), nullptr, own($15)});
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_types def_inputs
  def_sensors def_outputs def_locals def_variables def_runs def_functions def_constants {
    zp.trace(2, 3, "entete et table bdd cree syntaxe anterieure a 1.3.0");
    std::cerr << "Construction de la table des actions a partir de celle des outputs..."
              << std::endl;
    auto actions = std::make_unique<list_String>(actions_from_outputs(*$9));
    create_container(zp, {own($2), $4, own($6), own($7), own($8), own($9), own($10),
                          own($11), own($12), own($13), own($14), nullptr,
                          std::move(actions)});
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_inputs def_outputs
  def_locals def_runs {
    zp.trace(2, 4, "entete et table bdd cree syntaxe V0");
    create_container(zp, {own($2), $4, nullptr, own($6), nullptr, own($7), own($8), nullptr,
                          own($9), nullptr, nullptr, nullptr, nullptr});
  }
;

nom_module:
  mot { $$ = pass($1); }
;

modele:
  NUMBER_TOKEN { zp.trace_token(3, 1); $$ = numeric_model($1); }
| BASIC_MODEL_TOKEN { zp.trace_token(3, 2); $$ = 0; }
| PAR_AUTOMATA_MODEL_TOKEN { zp.trace_token(3, 3); $$ = 1; }
| LIGHT_ESTEREL_MODEL_TOKEN { zp.trace_token(3, 4); $$ = 2; }
| SYNCCHARTS_MODEL_TOKEN { zp.trace_token(3, 5); $$ = 3; }
;

def_types:
  TYPE_TOKEN liste_types POINT_VIRGULE_TOKEN {
    zp.trace(4, 1, "definition de la liste des types");
    $$ = pass($2);
  }
;

def_inputs:
  INPUT_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(5, 1, "definition de la liste des inputs");
    $$ = pass($2);
  }
;

liste_inoutput:
  %empty {
    zp.trace(6, 1, "liste inoutput vide");
    $$ = new list_declaration_variables;
  }
| inoutput {
    zp.trace(6, 2, "liste inoutput a un element");
    $$ = list_of_one<list_declaration_variables>(take(pools, $1));
  }
| liste_inoutput VIRGULE_TOKEN inoutput {
    zp.trace(6, 3, "ajoute inoutput liste");
    append($$, $1, take(pools, $3));
  }
;

inoutput:
  identword DEUX_POINTS_TOKEN typeinoutput {
    zp.trace(7, 1, "input/output bool");
    $$ = new zel_declaration_variables(take(pools, $3), take(pools, $1));
  }
;

liste_types:
  %empty {
    zp.trace(8, 1, "liste types vide");
    $$ = new list_String;
  }
| mot {
    zp.trace(8, 2, "liste types a un element");
    $$ = list_of_one<list_String>(take(pools, $1));
  }
| liste_types VIRGULE_TOKEN mot {
    zp.trace(8, 3, "ajoute type liste");
    append($$, $1, take(pools, $3));
  }
;

identword:
  mot { $$ = pass($1); }
;

typeinoutput:
  mot { $$ = pass($1); }
| %empty { $$ = fresh<String>(pools); }
;

mot:
  WORD_TOKEN { zp.trace_token(9, 1); $$ = pass($1); }
;

def_sensors:
  SENSOR_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(10, 1, "definition de la liste des sensors");
    $$ = pass($2);
  }
;

def_outputs:
  OUTPUT_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(11, 1, "definition de la liste des outputs");
    $$ = pass($2);
  }
;

def_locals:
  LOCAL_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(12, 1, "definition de la liste des locals");
    $$ = pass($2);
  }
;

def_variables:
  VARIABLE_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(13, 1, "definition de la liste des variables");
    $$ = pass($2);
  }
;

def_runs:
  RUN_TOKEN liste_runs POINT_VIRGULE_TOKEN {
    zp.trace(14, 1, "definition de la liste des runs");
    $$ = pass($2);
  }
;

liste_runs:
  %empty {
    zp.trace(15, 1, "liste run vide");
    $$ = new list_declaration_progs;
  }
| run_entite {
    zp.trace(15, 2, "liste run a un element");
    $$ = list_of_one<list_declaration_progs>(take(pools, $1));
    zp.log_line("REGLE FINIE");
  }
| liste_runs VIRGULE_TOKEN run_entite {
    zp.trace(15, 3, "ajoute run liste");
    append($$, $1, take(pools, $3));
  }
;

run_entite:
  chaine DEUX_POINTS_TOKEN mot {
    zp.trace(16, 1, "creation d'un run (syntaxe desuette)");
    $$ = new zel_declaration_progs(legacy_run(take(pools, $1), take(pools, $3)));
  }
| chaine DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN mot {
    zp.trace(16, 2, "creation d'un run (syntaxe desuette)");
    $$ = new zel_declaration_progs(take(pools, $1), take(pools, $3), take(pools, $5),
                                   list_declaration_variables(), list_declaration_variables(),
                                   list_declaration_variables());
  }
| chaine DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN def_inputs def_sensors
  def_outputs {
    zp.trace(16, 3, "creation d'un run");
    $$ = new zel_declaration_progs(take(pools, $1), take(pools, $3), take(pools, $5),
                                   take(pools, $7), take(pools, $8), take(pools, $9));
  }
;

def_functions:
  FUNCTION_TOKEN liste_functions POINT_VIRGULE_TOKEN {
    zp.trace(17, 1, "definition de la liste des fonctions");
    $$ = pass($2);
  }
;

liste_functions:
  %empty {
    zp.trace(18, 1, "liste fonction vide");
    $$ = new list_declaration_functions;
  }
| function_entite {
    zp.trace(18, 2, "liste fonction a un element");
    $$ = list_of_one<list_declaration_functions>(take(pools, $1));
  }
| liste_functions VIRGULE_TOKEN function_entite {
    zp.trace(18, 3, "ajoute fonction liste");
    append($$, $1, take(pools, $3));
  }
;

function_entite:
  mot mot PAR_OUVRANTE_TOKEN liste_mots PAR_FERMANTE_TOKEN {
    zp.trace(19, 1, "creation d'une fonction");
    $$ = new zel_declaration_functions(take(pools, $1), take(pools, $2), take(pools, $4));
  }
;

def_constants:
  CONSTANT_TOKEN liste_constants POINT_VIRGULE_TOKEN {
    zp.trace(20, 1, "definition de la liste des constantes");
    $$ = pass($2);
  }
;

liste_constants:
  %empty {
    zp.trace(21, 1, "liste constante vide");
    $$ = new list_declaration_constants;
  }
| constant_entite {
    zp.trace(21, 2, "liste constante a un element");
    $$ = list_of_one<list_declaration_constants>(take(pools, $1));
  }
| liste_constants VIRGULE_TOKEN constant_entite {
    zp.trace(21, 3, "ajoute constante liste");
    append($$, $1, take(pools, $3));
  }
;

constant_entite:
  mot mot assign_value_list {
    zp.trace(22, 1, "creation d'une constante");
    $$ = new zel_declaration_constants(take(pools, $1), take(pools, $2), take(pools, $3));
  }
;

assign_value_list:
  %empty {
    zp.trace(23, 1, "liste d'assignation vide");
    $$ = new list_assign_values;
  }
| assign_value_list s_assign {
    zp.trace(23, 2, "ajout assignation liste");
    append($$, $1, take(pools, $2));
  }
;

s_assign:
  chaine {
    zp.trace(24, 1, "construction assignation");
    $$ = new zel_assign_value(0, take(pools, $1));
  }
| LE_VHDL_ASSIGN_TOKEN chaine {
    zp.trace(24, 2, "construction assignation VHDL");
    $$ = new zel_assign_value(2, take(pools, $2));
  }
| LE_C_ASSIGN_TOKEN chaine {
    zp.trace(24, 3, "construction assignation C");
    $$ = new zel_assign_value(1, take(pools, $2));
  }
| LE_NUSMV_ASSIGN_TOKEN chaine {
    zp.trace(24, 4, "construction assignation NUSMV");
    $$ = new zel_assign_value(3, take(pools, $2));
  }
| LE_LUSTRE_ASSIGN_TOKEN chaine {
    zp.trace(24, 5, "construction assignation LUSTRE");
    $$ = new zel_assign_value(4, take(pools, $2));
  }
| LE_ESTEREL_ASSIGN_TOKEN chaine {
    zp.trace(24, 6, "construction assignation ESTEREL");
    $$ = new zel_assign_value(5, take(pools, $2));
  }
;

def_pres:
  PRE_TOKEN liste_pres POINT_VIRGULE_TOKEN {
    zp.trace(25, 1, "definition de la liste des pres");
    $$ = pass($2);
  }
;

liste_pres:
  %empty {
    zp.trace(26, 1, "liste pres vide");
    $$ = new list_declaration_pres;
  }
| pre_entite {
    zp.trace(26, 2, "liste pres a un element");
    $$ = list_of_one<list_declaration_pres>(take(pools, $1));
  }
| liste_pres VIRGULE_TOKEN pre_entite {
    zp.trace(26, 3, "ajoute pre liste");
    append($$, $1, take(pools, $3));
  }
;

pre_entite:
  mot mot mot {
    zp.trace(27, 1, "creation d'un pre");
    $$ = new zel_declaration_pres(take(pools, $1), take(pools, $2), take(pools, $3));
  }
| mot mot UNDEF_TOKEN {
    zp.trace(27, 2, "creation d'un pre");
    $$ = new zel_declaration_pres(take(pools, $1), take(pools, $2));
  }
;

def_actions:
  ACTION_TOKEN liste_actions POINT_VIRGULE_TOKEN {
    zp.trace(28, 1, "definition de la liste des actions");
    $$ = pass($2);
  }
;

liste_actions:
  %empty {
    zp.trace(29, 1, "liste action vide");
    $$ = new list_String;
  }
| chaine {
    zp.trace(29, 2, "liste action a un element");
    $$ = list_of_one<list_String>(take(pools, $1));
  }
| liste_actions VIRGULE_TOKEN chaine {
    zp.trace(29, 3, "ajoute action liste");
    append($$, $1, take(pools, $3));
  }
;

liste_mots:
  %empty {
    zp.trace(30, 1, "liste mots vide");
    $$ = new list_String;
  }
| mot {
    zp.trace(30, 2, "liste mots a un element");
    $$ = list_of_one<list_String>(take(pools, $1));
  }
| liste_mots VIRGULE_TOKEN mot {
    zp.trace(30, 3, "ajoute mot liste");
    append($$, $1, take(pools, $3));
  }
;

chaine:
  STRING_TOKEN {
    zp.trace_token(31, 1);
    $$ = pools.get<String>();
    $$->assign(text_arena::head_of($1));
    $$->append(text_arena::tail_of($1));
  }
;

corps:
  def_stars def_transitions { zp.trace(32, 1, "corps cree"); }
| flag_encapsulation { zp.trace(32, 2, "mode encapsulation"); }
;

def_stars:
  STAR_TOKEN liste_stars POINT_VIRGULE_TOKEN {
    zp.trace(33, 1, "definition table etat");
    const std::unique_ptr<list_etats> states(pass($2));
    if (zel_tpen_fichier* c = zp.resultat()) c->parse_etats(std::move(*states));
  }
;

liste_stars:
  %empty {
    zp.trace(34, 1, "generation liste vide");
    $$ = new list_etats;
  }
| star {
    zp.trace(34, 2, "generation liste a un etat");
    $$ = list_of_one<list_etats>(make_state(pools, $1));
  }
| liste_stars VIRGULE_TOKEN star {
    zp.trace(34, 3, "ajoute etat liste");
    append($$, $1, make_state(pools, $3));
  }
;

star:
  type_etat nom_etat xpos_etat ypos_etat DEUX_POINTS_TOKEN instance_run DEUX_POINTS_TOKEN
  l_actions_associes {
    zp.trace(35, 1, "genere etat");
    $$ = fresh<star_entry>(pools, $1, take(pools, $2), $3, $4, take(pools, $6),
                           take(pools, $8));
  }
| type_etat nom_etat xpos_etat ypos_etat {
    zp.trace(35, 2, "genere etat");
    $$ = fresh<star_entry>(pools, $1, take(pools, $2), $3, $4, zel_run_instance(-1, String()),
                           list_int());
  }
;

xpos_etat:
  coord { zp.trace_token(36, 1); }
;

ypos_etat:
  coord { zp.trace_token(37, 1); }
;

type_etat:
  N_S_TOKEN { zp.trace(38, 1, "etat de type Normal Star"); $$ = zel_tpen_etat::kNormal; }
| F_S_TOKEN { zp.trace(38, 2, "etat de type Final Star"); $$ = zel_tpen_etat::kFinal; }
;

nom_etat:
  chaine { zp.trace(39, 1, "nom etat detecte"); $$ = pass($1); }
;

instance_run:
  ident { zp.trace(40, 1, "ident run"); $$ = fresh<zel_run_instance>(pools, $1, String()); }
| ident chaine {
    zp.trace(40, 2, "ident run avec renommage");
    $$ = fresh<zel_run_instance>(pools, $1, take(pools, $2));
  }
;

l_actions_associes:
  %empty {
    zp.trace(41, 1, "generation liste vide d'actions associee");
    $$ = empty_list<list_int>(pools);
  }
| l_actions_associes action_associe {
    zp.trace(41, 2, "ajoute action liste (actions associees)");
    append($$, $1, $2);
  }
;

action_associe:
  ident { zp.trace(42, 1, "reconnaissance action associee"); }
;

def_transitions:
  TRANSITION_TOKEN liste_transitions POINT_VIRGULE_TOKEN {
    zp.trace(43, 1, "definition table transition");
    pools.transition_pages.reset();
    const std::unique_ptr<list_transitions> transitions(pass($2));
    if (zel_tpen_fichier* c = zp.resultat()) c->parse_transitions(std::move(*transitions));
  }
;

liste_transitions:
  %empty {
    zp.trace(44, 1, "generation liste de transition vide");
    $$ = new list_transitions;
  }
| transition {
    zp.trace(44, 2, "ajoute transition liste");
    $$ = list_of_one<list_transitions>(take(pools, $1));
  }
| liste_transitions VIRGULE_TOKEN transition {
    zp.trace(44, 3, "ajoute transition liste");
    append(zp, pools, $$, $1, take(pools, $3));
  }
;

transition:
  FROM_TOKEN ident TO_TOKEN ident TYPE_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord ident chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 1, "genere transition avec receptivite");
    $$ = make_transition(pools, $2, $4, $6, $8, $10, $11, $12, $13, $15);
  }
| FROM_TOKEN ident TO_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord ident chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 2, "genere transition avec receptivite");
    $$ = make_transition(pools, $2, $4, zel_tpen_transition::kWeak, $6, $8, $9, $10, $11, $13);
  }
| FROM_TOKEN ident TO_TOKEN ident TYPE_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 3, "genere transition avec receptivite (compatibilite)");
    $$ = make_transition(pools, $2, $4, $6, $8, $10, $11, 0, $12, $14);
  }
| FROM_TOKEN ident TO_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 4, "genere transition avec receptivite (compatibilite)");
    $$ = make_transition(pools, $2, $4, zel_tpen_transition::kWeak, $6, $8, $9, 0, $10, $12);
  }
;

ident:
  NUMBER_TOKEN { zp.trace_token(46, 1); }
;

chaine_condition_recep:
  STRING_TOKEN { zp.trace_token(47, 1); }
;

liste_points:
  %empty {
    zp.trace(48, 1, "liste vide");
    $$ = empty_list<list_double>(pools);
  }
| liste_points coord VIRGULE_TOKEN coord {
    zp.trace(48, 2, "ajout point liste points");
    $$->push_back($2);
    append($$, $1, $4);
  }
;

coord:
  NUMBER_TOKEN { zp.trace_token(49, 1); $$ = static_cast<double>($1); }
| DNUMBER_TOKEN { zp.trace_token(49, 2); }
;

flag_encapsulation:
  ENCAPSULATION_TOKEN POINT_VIRGULE_TOKEN {
    zp.trace(50, 1, "mode encapsulation");
    if (zel_tpen_fichier* c = zp.resultat()) c->set_encapsulation();
  }
;

%%
