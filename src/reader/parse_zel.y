/* The .zel grammar: bison turns it into the LALR(1) parser zel::zel_grammar.
 *
 * Every rule writes its trace line first, then builds its value. Values live
 * in bison's variants, so every text and list is owned by the parser's stack
 * and released on every path out of a parse, accepted or not. Lists recurse
 * on the left and move their storage up at each append: building a list of n
 * entries costs O(n) and the stack stays a few entries deep.
 *
 * The token numbering is fixed (reader/tokens.h) and the tokens are declared
 * in code order, which is the order the expected tokens of a syntax error
 * message follow. There is no error recovery: the first syntax error ends the
 * parse. */

%require "3.2"
%language "c++"
%skeleton "lalr1.cc"

%define api.namespace {zel}
%define api.parser.class {zel_grammar}
%define api.value.type variant
%define parse.error verbose

%param {class_zel_parser& zp}

%code requires {
#include "model/container.h"
#include "model/declarations.h"
#include "model/state.h"
#include "model/transition.h"
#include "util/lists.h"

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

}  // namespace zel
}

%code {
#include <cstdlib>
#include <iostream>
#include <utility>

#include "reader/parse_zel.h"
#include "reader/scanner.h"
#include "reader/tokens.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// The token values: a word's bytes, a string's bytes without its two double
// quotes, a number read as atoi reads it, a decimal number read by Stod.
int yylex(zel_grammar::semantic_type* value, class_zel_parser& zp) {
  zelFlexLexer* scanner = zp.mon_scanner();
  if (scanner == nullptr) return END_OF_INPUT_CODE;
  const int code = scanner->yylex();
  const char* text = scanner->YYText();
  const auto length = static_cast<std::size_t>(scanner->YYLeng());
  switch (code) {
    case NUMBER_CODE:
      // What atoi does, without its undefined behaviour on overflow.
      value->emplace<int>(static_cast<int>(std::strtol(text, nullptr, 10)));
      break;
    case DNUMBER_CODE:
      value->emplace<double>(Stod(String(text, length), '.'));
      break;
    case WORD_CODE:
      value->emplace<String>(text, length);
      break;
    case STRING_CODE:
      value->emplace<String>(text + 1, length - 2);
      break;
    default:
      break;
  }
  return code;
}

// The header's numeric model: n + 1 above 0. Wraps like the 32-bit sum rather
// than overflowing on the largest number.
int numeric_model(int n) {
  if (n <= 0) return n;
  return static_cast<int>(static_cast<unsigned>(n) + 1u);
}

template <typename List, typename Value>
List list_of_one(Value&& value) {
  List list;
  list.push_back(std::forward<Value>(value));
  return list;
}

template <typename List, typename Value>
List append(List& list, Value&& value) {
  list.push_back(std::forward<Value>(value));
  return std::move(list);
}

zel_tpen_etat make_state(star_entry& s) {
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

zel_tpen_transition make_transition(int amont, int aval, int kind, const list_double& points,
                                    double x, double y, int priority, const String& receptivity,
                                    const list_int& actions) {
  return zel_tpen_transition(amont, aval, kind, &points, &x, &y, priority, receptivity, actions);
}

void create_container(class_zel_parser& zp, const String& name, int model,
                      const list_String& types, const list_declaration_variables& inputs,
                      const list_declaration_variables& sensors,
                      const list_declaration_variables& outputs,
                      const list_declaration_variables& locals,
                      const list_declaration_variables& variables,
                      const list_declaration_progs& runs,
                      const list_declaration_functions& functions,
                      const list_declaration_constants& constants,
                      const list_declaration_pres& pres, const list_String& actions) {
  zp.def_resultat(new zel_tpen_fichier(name, model, types, inputs, sensors, outputs, locals,
                                       variables, runs, functions, constants, pres, actions));
}

}  // namespace

// The grammar's token numbers are the scanner's.
static_assert(int{zel_grammar::token::BASIC_MODEL_TOKEN} == BASIC_MODEL_CODE);
static_assert(int{zel_grammar::token::PAR_AUTOMATA_MODEL_TOKEN} == PAR_AUTOMATA_MODEL_CODE);
static_assert(int{zel_grammar::token::LIGHT_ESTEREL_MODEL_TOKEN} == LIGHT_ESTEREL_MODEL_CODE);
static_assert(int{zel_grammar::token::SYNCCHARTS_MODEL_TOKEN} == SYNCCHARTS_MODEL_CODE);
static_assert(int{zel_grammar::token::LE_VHDL_ASSIGN_TOKEN} == LE_VHDL_ASSIGN_CODE);
static_assert(int{zel_grammar::token::LE_C_ASSIGN_TOKEN} == LE_C_ASSIGN_CODE);
static_assert(int{zel_grammar::token::LE_NUSMV_ASSIGN_TOKEN} == LE_NUSMV_ASSIGN_CODE);
static_assert(int{zel_grammar::token::LE_LUSTRE_ASSIGN_TOKEN} == LE_LUSTRE_ASSIGN_CODE);
static_assert(int{zel_grammar::token::LE_ESTEREL_ASSIGN_TOKEN} == LE_ESTEREL_ASSIGN_CODE);
static_assert(int{zel_grammar::token::N_S_TOKEN} == N_S_CODE);
static_assert(int{zel_grammar::token::F_S_TOKEN} == F_S_CODE);
static_assert(int{zel_grammar::token::DEUX_POINTS_TOKEN} == DEUX_POINTS_CODE);
static_assert(int{zel_grammar::token::VIRGULE_TOKEN} == VIRGULE_CODE);
static_assert(int{zel_grammar::token::POINT_VIRGULE_TOKEN} == POINT_VIRGULE_CODE);
static_assert(int{zel_grammar::token::NAME_TOKEN} == NAME_CODE);
static_assert(int{zel_grammar::token::TYPE_TOKEN} == TYPE_CODE);
static_assert(int{zel_grammar::token::INPUT_TOKEN} == INPUT_CODE);
static_assert(int{zel_grammar::token::SENSOR_TOKEN} == SENSOR_CODE);
static_assert(int{zel_grammar::token::OUTPUT_TOKEN} == OUTPUT_CODE);
static_assert(int{zel_grammar::token::LOCAL_TOKEN} == LOCAL_CODE);
static_assert(int{zel_grammar::token::PRE_TOKEN} == PRE_CODE);
static_assert(int{zel_grammar::token::UNDEF_TOKEN} == UNDEF_CODE);
static_assert(int{zel_grammar::token::VARIABLE_TOKEN} == VARIABLE_CODE);
static_assert(int{zel_grammar::token::RUN_TOKEN} == RUN_CODE);
static_assert(int{zel_grammar::token::FUNCTION_TOKEN} == FUNCTION_CODE);
static_assert(int{zel_grammar::token::CONSTANT_TOKEN} == CONSTANT_CODE);
static_assert(int{zel_grammar::token::ACTION_TOKEN} == ACTION_CODE);
static_assert(int{zel_grammar::token::STAR_TOKEN} == STAR_CODE);
static_assert(int{zel_grammar::token::TRANSITION_TOKEN} == TRANSITION_CODE);
static_assert(int{zel_grammar::token::ENCAPSULATION_TOKEN} == ENCAPSULATION_CODE);
static_assert(int{zel_grammar::token::TO_TOKEN} == TO_CODE);
static_assert(int{zel_grammar::token::FROM_TOKEN} == FROM_CODE);
static_assert(int{zel_grammar::token::BY_TOKEN} == BY_CODE);
static_assert(int{zel_grammar::token::SLASH_TOKEN} == SLASH_CODE);
static_assert(int{zel_grammar::token::PAR_OUVRANTE_TOKEN} == PAR_OUVRANTE_CODE);
static_assert(int{zel_grammar::token::PAR_FERMANTE_TOKEN} == PAR_FERMANTE_CODE);
static_assert(int{zel_grammar::token::NUMBER_TOKEN} == NUMBER_CODE);
static_assert(int{zel_grammar::token::DNUMBER_TOKEN} == DNUMBER_CODE);
static_assert(int{zel_grammar::token::WORD_TOKEN} == WORD_CODE);
static_assert(int{zel_grammar::token::STRING_TOKEN} == STRING_CODE);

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
%token <int> NUMBER_TOKEN 294
%token <double> DNUMBER_TOKEN 295
%token <String> WORD_TOKEN 296
%token <String> STRING_TOKEN 297

%type <String> mot nom_module identword typeinoutput chaine chaine_condition_recep nom_etat
%type <int> ident modele type_etat action_associe
%type <double> coord xpos_etat ypos_etat
%type <zel_declaration_variables> inoutput
%type <list_declaration_variables> liste_inoutput def_inputs def_sensors def_outputs def_locals def_variables
%type <list_String> liste_types def_types liste_actions def_actions liste_mots
%type <zel_declaration_progs> run_entite
%type <list_declaration_progs> liste_runs def_runs
%type <zel_declaration_functions> function_entite
%type <list_declaration_functions> liste_functions def_functions
%type <zel_declaration_constants> constant_entite
%type <list_declaration_constants> liste_constants def_constants
%type <zel_assign_value> s_assign
%type <list_assign_values> assign_value_list
%type <zel_declaration_pres> pre_entite
%type <list_declaration_pres> liste_pres def_pres
%type <zel_run_instance> instance_run
%type <list_int> l_actions_associes
%type <star_entry> star
%type <list_etats> liste_stars
%type <list_double> liste_points
%type <zel_tpen_transition> transition
%type <list_transitions> liste_transitions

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
    create_container(zp, $2, $4, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16);
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_types def_inputs
  def_sensors def_outputs def_locals def_variables def_runs def_functions def_constants
  def_actions {
    zp.trace(2, 2, "entete et table bdd cree version anterieur a 3.6.0");
    create_container(zp, $2, $4, $6, $7, $8, $9, $10, $11, $12, $13, $14,
                     list_declaration_pres(), $15);
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_types def_inputs
  def_sensors def_outputs def_locals def_variables def_runs def_functions def_constants {
    zp.trace(2, 3, "entete et table bdd cree syntaxe anterieure a 1.3.0");
    std::cerr << "Construction de la table des actions a partir de celle des outputs..."
              << std::endl;
    create_container(zp, $2, $4, $6, $7, $8, $9, $10, $11, $12, $13, $14,
                     list_declaration_pres(), actions_from_outputs($9));
  }
| NAME_TOKEN nom_module DEUX_POINTS_TOKEN modele POINT_VIRGULE_TOKEN def_inputs def_outputs
  def_locals def_runs {
    zp.trace(2, 4, "entete et table bdd cree syntaxe V0");
    create_container(zp, $2, $4, list_String(), $6, list_declaration_variables(), $7, $8,
                     list_declaration_variables(), $9, list_declaration_functions(),
                     list_declaration_constants(), list_declaration_pres(), list_String());
  }
;

nom_module:
  mot { $$ = std::move($1); }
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
    $$ = std::move($2);
  }
;

def_inputs:
  INPUT_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(5, 1, "definition de la liste des inputs");
    $$ = std::move($2);
  }
;

liste_inoutput:
  %empty { zp.trace(6, 1, "liste inoutput vide"); }
| inoutput {
    zp.trace(6, 2, "liste inoutput a un element");
    $$ = list_of_one<list_declaration_variables>(std::move($1));
  }
| liste_inoutput VIRGULE_TOKEN inoutput {
    zp.trace(6, 3, "ajoute inoutput liste");
    $$ = append($1, std::move($3));
  }
;

inoutput:
  identword DEUX_POINTS_TOKEN typeinoutput {
    zp.trace(7, 1, "input/output bool");
    $$ = zel_declaration_variables($3, $1);
  }
;

liste_types:
  %empty { zp.trace(8, 1, "liste types vide"); }
| mot {
    zp.trace(8, 2, "liste types a un element");
    $$ = list_of_one<list_String>(std::move($1));
  }
| liste_types VIRGULE_TOKEN mot {
    zp.trace(8, 3, "ajoute type liste");
    $$ = append($1, std::move($3));
  }
;

identword:
  mot { $$ = std::move($1); }
;

typeinoutput:
  mot { $$ = std::move($1); }
| %empty { }
;

mot:
  WORD_TOKEN { zp.trace_token(9, 1); $$ = std::move($1); }
;

def_sensors:
  SENSOR_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(10, 1, "definition de la liste des sensors");
    $$ = std::move($2);
  }
;

def_outputs:
  OUTPUT_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(11, 1, "definition de la liste des outputs");
    $$ = std::move($2);
  }
;

def_locals:
  LOCAL_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(12, 1, "definition de la liste des locals");
    $$ = std::move($2);
  }
;

def_variables:
  VARIABLE_TOKEN liste_inoutput POINT_VIRGULE_TOKEN {
    zp.trace(13, 1, "definition de la liste des variables");
    $$ = std::move($2);
  }
;

def_runs:
  RUN_TOKEN liste_runs POINT_VIRGULE_TOKEN {
    zp.trace(14, 1, "definition de la liste des runs");
    $$ = std::move($2);
  }
;

liste_runs:
  %empty { zp.trace(15, 1, "liste run vide"); }
| run_entite {
    zp.trace(15, 2, "liste run a un element");
    $$ = list_of_one<list_declaration_progs>(std::move($1));
    zp.log_line("REGLE FINIE");
  }
| liste_runs VIRGULE_TOKEN run_entite {
    zp.trace(15, 3, "ajoute run liste");
    $$ = append($1, std::move($3));
  }
;

run_entite:
  chaine DEUX_POINTS_TOKEN mot {
    zp.trace(16, 1, "creation d'un run (syntaxe desuette)");
    $$ = legacy_run($1, $3);
  }
| chaine DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN mot {
    zp.trace(16, 2, "creation d'un run (syntaxe desuette)");
    $$ = zel_declaration_progs($1, $3, $5, list_declaration_variables(),
                               list_declaration_variables(), list_declaration_variables());
  }
| chaine DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN mot DEUX_POINTS_TOKEN def_inputs def_sensors
  def_outputs {
    zp.trace(16, 3, "creation d'un run");
    $$ = zel_declaration_progs($1, $3, $5, $7, $8, $9);
  }
;

def_functions:
  FUNCTION_TOKEN liste_functions POINT_VIRGULE_TOKEN {
    zp.trace(17, 1, "definition de la liste des fonctions");
    $$ = std::move($2);
  }
;

liste_functions:
  %empty { zp.trace(18, 1, "liste fonction vide"); }
| function_entite {
    zp.trace(18, 2, "liste fonction a un element");
    $$ = list_of_one<list_declaration_functions>(std::move($1));
  }
| liste_functions VIRGULE_TOKEN function_entite {
    zp.trace(18, 3, "ajoute fonction liste");
    $$ = append($1, std::move($3));
  }
;

function_entite:
  mot mot PAR_OUVRANTE_TOKEN liste_mots PAR_FERMANTE_TOKEN {
    zp.trace(19, 1, "creation d'une fonction");
    $$ = zel_declaration_functions($1, $2, $4);
  }
;

def_constants:
  CONSTANT_TOKEN liste_constants POINT_VIRGULE_TOKEN {
    zp.trace(20, 1, "definition de la liste des constantes");
    $$ = std::move($2);
  }
;

liste_constants:
  %empty { zp.trace(21, 1, "liste constante vide"); }
| constant_entite {
    zp.trace(21, 2, "liste constante a un element");
    $$ = list_of_one<list_declaration_constants>(std::move($1));
  }
| liste_constants VIRGULE_TOKEN constant_entite {
    zp.trace(21, 3, "ajoute constante liste");
    $$ = append($1, std::move($3));
  }
;

constant_entite:
  mot mot assign_value_list {
    zp.trace(22, 1, "creation d'une constante");
    $$ = zel_declaration_constants($1, $2, $3);
  }
;

assign_value_list:
  %empty { zp.trace(23, 1, "liste d'assignation vide"); }
| assign_value_list s_assign {
    zp.trace(23, 2, "ajout assignation liste");
    $$ = append($1, std::move($2));
  }
;

s_assign:
  chaine {
    zp.trace(24, 1, "construction assignation");
    $$ = zel_assign_value(0, std::move($1));
  }
| LE_VHDL_ASSIGN_TOKEN chaine {
    zp.trace(24, 2, "construction assignation VHDL");
    $$ = zel_assign_value(2, std::move($2));
  }
| LE_C_ASSIGN_TOKEN chaine {
    zp.trace(24, 3, "construction assignation C");
    $$ = zel_assign_value(1, std::move($2));
  }
| LE_NUSMV_ASSIGN_TOKEN chaine {
    zp.trace(24, 4, "construction assignation NUSMV");
    $$ = zel_assign_value(3, std::move($2));
  }
| LE_LUSTRE_ASSIGN_TOKEN chaine {
    zp.trace(24, 5, "construction assignation LUSTRE");
    $$ = zel_assign_value(4, std::move($2));
  }
| LE_ESTEREL_ASSIGN_TOKEN chaine {
    zp.trace(24, 6, "construction assignation ESTEREL");
    $$ = zel_assign_value(5, std::move($2));
  }
;

def_pres:
  PRE_TOKEN liste_pres POINT_VIRGULE_TOKEN {
    zp.trace(25, 1, "definition de la liste des pres");
    $$ = std::move($2);
  }
;

liste_pres:
  %empty { zp.trace(26, 1, "liste pres vide"); }
| pre_entite {
    zp.trace(26, 2, "liste pres a un element");
    $$ = list_of_one<list_declaration_pres>(std::move($1));
  }
| liste_pres VIRGULE_TOKEN pre_entite {
    zp.trace(26, 3, "ajoute pre liste");
    $$ = append($1, std::move($3));
  }
;

pre_entite:
  mot mot mot {
    zp.trace(27, 1, "creation d'un pre");
    $$ = zel_declaration_pres($1, $2, $3);
  }
| mot mot UNDEF_TOKEN {
    zp.trace(27, 2, "creation d'un pre");
    $$ = zel_declaration_pres($1, $2);
  }
;

def_actions:
  ACTION_TOKEN liste_actions POINT_VIRGULE_TOKEN {
    zp.trace(28, 1, "definition de la liste des actions");
    $$ = std::move($2);
  }
;

liste_actions:
  %empty { zp.trace(29, 1, "liste action vide"); }
| chaine {
    zp.trace(29, 2, "liste action a un element");
    $$ = list_of_one<list_String>(std::move($1));
  }
| liste_actions VIRGULE_TOKEN chaine {
    zp.trace(29, 3, "ajoute action liste");
    $$ = append($1, std::move($3));
  }
;

liste_mots:
  %empty { zp.trace(30, 1, "liste mots vide"); }
| mot {
    zp.trace(30, 2, "liste mots a un element");
    $$ = list_of_one<list_String>(std::move($1));
  }
| liste_mots VIRGULE_TOKEN mot {
    zp.trace(30, 3, "ajoute mot liste");
    $$ = append($1, std::move($3));
  }
;

chaine:
  STRING_TOKEN { zp.trace_token(31, 1); $$ = std::move($1); }
;

corps:
  def_stars def_transitions { zp.trace(32, 1, "corps cree"); }
| flag_encapsulation { zp.trace(32, 2, "mode encapsulation"); }
;

def_stars:
  STAR_TOKEN liste_stars POINT_VIRGULE_TOKEN {
    zp.trace(33, 1, "definition table etat");
    if (zel_tpen_fichier* c = zp.resultat()) c->parse_etats($2);
  }
;

liste_stars:
  %empty { zp.trace(34, 1, "generation liste vide"); }
| star {
    zp.trace(34, 2, "generation liste a un etat");
    $$ = list_of_one<list_etats>(make_state($1));
  }
| liste_stars VIRGULE_TOKEN star {
    zp.trace(34, 3, "ajoute etat liste");
    $$ = append($1, make_state($3));
  }
;

star:
  type_etat nom_etat xpos_etat ypos_etat DEUX_POINTS_TOKEN instance_run DEUX_POINTS_TOKEN
  l_actions_associes {
    zp.trace(35, 1, "genere etat");
    $$ = star_entry{$1, std::move($2), $3, $4, std::move($6), std::move($8)};
  }
| type_etat nom_etat xpos_etat ypos_etat {
    zp.trace(35, 2, "genere etat");
    $$ = star_entry{$1, std::move($2), $3, $4, zel_run_instance(-1, String()), list_int()};
  }
;

xpos_etat:
  coord { zp.trace_token(36, 1); $$ = $1; }
;

ypos_etat:
  coord { zp.trace_token(37, 1); $$ = $1; }
;

type_etat:
  N_S_TOKEN { zp.trace(38, 1, "etat de type Normal Star"); $$ = zel_tpen_etat::kNormal; }
| F_S_TOKEN { zp.trace(38, 2, "etat de type Final Star"); $$ = zel_tpen_etat::kFinal; }
;

nom_etat:
  chaine { zp.trace(39, 1, "nom etat detecte"); $$ = std::move($1); }
;

instance_run:
  ident { zp.trace(40, 1, "ident run"); $$ = zel_run_instance($1, String()); }
| ident chaine {
    zp.trace(40, 2, "ident run avec renommage");
    $$ = zel_run_instance($1, $2);
  }
;

l_actions_associes:
  %empty { zp.trace(41, 1, "generation liste vide d'actions associee"); }
| l_actions_associes action_associe {
    zp.trace(41, 2, "ajoute action liste (actions associees)");
    $$ = append($1, $2);
  }
;

action_associe:
  ident { zp.trace(42, 1, "reconnaissance action associee"); $$ = $1; }
;

def_transitions:
  TRANSITION_TOKEN liste_transitions POINT_VIRGULE_TOKEN {
    zp.trace(43, 1, "definition table transition");
    if (zel_tpen_fichier* c = zp.resultat()) c->parse_transitions($2);
  }
;

liste_transitions:
  %empty { zp.trace(44, 1, "generation liste de transition vide"); }
| transition {
    zp.trace(44, 2, "ajoute transition liste");
    $$ = list_of_one<list_transitions>(std::move($1));
  }
| liste_transitions VIRGULE_TOKEN transition {
    zp.trace(44, 3, "ajoute transition liste");
    $$ = append($1, std::move($3));
  }
;

transition:
  FROM_TOKEN ident TO_TOKEN ident TYPE_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord ident chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 1, "genere transition avec receptivite");
    $$ = make_transition($2, $4, $6, $8, $10, $11, $12, $13, $15);
  }
| FROM_TOKEN ident TO_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord ident chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 2, "genere transition avec receptivite");
    $$ = make_transition($2, $4, zel_tpen_transition::kWeak, $6, $8, $9, $10, $11, $13);
  }
| FROM_TOKEN ident TO_TOKEN ident TYPE_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 3, "genere transition avec receptivite (compatibilite)");
    $$ = make_transition($2, $4, $6, $8, $10, $11, 0, $12, $14);
  }
| FROM_TOKEN ident TO_TOKEN ident BY_TOKEN liste_points DEUX_POINTS_TOKEN
  coord coord chaine_condition_recep SLASH_TOKEN l_actions_associes {
    zp.trace(45, 4, "genere transition avec receptivite (compatibilite)");
    $$ = make_transition($2, $4, zel_tpen_transition::kWeak, $6, $8, $9, 0, $10, $12);
  }
;

ident:
  NUMBER_TOKEN { zp.trace_token(46, 1); $$ = $1; }
;

chaine_condition_recep:
  STRING_TOKEN { zp.trace_token(47, 1); $$ = std::move($1); }
;

liste_points:
  %empty { zp.trace(48, 1, "liste vide"); }
| liste_points coord VIRGULE_TOKEN coord {
    zp.trace(48, 2, "ajout point liste points");
    $1.push_back($2);
    $1.push_back($4);
    $$ = std::move($1);
  }
;

coord:
  NUMBER_TOKEN { zp.trace_token(49, 1); $$ = static_cast<double>($1); }
| DNUMBER_TOKEN { zp.trace_token(49, 2); $$ = $1; }
;

flag_encapsulation:
  ENCAPSULATION_TOKEN POINT_VIRGULE_TOKEN {
    zp.trace(50, 1, "mode encapsulation");
    if (zel_tpen_fichier* c = zp.resultat()) c->set_encapsulation();
  }
;

%%
