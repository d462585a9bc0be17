// Logic exports: cube tables (PLA-like, BLIF covers, numbered), netlists with
// one equation or gate per node (arrays, plain variables, NuSMV, VHDL, BLIF),
// numeric literal codes, truth tables and the fixed points of a feedback
// equation. Node fields are read through node_access.h.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "bdd/bddpp_manager.h"
#include "bdd/unique_table.h"
#include "bdd/node_access.h"
#include "util/stringpp.h"

namespace zel {

using namespace node_access;

// ===================================================================== cube tables

namespace {

// The members are references, so the strings must outlive the struct; each caller builds it from
// its own parameters for one call. It is filled by position from seven strings of the same type,
// so two swapped members still compile and only spoil the output.
struct cube_table_texts {
  const String& name_prefix;
  const String& name_suffix;
  const String& header;
  const String& after_output;
  const String& line_separator;
  const String& end;
  const String& column_separator;
};

// The header names the support variables of f in index order, then the
// output; a row gives each support variable's literal in one product. With
// a renaming table, variables are named by table[index].
void write_cube_table(bddpp_manager& m, std::ostream& out, const bdd& o, const bdd& f,
                      const cube_table_texts& texts, int level, const long* renaming) {
  // The extra entry gives data() a real element to point at even when the manager has no variable.
  std::vector<int> present(static_cast<std::size_t>(m.var_count) + 1, 0);
  m.Present_variables(f, present.data());
  list_bdd products;
  m.Bdd_sop(f, products, level);

  out << texts.header;
  // Remembers whether the header got a column: without one, f is constant and has no literal to
  // tabulate.
  bool any = false;
  for (long index = 0; index < m.var_count; ++index) {
    if (!present[index]) continue;
    any = true;
    out << texts.name_prefix;
    if (renaming)
      out << long2S(renaming[index]);
    else
      out << m.Name_var_by_index(index);
    out << texts.name_suffix << ' ';
  }
  // An output without a variable (a constant) has no entry in the table.
  long output_index = renaming ? m.Index_var_by_bdd(o) : -1;
  // The output is named by its top variable alone. With a renaming table, the table is also read
  // at that variable's index, so it needs an entry there and not just for the support of f.
  out << texts.name_prefix;
  if (renaming && output_index >= 0)
    out << long2S(renaming[output_index]);
  else
    out << m.Name_var_by_bdd(o);
  out << texts.name_suffix << texts.after_output;

  // A constant gets a single value with neither literal columns nor the " 1" of the output column,
  // and its products are not written.
  if (!any) {
    out << (m.Bdd_is_zero_tautologic(f) ? "0" : "1") << texts.end;
    return;
  }
  // Literal codes by variable index: 1 for the variable, 0 for its complement, 2 when the product
  // does not mention it.
  std::vector<int> literals(static_cast<std::size_t>(m.var_count) + 1, 2);
  for (std::size_t p = 0; p < products.size(); ++p) {
    m.Bdd_to_literals(products[p], literals.data());
    for (long index = 0; index < m.var_count; ++index) {
      if (!present[index]) continue;
      // For a support a, b, c, the product a.c' gives "1-0 1" with an empty column separator, and
      // "1 - 0  1" with a blank one, since the separator follows the last column too.
      out << (literals[index] == 1   ? "1"
              : literals[index] == 0 ? "0"
                                     : "-")
          << texts.column_separator;
    }
    // Only the last product takes the closing text, so a list such as the one of LEC_print ends
    // its rows with "," and the final one with ";".
    out << " 1" << (p + 1 == products.size() ? texts.end : texts.line_separator);
  }
}

const String kEmpty;

}  // namespace

void bddpp_manager::PLA_print_pref_suff(std::ostream& out, const bdd& o, const bdd& f,
                                        const String& name_prefix, const String& name_suffix,
                                        const String& header, const String& after_output,
                                        const String& line_separator, const String& end,
                                        const String& column_separator, int level) {
  cube_table_texts texts{name_prefix,    name_suffix, header,          after_output,
                         line_separator, end,         column_separator};
  write_cube_table(*this, out, o, f, texts, level, nullptr);
}

void bddpp_manager::PLA_print_pref_suff_with_renaming(
    std::ostream& out, const bdd& o, const bdd& f, const String& name_prefix,
    const String& name_suffix, const String& header, const String& after_output,
    const String& line_separator, const String& end, const String& column_separator, int level,
    const long* table) {
  cube_table_texts texts{name_prefix,    name_suffix, header,          after_output,
                         line_separator, end,         column_separator};
  write_cube_table(*this, out, o, f, texts, level, table);
}

// With a at index 0, c at index 1 and f = a.c', the output named o gives ".names  a c o" followed
// by the row "10 1".
void bddpp_manager::BLIF_print(std::ostream& out, const bdd& o, const bdd& f, int level) {
  static const String header = ".names  ", newline = "\n";
  PLA_print_pref_suff(out, o, f, kEmpty, kEmpty, header, newline, newline, newline, kEmpty, level);
}

// Variables appear as the numbers of the table. With table {10, 11, 12}, f = a.c' on indexes 0 and
// 1 and an output at index 2, the text is "10 11 12:" followed by "1 0  1;".
void bddpp_manager::LEC_print(std::ostream& out, const long* table, const bdd& o, const bdd& f,
                              int level) {
  static const String after_output = ":\n", separator = ",\n", end = ";\n", column = " ";
  PLA_print_pref_suff_with_renaming(out, o, f, kEmpty, kEmpty, kEmpty, after_output, separator, end,
                                    column, level, table);
}

// ===================================================================== netlists

namespace {

// Visits the unmarked nodes below node, children before their parent (a
// variable's node has no children to visit), marking each before its
// children so that it is written once. A node without a variable of m has
// no name to write and is skipped.
template <class Write>
void write_netlist(const bddpp_manager& m, bdd_node* node, Write& write) {
  // Marks stay set on return, so several calls in a row write a node shared by their functions
  // once. A new export that must be complete needs the marks cleared first, otherwise it refers to
  // signals it does not define.
  if (!node || is_marked(node)) return;
  if (!is_terminal(node) && !has_variable_of(m, node)) return;  // not a node of m
  set_mark(node);
  // Since a variable's node stops the descent, its terminal is not written on its account:
  // exporting a lone variable yields one equation and no terminal line.
  if (!is_terminal(node) && !is_variable_node(node)) {
    write_netlist(m, then_child(node), write);
    write_netlist(m, else_child(node), write);
  }
  // Writing after the children means every signal is defined before the line that uses it, which
  // matters when the output is run as sequential assignments.
  write(node);
}

// The texts of the equation forms of Print_node_for_eval.
struct equation_texts {
  const String& or_text;
  const String& and_text;
  const String& not_open;
  const String& not_close;
  const String& name_prefix;
  const String& name_suffix;
  const String& constant;
  const String& line_end;
  const String* line_prefix;  // null: three blanks for the terminal, two for the others
  const String& array_name;
  bool arrayless;  // T_id instead of T[id]
};

// Writes one equation per node, for the function the node has with a normal link; a complement on
// the root's own handle is left to the caller. With "*", "+", "!(" and ")" as operators, node 7 on
// variable a, with then child 5 and complemented else child 3, gives "  T[7]=
// a*T[5]+!(a)*!(T[3])".
void write_equations(bddpp_manager& m, std::ostream& out, bdd_node* node, const equation_texts& t) {
  auto signal = [&](const bdd_node* n) {
    if (t.arrayless)
      out << t.array_name << '_' << long2S(global_id(n));
    else
      out << t.array_name << '[' << long2S(global_id(n)) << ']';
  };
  auto write = [&](bdd_node* n) {
    out << (t.line_prefix ? *t.line_prefix : is_terminal(n) ? "   " : "  ");
    signal(n);
    out << "= ";
    // The terminal stands for the function 1 but is written as the negation of the constant text,
    // so that text must be the target language's false value: "0" gives "!(0)".
    if (is_terminal(n)) {
      out << t.not_open << t.constant << t.not_close << t.line_end << std::endl;
      return;
    }
    // Names are stored by variable id, not by index, and this is the display name, so a renamed
    // variable appears under its new name.
    const String& name = m.names[variable_id(n)];
    out << t.name_prefix << name << t.name_suffix;
    // A variable's node has the terminal on both sides with a complemented else link: x.1 + x'.0
    // is x, so the name alone is the whole equation.
    if (!is_variable_node(n)) {
      out << t.and_text;
      signal(then_child(n));
      out << t.or_text << t.not_open << t.name_prefix << name << t.name_suffix << t.not_close
          << t.and_text;
      // Only the else edge needs a test: nodes are built with the then edge normal, any complement
      // there being moved to the incoming link.
      if (else_link(n) == 1) {
        signal(else_child(n));
      } else {
        out << t.not_open;
        signal(else_child(n));
        out << t.not_close;
      }
    }
    out << t.line_end << std::endl;
  };
  write_netlist(m, node, write);
}

}  // namespace

void bddpp_manager::Print_node_for_eval(const String& or_text, const String& and_text,
                                        const String& not_open, const String& not_close,
                                        const String& name_prefix, const String& name_suffix,
                                        const String& constant, const String& line_end,
                                        const String& array_name, std::ostream& out,
                                        bdd_node* node) {
  // The initialiser follows the declaration order of equation_texts: the null pointer selects the
  // default indentation and the final false selects the T[id] form.
  equation_texts t{or_text,  and_text, not_open, not_close,  name_prefix, name_suffix,
                   constant, line_end, nullptr,  array_name, false};
  write_equations(*this, out, node, t);
}

void bddpp_manager::Print_node_for_eval(const String& or_text, const String& and_text,
                                        const String& not_open, const String& not_close,
                                        const String& name_prefix, const String& name_suffix,
                                        const String& constant, const String& line_end,
                                        const String& line_prefix, const String& array_name,
                                        std::ostream& out, bdd_node* node) {
  // A given prefix replaces both default indentations, so the terminal's line starts like the
  // others. The address is used only during this call.
  equation_texts t{or_text,  and_text, not_open,     not_close,  name_prefix, name_suffix,
                   constant, line_end, &line_prefix, array_name, false};
  write_equations(*this, out, node, t);
}

void bddpp_manager::Print_node_for_eval_arrayless(const String& or_text, const String& and_text,
                                                  const String& not_open, const String& not_close,
                                                  const String& name_prefix,
                                                  const String& name_suffix, const String& constant,
                                                  const String& line_end, const String& array_name,
                                                  std::ostream& out, bdd_node* node) {
  equation_texts t{or_text,  and_text, not_open, not_close,  name_prefix, name_suffix,
                   constant, line_end, nullptr,  array_name, true};
  write_equations(*this, out, node, t);
}

void bddpp_manager::Print_node_for_eval_arrayless(const String& or_text, const String& and_text,
                                                  const String& not_open, const String& not_close,
                                                  const String& name_prefix,
                                                  const String& name_suffix, const String& constant,
                                                  const String& line_end, const String& line_prefix,
                                                  const String& net_name, std::ostream& out,
                                                  bdd_node* node) {
  equation_texts t{or_text,  and_text, not_open,     not_close, name_prefix, name_suffix,
                   constant, line_end, &line_prefix, net_name,  true};
  write_equations(*this, out, node, t);
}

// No parentheses are written because "!" binds tighter than "&", and "&" tighter than "|". Node 7
// on a, with then child 5 and complemented else child 3, gives "N_7:= a & N_5 | !a & !N_3;" for
// the net name N.
void bddpp_manager::Print_node_for_eval_NUSMV(const String& name_prefix, const String& name_suffix,
                                              const String& line_prefix, const String& net_name,
                                              std::ostream& out, bdd_node* node) {
  auto net = [&](const bdd_node* n) -> std::ostream& {
    return out << net_name << '_' << long2S(global_id(n));
  };
  auto write = [&](bdd_node* n) {
    out << line_prefix;
    net(n) << ":= ";
    if (is_terminal(n)) {
      out << "TRUE;" << std::endl;
      return;
    }
    const String& name = names[variable_id(n)];
    out << name_prefix << name << name_suffix;
    if (!is_variable_node(n)) {
      out << " & ";
      net(then_child(n)) << " | " << '!' << name_prefix << name << name_suffix << " & "
                         << (else_link(n) == 1 ? "" : "!");
      net(else_child(n));
    }
    out << ';' << std::endl;
  };
  write_netlist(*this, node, write);
}

// Gates read variables as elements of the signal array, not by name, so the assignments of
// Print_node_for_eval_VHDL_input must supply those elements.
void bddpp_manager::Print_node_for_eval_VHDL(const String& signal_array, std::ostream& out,
                                             bdd_node* node) {
  auto signal = [&](long id) -> std::ostream& {
    return out << signal_array << '(' << long2S(id) << ')';
  };
  auto write = [&](bdd_node* n) {
    // A variable's node is marked by the walk but gets no line here, because its signal is driven
    // from an input port; a second assignment would give it two drivers.
    if (is_variable_node(n)) return;
    out << "      ";
    signal(global_id(n)) << " <= ";
    if (is_terminal(n)) {
      out << "'1';" << std::endl;
      return;
    }
    // The gate's select signal is the node of the variable itself, found by id. VHDL refuses "and"
    // mixed with "or" without parentheses, hence the grouping: "T(7) <= (T(4) and T(5)) or (not
    // T(4) and not T(3));" when the variable's node is 4.
    long v = global_id(var_nodes[variable_id(n)]);
    out << '(';
    signal(v) << " and ";
    signal(global_id(then_child(n))) << ")"
                                     << " or "
                                     << "(not ";
    signal(v) << " and " << (else_link(n) == 1 ? "" : "not ");
    signal(global_id(else_child(n))) << ")" << ';' << std::endl;
  };
  write_netlist(*this, node, write);
}

namespace {

// The node of the first variable, in id order, displayed as name that is
// entered in the Map; null when there is none.
bdd_node* displayed_variable_node(bddpp_manager& m, const String& name) {
  // The scan compares display names, since the name index keeps the names given at creation and
  // renaming does not update it. Display names can be repeated: the lowest id whose node is still
  // in the Map wins.
  for (long id = 0; id < m.var_count; ++id)
    if (m.names[id] == name && m.Map && m.Map->holds(m.var_nodes[id])) return m.var_nodes[id];
  return nullptr;
}

}  // namespace

void bddpp_manager::Print_node_for_eval_VHDL_input(const String& name_prefix,
                                                   const String& name_suffix,
                                                   const String& signal_array, std::ostream& out,
                                                   const String& variable_name) {
  bdd_node* node = displayed_variable_node(*this, variable_name);
  if (!node) return;
  // Counts the node as written, so later netlist walks pass over it until the marks are cleared.
  // An unknown name writes nothing and marks nothing.
  set_mark(node);
  out << "      " << signal_array << '(' << long2S(global_id(node)) << ") <= " << name_prefix
      << variable_name << name_suffix << ';' << std::endl;
}

// Sets the variable's signal to '0' for the reset branch. Unlike the input form it leaves the
// marks alone, so it can be called before or after it without changing what gets written.
void bddpp_manager::Print_node_for_eval_VHDL_reset_input(const String& signal_array,
                                                         std::ostream& out,
                                                         const String& variable_name) {
  bdd_node* node = displayed_variable_node(*this, variable_name);
  if (!node) return;
  out << "      " << signal_array << '(' << long2S(global_id(node)) << ") <= '0';" << std::endl;
}

// Gives the text by which other VHDL code refers to this function. The netlist defines nodes with
// a normal link, so the handle's own complement is added here: "not T(7)" for a complemented
// handle on node 7.
std::string bdd::vhdl_node_name(const std::string& signal_array) const {
  if (!node_) return "?";
  return (link_type_ == -1 ? "not " : "") + signal_array + "(" + long2S(global_id(node_)) + ")";
}

void bddpp_manager::Print_node_for_eval_BLIF(const String& name_prefix, const String& name_suffix,
                                             const String& net_name, std::ostream& out,
                                             bdd_node* node) {
  auto net = [&](const bdd_node* n) -> std::ostream& {
    return out << net_name << '_' << long2S(global_id(n));
  };
  auto write = [&](bdd_node* n) {
    out << ".names ";
    if (is_terminal(n)) {
      // A cover with no input and the single row "1" is how BLIF states the constant 1.
      net(n) << std::endl;
      out << '1' << std::endl;
    } else if (is_variable_node(n)) {
      out << name_prefix << names[variable_id(n)] << name_suffix << ' ';
      net(n) << std::endl;
      out << "1 1" << std::endl;
    } else {
      out << name_prefix << names[variable_id(n)] << name_suffix << ' ';
      net(then_child(n)) << ' ';
      net(else_child(n)) << ' ';
      net(n) << std::endl;
      // The columns are the variable, the then net and the else net. The first row covers variable
      // 1 with then 1; the second covers variable 0 and expects else at 1, or at 0 when the else
      // link is complemented, so no separate inverter is needed.
      out << "11- 1" << std::endl;
      out << "0-" << (else_link(n) == 1 ? '1' : '0') << " 1" << std::endl;
    }
    out << std::endl;
  };
  write_netlist(*this, node, write);
}

// Sets array[id] to 1 for each node reached and never writes a 0, so the caller clears the array
// first and sizes it beyond the largest global id. Nodes already marked are skipped with their
// descendants. Unlike write_netlist, it descends below variable nodes, so the terminal is flagged
// too.
void bdd_node::Lustre_writing_node_used(int* array, bdd_node* node) {
  if (!node || is_marked(node)) return;
  set_mark(node);
  array[node_access::global_id(node)] = 1;
  if (is_terminal(node)) return;
  Lustre_writing_node_used(array, then_child(node));
  Lustre_writing_node_used(array, else_child(node));
}

// ===================================================================== numeric literal codes

// A literal whose index has no code ends the process, whatever its sign:
// there is no number to write for it.
void bddpp_manager::Print_cat_product(std::ostream& out, const bdd& f,
                                      const std::map<long, int>& codes, int offset, bool flag) {
  if (Bdd_is_zero_tautologic(f)) {
    out << '0';
    return;
  }
  if (Bdd_is_one_tautologic(f)) {
    out << '1';
    return;
  }
  // f is expected to be a product: only one code per variable can be read back, and constants were
  // answered above as a bare 0 or 1.
  std::vector<int> literals(static_cast<std::size_t>(var_count) + 1, 2);
  Bdd_to_literals(f, literals.data());
  bool first = true;
  for (long index = 0; index < var_count; ++index) {
    if (literals[index] == 2) continue;
    auto code = codes.find(index);
    // The codes of the lower indexes are already in the stream when this ends the process.
    if (code == codes.end()) {
      std::cerr << "****error:print_cat_product:" << index << " is not a valid index \n"
                << std::flush;
      std::exit(1);
    }
    // With offset 100, code 5 is written 5 for the variable (205 with flag) and 105 for its
    // complement; code 150 is written 150 (350 with flag) and 50. The comparison keeps a
    // complement positive for positive codes: a code equal to the offset is added, giving 200, not
    // 0.
    long d = code->second;
    long value;
    if (literals[index] == 1)
      value = flag ? d + 2L * offset : d;
    else
      value = offset < d ? d - offset : d + offset;
    if (!first) out << ',';
    first = false;
    out << long2S(value);
  }
}

// ===================================================================== truth tables

namespace {

// Table sizes: 2^k entries, k from 0 to 30 (the table is indexed by int).
bool table_size_allowed(int k) { return k >= 0 && k <= 30; }

}  // namespace

// The buffer receives exactly 2^k characters, 8 for k = 3, and no terminating zero. With k out of
// range it is left untouched.
void bddpp_manager::Truth_table(const bdd& f, int k, const bdd* vars, char* buffer) {
  if (!table_size_allowed(k)) return;
  for (long m = 0; m < (1L << k); ++m) {
    bdd r = Bdd_reduce(f, Minterm(m, k, vars));
    // A '?' means that fixing the k variables did not make f constant, as when f depends on a
    // variable absent from vars.
    buffer[m] = Bdd_is_one_tautologic(r) ? '1' : Bdd_is_zero_tautologic(r) ? '0' : '?';
  }
}

// Keeps the function left by each minterm where Truth_table would only write '?'. The array must
// hold 2^k constructed handles, as they are assigned to.
void bddpp_manager::Bdd_truth_table(const bdd& f, int k, const bdd* vars, bdd* results) {
  if (!table_size_allowed(k)) return;
  for (long m = 0; m < (1L << k); ++m) results[m] = Bdd_reduce(f, Minterm(m, k, vars));
}

// ===================================================================== feedback analysis

void bddpp_manager::Print_Fixes_Points(std::ostream& out, const bdd& f) {
  auto sop = [&](const bdd& g) { Print_sop(" + ", ".", "", "'", out, g, 1); };
  // A loop still negative after the call means no feedback variable was found; otherwise it is the
  // index of that variable.
  int loop = -1;
  bdd g = Bdd_follow_assoc(f, loop);
  out << std::endl;
  if (loop < 0) {
    out << "  ==> no variable depends on itself through its association: ";
    sop(g);
    return;
  }
  bdd x = Bdd_var_by_index(loop);
  const String name = Name_var_by_index(loop);
  // The feedback equation is x = g(x). h is g with x at 0 and o is g with x at 1. Where h is 1 and
  // o is 0, g returns the complement of x and no value is stable: u collects those cases.
  bdd h = Bdd_cube_reduce(g, Bdd_not(x));
  bdd o = Bdd_cube_reduce(g, x);
  bdd u = Bdd_and(h, Bdd_not(o));
  // With u empty, h implies o, and both satisfy the equation. For g = s + r'.x, h = s and o = s +
  // r', so x may settle at either.
  if (Bdd_is_zero_tautologic(u)) {
    out << "  ==> two stability points : " << name << "'= ";
    sop(h);
    out << ", " << name << "''= ";
    sop(o);
    return;
  }
  // For g = a.x', h = a and o = 0, so u = a: x oscillates while a is 1, and the complement a' is
  // the condition under which a stable value exists.
  out << "  ==> oscillation on " << name << "  for ";
  sop(u);
  out << std::endl;
  out << "  ==> stabilisation when " << name << " = ";
  sop(Bdd_not(u));
  out << std::endl;
}

}  // namespace zel
