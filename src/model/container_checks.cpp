// Declaration consistency checks of the container: names that belong to two
// kinds of signal, pre declarations that disagree with the type of the
// signal they follow, and runs whose declared inputs and outputs differ from
// those of the external program's own file. Both checks only read the
// container and describe every finding in a report text.
#include <iostream>
#include <memory>
#include <set>

#include "model/container.h"
#include "model/program_loader.h"
#include "util/platform.h"

namespace zel {

namespace {

constexpr const char* kPure = "pure";

// One kind of named declaration, for the exclusion table.
struct signal_kind {
  const zel_declaration_variables* table;
  int count;
};

void append_clashes(const signal_kind& first, const signal_kind& second, const char* message,
                    String& rapport, int& result) {
  for (int i = 0; i < first.count; ++i) {
    const String name = first.table[i].nom();
    for (int j = 0; j < second.count; ++j) {
      if (second.table[j].nom() != name) continue;
      rapport += "\nSignal \"" + name + message;
      result = 0;
    }
  }
}

void append_pre_clashes(const signal_kind& first, const zel_declaration_pres* pres, int nbr_pres,
                        const char* message, String& rapport, int& result) {
  for (int i = 0; i < first.count; ++i) {
    const String name = first.table[i].nom();
    for (int j = 0; j < nbr_pres; ++j) {
      if (pres[j].prename() != name) continue;
      rapport += "\nSignal \"" + name + message;
      result = 0;
    }
  }
}

const zel_declaration_variables* first_named(const signal_kind* kinds, int nbr_kinds,
                                             const String& name) {
  for (int k = 0; k < nbr_kinds; ++k) {
    for (int i = 0; i < kinds[k].count; ++i) {
      if (kinds[k].table[i].nom() == name) return &kinds[k].table[i];
    }
  }
  return nullptr;
}

// What makes a loaded automaton unusable although its text parsed: an
// identifier that names no element of its table. Empty when there is none.
String broken_reference(const zel_tpen_fichier& a) {
  const auto names_state = [&](int s) { return s == -1 || (s >= 0 && s < a.nbr_etats()); };
  const auto names_action = [&](int id) { return id >= 0 && id < a.nbr_actions(); };
  for (int i = 0; i < a.nbr_transitions(); ++i) {
    const zel_tpen_transition& t = a.ma_table_transitions()[i];
    const String which = "transition " + std::to_string(i);
    if (!names_state(t.mon_ident_etat_amont())) {
      return which + " leaves state " + std::to_string(t.mon_ident_etat_amont()) +
             ", which does not exist";
    }
    if (!names_state(t.mon_ident_etat_aval())) {
      return which + " enters state " + std::to_string(t.mon_ident_etat_aval()) +
             ", which does not exist";
    }
    for (int id : t.actions()) {
      if (!names_action(id))
        return which + " names action " + std::to_string(id) + ", which does not exist";
    }
  }
  for (int s = 0; s < a.nbr_etats(); ++s) {
    const zel_tpen_etat& etat = a.ma_table_etats()[s];
    const String which = "state " + std::to_string(s);
    const int run = etat.mon_ident_run();
    if (run != -1 && (run < 0 || run >= a.nbr_progs_externes())) {
      return which + " runs program " + std::to_string(run) + ", which does not exist";
    }
    for (int id : etat.actions()) {
      if (!names_action(id))
        return which + " names action " + std::to_string(id) + ", which does not exist";
    }
  }
  return String();
}

// The file of a run, loaded; null when it cannot be used. A name that
// designates a directory, a FIFO or a device never reaches the loader: none
// is a file to load, and opening a FIFO would wait for a writer forever.
std::unique_ptr<zel_tpen_fichier> load_program(const String& file, const program_loader& load) {
  const platform::file_kind kind = platform::kind_of_file(file);
  if (kind != platform::file_kind::regular && kind != platform::file_kind::missing) return nullptr;
  if (!load) {
    std::cerr << "ERROR in zel_tpen_fichier::test_external_progs_io: no program loader to read "
              << file << std::endl;
    return nullptr;
  }
  std::unique_ptr<zel_tpen_fichier> loaded = load(file);
  if (loaded == nullptr) return nullptr;
  const String broken = broken_reference(*loaded);
  if (!broken.empty()) {
    std::cerr << "ERROR in zel_tpen_fichier::test_external_progs_io: " << file << ": " << broken
              << std::endl;
    return nullptr;
  }
  return loaded;
}

// Compares the signals a run declares with those its file declares; word is
// "Input" or "Output".
void compare_signals(const char* word, const list_declaration_variables& declared,
                     const zel_declaration_variables* in_file, int nbr_in_file, const String& file,
                     String& rapport, int& result) {
  const String entry_start = String(word) + ": \"";
  if (nbr_in_file == 0) {
    for (const zel_declaration_variables& d : declared) {
      rapport += entry_start + d.nom() + "\" with type \"" + d.typev() +
                 "\"\n is not defined in file:\n\"" + file + "\"\n\n";
      result = 0;
    }
    return;
  }
  // Declarations are equal when both their names and their types are: the
  // sets answer each membership question in logarithmic time.
  const std::set<zel_declaration_variables> file_set(in_file, in_file + nbr_in_file);
  const std::set<zel_declaration_variables> declared_set(declared.begin(), declared.end());
  for (const zel_declaration_variables& d : declared) {
    if (file_set.count(d) != 0) continue;
    rapport += entry_start + d.nom() + "\" with type \"" + d.typev() +
               "\"\n is not defined as such in file:\n\"" + file + "\"\n\n";
    result = 0;
  }
  for (int i = 0; i < nbr_in_file; ++i) {
    const zel_declaration_variables& f = in_file[i];
    if (declared_set.count(f) != 0) continue;
    rapport += entry_start + f.nom() + "\" with type \"" + f.typev() +
               "\"\n is defined only in file:\n\"" + file + "\":\n\n";
    result = 0;
  }
}

}  // namespace

int zel_tpen_fichier::test_exclusion_ES_et_coherence_type_definition_pre(String& rapport) const {
  rapport.clear();
  int result = 1;
  if (modele_ == -1) return result;

  const signal_kind input{inputs_.data(), nbr_inputs()};
  const signal_kind output{outputs_.data(), nbr_outputs()};
  const signal_kind local{locals_.data(), nbr_locals()};
  const signal_kind variable{variables_.data(), nbr_variables()};
  const signal_kind sensor{sensors_.data(), nbr_sensors()};
  const zel_declaration_pres* pres = pres_.data();
  const int nbr = nbr_pres();

  append_clashes(input, output, "\" is defined as input and output", rapport, result);
  append_clashes(input, local, "\" is defined as input and local", rapport, result);
  append_clashes(input, variable, "\" is defined as input and variable", rapport, result);
  append_clashes(input, sensor, "\" is defined as input and sensor", rapport, result);
  append_pre_clashes(input, pres, nbr, "\" is defined as input and pre", rapport, result);
  append_clashes(output, local, "\" is defined as output and local", rapport, result);
  append_clashes(output, variable, "\" is defined as output and variable", rapport, result);
  append_clashes(output, sensor, "\" is defined as output and sensor", rapport, result);
  append_pre_clashes(output, pres, nbr, "\" is defined as output and pre", rapport, result);
  append_clashes(local, variable, "\" is defined as local and variable", rapport, result);
  append_clashes(local, sensor, "\" is defined as local and sensor", rapport, result);
  append_pre_clashes(local, pres, nbr, "\" is defined as local and pre", rapport, result);
  append_clashes(variable, sensor, "\" is defined as variables and sensor", rapport, result);
  append_pre_clashes(variable, pres, nbr, "\" is defined as variables and pre", rapport, result);
  append_pre_clashes(sensor, pres, nbr, "\" is defined as sensor and pre", rapport, result);

  // A pre follows an input, a local or an output, looked up in that order.
  const signal_kind followed[] = {input, local, output};
  for (const zel_declaration_pres& pre : pres_) {
    const String actual = pre.actualname();
    const String initial = pre.initialname();
    const zel_declaration_variables* signal = first_named(followed, 3, actual);
    if (signal == nullptr) continue;
    const String type = signal->typev();
    if (type == kPure) {
      if (initial != kNoInitialConstant) {
        rapport += "\nSignal \"" + actual +
                   "\" is a pure signal: no constant have to be associated to the signal \"" +
                   pre.prename() + "\"";
        result = 0;
      }
      continue;
    }
    const zel_declaration_constants* constant = nullptr;
    for (const zel_declaration_constants& c : constants_) {
      if (c.name() == initial) {
        constant = &c;
        break;
      }
    }
    if (constant == nullptr) {
      rapport += "\nUndefined constant about pre signal \"" + pre.prename() + "\" or signal \"" +
                 actual + "\" should be pure";
      result = 0;
    } else if (constant->typev() != type) {
      rapport += "\nAbout the pre signal \"" + pre.prename() + "\": Type \"" + constant->typev() +
                 "\" of the constant \"" + initial + "\" is not corresponding with the type \"" +
                 type + "\" of the signal \"" + actual + "\"";
      result = 0;
    }
  }
  return result;
}

int zel_tpen_fichier::test_external_progs_io(String& rapport) const {
  return test_external_progs_io(rapport, mon_program_loader());
}

int zel_tpen_fichier::test_external_progs_io(String& rapport, const program_loader& load) const {
  rapport.clear();
  int result = 1;
  if (modele_ == -1) {
    rapport = "Automaton Model undefined ...";
    return 0;
  }
  for (const zel_declaration_progs& prog : progs_) {
    const String file = prog.chemin() + "/" + prog.nom_fichier() + ".zel";
    // One loaded automaton at a time: it goes before the next file is read.
    const std::unique_ptr<zel_tpen_fichier> loaded = load_program(file, load);
    if (loaded == nullptr) {
      rapport += "used file \"" + file + "\"\nto define \"" + prog.nom_module() +
                 "\" run\nnot found or unreadable...\n\n";
      result = 0;
      continue;
    }
    compare_signals("Input", prog.my_inputs_list(), loaded->ma_table_inputs(), loaded->nbr_inputs(),
                    file, rapport, result);
    compare_signals("Output", prog.my_outputs_list(), loaded->ma_table_outputs(),
                    loaded->nbr_outputs(), file, rapport, result);
  }
  if (result == 0) rapport += "You have to probably update the IO/Run section ...";
  return result;
}

}  // namespace zel
