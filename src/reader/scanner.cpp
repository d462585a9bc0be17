#include "reader/scanner.h"

namespace zel {

String type_lexeme(int code) {
  switch (code) {
    case N_S_CODE:
      return "Normal Star";
    case F_S_CODE:
      return "Final Star";
    case DEUX_POINTS_CODE:
      return "DEUX_POINTS";
    case VIRGULE_CODE:
      return "VIRGULE";
    case POINT_VIRGULE_CODE:
      return "POINT_VIRGULE";
    case NAME_CODE:
      return "NAME";
    case TYPE_CODE:
      return "TYPE";
    case INPUT_CODE:
      return "INPUT";
    case SENSOR_CODE:
      return "SENSOR";
    case OUTPUT_CODE:
      return "OUTPUT";
    case LOCAL_CODE:
      return "LOCAL";
    case VARIABLE_CODE:
      return "VARIABLE";
    case RUN_CODE:
      return "RUN";
    case FUNCTION_CODE:
      return "FUNCTION";
    case CONSTANT_CODE:
      return "CONSTANT";
    case STAR_CODE:
      return "STAR";
    case TRANSITION_CODE:
      return "TRANSITION";
    case ENCAPSULATION_CODE:
      return "ENCAPSULATION";
    case TO_CODE:
      return "TO";
    case FROM_CODE:
      return "FROM";
    case BY_CODE:
      return "BY";
    case PAR_OUVRANTE_CODE:
      return "(";
    case PAR_FERMANTE_CODE:
      return ")";
    case NUMBER_CODE:
      return "NUMBER";
    case WORD_CODE:
      return "WORD";
    case STRING_CODE:
      return "STRING";
    default:
      return "OTHER";
  }
}

int zelwrap() { return 1; }

}  // namespace zel
