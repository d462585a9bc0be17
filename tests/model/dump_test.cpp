// The diagnostic dump: each model class on one line, and the whole container
// as its report, compared with golden text.
#include <gtest/gtest.h>

#include <sstream>

#include "generator/random_automaton.h"
#include "model/container.h"
#include "util/random_source.h"

namespace zel {
namespace {

// Formats through operator<<, the way callers print an element. None of the expected lines ends in
// a newline, so an element leaves the line end to whoever prints it.
template <typename T>
String printed(const T& element) {
  std::ostringstream os;
  os << element;
  return os.str();
}

// Calls put directly, while printed goes through operator<<. The empty container test checks both
// ways against the same text, so the two must stay identical.
String report_of(const zel_tpen_fichier& a) {
  std::ostringstream os;
  a.put(os);
  return os.str();
}

// The constructors take the type first, but each class has its own order on the line: a variable
// prints as name, colon, type, while a constant or a function puts the type in front.
TEST(dump, declarations_on_one_line) {
  // The position decides the label: slot 0 is the plain value after the equals sign, slot 1 comes
  // out after c= and slot 5 after esterel=. Empty slots are still printed as a pair of quotes.
  const String values[6] = {"0", "c0", "", "", "", "'0'"};
  EXPECT_EQ(printed(zel_declaration_variables("bool", "a")), "a : bool");
  EXPECT_EQ(printed(zel_declaration_variables()), "? : ?");
  EXPECT_EQ(printed(zel_declaration_constants("int", "N")),
            "int N = \"\" c= \"\" vhdl= \"\" nusmv= \"\" lustre= \"\" esterel= \"\"");
  EXPECT_EQ(printed(zel_declaration_constants("int", "N", values)),
            "int N = \"0\" c= \"c0\" vhdl= \"\" nusmv= \"\" lustre= \"\" esterel= \"'0'\"");
  EXPECT_EQ(printed(zel_declaration_functions("int", "f", {})), "int f()");
  EXPECT_EQ(printed(zel_declaration_functions("bool", "g", {"int", "bool"})), "bool g(int,bool)");
  // The dashes come from leaving out the third argument, not from the printing: a default-built
  // declaration has three empty fields and prints three blanks, one after each field. The trailing
  // blank is therefore part of the format.
  EXPECT_EQ(printed(zel_declaration_pres("pa", "a")), "pa a --- ");
  EXPECT_EQ(printed(zel_declaration_pres()), "   ");
  // Here the order is directory, file, module. The table in the container's report uses another
  // layout for the same class, "m --> lib : sub", so a change to one does not carry over to the
  // other.
  EXPECT_EQ(printed(zel_declaration_progs("dir", "f", "m", {}, {}, {})), "dir: f: m");
}

TEST(dump, runs_lists_and_transitions_on_one_line) {
  // A run that refers to no program has the number -1. The two blanks after it surround an empty
  // renaming.
  EXPECT_EQ(printed(zel_run_instance()), "-1  ");
  EXPECT_EQ(printed(zel_run_instance(2, "A\\B,C\\D")), "2 A\\B,C\\D ");
  EXPECT_EQ(printed(list_int{}), "()");
  EXPECT_EQ(printed(list_int{7}), "(7)");
  EXPECT_EQ(printed(list_int{1, -2, 3}), "(1, -2, 3)");
  // The first two arguments are the states left and entered, printed as AMONT and AVAL. The
  // coordinates 2.0 and 3.0 do not appear on the line.
  zel_tpen_transition t(0, 1, 2.0, 3.0);
  t.modif_receptivite("I0 and not I1");
  t.add_actions({0, 1});
  EXPECT_EQ(printed(t), "\"I0 and not I1\" (0, 1)  AMONT=0  AVAL=1");
  EXPECT_EQ(printed(zel_tpen_transition()), "\"???\" ()  AMONT=-1  AVAL=-1");
}

TEST(dump, states_on_one_line) {
  zel_tpen_fichier a;
  a.def_modele(0);
  // The first argument is the state type: 1 prints as NS, 2 as FS, and 3 has no text. Coordinates
  // are printed without trailing zeros, so 3.0 becomes 3 and 1.5 stays.
  a.add_fin_etat(zel_tpen_etat(1, "s0", 3.0, 2.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(2, "s1", 1.5, -2.0, zel_run_instance(0, "A\\B"), {4, 5}));
  a.add_fin_etat(zel_tpen_etat(3, "odd", 0.0, 0.0, zel_run_instance()));
  // The container records each transition with its states. Transitions 0 and 2 enter state 1 and
  // transition 1 leaves it, hence pre (,0,2) and post (,1). These lists put a comma before each
  // number, unlike the "(0, 1)" form of list_int.
  a.add_fin_transition(zel_tpen_transition(0, 1, 0, 0));
  a.add_fin_transition(zel_tpen_transition(1, 0, 0, 0));
  // The source -1 marks an initial transition. It shows up among the pre transitions of state 1
  // and in no state's post list.
  a.add_fin_transition(zel_tpen_transition(-1, 1, 0, 0));
  struct Case {
    int state;
    const char* line;
  } cases[] = {
      {0, "NS s0 3 2 1 pre trans: (,1) post trans: (,0) ident run: -1 renommage: "},
      // The actions follow the renaming directly, on a line of their own.
      {1,
       "FS s1 1.5 -2 1 pre trans: (,0,2) post trans: (,1) ident run: 0 renommage: A\\B"
       "table des actions:\n: 4: 5"},
      // A type without text leaves the line opening with the blank.
      {2, " odd 0 0 1 pre trans: () post trans: () ident run: -1 renommage: "},
  };
  for (const Case& c : cases) EXPECT_EQ(printed(a.ma_table_etats()[c.state]), c.line) << c.state;
}

TEST(dump, empty_container) {
  // Blanks at line ends, as after "NOM MODULE :" and "n  actions", belong to the expected text, so
  // an editor that strips them breaks the test. The 8 in "SUR : 8 POSSIBLES" is not a row count:
  // it is the same here with no transitions as below with two.
  const char* const expected = R"(  NOM MODULE : 

  NB TYPES : 0

  TABLE DES TYPES
  n  type

  NB FONCTIONS : 0

  TABLE DES FONCTIONS
  n  resultat nom parametre(s)

  NB CONSTANTES : 0

  TABLE DES CONSTANTES
  n  nom valeur

  NB ENTREES : 0

  TABLE DES ENTREES
  n  variables : type

  NB CAPTEURS : 0

  TABLE DES CAPTEURS
  n  variables : type

  NB SORTIES : 0

  TABLE DES SORTIES
  n  variables : type

  NB LOCAUX : 0

  TABLE DES LOCAUX
  n  variables : type

  NB PRE : 0

  TABLE DES PRES
  n  pre : actuel : constante initiale

  NB VARIABLES : 0

  TABLE DES VARIABLES
  n  variables : type

  NB PROGS EXTERNES : 0

  TABLE DES PROGS EXTERNES
  n  nom : chemin reel

  NB ACTIONS : 0

  TABLE DES ACTIONS
  n  actions 

  NB COMPOSANTES : 0

  NB ETATS : 0

  TABLE DES ETATS 
  n   type        nom    actions associees 

  NB TRANSITIONS : 0 SUR : 8 POSSIBLES

  TABLE DES TRANSITIONS
  n nom receptivite   actions associees etats associees

)";
  EXPECT_EQ(report_of(zel_tpen_fichier()), expected);
  std::ostringstream os;
  os << zel_tpen_fichier();
  EXPECT_EQ(os.str(), expected);
}

// Every table with rows, under a model whose components are computed: each
// count line gives the size of the table that follows it.
TEST(dump, every_table_with_its_rows) {
  const String values[6] = {"5", "", "", "", "", ""};
  // The arguments do not follow the order of the report: functions and constants come late here
  // but are printed before the inputs. The empty list after the outputs is the locals, which keeps
  // one table without rows among the filled ones.
  zel_tpen_fichier a(
      "top", 1, {"bool", "int"}, {zel_declaration_variables("bool", "i")},
      {zel_declaration_variables("bool", "s1"), zel_declaration_variables("int", "s2")},
      {zel_declaration_variables("bool", "o")}, {}, {zel_declaration_variables("int", "v")},
      {zel_declaration_progs("lib", "sub", "m", {}, {}, {})},
      {zel_declaration_functions("int", "f", {"int", "bool"})},
      {zel_declaration_constants("int", "N"), zel_declaration_constants("int", "K", values)},
      {zel_declaration_pres("pi", "i", "K")}, {"o"});
  // Replaces the name "top" given to the constructor, so the report must show only the later one.
  a.def_nom_module("renamed");
  a.add_fin_etat(zel_tpen_etat(1, "a", 3.0, 2.0, zel_run_instance(0, ""), {0}));
  a.add_fin_etat(zel_tpen_etat(2, "b", 8.0, 2.0, zel_run_instance()));
  a.add_fin_etat(zel_tpen_etat(1, "c", 13.0, 2.0, zel_run_instance()));
  // This transition joins states 2 and 0 into component 0, printed as "- 0 2". State 1 has no
  // transition and forms component 1 alone. The initial transition added below has no source
  // state, so it joins nothing.
  zel_tpen_transition t(2, 0, 8.0, 3.0);
  t.modif_receptivite("i");
  t.add_actions({0});
  a.add_fin_transition(zel_tpen_transition(-1, 0, 1.0, 1.0));
  a.add_fin_transition(t);
  EXPECT_EQ(report_of(a), R"(  NOM MODULE : renamed

  NB TYPES : 2

  TABLE DES TYPES
  n  type
  0 bool
  1 int

  NB FONCTIONS : 1

  TABLE DES FONCTIONS
  n  resultat nom parametre(s)
  0 int f(int,bool)

  NB CONSTANTES : 2

  TABLE DES CONSTANTES
  n  nom valeur
  0 int N = "" c= "" vhdl= "" nusmv= "" lustre= "" esterel= ""
  1 int K = "5" c= "" vhdl= "" nusmv= "" lustre= "" esterel= ""

  NB ENTREES : 1

  TABLE DES ENTREES
  n  variables : type
  0 i : bool

  NB CAPTEURS : 2

  TABLE DES CAPTEURS
  n  variables : type
  0 s1 : bool
  1 s2 : int

  NB SORTIES : 1

  TABLE DES SORTIES
  n  variables : type
  0 o : bool

  NB LOCAUX : 0

  TABLE DES LOCAUX
  n  variables : type

  NB PRE : 1

  TABLE DES PRES
  n  pre : actuel : constante initiale
  0 pi i K 

  NB VARIABLES : 1

  TABLE DES VARIABLES
  n  variables : type
  0 v : int

  NB PROGS EXTERNES : 1

  TABLE DES PROGS EXTERNES
  n  nom : chemin reel
  0 m --> lib : sub

  NB ACTIONS : 1

  TABLE DES ACTIONS
  n  actions 
  0 o

  NB COMPOSANTES : 2
  - 0 2 
  - 1 

  NB ETATS : 3

  TABLE DES ETATS 
  n   type        nom    actions associees 
  0 NS a (0)
  1 FS b ()
  2 NS c ()

  NB TRANSITIONS : 2 SUR : 8 POSSIBLES

  TABLE DES TRANSITIONS
  n nom receptivite   actions associees etats associees
  0 "" ()  AMONT=-1  AVAL=0
  1 "i" (0)  AMONT=2  AVAL=0

)");
}

// vortigen's automaton for the arguments demo 4 50 2 2, seeded with 11.
TEST(dump, generated_automaton) {
  // Under model 0 the report lists four components of one state each, although the transitions
  // link the states.
  zel_tpen_fichier a;
  a.def_modele(0);
  automaton_shape shape;
  shape.states = 4;
  shape.density = 50;
  shape.inputs = 2;
  shape.outputs = 2;
  construction_options options;
  // Fixes the generator's seed, without which the golden text could not be repeated. The 8
  // transitions are the initial one, an "I0" and "not I0" pair for each of states 0 to 2, and a
  // single "1" for state 3.
  options.seed_source = [] { srand15(11); };
  std::ostringstream err;
  ASSERT_EQ(construct_random_automaton(a, shape, err, options), construction_status::built);
  EXPECT_EQ(report_of(a), R"(  NOM MODULE : 

  NB TYPES : 1

  TABLE DES TYPES
  n  type
  0 bool

  NB FONCTIONS : 0

  TABLE DES FONCTIONS
  n  resultat nom parametre(s)

  NB CONSTANTES : 0

  TABLE DES CONSTANTES
  n  nom valeur

  NB ENTREES : 2

  TABLE DES ENTREES
  n  variables : type
  0 I0 : bool
  1 I1 : bool

  NB CAPTEURS : 0

  TABLE DES CAPTEURS
  n  variables : type

  NB SORTIES : 2

  TABLE DES SORTIES
  n  variables : type
  0 O0 : bool
  1 O1 : bool

  NB LOCAUX : 0

  TABLE DES LOCAUX
  n  variables : type

  NB PRE : 0

  TABLE DES PRES
  n  pre : actuel : constante initiale

  NB VARIABLES : 0

  TABLE DES VARIABLES
  n  variables : type

  NB PROGS EXTERNES : 0

  TABLE DES PROGS EXTERNES
  n  nom : chemin reel

  NB ACTIONS : 2

  TABLE DES ACTIONS
  n  actions 
  0 O0
  1 O1

  NB COMPOSANTES : 4
  - 0 
  - 1 
  - 2 
  - 3 

  NB ETATS : 4

  TABLE DES ETATS 
  n   type        nom    actions associees 
  0 NS state0 ()
  1 NS state1 ()
  2 NS state2 ()
  3 NS state3 ()

  NB TRANSITIONS : 8 SUR : 8 POSSIBLES

  TABLE DES TRANSITIONS
  n nom receptivite   actions associees etats associees
  0 "1" ()  AMONT=-1  AVAL=0
  1 "I0" ()  AMONT=0  AVAL=1
  2 "I0" ()  AMONT=1  AVAL=2
  3 "I0" ()  AMONT=2  AVAL=3
  4 "not I0" ()  AMONT=0  AVAL=2
  5 "not I0" (1)  AMONT=1  AVAL=1
  6 "not I0" (0)  AMONT=2  AVAL=1
  7 "1" (0, 1)  AMONT=3  AVAL=1

)");
}

}  // namespace
}  // namespace zel
