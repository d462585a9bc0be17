// The Esterel export: zel_tpen_fichier::put_strl5 writes one module in
// which every connected component (a "constellation") is a parallel branch
// and every state of it a branch of its own that waits for its start signal;
// the transitions leave a state by emitting the start signal of their target.
#include "model/esterel_export.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "model/container.h"
#include "model/export_file.h"
#include "model/export_text.h"
#include "model/number_format.h"
#include "model/user_messages.h"

namespace zel {

using export_detail::entry_or_unknown;
using export_detail::export_text;

namespace {

// Shown when the module has exactly one component; the text below is for two or more.
const char* const kNoInitialTransition =
    "WARNING: No initial transition found!\n\nEsterel code generation will be incomplete ...";
const char* const kNoInitialTransitionInComponent =
    "WARNING: No initial transition found about one of synccharts at least!\n\n"
    "Esterel code generation will be incomplete ...";

// The texts of a receptivity that make it a Boolean combination.
const char* const kCombinations[] = {" or ", " OR ", " and ", " AND ", "not ", "NOT "};

// Types Esterel knows already, which the module does not declare again.
bool is_predefined_type(const String& type, int modele) {
  // Which names count as known depends on the model. Model 3 skips its five names but declares a
  // type called "bool"; models 0 and 1 skip "bool" alone; for other values nothing is skipped and
  // each type gets declared.
  if (modele == 3) {
    return type == "boolean" || type == "integer" || type == "float" || type == "double" ||
           type == "string";
  }
  return (modele == 0 || modele == 1) && type == "bool";
}

// An input or output: the name, and ": type" unless the type is pure or, in
// the models without data, bool.
void append_signal(String& out, const zel_declaration_variables& v, int modele) {
  // For a signal x, type "int" gives "x: int" and "pure" gives "x". Type "bool" gives "x" in
  // models 0 and 1 but "x: bool" in model 3.
  out += v.nom();
  const String type = v.typev();
  if (type == "pure" || ((modele == 0 || modele == 1) && type == "bool")) return;
  out += ": ";
  out += type;
}

// An empty table writes nothing at all, since the keyword and the closing ";" make sense only
// around at least one signal. Commas go between signals, so the last line has none.
void write_signals(export_text& out, const char* keyword, const zel_declaration_variables* table,
                   int n, int modele) {
  if (n == 0) return;
  out << keyword << '\n';
  for (int i = 0; i < n; ++i) {
    append_signal(out.text(), table[i], modele);
    out << (i + 1 < n ? ",\n" : "\n");
    out.item_done();
  }
  out << ";\n";
}

// Builds for example "M_ctl0_terminate" for module M and component 0. The declaration, the
// emission in final states and the condition that ends the module all take the name from here, so
// they cannot drift apart.
void append_terminate_signal(String& out, const String& nom_module, std::size_t j) {
  out += nom_module;
  out += "_ctl";
  append_int(out, static_cast<long long>(j));
  out += "_terminate";
}

// The valid, distinct identifiers of a state's transition list, in table order.
template <typename List>
list_int table_order(const List& list, int count) {
  // Identifiers outside the table are dropped here, which is what lets star_writer::write index
  // the table without a check. Sorting comes before unique because unique removes adjacent repeats
  // only: {4, 1, 4, -1} with a count of 5 becomes {1, 4}.
  list_int ids;
  for (int t : list) {
    if (t >= 0 && t < count) ids.push_back(t);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Appends the code of one state at a time to a buffer it does not own. The nesting it opens
// (abort, suspend) depends on the transition lists gathered first, and the same lists decide what
// gets closed, so openings and closings must be changed together.
class star_writer {
 public:
  star_writer(const zel_tpen_fichier& a, String& out) : a_(a), out_(out) {}

  // c indexes the state table directly, so the caller must have checked it; d is the component's
  // number and serves only to name the terminate signal of a final state.
  void write(int c, std::size_t d, const String& nom_module) {
    const zel_tpen_etat& etat = a_.ma_table_etats()[c];
    const zel_tpen_transition* table = a_.ma_table_transitions();
    list_int weak;
    list_int strong;
    list_int termination;
    list_int suspend;
    for (int t : table_order(etat.transitions_post(), a_.nbr_transitions())) {
      // A listed transition counts only if its own upstream end is this state, so a list that
      // disagrees with the table adds no foreign exit.
      if (table[t].mon_ident_etat_amont() != c) continue;
      switch (table[t].mon_type_trans()) {
        // Only model 3 gets a "weak abort"; in the other models a weak transition joins the strong
        // ones and is sorted among them.
        case zel_tpen_transition::kWeak:
          (a_.mon_modele() == 3 ? weak : strong).push_back(t);
          break;
        case zel_tpen_transition::kStrong:
          strong.push_back(t);
          break;
        case zel_tpen_transition::kNormalTerm:
          termination.push_back(t);
          break;
        default:
          break;
      }
    }
    // A suspend transition acts on the state it enters, not the one it leaves, so it is looked for
    // among the incoming transitions.
    for (int t : table_order(etat.transitions_pre(), a_.nbr_transitions())) {
      if (table[t].mon_ident_etat_aval() == c &&
          table[t].mon_type_trans() == zel_tpen_transition::kSuspend) {
        suspend.push_back(t);
      }
    }
    // The cases of an Esterel abort are tried in the order written, so the sort is what carries
    // the priorities into the text. Suspend conditions have no such order and stay in table order.
    weak = a_.sort_transitions_list(weak);
    strong = a_.sort_transitions_list(strong);
    termination = a_.sort_transitions_list(termination);

    const String name = etat.un_nom();
    out_ += "    loop\n      [\n        % handling star ";
    out_ += name;
    out_ += "\n        present start_";
    out_ += name;
    out_ += " then\n";
    // The strong abort is opened first and so encloses the weak one: when both conditions hold in
    // one instant, the strong exit wins. The closing parts further down come in the reverse order.
    if (!strong.empty()) out_ += "          abort\n";
    if (!weak.empty()) out_ += "          weak abort\n";

    const bool final_state = etat.mon_type() == zel_tpen_etat::kFinal;
    const bool runs = etat.mon_ident_run() != -1;
    // A state with something to emit repeats it at each tick while active. A final state enters
    // here even without actions, because it has its terminate signal to emit.
    if (!etat.actions().empty() || final_state) {
      // One "suspend" is opened for each suspend transition, and write_suspend_conditions closes
      // as many with its "when" lines.
      for (std::size_t i = 0; i < suspend.size(); ++i) out_ += "             suspend\n";
      out_ += "               loop\n";
      bool first = true;
      for (int action : etat.actions()) {
        // The semicolon is a separator in Esterel, so it goes before each emission but the first.
        // Actions A and B in a final state give emit A ; emit B ; emit M_ctl0_terminate.
        if (!first) out_ += "             ;\n";
        first = false;
        out_ += "                   emit ";
        out_ += action_name(action);
        out_ += '\n';
      }
      if (final_state) {
        if (!etat.actions().empty()) out_ += "             ;\n";
        out_ += "             emit ";
        append_terminate_signal(out_, nom_module, d);
        out_ += '\n';
      }
      out_ += "               each tick\n";
      write_suspend_conditions(suspend, "             when immediate ");
      // The emission loop never ends by itself, so the program to run has to be a parallel branch
      // beside it rather than follow it.
      if (runs) out_ += "               ||\n";
    }
    if (!runs) {
      // With nothing to emit or run, "halt" gives the state a body that lasts until an abort ends
      // it.
      if (etat.actions().empty() && !final_state) out_ += "          halt\n";
    } else {
      // The suspends opened for the emission loop were closed around that loop alone, so the run
      // needs its own set with the same conditions.
      for (std::size_t i = 0; i < suspend.size(); ++i) out_ += "          suspend\n";
      out_ += "            run ";
      const int p = etat.mon_ident_run();
      // Any identifier other than -1 counts as a run; one outside the program table still writes
      // the line, with the unknown name in place of the module.
      out_ += p >= 0 && p < a_.nbr_progs_externes() ? a_.ma_table_progs_externes()[p].nom_module()
                                                    : String(kUnknownName);
      if (!etat.run().renaming_text().empty()) {
        out_ += "[signal ";
        out_ += etat.run().renaming_text();
        out_ += ']';
      }
      out_ += '\n';
      write_suspend_conditions(suspend, "          when immediate ");
    }

    // Two normal terminations or more would race: none is written.
    if (termination.size() == 1) {
      // The semicolon places the exit after the body in sequence, so it is taken when the body
      // ends and not on a condition; the receptivity is not written.
      out_ += "          ;\n";
      write_leaving(table[termination[0]]);
    }
    write_cases(weak, "          end weak abort\n");
    write_cases(strong, "          end abort\n");
    // The parallel "pause" makes each turn of the loop last at least one instant, whatever the
    // branch beside it does. Esterel rejects a loop whose body can end in the instant it starts.
    out_ +=
        "        else\n          pause\n        end present\n        ||\n        pause\n      ]\n"
        "    end loop\n";
  }

 private:
  const String& action_name(int id) const {
    return entry_or_unknown(a_.ma_table_actions(), a_.nbr_actions(), id);
  }

  // Must get the same list that was used to open the suspends, as each line written here closes
  // one of them.
  void write_suspend_conditions(const list_int& suspend, const char* prefix) {
    for (int t : suspend) {
      out_ += prefix;
      out_ += strl5_recept(a_.ma_table_transitions()[t].receptivite().str());
      out_ += '\n';
    }
  }

  // The transition's actions, then the start of its target; a transition
  // that leads to no state starts none.
  void write_leaving(const zel_tpen_transition& t) {
    for (int action : t.actions()) {
      out_ += "             emit ";
      out_ += action_name(action);
      out_ += ";\n";
    }
    const int target = t.mon_ident_etat_aval();
    if (target < 0 || target >= a_.nbr_etats()) return;
    // The name has to be spelled as in the "signal start_" list that put_strl5 writes at the head
    // of the constellation.
    out_ += "             emit start_";
    out_ += a_.ma_table_etats()[target].un_nom();
    out_ += '\n';
  }

  // An empty list writes nothing, matching write, which opened no abort for it.
  void write_cases(const list_int& transitions, const char* end) {
    if (transitions.empty()) return;
    out_ += "          when\n";
    for (int t : transitions) {
      const zel_tpen_transition& transition = a_.ma_table_transitions()[t];
      out_ += "             case ";
      out_ += strl5_recept(transition.receptivite().str());
      out_ += " do\n";
      write_leaving(transition);
    }
    out_ += end;
  }

  // Both references must outlive the writer. put_strl5 may empty the buffer between two states,
  // which does no harm because the String object stays the same.
  const zel_tpen_fichier& a_;
  String& out_;
};

}  // namespace

// ---------------------------------------------------------------- helpers

String strl5_recept(const String& receptivite) {
  // The steps depend on their order: "<2> A and B " loses its prefix, is trimmed to "A and B" and
  // then becomes "[A and B]". Trimming earlier would leave the blank that follows the prefix.
  String text;
  for (char c : receptivite) {
    if (c == '#') {
      text += "immediate ";
    } else {
      text += c;
    }
  }
  // A "<priority>" prefix: only what follows it is the condition.
  const String::size_type open = text.find('<');
  const String::size_type close = text.find('>');
  // The cut starts at the beginning of the text, so whatever stands before "<" goes too. A lone
  // "<" or a ">" that comes first leaves the text as it is.
  if (open != String::npos && close != String::npos && close > open) text.erase(0, close + 1);
  const String::size_type first = text.find_first_not_of(' ');
  // An empty or blank text ends as an empty string; without this test substr would be called with
  // npos and throw.
  if (first == String::npos) {
    text.clear();
  } else {
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  // The binary operators are searched with a blank on both sides, so "floor" does not count as a
  // combination. One match is enough, and the brackets go on once.
  for (const char* combination : kCombinations) {
    if (text.find(combination) != String::npos) {
      text = '[' + text + ']';
      break;
    }
  }
  if (text == "1") return "tick";
  return text;
}

bool compare_prio(const zel_tpen_transition& t1, const zel_tpen_transition& t2) {
  const int p1 = t1.ma_priorite();
  const int p2 = t2.ma_priorite();
  // Equal priorities, two of -1 included, give false both ways round, as a sort predicate
  // requires.
  return p1 != -1 && (p2 == -1 || p1 < p2);
}

// Returns a sorted copy. Transitions 4, 5 and 6 with priorities 2, -1 and 0 come out as 6, 4, 5.
// Equal priorities keep their given order because the sort is stable.
list_int zel_tpen_fichier::sort_transitions_list(const list_int& transitions) const {
  if (transitions.size() <= 1) return transitions;
  // Keys as compare_prio orders them: -1, and any identifier that names no
  // transition, after every other priority.
  constexpr long long kLast = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  // The key is wider than int so that the "last" value lies above the largest int priority. The
  // existence test comes first, as it protects the table access.
  auto key = [this](int t) -> long long {
    if (!transition_existe(t)) return kLast;
    const int p = transitions_[static_cast<std::size_t>(t)].ma_priorite();
    return p == -1 ? kLast : p;
  };
  list_int sorted = transitions;
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return key(a) < key(b); });
  return sorted;
}

// Gives for example "f(int,int): bool"; without arguments the parentheses stay, empty.
void zel_declaration_functions::append_strl5(String& out) const {
  out += name_;
  out += '(';
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    if (i > 0) out += ',';
    out += arguments_[i];
  }
  out += "): ";
  out += result_;
}

void zel_declaration_functions::put_strl5(std::ostream& os) const {
  String text;
  append_strl5(text);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// ---------------------------------------------------------------- the module

void zel_tpen_fichier::put_strl5_handling_star(std::ostream& os, int etat, int composante,
                                               const String& nom_module) const {
  // Writes nothing for a state that does not exist, since star_writer would index the table with
  // it.
  if (!etat_existe(etat)) return;
  String text;
  star_writer(*this, text).write(etat, static_cast<std::size_t>(composante), nom_module);
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void zel_tpen_fichier::put_strl5(std::ostream& os, const String& nom_module) const {
  export_text out(os);
  out << "module " << nom_module << " : \n";

  list_String types;
  for (const String& type : types_) {
    if (!is_predefined_type(type, modele_)) types.push_back(type);
  }
  // Tests the filtered list, so a module whose types are all predefined and that has no function
  // or constant gets no data part and no blank line.
  if (!types.empty() || !functions_.empty() || !constants_.empty()) {
    if (!types.empty()) {
      out << "type ";
      for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) out << ", ";
        out << types[i];
      }
      out << ";\n";
    }
    if (!functions_.empty()) {
      out << "function\n";
      for (std::size_t i = 0; i < functions_.size(); ++i) {
        if (i > 0) out << ", \n";
        functions_[i].append_strl5(out.text());
      }
      out << "\n;\n";
    }
    if (!constants_.empty()) {
      out << "Constant\n";
      for (std::size_t i = 0; i < constants_.size(); ++i) {
        if (i > 0) out << ", \n";
        out << "  ";
        // Constants take the same form as in the LE export, so a change to append_le there also
        // changes this text.
        constants_[i].append_le(out.text());
      }
      out << "\n;\n";
    }
    out << '\n';
  }

  write_signals(out, "input", inputs_.data(), nbr_inputs(), modele_);
  write_signals(out, "output", outputs_.data(), nbr_outputs(), modele_);

  const list_composantes& components = mes_composantes();
  // Remembered until the end, because "end signal" must be written exactly when "signal" and "in"
  // were.
  const bool signals = !locals_.empty() || !components.empty();
  if (signals) {
    out << "signal \n";
    for (std::size_t i = 0; i < locals_.size(); ++i) {
      out << locals_[i].nom();
      if (locals_[i].typev() != "pure") out << ": " << locals_[i].typev();
      out << (i + 1 < locals_.size() ? ",\n" : "\n");
    }
    for (std::size_t j = 0; j < components.size(); ++j) {
      // Each terminate signal brings its own leading comma, except the first when there are no
      // locals. With local L and two components the list reads L ,M_ctl0_terminate
      // ,M_ctl1_terminate.
      out << (!locals_.empty() || j > 0 ? "  ," : "   ");
      append_terminate_signal(out.text(), nom_module, j);
      out << '\n';
      out.item_done();
    }
    out << "in \n";
  }

  if (!components.empty()) {
    // All constellations run in parallel inside one weak abort, which lets them finish their
    // emissions in the instant that ends the module.
    out << "  weak abort\n  [\n";
    const list_int component_of = export_detail::component_of_states(*this);
    list_int initials;
    // Collected once in table order and filtered by component below, which saves a pass over all
    // transitions for each component.
    for (int t = 0; t < nbr_transitions(); ++t) {
      const zel_tpen_transition& transition = transitions_[static_cast<std::size_t>(t)];
      const int kind = transition.mon_type_trans();
      if (transition.est_initiale() &&
          (kind == zel_tpen_transition::kWeak || kind == zel_tpen_transition::kStrong)) {
        initials.push_back(t);
      }
    }
    star_writer stars(*this, out.text());
    for (std::size_t j = 0; j < components.size(); ++j) {
      list_int states;
      for (int s : components[j]) {
        // Identifiers that name no state are left out here, because the loops below index the
        // state table without checking.
        if (etat_existe(s)) states.push_back(s);
      }
      if (j > 0) out << "   ||\n";
      out << "% constellation " << nom_module << '_';
      append_int(out.text(), static_cast<long long>(j));
      out << '\n';
      for (std::size_t k = 0; k < states.size(); ++k) {
        out << (k == 0 ? "  signal start_" : "       , start_") << etats_[states[k]].un_nom()
            << '\n';
      }
      out << "         in\n";

      bool started = false;
      for (int t : initials) {
        const zel_tpen_transition& transition = transitions_[static_cast<std::size_t>(t)];
        const int target = transition.mon_ident_etat_aval();
        // A transition starts a state only in the component its target belongs to, since the start
        // signal is local to that constellation.
        if (!etat_existe(target) || component_of[target] != static_cast<int>(j)) continue;
        started = true;
        out << "    emit start_" << etats_[target].un_nom() << ";\n";
        for (int action : transition.actions()) {
          out << "             emit " << entry_or_unknown(actions_.data(), nbr_actions(), action)
              << ";\n";
        }
      }
      if (!started) {
        // Hands over the text composed so far before the warning is shown, so the two keep their
        // order.
        out.flush();
        show_user_warning(components.size() == 1 ? kNoInitialTransition
                                                 : kNoInitialTransitionInComponent);
      }

      for (std::size_t k = 0; k < states.size(); ++k) {
        if (k > 0) out << "   ||\n";
        stars.write(states[k], j, nom_module);
        out.item_done();
      }
      out << "  end signal\n% end constellation\n\n";
    }
    // The module ends in an instant where all terminate signals are present together. A component
    // that finished early still counts, as its final state emits the signal again at each tick.
    out << "  ]\n  when [";
    for (std::size_t j = 0; j < components.size(); ++j) {
      if (j > 0) out << " and ";
      append_terminate_signal(out.text(), nom_module, j);
    }
    out << "]\n";
  }
  // Without components the module still ends, so that what is written is a
  // whole module.
  if (signals) out << "end signal\n";
  out << "end module\n\n";
}

bool zel_tpen_fichier::put_strl5(const String& fichier, const String& nom_module,
                                 String* raison) const {
  // Capturing by reference is enough, because the function runs, if at all, before
  // write_export_file returns.
  return write_export_file(fichier, "zel_tpen_fichier::put_strl5", raison,
                           [&](std::ostream& os) { put_strl5(os, nom_module); });
}

}  // namespace zel
