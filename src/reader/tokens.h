// Token codes shared by the .zel scanner (lex.zel) and the grammar
// (parse_zel.y): the codes are part of the reader's interface, so both sides
// take them from here and the grammar checks at compile time that its own
// numbering agrees. Depends on nothing.
#pragma once

namespace zel {

enum zel_token_code : int {
  END_OF_INPUT_CODE = 0,
  BASIC_MODEL_CODE = 258,
  PAR_AUTOMATA_MODEL_CODE = 259,
  LIGHT_ESTEREL_MODEL_CODE = 260,
  SYNCCHARTS_MODEL_CODE = 261,
  LE_VHDL_ASSIGN_CODE = 262,
  LE_C_ASSIGN_CODE = 263,
  LE_NUSMV_ASSIGN_CODE = 264,
  LE_LUSTRE_ASSIGN_CODE = 265,
  LE_ESTEREL_ASSIGN_CODE = 266,
  N_S_CODE = 267,
  F_S_CODE = 268,
  DEUX_POINTS_CODE = 269,
  VIRGULE_CODE = 270,
  POINT_VIRGULE_CODE = 271,
  NAME_CODE = 272,
  TYPE_CODE = 273,
  INPUT_CODE = 274,
  SENSOR_CODE = 275,
  OUTPUT_CODE = 276,
  LOCAL_CODE = 277,
  PRE_CODE = 278,
  UNDEF_CODE = 279,
  VARIABLE_CODE = 280,
  RUN_CODE = 281,
  FUNCTION_CODE = 282,
  CONSTANT_CODE = 283,
  ACTION_CODE = 284,
  STAR_CODE = 285,
  TRANSITION_CODE = 286,
  ENCAPSULATION_CODE = 287,
  TO_CODE = 288,
  FROM_CODE = 289,
  BY_CODE = 290,
  SLASH_CODE = 291,
  PAR_OUVRANTE_CODE = 292,
  PAR_FERMANTE_CODE = 293,
  NUMBER_CODE = 294,
  DNUMBER_CODE = 295,
  WORD_CODE = 296,
  STRING_CODE = 297,
};

}  // namespace zel
