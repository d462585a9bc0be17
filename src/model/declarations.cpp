/*
 * Holds what an automaton declares (variables, constants, functions, external programs and pres)
 * as plain values, and turns them into the text of the automaton file. For each kind, append_zel
 * alone fixes the format; put_zel builds the whole text with it in a local string and hands that
 * to write_text. A program block reuses the variable format for its signals through
 * append_signal_list. Separators between declarations are left to the caller, and only a program
 * block ends its own lines. Variables, constants, functions and programs built without arguments
 * bear kUnknownName as their names.
 */
#include "model/declarations.h"

#include <iostream>

namespace zel {

namespace {

// Keywords of the language-specific slots 1 to 5 in the automaton file.
const char* const kAssignKeywords[zel_declaration_constants::kSlots] = {"",
                                                                        " c_assign: ",
                                                                        " vhdl_assign: ",
                                                                        " nusmv_assign: ",
                                                                        " lustre_assign: ",
                                                                        " esterel_assign: "};

// Guards the access to values_ and kAssignKeywords, which are both indexed by slot from 0 to
// kSlots - 1.
bool is_slot(int i) { return i >= 0 && i < zel_declaration_constants::kSlots; }

// Unformatted output: unlike operator<<, write ignores a field width or fill character left set on
// the stream, so the text arrives exactly as built.
void write_text(std::ostream& os, const String& text) {
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Signals of a program block: "a: bool,\nb: bool;\n", or ";\n" when empty.
void append_signal_list(String& out, const list_declaration_variables& signals) {
  // The comma goes before each signal but the first, which leaves the last one directly in front
  // of the semicolon.
  for (std::size_t i = 0; i < signals.size(); ++i) {
    if (i > 0) out += ",\n";
    signals[i].append_zel(out);
  }
  out += ";\n";
}

}  // namespace

// ---------------------------------------------------------------- variables

zel_declaration_variables::zel_declaration_variables() : type_(kUnknownName), name_(kUnknownName) {}

// The type comes first, although append_zel writes the name first. Both are Strings, so swapped
// arguments still compile.
zel_declaration_variables::zel_declaration_variables(const String& type, const String& name)
    : type_(type), name_(name) {}

// Each pointer may be null on its own and then gives kUnknownName for that part only. The text is
// copied, so the pointers need not outlive the call.
zel_declaration_variables::zel_declaration_variables(const String* type, const String* name)
    : type_(type != nullptr ? *type : String(kUnknownName)),
      name_(name != nullptr ? *name : String(kUnknownName)) {}

bool zel_declaration_variables::operator==(const zel_declaration_variables& other) const {
  return name_ == other.name_ && type_ == other.type_;
}

// Orders by name and uses the type only between equal names: a of type int comes before b of type
// bool, but after a of type bool. Neither of two variables is less than the other exactly when
// operator== holds, which sorted containers rely on.
bool zel_declaration_variables::operator<(const zel_declaration_variables& other) const {
  if (name_ != other.name_) return name_ < other.name_;
  return type_ < other.type_;
}

void zel_declaration_variables::append_zel(String& out) const {
  out += name_;
  out += ": ";
  out += type_;
}

void zel_declaration_variables::put_zel(std::ostream& os) const {
  String line;
  append_zel(line);
  write_text(os, line);
}

// ---------------------------------------------------------------- constants

zel_declaration_constants::zel_declaration_constants() : type_(kUnknownName), name_(kUnknownName) {}

zel_declaration_constants::zel_declaration_constants(const String& type, const String& name)
    : type_(type), name_(name) {}

// A non-null values must point to at least kSlots strings, because that many are read without a
// check. Null leaves the slots as they are by default.
zel_declaration_constants::zel_declaration_constants(const String& type, const String& name,
                                                     const String* values)
    : type_(type), name_(name) {
  if (values == nullptr) return;
  for (int i = 0; i < kSlots; ++i) values_[i] = values[i];
}

// Takes pairs of slot and text. Pairs outside the slots are dropped without a message, and the
// last pair for a slot wins: (1, x), (1, z) leaves z in slot 1.
zel_declaration_constants::zel_declaration_constants(const String& type, const String& name,
                                                     const list_assign_values& values)
    : type_(type), name_(name) {
  for (const zel_assign_value& pair : values) {
    if (is_slot(pair.first)) values_[pair.first] = pair.second;
  }
}

String zel_declaration_constants::value(int i) const {
  if (!is_slot(i)) {
    std::cerr << "internal error in zel_declaration_constants::value(int)! " << std::endl;
    return "???";
  }
  return values_[i];
}

// Storing an empty text amounts to unsetting the slot, since append_zel skips empty ones.
void zel_declaration_constants::value(int i, const String& text) {
  if (!is_slot(i)) {
    std::cerr << "internal error in zel_declaration_constants::value(int,String)! " << std::endl;
    return;
  }
  values_[i] = text;
}

// All slots count, so two constants that differ in the value for a single language are not equal.
bool zel_declaration_constants::operator==(const zel_declaration_constants& other) const {
  if (type_ != other.type_ || name_ != other.name_) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (values_[i] != other.values_[i]) return false;
  }
  return true;
}

// The type precedes the name, the reverse of a variable. A constant N of type int with 5 in slot 0
// and 7 in slot 2 gives: int N "5" vhdl_assign: "7".
void zel_declaration_constants::append_zel(String& out) const {
  out += type_;
  out += ' ';
  out += name_;
  for (int i = 0; i < kSlots; ++i) {
    if (values_[i].empty()) continue;
    // Slot 0 has no keyword and needs only a space before its quote; the other keywords bring
    // their own spaces.
    out += i == 0 ? " " : kAssignKeywords[i];
    out += '"';
    out += values_[i];
    out += '"';
  }
}

void zel_declaration_constants::put_zel(std::ostream& os) const {
  String line;
  append_zel(line);
  write_text(os, line);
}

// ---------------------------------------------------------------- functions

zel_declaration_functions::zel_declaration_functions()
    : name_(kUnknownName), result_(kUnknownName) {}

zel_declaration_functions::zel_declaration_functions(const String& result, const String& name,
                                                     const list_String& arguments)
    : name_(name), result_(result), arguments_(arguments) {}

// The arguments are compared in order, so f(int,bool) and f(bool,int) are different functions.
bool zel_declaration_functions::operator==(const zel_declaration_functions& other) const {
  return name_ == other.name_ && result_ == other.result_ && arguments_ == other.arguments_;
}

// Result int, name f and arguments int and bool give int f(int,bool), with no space after the
// comma. The parentheses are written even when there are no arguments.
void zel_declaration_functions::append_zel(String& out) const {
  out += result_;
  out += ' ';
  out += name_;
  out += '(';
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    if (i > 0) out += ',';
    out += arguments_[i];
  }
  out += ')';
}

void zel_declaration_functions::put_zel(std::ostream& os) const {
  String line;
  append_zel(line);
  write_text(os, line);
}

// ---------------------------------------------------------------- programs

zel_declaration_progs::zel_declaration_progs()
    : nom_module_(kUnknownName), nom_fichier_(kUnknownName), chemin_(kUnknownName) {}

// Three strings and then three signal lists follow one another, so the compiler does not catch a
// mix-up: path, file, module, then inputs, sensors, outputs.
zel_declaration_progs::zel_declaration_progs(const String& chemin, const String& nom_fichier,
                                             const String& nom_module,
                                             const list_declaration_variables& inputs,
                                             const list_declaration_variables& sensors,
                                             const list_declaration_variables& outputs)
    : nom_module_(nom_module),
      nom_fichier_(nom_fichier),
      chemin_(chemin),
      inputs_(inputs),
      sensors_(sensors),
      outputs_(outputs) {}

// A program is identified by module, file and path; its signal lists take no part in the
// comparison.
bool zel_declaration_progs::operator==(const zel_declaration_progs& other) const {
  return nom_module_ == other.nom_module_ && nom_fichier_ == other.nom_fichier_ &&
         chemin_ == other.chemin_;
}

// Path p, file f and module m start the block with "p": f: m: and a trailing space, then the
// Input, Sensor and Output sections on lines of their own. A section without signals still gets
// its semicolon.
void zel_declaration_progs::append_zel(String& out) const {
  out += '"';
  out += chemin_;
  out += "\": ";
  out += nom_fichier_;
  out += ": ";
  out += nom_module_;
  out += ": \nInput:\n";
  append_signal_list(out, inputs_);
  out += "Sensor:\n;\nOutput:\n";
  append_signal_list(out, outputs_);
}

void zel_declaration_progs::put_zel(std::ostream& os) const {
  String block;
  append_zel(block);
  write_text(os, block);
}

// ---------------------------------------------------------------- pres

zel_declaration_pres::zel_declaration_pres() = default;

// Stores kNoInitialConstant when no initial name is given, so append_zel still writes three
// fields. The result equals an object built with that constant as its third argument.
zel_declaration_pres::zel_declaration_pres(const String& prename, const String& actualname)
    : prename_(prename), actualname_(actualname), initialname_(kNoInitialConstant) {}

zel_declaration_pres::zel_declaration_pres(const String& prename, const String& actualname,
                                           const String& initialname)
    : prename_(prename), actualname_(actualname), initialname_(initialname) {}

bool zel_declaration_pres::operator==(const zel_declaration_pres& other) const {
  return prename_ == other.prename_ && actualname_ == other.actualname_ &&
         initialname_ == other.initialname_;
}

// The three fields are told apart only by their order and the single spaces between them, so that
// order is part of the format.
void zel_declaration_pres::append_zel(String& out) const {
  out += prename_;
  out += ' ';
  out += actualname_;
  out += ' ';
  out += initialname_;
}

void zel_declaration_pres::put_zel(std::ostream& os) const {
  String line;
  append_zel(line);
  write_text(os, line);
}

}  // namespace zel
