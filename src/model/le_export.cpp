// The LE export: the put_le forms of the declarations, states and
// transitions, and zel_tpen_fichier::put_le, which writes the data part, the
// module's interface and either one automaton or a main module running one
// sub-module per connected component.
#include <iostream>
#include <set>

#include "model/container.h"
#include "model/declarations.h"
#include "model/export_file.h"
#include "model/export_text.h"
#include "model/number_format.h"
#include "model/state.h"
#include "model/transition.h"
#include "model/user_messages.h"
#include "util/stringpp.h"

namespace zel {

using export_detail::append_action_names;
using export_detail::entry_or_unknown;
using export_detail::export_text;

namespace {

// LE keywords of the constant slots 1 to 5 (C, VHDL, NuSMV, Lustre, Esterel).
const char* const kLeAssignKeywords[zel_declaration_constants::kSlots] = {
    "", " :c= ", " :vhdl= ", " :nusmv= ", " :lustre= ", " :esterel= "};

// Used when everything goes into one automaton; the text below is shown for each sub-module that
// lacks an initial transition.
const char* const kNoInitialTransition =
    "WARNING: No initial transition found!\n\nle code generation will be incomplete ...";
const char* const kNoInitialTransitionInComponent =
    "WARNING: No initial transition found about one of automata at least!\n\n"
    "le code generation will be incomplete ...";

// Unformatted output: a width or fill character set on the stream by the caller does not alter the
// text.
void write_text(std::ostream& os, const String& text) {
  os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A receptivity that compares data rather than combining signals.
bool is_data_expression(const String& receptivite) {
  // One of these characters or operators anywhere is enough: "x==3" is data and is written as
  // [value:x==3], while "A and B" is written as [A and B]. A single "=" does not count.
  return receptivite.find_first_of("#<>") != String::npos ||
         receptivite.find("==") != String::npos || receptivite.find("!=") != String::npos;
}

// The arrow of a transition kind, and the warning an unexportable kind gets.
const char* arrow_of(int kind) {
  // The warnings do not stop the export: an arrow is returned for each kind, so the transition's
  // line is still completed.
  switch (kind) {
    case zel_tpen_transition::kWeak:
      return "weak-> ";
    case zel_tpen_transition::kStrong:
      return "strong-> ";
    case zel_tpen_transition::kSuspend:
      std::cerr << "Warning in  zel_tpen_transition::put_le(): a suspend transition is not "
                   "exportable in le format ...\n";
      return "-> ";
    case zel_tpen_transition::kNormalTerm:
      return "normalterm-> ";
    default:
      std::cerr << "Warning in  zel_tpen_transition::put_le(): found abnormal transition ...\n";
      return "->";
  }
}

// Returns the unknown name when there is no table or the identifier lies outside it, so a
// transition to a missing state can still be written.
String state_name(const zel_tpen_etat* etats, int nbr_etats, int id) {
  if (etats == nullptr || id < 0 || id >= nbr_etats) return kUnknownName;
  return etats[id].un_nom();
}

}  // namespace

// ---------------------------------------------------------------- declarations

void zel_declaration_variables::append_le(String& out) const {
  // A pure signal is its name alone; other types follow it, as in "x: int". Unlike the Esterel
  // form, "bool" is written in each model.
  out += name_;
  if (type_ != "pure") {
    out += ": ";
    out += type_;
  }
}

void zel_declaration_variables::put_le(std::ostream& os) const {
  String text;
  append_le(text);
  write_text(os, text);
}

void zel_declaration_constants::append_le(String& out) const {
  // A constant without a type or a name is reported on standard error and adds nothing to the
  // text.
  if (type_.empty() || name_.empty()) {
    std::cerr << "internal definition constant error: \"" << type_ << "\",\"" << name_ << "\"\n";
    return;
  }
  out += type_;
  out += ' ';
  out += name_;
  bool other_slot = false;
  // Slot 0 holds the general value, and its keyword depends on whether a language slot is filled
  // too, so the other slots are examined before anything is written.
  for (int i = 1; i < kSlots; ++i) other_slot = other_slot || !values_[i].empty();
  for (int i = 0; i < kSlots; ++i) {
    if (values_[i].empty()) continue;
    if (i == 0) {
      // With 3 in slot 0 alone, an int n gives int n := "3". With N in slot 1 as well, it gives
      // int n :default= "3" :c= "N".
      out += other_slot ? " :default= " : " := ";
    } else {
      out += kLeAssignKeywords[i];
    }
    out += '"';
    out += values_[i];
    out += '"';
  }
}

void zel_declaration_constants::put_le(std::ostream& os) const {
  String text;
  append_le(text);
  write_text(os, text);
}

// The LE form is the one append_zel writes, so a change there changes this export too.
void zel_declaration_functions::append_le(String& out) const { append_zel(out); }

void zel_declaration_functions::put_le(std::ostream& os) const {
  String text;
  append_le(text);
  write_text(os, text);
}

void zel_declaration_progs::append_le(String& out) const {
  // Gives the path in quotes, then the file and the module, separated by colons.
  out += '"';
  out += chemin_;
  out += "\": ";
  out += nom_fichier_;
  out += ": ";
  out += nom_module_;
}

void zel_declaration_progs::put_le(std::ostream& os) const {
  String text;
  append_le(text);
  write_text(os, text);
}

void zel_declaration_pres::append_le(String& out) const {
  out += prename_;
  out += " : ";
  out += actualname_;
  // The "$" part appears only for a real initial constant; kNoInitialConstant marks that there is
  // none.
  if (initialname_ != kNoInitialConstant) {
    out += " $ ";
    out += initialname_;
  }
}

void zel_declaration_pres::put_le(std::ostream& os) const {
  String text;
  append_le(text);
  write_text(os, text);
}

// ---------------------------------------------------------------- states and transitions

void zel_tpen_etat::append_le(String& out, const zel_declaration_progs* progs, int nbr_progs,
                              const String* table_actions, int nbr_actions) const {
  out += "state: ";
  out += un_nom();
  if (type_ == kFinal) out += " final";
  // Identifier -1 means the state runs nothing. Another identifier outside the program table still
  // writes " run ", followed by the unknown name.
  if (run_.ident() != -1) {
    out += " run ";
    const int p = run_.ident();
    out += progs != nullptr && p >= 0 && p < nbr_progs ? progs[p].nom_module() : kUnknownName;
    if (!run_.renaming_text().empty()) {
      out += '[';
      out += run_.renaming_text();
      out += ']';
    }
  }
  // The slash belongs to the action list and is left out with it, so a plain state goes from its
  // name straight to the geometry.
  if (!actions_.empty()) {
    out += " / ";
    append_action_names(out, actions_, table_actions, nbr_actions, ",");
  }
  // The coordinates as written, then ".0": 3 gives "3.0" and 5.5 "5.5.0".
  out += " geometry: <";
  append_double(out, posx_);
  out += ".0,";
  append_double(out, posy_);
  out += ".0> 1.0;";
}

void zel_tpen_etat::put_le(std::ostream& os, const zel_declaration_progs* progs, int nbr_progs,
                           const String* actions, int nbr_actions) const {
  String text;
  append_le(text, progs, nbr_progs, actions, nbr_actions);
  write_text(os, text);
}

void zel_tpen_transition::append_le(String& out, const zel_tpen_etat* etats, int nbr_etats,
                                    const String* table_actions, int nbr_actions) const {
  // An end of -1 stands for no state. A missing upstream state gives "initial-> " in place of a
  // name, a missing downstream one gives "final-> ", and a transition lacking both gets both
  // markers.
  if (amont_ == -1) out += "initial-> ";
  if (aval_ == -1) out += "final-> ";
  if (amont_ != -1) {
    out += state_name(etats, nbr_etats, amont_);
    out += ' ';
  }
  // Priority -1 is written "other", 0 is left out, and the rest appear as numbers: priority 2
  // gives "2 " before the receptivity.
  if (priorite_ == -1) {
    out += "other ";
  } else if (priorite_ != 0) {
    append_int(out, priorite_);
    out += ' ';
  }
  const String recept = receptivite().str();
  out += is_data_expression(recept) ? " [value:" : " [";
  out += recept;
  out += "] ";
  if (!actions().empty()) {
    out += "/ ";
    append_action_names(out, actions(), table_actions, nbr_actions, ",");
  }
  // A transition without a downstream state has already been marked final, so it gets no arrow,
  // and arrow_of issues no warning for its kind.
  if (aval_ != -1) {
    out += ' ';
    out += arrow_of(type_trans_);
    out += state_name(etats, nbr_etats, aval_);
  }
  out += " geometry: <";
  // These coordinates are written as they are, without the ".0" that the state form adds.
  append_double(out, posx_recep_);
  out += ',';
  append_double(out, posy_recep_);
  out += ">;";
}

void zel_tpen_transition::put_le(std::ostream& os, const zel_tpen_etat* etats, int nbr_etats,
                                 const String* actions, int nbr_actions) const {
  String text;
  append_le(text, etats, nbr_etats, actions, nbr_actions);
  write_text(os, text);
}

// ---------------------------------------------------------------- the program

namespace {

using declaration_set = std::set<zel_declaration_variables>;

// "Keyword\nform1,\nform2\n;\n": the interface blocks of the module.
template <typename Table>
void write_block(export_text& out, const char* keyword, const Table* table, int n) {
  // An empty table leaves out the whole block, keyword included. Table can be any declaration type
  // that has append_le.
  if (n == 0) return;
  out << keyword << '\n';
  for (int i = 0; i < n; ++i) {
    table[i].append_le(out.text());
    out << (i + 1 < n ? ",\n" : "\n");
    out.item_done();
  }
  out << ";\n";
}

// The programs, one a line, each but the last ended by ";", then ";".
void write_run_block(export_text& out, const zel_tpen_fichier& a) {
  // Unlike write_block, this puts semicolons between the entries, and the list is then closed by
  // one more on its own line.
  const int n = a.nbr_progs_externes();
  if (n == 0) return;
  out << "Run:\n";
  for (int i = 0; i < n; ++i) {
    a.ma_table_progs_externes()[i].append_le(out.text());
    out << (i + 1 < n ? ";\n" : "\n");
  }
  out << ";\n";
}

void write_data_part(export_text& out, const zel_tpen_fichier& a) {
  // Writes "data:" and "end data" only if at least one of the three tables has an entry. Types are
  // listed unfiltered here, whereas the Esterel export leaves out the predefined ones.
  if (a.nbr_types() == 0 && a.nbr_functions() == 0 && a.nbr_constants() == 0) return;
  out << "data:\n";
  if (a.nbr_types() > 0) {
    out << "Type: ";
    for (int i = 0; i < a.nbr_types(); ++i) {
      if (i > 0) out << ", ";
      out << a.ma_table_types()[i];
    }
    out << ";\n";
  }
  if (a.nbr_functions() > 0) {
    out << "Method:\n";
    for (int i = 0; i < a.nbr_functions(); ++i) {
      out << "  ";
      a.ma_table_functions()[i].append_le(out.text());
      out << (i + 1 < a.nbr_functions() ? "; \n" : ";\n");
    }
  }
  if (a.nbr_constants() > 0) {
    out << "Constant:\n";
    for (int i = 0; i < a.nbr_constants(); ++i) {
      out << "  ";
      a.ma_table_constants()[i].append_le(out.text());
      out << ";\n";
    }
  }
  out << "end data\n\n";
}

// Does not check s: callers pass an index below nbr_etats() or test it first.
void write_state(export_text& out, const zel_tpen_fichier& a, int s) {
  a.ma_table_etats()[s].append_le(out.text(), a.ma_table_progs_externes(), a.nbr_progs_externes(),
                                  a.ma_table_actions(), a.nbr_actions());
  out << " \n";
  out.item_done();
}

// Writes the transition and says whether it is initial.
bool write_transition(export_text& out, const zel_tpen_fichier& a, int t) {
  const zel_tpen_transition& transition = a.ma_table_transitions()[t];
  transition.append_le(out.text(), a.ma_table_etats(), a.nbr_etats(), a.ma_table_actions(),
                       a.nbr_actions());
  out << " \n";
  out.item_done();
  // The result lets the caller note, while writing, whether the automaton has an initial
  // transition, and so saves a second pass.
  return transition.est_initiale();
}

// The transitions that leave or enter a state of each component, each
// group in table order: group j is ids[offsets[j]] to ids[offsets[j + 1]].
struct transition_groups {
  // Has one entry more than there are components; the last is the total, so the end of the final
  // group is found like that of the others.
  list_int offsets;
  // A transition that joins two components stands in both groups, so this list can be longer than
  // the transition table.
  list_int ids;
};

// Groups by counting: one pass counts, a running sum turns the counts into start positions, and a
// second pass fills in. With transitions 0 and 2 in group 0 and 1 in group 1, offsets goes from
// {0, 2, 1} to {0, 2, 3} and ids becomes {0, 2, 1}.
transition_groups group_transitions(const zel_tpen_fichier& a, const list_int& component_of,
                                    std::size_t components) {
  const zel_tpen_transition* table = a.ma_table_transitions();
  const int n = a.nbr_transitions();
  // A missing end (-1) or an identifier outside the table gives -1, the same as a state in no
  // component, so one test below covers all three.
  auto component = [&](int s) { return s >= 0 && s < a.nbr_etats() ? component_of[s] : -1; };
  // Each transition goes into the group of its upstream state and, when
  // that is another, the group of its downstream state.
  auto for_each_group = [&](int t, auto&& visit) {
    const int up = component(table[t].mon_ident_etat_amont());
    const int down = component(table[t].mon_ident_etat_aval());
    if (up >= 0) visit(up);
    // A transition inside one component has both ends in the same group, and the second test keeps
    // it from being entered twice.
    if (down >= 0 && down != up) visit(down);
  };
  transition_groups groups;
  groups.offsets.assign(components + 1, 0);
  // Counts are stored one place further on, so that the running sum leaves in offsets[j] the
  // number of entries before group j.
  for (int t = 0; t < n; ++t) for_each_group(t, [&](int j) { ++groups.offsets[j + 1]; });
  for (std::size_t j = 0; j < components; ++j) groups.offsets[j + 1] += groups.offsets[j];
  groups.ids.resize(static_cast<std::size_t>(groups.offsets[components]));
  // A separate copy of the start positions moves forward during the fill, as offsets itself must
  // stay intact for the reader. The total at the end is no start and is left off.
  list_int next(groups.offsets.begin(), groups.offsets.end() - 1);
  for (int t = 0; t < n; ++t) for_each_group(t, [&](int j) { groups.ids[next[j]++] = t; });
  return groups;
}

// What the sub-modules look up again and again, made once: the padded
// names of the signals (a whole-word search looks for " name " in a text
// whose non-word bytes read as blanks), the pres as input declarations, and
// for every action name the locals and outputs it names.
class signal_gathering {
 public:
  // Keeps pointers into the tables of a, so a must outlive this object and its tables must not
  // change meanwhile. Locals are padded before the actions are searched, because that search uses
  // them.
  explicit signal_gathering(const zel_tpen_fichier& a) : a_(a) {
    pad_names(a.ma_table_inputs(), a.nbr_inputs(), inputs_);
    pad_names(a.ma_table_locals(), a.nbr_locals(), locals_);
    for (int i = 0; i < a.nbr_pres(); ++i) {
      const zel_declaration_pres& pre = a.ma_table_pres()[i];
      // A pre has no type of its own here: it takes that of the output it refers to, or an empty
      // type when no output has that name.
      const int output = a.ident_output(pre.actualname());
      const String type = output >= 0 ? a.ma_table_outputs()[output].typev() : String();
      pres_.emplace_back(type, pre.prename());
    }
    list_padded outputs;
    pad_names(a.ma_table_outputs(), a.nbr_outputs(), outputs);
    // Indexed by action identifier, with an empty list for an action that names no signal.
    action_signals_.resize(static_cast<std::size_t>(a.nbr_actions()));
    for (int k = 0; k < a.nbr_actions(); ++k) {
      const String framed = frame_words(a.ma_table_actions()[k]);
      for (const auto& local : locals_) {
        // The blanks around the name make the match a whole word: signal A is found in "A B" once
        // framed, but not in "AB".
        if (framed.find(local.first) != String::npos) action_signals_[k].push_back(local.second);
      }
      for (const auto& output : outputs) {
        if (framed.find(output.first) != String::npos) action_signals_[k].push_back(output.second);
      }
    }
  }

  // The locals and inputs a receptivity names, and every pre.
  void receptivity(const String& text, declaration_set& inputs) const {
    // Called for each transition of a component with the same set, which drops the repeats when
    // several receptivities name one signal.
    const String framed = frame_words(text);
    for (const auto& local : locals_) {
      if (framed.find(local.first) != String::npos) inputs.insert(*local.second);
    }
    for (const auto& input : inputs_) {
      if (framed.find(input.first) != String::npos) inputs.insert(*input.second);
    }
    inputs.insert(pres_.begin(), pres_.end());
  }

  // The locals and outputs the actions name.
  template <typename Ids>
  void actions(const Ids& ids, declaration_set& outputs) const {
    for (int id : ids) {
      // An identifier outside the action table names no signal and is passed over before it can
      // index the list.
      if (id < 0 || id >= a_.nbr_actions()) continue;
      for (const zel_declaration_variables* v : action_signals_[id]) outputs.insert(*v);
    }
  }

  // A state's actions, and the signals of the program it runs under the
  // run's renaming.
  void state(const zel_tpen_etat& etat, declaration_set& inputs, declaration_set& outputs) const {
    actions(etat.actions(), outputs);
    const int p = etat.mon_ident_run();
    // Covers both a state that runs nothing (-1) and a run identifier outside the program table;
    // the state's own actions have been added by then.
    if (p < 0 || p >= a_.nbr_progs_externes()) return;
    const zel_declaration_progs& prog = a_.ma_table_progs_externes()[p];
    for (const zel_declaration_variables& v : prog.my_inputs_list()) {
      // The type comes from the program's declaration but the name from the run's renaming,
      // because the sub-module must declare the signal under the name used on its own side.
      inputs.emplace(v.typev(), etat.renaming_signal_run_instance(v.nom()));
    }
    for (const zel_declaration_variables& v : prog.my_outputs_list()) {
      outputs.emplace(v.typev(), etat.renaming_signal_run_instance(v.nom()));
    }
  }

 private:
  using list_padded = std::vector<std::pair<String, const zel_declaration_variables*>>;

  static void pad_names(const zel_declaration_variables* table, int n, list_padded& padded) {
    // The pointers go to the declarations in the table, not to the padded list, so they stay valid
    // when that list grows or, like the one for outputs, is thrown away.
    for (int i = 0; i < n; ++i) padded.emplace_back(' ' + table[i].nom() + ' ', &table[i]);
  }

  const zel_tpen_fichier& a_;
  list_padded inputs_;
  list_padded locals_;
  list_declaration_variables pres_;
  // For each action, the locals it names followed by the outputs it names.
  std::vector<std::vector<const zel_declaration_variables*>> action_signals_;
};

// "Keyword\nform1,\nform2\n;\n\n" for a non-empty set.
void write_set(export_text& out, const char* keyword, const declaration_set& set) {
  // The declarations come out in the set's order, not in the order of the tables, and each appears
  // once.
  if (set.empty()) return;
  out << keyword << '\n';
  bool first = true;
  for (const zel_declaration_variables& v : set) {
    if (!first) out << ",\n";
    first = false;
    v.append_le(out.text());
  }
  out << "\n;\n\n";
}

void write_sub_module(export_text& out, const zel_tpen_fichier& a, const String& nom_module,
                      std::size_t j, const int* first, const int* last,
                      const signal_gathering& gathering) {
  // The transitions of the component are the identifiers from first up to, but not including,
  // last; equal pointers mean it has none.
  const list_int& component = a.mes_composantes()[j];
  auto is_state = [&a](int s) { return s >= 0 && s < a.nbr_etats(); };

  // The interface stands at the head of the module, so all transitions and states are searched for
  // signals before a line is written.
  declaration_set inputs;
  declaration_set outputs;
  for (const int* t = first; t != last; ++t) {
    const zel_tpen_transition& transition = a.ma_table_transitions()[*t];
    gathering.receptivity(transition.receptivite().str(), inputs);
    gathering.actions(transition.actions(), outputs);
  }
  for (int s : component) {
    // A component may list an identifier that names no state; it is skipped here and again when
    // the states are written.
    if (is_state(s)) gathering.state(a.ma_table_etats()[s], inputs, outputs);
  }

  // Must give the same name as the "run" line in put_le, for example M_run0, or the main module
  // would run a module that does not exist.
  out << "module " << nom_module << "_run";
  append_int(out.text(), static_cast<long long>(j));
  out << " : \n";
  write_set(out, "Input:", inputs);
  write_set(out, "Output:", outputs);
  // The complete program list is repeated in each sub-module, whether or not its states run all of
  // them.
  write_run_block(out, a);

  out << "automaton\n";
  for (int s : component) {
    if (is_state(s)) write_state(out, a, s);
  }
  out << "\ntransition:\n";
  bool initial = false;
  // write_transition stands to the left of "||" so that it is always called. The other way round,
  // the transitions after the first initial one would not be written.
  for (const int* t = first; t != last; ++t) initial = write_transition(out, a, *t) || initial;
  out << "end\n\n";
  if (!initial) {
    // Sends out the text of this sub-module before the warning, so the two keep their order.
    out.flush();
    show_user_warning(kNoInitialTransitionInComponent);
  }
}

}  // namespace

// The data part and the interface are common to both layouts. What follows is either one
// automaton, after which the method returns, or the run lines of the main module and then one
// module per component.
void zel_tpen_fichier::put_le(std::ostream& os, const String& nom_module) const {
  export_text out(os);
  write_data_part(out, *this);
  out << "module " << nom_module << " : \n";
  write_block(out, "Input:", inputs_.data(), nbr_inputs());
  write_block(out, "Output:", outputs_.data(), nbr_outputs());
  if (nbr_locals() > 0) {
    write_block(out, "Local: ", locals_.data(), nbr_locals());
    out << '\n';
  }
  if (nbr_pres() > 0) {
    write_block(out, "Pre: ", pres_.data(), nbr_pres());
    out << '\n';
  }
  write_run_block(out, *this);

  const list_composantes& components = mes_composantes();
  // Taken with no component as well as with one. The states then come straight from the table, so
  // a state outside the component list is written too.
  if (components.size() < 2) {
    out << "automaton\n";
    for (int s = 0; s < nbr_etats(); ++s) write_state(out, *this, s);
    out << "\ntransition:\n";
    bool initial = false;
    // The call comes before "||" here for the same reason as in write_sub_module: each transition
    // must be written even once an initial one has been found.
    for (int t = 0; t < nbr_transitions(); ++t)
      initial = write_transition(out, *this, t) || initial;
    out << "end\n\n";
    if (!initial) {
      out.flush();
      show_user_warning(kNoInitialTransition);
    }
    return;
  }

  // The main module has no automaton of its own; for module M and two components it reads run
  // M_run0 || run M_run1.
  for (std::size_t j = 0; j < components.size(); ++j) {
    if (j > 0) out << "||\n";
    out << "run " << nom_module << "_run";
    append_int(out.text(), static_cast<long long>(j));
    out << '\n';
    out.item_done();
  }
  out << "end\n\n";

  // Built once for all sub-modules, and only in this layout. The grouping needs the
  // state-to-component table, so that comes first.
  const list_int component_of = export_detail::component_of_states(*this);
  const transition_groups groups = group_transitions(*this, component_of, components.size());
  const signal_gathering gathering(*this);
  for (std::size_t j = 0; j < components.size(); ++j) {
    const int* ids = groups.ids.data();
    // Two neighbouring offsets bound the group of component j. For a component without transitions
    // they are equal, and the sub-module is written with an empty transition part.
    write_sub_module(out, *this, nom_module, j, ids + groups.offsets[j],
                     ids + groups.offsets[j + 1], gathering);
  }
}

bool zel_tpen_fichier::put_le(const String& fichier, const String& nom_module,
                              String* raison) const {
  // The stream form above does the composing, so text written to a file and to a stream is the
  // same.
  return write_export_file(fichier, "zel_tpen_fichier::put_le", raison,
                           [&](std::ostream& os) { put_le(os, nom_module); });
}

}  // namespace zel
