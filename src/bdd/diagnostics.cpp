// Diagnostics of the manager: marks and numbering, node counts, the node
// check, tree listings, node tables, the manager report and the listing of
// the variables. Node fields are read through node_access.h.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <unordered_set>

#include "bdd/bddpp_manager.h"
#include "bdd/node_access.h"
#include "bdd/tdd.h"
#include "bdd/unique_table.h"

namespace zel {

using namespace node_access;

namespace {

// Where a listing goes: the caller's stream or C FILE handle. Numbers are
// written in plain decimal whatever the stream's locale.
class text_sink {
 public:
  // The sink borrows the stream or FILE handle and never closes it. Each constructor sets one
  // pointer and leaves the other null, which is how the writer below picks its destination; built
  // on a null FILE, the sink silently drops its text.
  explicit text_sink(std::ostream& out) : out_(&out) {}
  explicit text_sink(std::FILE* file) : file_(file) {}

  text_sink& operator<<(std::string_view text) {
    if (out_)
      out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    else if (file_)
      std::fwrite(text.data(), 1, text.size(), file_);
    return *this;
  }
  text_sink& operator<<(const char* text) { return *this << std::string_view(text); }
  text_sink& operator<<(const String& text) { return *this << std::string_view(text); }
  text_sink& operator<<(long long n) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and its error code need not be looked at. No terminator is written; the length comes from
    // the end pointer.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  text_sink& operator<<(long n) { return *this << static_cast<long long>(n); }
  text_sink& operator<<(int n) { return *this << static_cast<long long>(n); }
  text_sink& operator<<(char c) { return *this << std::string_view(&c, 1); }
  void repeat(char c, int count) {
    for (int i = 0; i < count; ++i) *this << c;
  }

 private:
  std::ostream* out_ = nullptr;
  std::FILE* file_ = nullptr;
};

// The display name of the node's variable, "?" for a node without one.
const String& variable_name(const bddpp_manager& m, const bdd_node* node) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const String unknown = "?";
  return has_variable_of(m, node) ? m.names[variable_id(node)] : unknown;
}

// How a tree listing names nodes: by their number, with the marks cutting
// shared subgraphs, or by their global id, without marks.
struct tree_style {
  bool global = false;
  const char* index_label = ",index: ";
};

void list_tree(text_sink& out, const bddpp_manager& m, int indentation, bdd_node* node,
               const tree_style& style) {
  if (!node) return;
  // Only inner nodes get marked further down, after the terminal and variable cases have returned,
  // so a shared terminal or single variable is printed again in full wherever it occurs. The
  // global style skips this test and repeats every shared subgraph once per path, so its output
  // can be far longer than the diagram.
  if (!style.global && is_marked(node)) {
    out.repeat(' ', indentation);
    out << "already found node: " << number_of(node) << '\n';
    return;
  }
  long shown_id = style.global ? global_id(node) : number_of(node);
  auto node_tail = [&] {
    out << " (node: " << shown_id << style.index_label << index_in(m, node) << ")\n";
  };
  if (is_terminal(node)) {
    out.repeat(' ', indentation);
    out << '1';
    node_tail();
    return;
  }
  const String& name = variable_name(m, node);
  if (is_variable_node(node)) {
    out.repeat(' ', indentation);
    out << name;
    node_tail();
    return;
  }
  // Marked before the children are listed, so that a later path to this node prints the short
  // "already found" line.
  if (!style.global) set_mark(node);
  out.repeat(' ', indentation);
  out << "if " << name;
  node_tail();
  list_tree(out, m, indentation + 2, then_child(node), style);
  out.repeat(' ', indentation);
  out << "else (not " << name << ")\n";
  // A link of 1 lists the else child directly; any other value wraps it in a negation. At
  // indentation 0, "not(" starts in column 2, the child in column 6 and the closing parenthesis in
  // column 5.
  if (else_link(node) == 1) {
    list_tree(out, m, indentation + 2, else_child(node), style);
  } else {
    out.repeat(' ', indentation + 2);
    out << "not(\n";
    list_tree(out, m, indentation + 6, else_child(node), style);
    out.repeat(' ', indentation + 2);
    out << "   )\n";
  }
}

// A child's number in a node line, -3 when it is missing.
long child_number(const bdd_node* child) { return child ? number_of(child) : -3; }

void write_node_line(text_sink& out, const bddpp_manager& m, const bdd_node* node,
                     const long* table) {
  // The table translates variable indexes only: with table[2] = 7, a node at index 2 is written
  // with 7. A negative index is written untranslated, since it cannot address the table.
  long index = index_in(m, node);
  if (table && index >= 0) index = table[index];
  // The fields are number, index, then child, else child and else link. For example, "0: 3:1:2,-1"
  // is node 0 at index 3, with children 1 and 2 and an else link of -1.
  out << number_of(node) << ": " << index << ':' << child_number(then_child(node)) << ':'
      << child_number(else_child(node)) << ',' << else_link(node);
}

// The node lines of the unmarked nodes below node, in preorder, marking them.
void write_node_lines(text_sink& out, const bddpp_manager& m, bdd_node* node, const long* table) {
  // A parent's line names its children before their own lines appear, so all nodes must have been
  // numbered beforehand, and the marks cleared again after that numbering.
  if (!node || is_marked(node)) return;
  set_mark(node);
  write_node_line(out, m, node, table);
  out << '\n';
  if (!has_variable_of(m, node)) return;
  write_node_lines(out, m, then_child(node), table);
  write_node_lines(out, m, else_child(node), table);
}

// The node check with a memo of the nodes found correct, so that a shared
// subgraph is checked once. Indexes are compared before a child is checked:
// they strictly increase downwards, so a malformed graph cannot loop.
bool node_is_correct(const bdd_node* node, std::unordered_set<const bdd_node*>& correct) {
  const bddpp_manager* m = owner(node);
  if (!m) return false;
  if (is_terminal(node)) return true;
  if (!has_variable_of(*m, node)) return false;
  if (correct.count(node)) return true;
  long index = index_in(*m, node);
  // With the node at index 2, a child at index 2 or 1 is rejected and one at 3 is followed.
  // Terminals are accepted without an index comparison.
  for (const bdd_node* child : {then_child(node), else_child(node)}) {
    if (!child || child == node) return false;
    if (is_terminal(child)) continue;
    if (!has_variable_of(*m, child) || index_in(*m, child) <= index) return false;
    if (!node_is_correct(child, correct)) return false;
  }
  if (signature_of(node) < 0) return false;
  // Only successes are remembered. A failure needs no memo, because every caller returns false at
  // once and the whole check ends.
  correct.insert(node);
  return true;
}

// The then subtree alone decides whether this is a leaf, so a tree that has one must also have its
// else and consensus subtrees: both are dereferenced untested. Each subtree is read through its
// own manager pointer.
void list_tdd(std::ostream& out, const Tdd& tree, int indentation) {
  const String blanks(static_cast<std::size_t>(indentation), ' ');
  bddpp_manager& m = *tree.manager;
  if (!tree.then_tree) {
    out << blanks << m.Name_var_by_bdd(tree.value) << '\n';
    return;
  }
  const String name = m.Name_var_by_bdd(tree.value);
  out << blanks << "if " << name << '\n';
  list_tdd(out, *tree.then_tree, indentation + 2);
  out << blanks << "else if !" << name << '\n';
  list_tdd(out, *tree.else_tree, indentation + 2);
  out << blanks << "dont care " << name << '\n';
  list_tdd(out, *tree.consensus_tree, indentation + 2);
}

}  // namespace

// ===================================================================== marks and numbering

// Two walks, each stopping at the nodes it has already met: the first sets
// every reachable mark to kClearing, a value no other walk leaves behind;
// the second sets them to 0. A node whose mark is already 0 may still have
// marked descendants, so 0 alone cannot serve as the visited test.
int bddpp_manager::Bdd_clear_marks(bdd_node* node) {
  if (!node) return 0;
  // The lambda receives itself as a parameter, since it cannot refer to itself by name. The flag
  // is set before descending, so a shared node is entered once and even a cyclic graph ends the
  // walk.
  auto flag = [this](auto& self, bdd_node* n) -> void {
    if (!n || is_being_cleared(n)) return;
    set_being_cleared(n);
    if (!has_variable_of(*this, n)) return;
    self(self, then_child(n));
    self(self, else_child(n));
  };
  auto clear = [this](auto& self, bdd_node* n) -> void {
    if (!n || !is_being_cleared(n)) return;
    clear_mark(n);
    if (!has_variable_of(*this, n)) return;
    self(self, then_child(n));
    self(self, else_child(n));
  };
  // The order matters: the second walk follows only nodes flagged by the first, and resetting a
  // node to 0 is what stops it from being entered twice.
  flag(flag, node);
  clear(clear, node);
  return 1;
}

int bddpp_manager::Bdd_clear_marks(const bdd& f) { return Bdd_clear_marks(f.node()); }

// Needs no root: it goes through the table of nodes instead of following children. The terminal is
// cleared separately, which also covers a manager without a table.
void bddpp_manager::Bdd_global_clear_marks() {
  clear_mark(one_node);
  if (Map) Map->for_each([](bdd_node* node) { clear_mark(node); });
}

// Numbers the unmarked nodes in preorder from k and returns the next free number. From k = 0, a
// node whose two children are both the terminal gets 0, the terminal gets 1, the second visit to
// it changes nothing, and 2 is returned, which is also the node count. Marks must be clear on
// entry, since a marked node keeps its old number and its descendants are not visited. The marks
// stay set afterwards.
long bddpp_manager::Bdd_incremental_id(bdd_node* node, long k) {
  if (!node) {
    std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
              << std::endl;
    return k;
  }
  if (is_marked(node)) return k;
  set_mark(node);
  set_number(node, k);
  if (is_terminal(node)) return k + 1;
  long next = Bdd_incremental_id(then_child(node), k + 1);
  return Bdd_incremental_id(else_child(node), next);
}

// The count includes the terminal. As a side effect the nodes are left marked and renumbered from
// 0, replacing any earlier numbering.
int bddpp_manager::Bdd_node_size(bdd_node* node) {
  Bdd_clear_marks(node);
  return static_cast<int>(Bdd_incremental_id(node, 0));
}

int bddpp_manager::Bdd_size(const bdd& f) { return Bdd_node_size(f.node()); }

// ===================================================================== node check

bool bdd_node::is_correct() const {
  std::unordered_set<const bdd_node*> correct;
  return node_is_correct(this, correct);
}

int bddpp_manager::Bdd_is_correct(const bdd& f) {
  if (!f.node()) {
    std::cerr << "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!"
              << std::endl;
    return 0;
  }
  // The check itself uses neither marks nor numbers; these two calls leave the nodes marked and
  // numbered from 1 for whoever reads them next.
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 1);
  return f.node()->is_correct() ? 1 : 0;
}

// ===================================================================== tree listings

void bddpp_manager::Chars(char c, int count, std::ostream& out) { text_sink(out).repeat(c, count); }

void bddpp_manager::Chars(char c, int count, std::FILE* file) { text_sink(file).repeat(c, count); }

namespace {

void list_structure(bddpp_manager& m, text_sink& out, const bdd& f) {
  bdd_node* node = f.node();
  // Numbering leaves every node marked, and the listing would take the root for one already found.
  // Hence the second clearing, which keeps the numbers and resets only the marks.
  m.Bdd_clear_marks(node);
  m.Bdd_incremental_id(node, 0);
  m.Bdd_clear_marks(node);
  tree_style numbered;
  if (f.link_type() == -1) {
    out << "not(\n";
    list_tree(out, m, 5, node, numbered);
    out << "   )\n";
  } else {
    list_tree(out, m, 0, node, numbered);
  }
}

}  // namespace

void bddpp_manager::Print_bdd_structure(std::ostream& out, const bdd& f) {
  text_sink sink(out);
  list_structure(*this, sink, f);
}

void bddpp_manager::Print_bdd_structure(std::FILE* file, const bdd& f) {
  text_sink sink(file);
  list_structure(*this, sink, f);
}

// Uses the numbers and marks as they stand: the caller numbers the nodes and clears the marks
// first. Inner nodes are left marked, so a second call on the same node prints only the "already
// found" line.
void bddpp_manager::Print_bdd_structure_loc(std::ostream& out, int indentation, bdd_node* node) {
  text_sink sink(out);
  list_tree(sink, *this, indentation, node, tree_style());
}

void bddpp_manager::Print_bdd_structure_loc(std::FILE* file, int indentation, bdd_node* node) {
  text_sink sink(file);
  list_tree(sink, *this, indentation, node, tree_style());
}

// Neither reads nor changes marks and numbers, so it can be called in the middle of a walk that
// relies on them.
void bddpp_manager::Print_bdd_global_structure_loc(std::ostream& out, int indentation,
                                                   bdd_node* node) {
  text_sink sink(out);
  list_tree(sink, *this, indentation, node, tree_style{true, ",index: "});
}

void bddpp_manager::Print_bdd_global_structure_loc(std::FILE* file, int indentation,
                                                   bdd_node* node) {
  text_sink sink(file);
  list_tree(sink, *this, indentation, node, tree_style{true, ",global index: "});
}

// ===================================================================== node tables

void bddpp_manager::Print_bdd_node(std::ostream& out, bdd_node* node) {
  if (!node) return;
  text_sink sink(out);
  write_node_line(sink, *this, node, nullptr);
}

void bddpp_manager::Print_bdd_node(std::ostream& out, bdd_node* node, const long* table) {
  if (!node) return;
  text_sink sink(out);
  write_node_line(sink, *this, node, table);
}

void bddpp_manager::Print_bdd_node_with_adress(std::ostream& out, bdd_node* node) {
  if (!node) return;
  auto child = [&out](const bdd_node* c) {
    if (c)
      out << static_cast<const void*>(c);
    else
      out << "-3";
  };
  // Addresses go straight to the stream, as the sink has no form for pointers, while numbers go
  // through a sink to stay free of the locale. The sink keeps no buffer of its own, so the pieces
  // come out in order.
  out << static_cast<const void*>(node) << ": ";
  text_sink(out) << index_in(*this, node);
  out << ':';
  child(then_child(node));
  out << ':';
  child(else_child(node));
  text_sink(out) << ',' << else_link(node);
}

namespace {

void list_nodes(bddpp_manager& m, std::ostream& out, const bdd& f, const long* table) {
  text_sink sink(out);
  bdd_node* node = f.node();
  m.Bdd_clear_marks(node);
  long count = m.Bdd_incremental_id(node, 0);
  // The count line appears only without a table; with one, the output consists of node lines
  // alone.
  if (!table) sink << "nombre de noeud trouves: " << count << '\n';
  m.Bdd_clear_marks(node);
  write_node_lines(sink, m, node, table);
}

void list_nodes_of_list(bddpp_manager& m, std::ostream& out, const list_bdd& list,
                        const long* table) {
  text_sink sink(out);
  // All functions are cleared before any is numbered. They may share nodes, and clearing between
  // two of them would give a shared node a second number.
  for (const bdd& f : list) m.Bdd_clear_marks(f.node());
  long count = 0;
  // The count carries over: if the first function takes 0 to 3, the new nodes of the second start
  // at 4. Numbers are thus unique across the list.
  for (const bdd& f : list) count = m.Bdd_incremental_id(f.node(), count);
  if (table) {
    sink << count << '\n';
  } else {
    sink << "bdd_vars: \n";
    // Names come in id order, whereas the node lines below carry indexes; the two orders can
    // differ.
    for (long id = 0; id < m.var_count; ++id) {
      if (id > 0) sink << ',';
      sink << m.names[id];
    }
    sink << ";\n";
    sink << "bdd_nodes: \n";
  }
  for (const bdd& f : list) m.Bdd_clear_marks(f.node());
  // Marks are kept from one function to the next, so a shared node is written once, under the
  // first function that reaches it.
  for (const bdd& f : list) write_node_lines(sink, m, f.node(), table);
}

}  // namespace

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& out, const bdd& f) {
  list_nodes(*this, out, f, nullptr);
}

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& out, const bdd& f, const long* table) {
  list_nodes(*this, out, f, table);
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& out, const list_bdd& list) {
  list_nodes_of_list(*this, out, list, nullptr);
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& out, const list_bdd& list,
                                                  const long* table) {
  list_nodes_of_list(*this, out, list, table);
}

// ===================================================================== manager report

void bddpp_manager::Bdd_stats(std::ostream& out) {
  text_sink sink(out);
  sink << "BDD MANAGER statistics:\n";
  sink << "memory adress: ";
  out << static_cast<const void*>(this);
  sink << " Version: " << Bdd_version() << '\n';
  sink << "bdd constant number: 1\n";
  sink << "-: 1 --> " << static_cast<long long>(signature_of(one_node)) << '\n';
  sink << "bdd variables number: " << var_count << '\n';
  if (var_count > 0) {
    sink << "Index (Id): name --> signature\n";
    for (long index = 0; index < var_count; ++index) {
      // The loop runs in index order, but names and variable nodes are stored by id, hence the
      // translation.
      long id = id_of_index[index];
      sink << index << '(' << id << "): " << names[id] << " --> "
           << static_cast<long long>(signature_of(var_nodes[id])) << '\n';
    }
  }
  sink << '\n';
  if (!Map) {
    sink << "internal map undefined ...\n";
    sink.repeat('-', 46);
    sink << '\n';
    return;
  }
  sink << "Map:\n";
  sink << "global id: sign = var_index then_node else_node else_link_type (refs number)\n";
  // Mask of 20 bits, 1048575. Bit 0 of a signature is the else link, bits 1 to 20 the else node,
  // bits 21 to 40 the then node, and the index starts at bit 41. A signature built as (3 << 41) +
  // (5 << 21) + (4 << 1) + 1 prints as "3 5 4 normal".
  constexpr std::int64_t kField = (std::int64_t{1} << 20) - 1;
  long entries = 0, useless = 0, references = 0;
  for (bdd_node* node : Map->ordered()) {
    // Counted before the null test, so the reported number of nodes includes null entries.
    ++entries;
    if (!node) continue;
    std::int64_t s = signature_of(node);
    sink << global_id(node) << ": " << static_cast<long long>(s) << " = "
         << static_cast<long long>(s >> 41) << ' ' << static_cast<long long>((s >> 21) & kField)
         << ' ' << static_cast<long long>((s >> 1) & kField) << ' '
         << ((s & 1) ? "normal" : "inverse") << " (" << refs_of(node) << ")\n";
    list_tree(sink, *this, 0, node, tree_style{true, ",index: "});
    sink.repeat('-', 43);
    sink << '\n';
    // Terminals are listed and counted as entries, but left out of the useless and reference
    // totals.
    if (is_terminal(node)) continue;
    if (refs_of(node) <= 0) ++useless;
    references += refs_of(node);
  }
  sink << "Finaly:\n";
  sink << "Map Nodes number: " << entries << " --> useless: " << useless << '\n';
  sink << "Global references number: " << references << '\n';
  sink << "number of garbage collector calls: " << gc_count << '\n';
  sink.repeat('-', 46);
  sink << '\n';
}

// Writes one line per variable, in index order: the variable, then the function associated with
// it, rebuilt from its stored node and link type, or NULL when no node is associated.
void bddpp_manager::debug_variables(std::ostream& out) {
  for (long index = 0; index < var_count; ++index) {
    Print_sop(" or ", " and ", "not ", "", out, Bdd_var_by_index(index), 1);
    out << " --> ";
    if (assoc_nodes[index])
      Print_sop(" or ", " and ", "not ", "", out,
                handle(assoc_link_types[index], assoc_nodes[index]), 1);
    else
      out << "NULL";
    out << '\n';
  }
}

void Tdd::Print_bdd_structure(std::ostream& out) const {
  if (!manager) return;
  list_tdd(out, *this, 0);
}

}  // namespace zel
