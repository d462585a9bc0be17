// The declarations of an automaton: signals (inputs, sensors, outputs, locals,
// variables), constants with a value per target language, external functions,
// external programs started by a run, and "pre" signals. Plain value classes
// that own only texts and lists; the container keeps each kind in a table of
// its own. Each writes its entry of the automaton file with put_zel.
#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

#include "util/lists.h"

namespace zel {

// Placeholder for a name or a type not given yet.
inline const char* const kUnknownName = "?";

// One declared signal or variable; whether it is an input, a sensor, an output,
// a local or a variable follows from the container table that holds it.
class zel_declaration_variables {
 public:
  zel_declaration_variables();
  zel_declaration_variables(const String& type, const String& name);
  // A null pointer leaves the placeholder in place.
  zel_declaration_variables(const String* type, const String* name);

  String nom() const { return name_; }
  String typev() const { return type_; }

  bool operator==(const zel_declaration_variables& other) const;
  bool operator!=(const zel_declaration_variables& other) const { return !(*this == other); }
  // By name, then by type (byte-wise), so declarations fit in ordered sets.
  bool operator<(const zel_declaration_variables& other) const;

  // "name: type".
  void put_zel(std::ostream& os) const;
  void append_zel(String& out) const;

  // ---------------------------------------------------------- exports (le_export.cpp)
  // LE form: the name, then ": type" unless the type is "pure".
  void put_le(std::ostream& os) const;
  void append_le(String& out) const;

 private:
  String type_;
  String name_;
};

using list_declaration_variables = std::vector<zel_declaration_variables>;

// (slot, value text) pair of a constant's assignment list.
using zel_assign_value = std::pair<int, String>;
using list_assign_values = std::vector<zel_assign_value>;

// A constant with one assignment text per target language; an empty text means
// no assignment for that language.
class zel_declaration_constants {
 public:
  // Value slots: 0 default, 1 C, 2 VHDL, 3 NuSMV, 4 Lustre, 5 Esterel.
  static constexpr int kSlots = 6;

  zel_declaration_constants();
  zel_declaration_constants(const String& type, const String& name);
  // values points to six texts; a null pointer leaves the six slots empty.
  zel_declaration_constants(const String& type, const String& name, const String* values);
  // Each pair with a slot in 0..5 sets that slot, later pairs winning; pairs
  // with another slot are ignored.
  zel_declaration_constants(const String& type, const String& name,
                            const list_assign_values& values);

  String typev() const { return type_; }
  String name() const { return name_; }
  // "???" and an error line when i is not a slot.
  String value(int i) const;

  void typev(const String& type) { type_ = type; }
  void name(const String& name) { name_ = name; }
  // Changes nothing and writes an error line when i is not a slot.
  void value(int i, const String& text);

  bool operator==(const zel_declaration_constants& other) const;
  bool operator!=(const zel_declaration_constants& other) const { return !(*this == other); }

  // "type name" then each non-empty slot: ` "v"` for the default one,
  // ` c_assign: "v"` and the like for the others.
  void put_zel(std::ostream& os) const;
  void append_zel(String& out) const;

  // ---------------------------------------------------------- exports (le_export.cpp)
  // LE form: "type name" then each non-empty slot, ` := "v"` (or
  // ` :default= "v"` beside other slots) and ` :c= "v"` and the like. A
  // constant without a type or a name writes nothing but an error line on
  // standard error.
  void put_le(std::ostream& os) const;
  void append_le(String& out) const;

 private:
  String type_;
  String name_;
  String values_[kSlots];
};

// An external function: its result type, its name and its argument types.
class zel_declaration_functions {
 public:
  zel_declaration_functions();
  // Note the order: the result type first, the name second.
  zel_declaration_functions(const String& result, const String& name, const list_String& arguments);

  String name() const { return name_; }
  String result() const { return result_; }
  list_String arguments() const { return arguments_; }

  void name(const String& name) { name_ = name; }
  void result(const String& result) { result_ = result; }
  void arguments(const list_String& arguments) { arguments_ = arguments; }

  bool operator==(const zel_declaration_functions& other) const;
  bool operator!=(const zel_declaration_functions& other) const { return !(*this == other); }

  // "result name(arg1,arg2)".
  void put_zel(std::ostream& os) const;
  void append_zel(String& out) const;

  // ---------------------------------------------------------- exports (le_export.cpp,
  //                                                            esterel_export.cpp)
  // LE form: as put_zel.
  void put_le(std::ostream& os) const;
  void append_le(String& out) const;
  // Esterel form: "name(arg1,arg2): result".
  void put_strl5(std::ostream& os) const;
  void append_strl5(String& out) const;

 private:
  String name_;
  String result_;
  list_String arguments_;
};

// An external program: a sub-module that a state may start as a run.
class zel_declaration_progs {
 public:
  zel_declaration_progs();
  // Note the order: the path first, the module name third.
  zel_declaration_progs(const String& chemin, const String& nom_fichier, const String& nom_module,
                        const list_declaration_variables& inputs,
                        const list_declaration_variables& sensors,
                        const list_declaration_variables& outputs);

  String nom_module() const { return nom_module_; }
  String nom_fichier() const { return nom_fichier_; }
  String chemin() const { return chemin_; }
  list_declaration_variables my_inputs_list() const { return inputs_; }
  list_declaration_variables my_outputs_list() const { return outputs_; }

  // Module name, file name and path; the signal lists are not compared.
  bool operator==(const zel_declaration_progs& other) const;
  bool operator!=(const zel_declaration_progs& other) const { return !(*this == other); }

  // Several lines, each ending with a newline: the header line, the inputs,
  // an always empty sensor list, the outputs.
  void put_zel(std::ostream& os) const;
  void append_zel(String& out) const;

  // ---------------------------------------------------------- exports (le_export.cpp)
  // LE form, on one line: the path between double quotes, ": ", the file
  // name, ": ", the module name.
  void put_le(std::ostream& os) const;
  void append_le(String& out) const;

 private:
  String nom_module_;
  String nom_fichier_;
  String chemin_;
  list_declaration_variables inputs_;
  list_declaration_variables sensors_;  // kept and copied, never written
  list_declaration_variables outputs_;
};

// Marker of a pre without an initial constant.
inline const char* const kNoInitialConstant = "---";

// A "pre" signal: the previous value of another signal.
class zel_declaration_pres {
 public:
  zel_declaration_pres();
  // The initial name becomes "---".
  zel_declaration_pres(const String& prename, const String& actualname);
  zel_declaration_pres(const String& prename, const String& actualname, const String& initialname);

  String prename() const { return prename_; }
  String actualname() const { return actualname_; }
  String initialname() const { return initialname_; }

  void prename(const String& text) { prename_ = text; }
  void actualname(const String& text) { actualname_ = text; }
  void initialname(const String& text) { initialname_ = text; }

  bool operator==(const zel_declaration_pres& other) const;
  bool operator!=(const zel_declaration_pres& other) const { return !(*this == other); }

  // "prename actualname initialname".
  void put_zel(std::ostream& os) const;
  void append_zel(String& out) const;

  // ---------------------------------------------------------- exports (le_export.cpp)
  // LE form: "prename : actualname", then " $ initialname" unless there is no
  // initial constant.
  void put_le(std::ostream& os) const;
  void append_le(String& out) const;

 private:
  String prename_;
  String actualname_;
  String initialname_;
};

using list_declaration_progs = std::vector<zel_declaration_progs>;
using list_declaration_functions = std::vector<zel_declaration_functions>;
using list_declaration_constants = std::vector<zel_declaration_constants>;
using list_declaration_pres = std::vector<zel_declaration_pres>;

// ---------------------------------------------------------------- diagnostic dump (dump.cpp)
// One declaration on the current line, without a newline, for the report of
// zel_tpen_fichier::put:
//   variable  "name : type"
//   constant  'type name = "v0" c= "v1" vhdl= "v2" nusmv= "v3" lustre= "v4" esterel= "v5"'
//   function  "result name(arg1,arg2)"
//   pre       "prename actualname initialname " (a final blank)
//   program   "path: file: module"
std::ostream& operator<<(std::ostream& os, const zel_declaration_variables& v);
std::ostream& operator<<(std::ostream& os, const zel_declaration_constants& c);
std::ostream& operator<<(std::ostream& os, const zel_declaration_functions& f);
std::ostream& operator<<(std::ostream& os, const zel_declaration_pres& p);
std::ostream& operator<<(std::ostream& os, const zel_declaration_progs& p);

}  // namespace zel
