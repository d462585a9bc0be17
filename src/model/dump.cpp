// The diagnostic dump: the stream output operator of every model class, one
// element on the current line, and zel_tpen_fichier::put, the whole container
// as a report with French headings for a console or a log. None of it is the
// automaton file: numbers go out with the stream's own settings.
#include <ostream>

#include "model/container.h"
#include "model/declarations.h"
#include "model/state.h"
#include "model/transition.h"

namespace zel {

namespace {

// The names of the value slots 1 to 5 of a constant.
constexpr const char* kConstantSlotNames[zel_declaration_constants::kSlots] = {
    "", "c", "vhdl", "nusmv", "lustre", "esterel"};

// Accepts a container of any type that iterates as int, since it serves both list_int and the
// action lists of states and transitions. It returns the stream so that a caller can go on with
// <<. The values 3 and 7 give "(3, 7)"; an empty list gives "()".
template <typename List>
std::ostream& put_int_list(std::ostream& os, const List& list) {
  os << '(';
  bool first = true;
  for (int value : list) {
    if (!first) os << ", ";
    os << value;
    first = false;
  }
  return os << ')';
}

// "(,a,b)": the form of a state's transition lists.
std::ostream& put_comma_led(std::ostream& os, const state_transitions& list) {
  // The comma goes out before each id, the first included, so no first-element flag is needed: 3
  // and 7 give "(,3,7)", an empty list "()".
  os << '(';
  for (int id : list) os << ',' << id;
  return os << ')';
}

// Count line, blank line, title and column lines, one row per element (the
// element's identifier, a blank and what put_row writes), blank line.
template <typename PutRow>
void put_table(std::ostream& os, const char* count_heading, int count, const char* title,
               const char* columns, PutRow put_row) {
  // The heading, title and columns are written even when count is 0, so an empty table still shows
  // in the report. put_row must leave out the line break, which the loop adds.
  os << count_heading << count << "\n\n" << title << '\n' << columns << '\n';
  for (int i = 0; i < count; ++i) {
    os << "  " << i << ' ';
    put_row(i);
    os << '\n';
  }
  os << '\n';
}

// For tables whose rows are exactly what the element's own << writes: a change to such an operator
// changes the report too. table must hold at least count elements, as nothing here checks it; with
// a count of 0 it is not read.
template <typename Element>
void put_elements(std::ostream& os, const char* count_heading, int count, const Element* table,
                  const char* title, const char* columns) {
  put_table(os, count_heading, count, title, columns, [&](int i) { os << table[i]; });
}

}  // namespace

// ---------------------------------------------------------------- elements

std::ostream& operator<<(std::ostream& os, const list_int& list) { return put_int_list(os, list); }

std::ostream& operator<<(std::ostream& os, const zel_declaration_variables& v) {
  return os << v.nom() << " : " << v.typev();
}

// Slot 0 comes first and without a label, which is why the loop starts at 1. The quotes keep an
// empty slot visible, as in: c= "".
std::ostream& operator<<(std::ostream& os, const zel_declaration_constants& c) {
  os << c.typev() << ' ' << c.name() << " = \"" << c.value(0) << '"';
  for (int slot = 1; slot < zel_declaration_constants::kSlots; ++slot) {
    os << ' ' << kConstantSlotNames[slot] << "= \"" << c.value(slot) << '"';
  }
  return os;
}

// The arguments are separated by a bare comma, unlike the ", " of put_int_list: "int f(a,b)".
std::ostream& operator<<(std::ostream& os, const zel_declaration_functions& f) {
  os << f.result() << ' ' << f.name() << '(';
  const list_String arguments = f.arguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) os << ',';
    os << arguments[i];
  }
  return os << ')';
}

std::ostream& operator<<(std::ostream& os, const zel_declaration_pres& p) {
  return os << p.prename() << ' ' << p.actualname() << ' ' << p.initialname() << ' ';
}

std::ostream& operator<<(std::ostream& os, const zel_declaration_progs& p) {
  return os << p.chemin() << ": " << p.nom_fichier() << ": " << p.nom_module();
}

std::ostream& operator<<(std::ostream& os, const zel_run_instance& run) {
  return os << run.ident() << ' ' << run.renaming_text() << ' ';
}

// A state without actions stays on one line. With actions 4 and 9 the text breaks after "table des
// actions:" and goes on with ": 4: 9" on a second line. zel_tpen_fichier::put writes its state
// rows itself, so a change here does not reach the report.
std::ostream& operator<<(std::ostream& os, const zel_tpen_etat& etat) {
  os << etat.convert_type() << ' ' << etat.mon_nom() << ' ' << etat.ma_posx() << ' '
     << etat.ma_posy() << ' ' << etat.mon_diametre() << " pre trans: ";
  put_comma_led(os, etat.transitions_pre()) << " post trans: ";
  put_comma_led(os, etat.transitions_post())
      << " ident run: " << etat.mon_ident_run() << " renommage: " << etat.run().renaming_text();
  if (!etat.actions().empty()) {
    os << "table des actions:\n";
    for (int id : etat.actions()) os << ": " << id;
  }
  return os;
}

// Also the row format of the report's transition table, for instance: "a and b" (2, 5)  AMONT=0
// AVAL=1. The receptivity is written as it stands, with no escaping of quotes inside it.
std::ostream& operator<<(std::ostream& os, const zel_tpen_transition& t) {
  os << '"' << t.receptivite() << "\" ";
  return put_int_list(os, t.actions())
         << "  AMONT=" << t.mon_ident_etat_amont() << "  AVAL=" << t.mon_ident_etat_aval();
}

// Hands over to put, so both ways of printing a container give the same text, over many lines.
std::ostream& operator<<(std::ostream& os, const zel_tpen_fichier& automaton) {
  automaton.put(os);
  return os;
}

// ---------------------------------------------------------------- the report

void zel_tpen_fichier::put(std::ostream& os) const {
  os << "  NOM MODULE : " << nom_module_ << "\n\n";

  // Each call pairs a table with its own counter, which bounds the rows read from data(): the two
  // must agree whenever the container is dumped.
  put_elements(os, "  NB TYPES : ", nbr_types(), types_.data(), "  TABLE DES TYPES", "  n  type");
  put_elements(os, "  NB FONCTIONS : ", nbr_functions(), functions_.data(), "  TABLE DES FONCTIONS",
               "  n  resultat nom parametre(s)");
  put_elements(os, "  NB CONSTANTES : ", nbr_constants(), constants_.data(),
               "  TABLE DES CONSTANTES", "  n  nom valeur");
  put_elements(os, "  NB ENTREES : ", nbr_inputs(), inputs_.data(), "  TABLE DES ENTREES",
               "  n  variables : type");
  put_elements(os, "  NB CAPTEURS : ", nbr_sensors(), sensors_.data(), "  TABLE DES CAPTEURS",
               "  n  variables : type");
  put_elements(os, "  NB SORTIES : ", nbr_outputs(), outputs_.data(), "  TABLE DES SORTIES",
               "  n  variables : type");
  put_elements(os, "  NB LOCAUX : ", nbr_locals(), locals_.data(), "  TABLE DES LOCAUX",
               "  n  variables : type");
  put_elements(os, "  NB PRE : ", nbr_pres(), pres_.data(), "  TABLE DES PRES",
               "  n  pre : actuel : constante initiale");
  put_elements(os, "  NB VARIABLES : ", nbr_variables(), variables_.data(), "  TABLE DES VARIABLES",
               "  n  variables : type");
  // Uses put_table directly because the row puts the module first, "module --> path : file", where
  // the element's operator writes path, file, module.
  put_table(os, "  NB PROGS EXTERNES : ", nbr_progs_externes(), "  TABLE DES PROGS EXTERNES",
            "  n  nom : chemin reel", [&](int i) {
              const zel_declaration_progs& p = progs_[static_cast<std::size_t>(i)];
              os << p.nom_module() << " --> " << p.chemin() << " : " << p.nom_fichier();
            });
  put_elements(os, "  NB ACTIONS : ", nbr_actions(), actions_.data(), "  TABLE DES ACTIONS",
               "  n  actions ");

  // Components carry no row number, so put_table does not fit. Each line lists the component's
  // numbers, each followed by a blank; an empty component leaves just the dash.
  const list_composantes& composantes = mes_composantes();
  os << "  NB COMPOSANTES : " << composantes.size() << '\n';
  for (const list_int& component : composantes) {
    os << "  - ";
    for (int s : component) os << s << ' ';
    os << '\n';
  }
  os << '\n';

  // Rows are built from chosen fields rather than the state's operator, which would add positions,
  // transition lists and run data, and would break the line for a state with actions.
  os << "  NB ETATS : " << nbr_etats() << "\n\n"
     << "  TABLE DES ETATS \n"
     << "  n   type        nom    actions associees \n";
  for (int i = 0; i < nbr_etats(); ++i) {
    const zel_tpen_etat& etat = etats_[static_cast<std::size_t>(i)];
    os << "  " << i << ' ' << etat.convert_type() << ' ' << etat.mon_nom() << ' ';
    put_int_list(os, etat.actions()) << '\n';
  }
  os << '\n';

  // Written out by hand because the count line carries a second number, the capacity, for which
  // put_table has no place. The rows keep the layout of put_table.
  os << "  NB TRANSITIONS : " << nbr_transitions() << " SUR : " << capacite_transitions_
     << " POSSIBLES\n\n"
     << "  TABLE DES TRANSITIONS\n"
     << "  n nom receptivite   actions associees etats associees\n";
  for (int i = 0; i < nbr_transitions(); ++i) {
    os << "  " << i << ' ' << transitions_[static_cast<std::size_t>(i)] << '\n';
  }
  os << '\n';
}

}  // namespace zel
