// The BDD manager: it owns the variables, their order, every node and the
// unique table (the `Map`) that keeps functions canonical, and it offers the
// Boolean operations on `bdd` handles. Reduced ordered BDDs with complemented
// else edges: a function and its complement share one node. Everything the
// manager reports goes to std::cerr; broken engine invariants end the process
// with status 1. Depends on util only.
//
// Part of the engine's public face (bddpp.h includes it). Its private members
// hold the node pool, the computed table and the name index by value, so
// their headers come along; they stay internal to src/bdd and nothing
// outside uses them. The unique table is only declared here.
//
// Sections of the implementation: manager.cpp (variables, names, node
// creation, Map, garbage collection), apply.cpp (conjunction, disjunction and
// the connectives built on them), queries.cpp (tests, accessors, supports),
// restrict.cpp (cofactors, quantification, evaluation), substitute.cpp
// (composition, renaming of variables, associations), cubes.cpp (satisfying
// assignments, cubes, literal arrays, minterms, implicants, simplification),
// tdd.cpp (ternary trees and prime implicants), parse_exp_bdd.cpp with
// parse_exp_bdd.y (the expression parser), sop.cpp and sop_table.cpp (sums of
// products), sop_print.cpp (printing of products and sums), diagnostics.cpp
// (marks, numbering, listings, the manager report), logic_export.cpp (cube
// tables, netlists, truth tables, feedback analysis). Copies of functions
// between managers are free functions (isomorphism.h).
#pragma once

#include <cstdio>
#include <iosfwd>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "bdd/bdd.h"
#include "bdd/bdd_node.h"
#include "bdd/computed_table.h"
#include "bdd/name_index.h"
#include "bdd/node_pool.h"
#include "util/lists.h"

namespace zel {

class bdd_unique_table;  // unique_table.h, internal to src/bdd

// An ordered list of handles (a product list, for instance).
using list_bdd = std::vector<bdd>;

// The engine's version, "4.7".
String Bdd_version();

// Thrown by an operation that would create a node while its manager holds
// Bdd_node_limit() nodes: the manager's share of the memory is used up, so it
// is a kind of std::bad_alloc. The manager stays consistent: the nodes the
// interrupted operation built are ordinary unreferenced nodes, which Bdd_gc
// frees, and the manager can go on.
class bdd_node_limit_reached : public std::bad_alloc {
 public:
  const char* what() const noexcept override;
};

class bddpp_manager {
 public:
  bddpp_manager();
  // Copies the variables (names, order, creation names) with fresh nodes; no
  // function is copied.
  bddpp_manager(const bddpp_manager& source);
  bddpp_manager& operator=(const bddpp_manager&) = delete;
  // Frees every node. Handles must not outlive their manager.
  ~bddpp_manager();

  // ---------------------------------------------------------------- variables
  // A name already created returns the existing variable.
  bdd New_var_last(const String& name);
  bdd_node* New_node_var_last(const String& name);
  bdd New_var_before(long index, const String& name);
  bdd New_var_before(const bdd& v, const String& name);
  bdd_node* New_node_var_before(long index, const String& name);
  bdd New_var_after(long index, const String& name);
  bdd New_var_after(const bdd& v, const String& name);
  bdd_node* New_node_var_after(long index, const String& name);

  bdd Bdd_one();
  bdd Bdd_zero();
  bdd_node* Bdd_node_one();
  bdd Bdd_var_by_id(long id);
  bdd Bdd_var_by_index(long index);
  bdd Bdd_var_by_name(const String& name);
  long Index_var_by_name(const String& name);
  long Id_var_by_name(const String& name);
  // The same for the name of length characters at name (not zero-terminated).
  long Id_var_by_name(const char* name, std::size_t length) {
    return name_index_.find(std::string_view(name, length));
  }
  long Bdd_if_id(const bdd& f);
  long Id_var_by_bdd(const bdd& f);
  long Bdd_if_index(const bdd& f);
  long Index_var_by_bdd(const bdd& f);

  // ---------------------------------------------------------------- names
  // Display names; lookups by name use the creation names of name_table.
  String Name_var_by_id(long id);
  String Name_var_by_index(long index);
  String Name_var_by_bdd(const bdd& f);
  void Rename_var(const String& new_name, const String& old_name);
  void Change_name_by_id(long id, const String& name);
  void Change_name_by_index(long index, const String& name);
  void Replace_char_in_all_names(char c1, char c2);
  void No_begin_underscore_name();

  // ---------------------------------------------------------------- nodes
  // The single constructor of non-variable nodes; link (in/out) receives the
  // link type of the edge that must point to the result.
  bdd_node* Find_or_create_bdd_node(long index, int then_link, int else_link, bdd_node* then_node,
                                    bdd_node* else_node, int& link);
  // A node of another manager, or made outside one, is refused with an
  // error message and the Map left as it is.
  void Map_integrate(bdd_node* node);
  void Map_suppress(bdd_node* node);
  // Frees the nodes that no handle, no association and no live node refers to.
  void Bdd_gc();
  // With automatic collection on, the manager runs Bdd_gc by itself when its
  // tables fill: at the start of a conjunction or disjunction of handles,
  // once the Map holds more nodes than the current limit (512 per variable
  // at first, then up to three times what survived the last collection,
  // less for large managers, down to one and a half times: manager.cpp
  // tells why). Handles keep their nodes alive, so results never change;
  // only the Map's content, the global ids of the nodes made again, the
  // counts of Bdd_stats and gc_count do, which is why it is off by default.
  void Bdd_set_auto_gc(bool on) { auto_gc_ = on; }
  bool Bdd_auto_gc_used() const { return auto_gc_; }
  // The most nodes the manager may hold (Bdd_node_count()). Creating an inner
  // node past it throws bdd_node_limit_reached; variables are always created.
  void Bdd_set_node_limit(std::size_t nodes) { node_limit_ = nodes; }
  std::size_t Bdd_node_limit() const { return node_limit_; }
  // The limit a new manager starts with: the one set here, or when none is
  // (or 0 is), a quarter of the memory the process may use
  // (platform::usable_memory_bytes) at what a node costs.
  static void Bdd_set_default_node_limit(std::size_t nodes);
  static std::size_t Bdd_default_node_limit();
  long Bdd_total_size();
  // The nodes the manager holds now: the variable and inner nodes of the Map,
  // referenced or not yet collected; the terminal is not counted.
  std::size_t Bdd_node_count() const;
  // The number of variables.
  int Bdd_var_count() const { return var_count; }
  String Bdd_version();
  bdd Bdd_dup(const bdd& f);
  void Bdd_free(const bdd& f);

  // The computed table of the conjunction and disjunction can be switched off
  // (results, nodes and counts stay the same; only the cost changes).
  void Bdd_set_computed_table(bool on);
  bool Bdd_computed_table_used() const { return use_computed_table_; }

  // ---------------------------------------------------------------- connectives
  bdd_node* Bdd_and(int a, bdd_node* A, int b, bdd_node* B, int& link);
  bdd_node* Bdd_or(int a, bdd_node* A, int b, bdd_node* B, int& link);
  bdd Bdd_and(const bdd& f, const bdd& g);
  bdd Bdd_or(const bdd& f, const bdd& g);
  bdd Bdd_not(const bdd& f);
  bdd Bdd_nand(const bdd& f, const bdd& g);
  bdd Bdd_nor(const bdd& f, const bdd& g);
  bdd Bdd_xor(const bdd& f, const bdd& g);
  bdd Bdd_xnor(const bdd& f, const bdd& g);
  bdd Bdd_eq(const bdd& f, const bdd& g);
  bdd Bdd_implication(const bdd& f, const bdd& g);
  bdd Bdd_ite(const bdd& c, const bdd& f, const bdd& g);
  bdd Bdd_ite(int link, long index, const bdd& f, const bdd& g);

  // ---------------------------------------------------------------- tests (1 true, 0 false)
  int Bdds_excl(const bdd& f, const bdd& g);
  int Bdds_exclude(const bdd& f, const bdd& g);
  int Bdd_equiv(const bdd& f, const bdd& g);
  int Bdd_imply(const bdd& f, const bdd& g);
  int Bdd_is_tautology(const bdd& f, int v);
  int Bdd_is_tautology(const bdd& f);
  int Bdd_is_one_tautologic(const bdd& f);
  int Bdd_is_zero_tautologic(const bdd& f);
  int Bdd_is_var(const bdd& f);
  int Bdd_is_negvar(const bdd& f);
  int Bdd_is_cube(const bdd& f);
  int Bdd_depends_on(const bdd& f, const bdd& g);
  int Bdd_node_depends_on(bdd_node* F, bdd_node* G);
  int Variable_awaited(const bdd& f, long index);
  int Variable_true_awaited(const bdd& f, long index);
  int Variable_false_awaited(const bdd& f, long index);
  int exists_common_variables(const bdd& f, const bdd& g);

  // ---------------------------------------------------------------- accessors
  bdd Bdd_then(const bdd& f);
  bdd Bdd_else(const bdd& f);
  bdd Bdd_if(const bdd& f);
  // The number of variables f depends on; 0 for a constant or a handle
  // without a node.
  std::size_t Bdd_support_size(const bdd& f) const;
  std::set<long> set_of_id_depend_on(const bdd& f);
  std::set<long> set_of_index_depend_on(const bdd& f);
  // array[0..var_count-1]: 1 at the index of each support variable, else 0.
  void Present_variables(const bdd& f, int* array);

  // ---------------------------------------------------------------- restriction
  // Literal arrays have one entry per variable index: 1 positive, 0 negative,
  // 2 absent.
  bdd Bdd_cube_reduce(const bdd& f, const bdd& c);
  bdd_node* Bdd_cube_reduce(int a, bdd_node* F, const int* array, int& link);
  bdd Bdd_exist(const bdd& f, const bdd& v);
  bdd Bdd_forall(const bdd& f, const bdd& v);
  bdd Bdd_reduce(const bdd& f, const bdd& g);
  bdd Bdd_eval(const bdd& f, const int* array);
  // 1 or 0 when f is constant under the partial assignment, 2 otherwise.
  int Bdd_eval_for_literal(const bdd& f, const int* array);
  bdd Bdd_keep_first_variables(const bdd& f, long k);

  // ---------------------------------------------------------------- substitution
  bdd Bdd_compose(const bdd& f, const bdd& v, const bdd& g);
  // table[i]: the index of the variable replacing the variable at index i.
  bdd Bdd_replace_vars(const bdd& f, const long* table);
  void Bdd_assoc_bdd_to_var(const bdd& f, const bdd& v);
  bdd Bdd_follow_assoc(const bdd& f, int& loop);

  // ---------------------------------------------------------------- simplification
  bdd Bdd_simplify(const bdd& f, const bdd& g);
  bdd Bdd_simplify2(const bdd& f, const bdd& g);
  bdd Bdd_simplify3(const bdd& f, const bdd& g);

  // ---------------------------------------------------------------- cubes and literals
  int Bdd_OneSat(bdd_node* F, int link, int* array);
  bdd Bdd_satisfy(const bdd& f);
  bdd Literals_to_bdd(const int* array);
  // The conjunction of a list of literals, each a variable id + 1, negated
  // for a negative literal, in any order and with repeats; the constant zero
  // when a variable comes with both signs, the constant one for no literal.
  // Built from the deepest variable up, one node per variable, without any
  // conjunction.
  bdd Literal_list_to_bdd(const long* literals, std::size_t count);
  void Bdd_to_literals(const bdd& f, int* array);
  void Bdd_node_to_literals(int a, bdd_node* F, int* array);
  void Bdd_to_literals(const bdd& f, list_long& positives, list_long& negatives);
  void Bdd_node_to_literals(int a, bdd_node* F, list_long& positives, list_long& negatives);
  bdd Minterm(long m, int k, const bdd* vars);
  int Id_function_by_bdd(const bdd& f, int k, const bdd* vars);
  bdd Bdd_function_by_id(unsigned int t, int k, const bdd* vars);
  bdd Bdd_one_implicant(const bdd& f);

  // ---------------------------------------------------------------- implicants
  // The prime implicants of f, in the order the ternary tree (tdd.h) finds them.
  void Bdd_prime_implicants(const bdd& f, list_bdd& list);
  // Splits the prime implicants of f: those no other prime covers, and the rest.
  void Bdd_essential_implicants(const bdd& f, list_bdd& essentials, list_bdd& others);

  // ---------------------------------------------------------------- expressions
  // The function of a receptivity text (parse_exp_bdd.h has the syntax). status
  // becomes 0 when a function was produced, non-zero otherwise; an empty text
  // gives the constant zero and leaves status as it was. Every failure gives the
  // constant zero. This form refuses a text with a non-zero priority prefix.
  // Neither form throws: a function that would take more than the node limit
  // gives the status kParseTooComplex, running out of memory
  // kParseOutOfMemory, each after its message.
  static constexpr int kParseTooComplex = 3;
  static constexpr int kParseOutOfMemory = 4;
  bdd Parse_expression(const String& text, int& status);
  // The same, accepting a priority prefix: priority receives its value (0
  // without one, -1 for "other" or "default").
  bdd Parse_expression(const String& text, int& priority, int& status);
  // Conjunctions of literals are read in one pass instead of by the grammar
  // (cube_text.h); switched off, every text goes through the grammar. The
  // results, statuses and messages are the same either way.
  void Parse_set_cube_reading(bool on) { use_cube_reading_ = on; }
  bool Parse_cube_reading_used() const { return use_cube_reading_; }

  // ---------------------------------------------------------------- sums of products
  // Every form empties list first. Level 0 (and any level but 1, 2 and 3):
  // disjoint path cubes; 1: cubes expanded and made irredundant; 2: essential
  // primes then a greedy cover, or the level-1 list when shorter; 3: the
  // tabulated cover of a hard function of the first four variables, else 2.
  // A handle of another manager ends the process.
  void Bdd_sop(const bdd& f, list_bdd& list, int level);
  // Obsolete: copies the products into array (long enough) and returns their number.
  int Bdd_sop(const bdd& f, bdd* array, int level);
  void Bdd_sop_0(const bdd& f, list_bdd& list);
  void Bdd_sop_1(const bdd& f, list_bdd& list);
  void Bdd_sop_2(const bdd& f, list_bdd& list);
  void Bdd_sop_2plus(const bdd& f, list_bdd& list);

  // ---------------------------------------------------------------- printing
  // Products list their literals in variable order, with display names; the
  // constants print as "0" and "1", an empty sum as "0". The stream forms
  // write exactly the text of the string forms, without a newline.
  String Print_product_to_String_pref_suff(const String& and_sep, const String& not_prefix,
                                           const String& not_suffix, const bdd& f,
                                           const String& name_prefix, const String& name_suffix);
  String Print_product_to_String(const String& and_sep, const String& not_prefix,
                                 const String& not_suffix, const bdd& f);
  void Print_product(const String& and_sep, const String& not_prefix, const String& not_suffix,
                     std::ostream& out, const bdd& f);
  void Print_product_pref_suff(const String& and_sep, const String& not_prefix,
                               const String& not_suffix, std::ostream& out, const bdd& f,
                               const String& name_prefix, const String& name_suffix);
  String Print_sop_to_String_pref_suff(const String& or_sep, const String& and_sep,
                                       const String& not_prefix, const String& not_suffix,
                                       const bdd& f, const String& name_prefix,
                                       const String& name_suffix, int level);
  String Print_sop_to_String(const String& or_sep, const String& and_sep, const String& not_prefix,
                             const String& not_suffix, const bdd& f, int level);
  void Print_sop(const String& or_sep, const String& and_sep, const String& not_prefix,
                 const String& not_suffix, std::ostream& out, const bdd& f, int level);
  void Print_sop_pref_suff(const String& or_sep, const String& and_sep, const String& not_prefix,
                           const String& not_suffix, std::ostream& out, const bdd& f,
                           const String& name_prefix, const String& name_suffix, int level);
  // "tick" and "not tick" for the constants.
  String Print_sop_to_ESTEREL_String(const bdd& f, int level);
  // "'1'" and "'0'" for the constants; a sum of several products comes as
  // "(" p1 ") or (" p2 ... ")".
  String Print_sop_to_VHDL_String(const bdd& f, int level);
  // Variables written as array_name[index].
  void Print_cat_product(const String& and_sep, const String& not_prefix, const String& not_suffix,
                         std::ostream& out, const bdd& f, const String& array_name);
  void Print_cat_sop(const String& or_sep, const String& and_sep, const String& not_prefix,
                     const String& not_suffix, std::ostream& out, const bdd& f,
                     const String& array_name, int level);

  // ---------------------------------------------------------------- diagnostics
  // Every walk below visits each node once: the marks (bdd_node::mark) are
  // its visited test, and clearing them visits each node once too. Marks and
  // numbers are scratch data, set again by each listing; two listings of one
  // manager must not overlap.

  // Sets the mark of every node reachable from node to 0 (the terminal
  // included). 1, or 0 for a null node.
  int Bdd_clear_marks(bdd_node* node);
  int Bdd_clear_marks(const bdd& f);
  // Clears the marks of the terminal and of every node of the Map.
  void Bdd_global_clear_marks();
  // Numbers the unmarked nodes below node in preorder (then before else)
  // from k, marking them; returns the next free number.
  long Bdd_incremental_id(bdd_node* node, long k);
  // The number of distinct nodes of the diagram, the terminal included.
  int Bdd_node_size(bdd_node* node);
  int Bdd_size(const bdd& f);
  // 1 when every node below f is well formed (bdd_node::is_correct), else 0.
  int Bdd_is_correct(const bdd& f);
  // count copies of c.
  void Chars(char c, int count, std::ostream& out);
  void Chars(char c, int count, std::FILE* file);
  // The indented decision tree of f; a node met again is written as
  // "already found node: <number>".
  void Print_bdd_structure(std::ostream& out, const bdd& f);
  void Print_bdd_structure(std::FILE* file, const bdd& f);
  // The tree of a node as it stands (marks and numbers are not reset).
  void Print_bdd_structure_loc(std::ostream& out, int indentation, bdd_node* node);
  void Print_bdd_structure_loc(std::FILE* file, int indentation, bdd_node* node);
  // The tree with global ids and without marks: a shared subgraph is written
  // again at every occurrence, so the listing grows with the number of paths,
  // which is exponential in the number of nodes for many diagrams. Meant for
  // small diagrams.
  void Print_bdd_global_structure_loc(std::ostream& out, int indentation, bdd_node* node);
  void Print_bdd_global_structure_loc(std::FILE* file, int indentation, bdd_node* node);
  // "number: index:then number:else number,else link type", no newline. The
  // table form writes table[index] for the index of a variable's node.
  void Print_bdd_node(std::ostream& out, bdd_node* node);
  void Print_bdd_node(std::ostream& out, bdd_node* node, const long* table);
  void Print_bdd_node_with_adress(std::ostream& out, bdd_node* node);
  // The nodes of f, numbered from 0, one line each in preorder.
  void Print_bdd_by_nodes_list(std::ostream& out, const bdd& f);
  void Print_bdd_by_nodes_list(std::ostream& out, const bdd& f, const long* table);
  // The nodes of several functions numbered together, shared nodes once,
  // after the variable names; the table form writes the count of nodes
  // instead of the names.
  void Print_bdds_list_by_nodes_list(std::ostream& out, const list_bdd& list);
  void Print_bdds_list_by_nodes_list(std::ostream& out, const list_bdd& list, const long* table);
  // The manager report: variables, then every node of the Map with its
  // global tree listing (so, like that listing, meant for small managers).
  void Bdd_stats(std::ostream& out);
  // Each variable and its association, one line each.
  void debug_variables(std::ostream& out);

  // ---------------------------------------------------------------- logic exports
  // Cube tables: a header naming the support variables of f and the output
  // o, then one row of '1', '-' and '0' per product of f (Bdd_sop at level).
  void PLA_print_pref_suff(std::ostream& out, const bdd& o, const bdd& f, const String& name_prefix,
                           const String& name_suffix, const String& header,
                           const String& after_output, const String& line_separator,
                           const String& end, const String& column_separator, int level);
  // The same with each variable named by table[index] (a number).
  void PLA_print_pref_suff_with_renaming(std::ostream& out, const bdd& o, const bdd& f,
                                         const String& name_prefix, const String& name_suffix,
                                         const String& header, const String& after_output,
                                         const String& line_separator, const String& end,
                                         const String& column_separator, int level,
                                         const long* table);
  // The BLIF ".names" cover of f with output o.
  void BLIF_print(std::ostream& out, const bdd& o, const bdd& f, int level);
  // The numbered cube table of f: variables and output named by table[index].
  void LEC_print(std::ostream& out, const long* table, const bdd& o, const bdd& f, int level);

  // Netlists: one equation or gate per node, named by its global id; the
  // children come before the node. Nodes are marked as they are written, so
  // a node already written (by this or an earlier call since the marks were
  // last cleared) is not written again. A null node writes nothing; a
  // complemented root is the caller's affair.
  //
  // With arrays: "  T[id]= x and T[then] or not x and T[else]", in the
  // caller's notation (or, and, negation opening and closing, name prefix
  // and suffix, the text of the false constant, line end, array name T).
  void Print_node_for_eval(const String& or_text, const String& and_text, const String& not_open,
                           const String& not_close, const String& name_prefix,
                           const String& name_suffix, const String& constant,
                           const String& line_end, const String& array_name, std::ostream& out,
                           bdd_node* node);
  // The same with a line prefix instead of the fixed indentation.
  void Print_node_for_eval(const String& or_text, const String& and_text, const String& not_open,
                           const String& not_close, const String& name_prefix,
                           const String& name_suffix, const String& constant,
                           const String& line_end, const String& line_prefix,
                           const String& array_name, std::ostream& out, bdd_node* node);
  // One variable per node, T_id, instead of array elements.
  void Print_node_for_eval_arrayless(const String& or_text, const String& and_text,
                                     const String& not_open, const String& not_close,
                                     const String& name_prefix, const String& name_suffix,
                                     const String& constant, const String& line_end,
                                     const String& array_name, std::ostream& out, bdd_node* node);
  void Print_node_for_eval_arrayless(const String& or_text, const String& and_text,
                                     const String& not_open, const String& not_close,
                                     const String& name_prefix, const String& name_suffix,
                                     const String& constant, const String& line_end,
                                     const String& line_prefix, const String& net_name,
                                     std::ostream& out, bdd_node* node);
  // NuSMV assignments "net_id:= x & net_then | !x & net_else;".
  void Print_node_for_eval_NUSMV(const String& name_prefix, const String& name_suffix,
                                 const String& line_prefix, const String& net_name,
                                 std::ostream& out, bdd_node* node);
  // VHDL signal assignments to G(global id); a variable's node writes
  // nothing: its signal is set by Print_node_for_eval_VHDL_input.
  void Print_node_for_eval_VHDL(const String& signal_array, std::ostream& out, bdd_node* node);
  // G(id of the node of the variable displayed as name) <= prefix name suffix;
  // marks that node. Nothing when no variable is displayed so.
  void Print_node_for_eval_VHDL_input(const String& name_prefix, const String& name_suffix,
                                      const String& signal_array, std::ostream& out,
                                      const String& variable_name);
  // G(id of that node) <= '0'.
  void Print_node_for_eval_VHDL_reset_input(const String& signal_array, std::ostream& out,
                                            const String& variable_name);
  // BLIF ".names" gates, one per node, each followed by an empty line.
  void Print_node_for_eval_BLIF(const String& name_prefix, const String& name_suffix,
                                const String& net_name, std::ostream& out, bdd_node* node);

  // The product f as numeric literal codes separated by ",": for the literal
  // of index i with code d = codes[i], d (d + 2 offset when flag is set) when
  // positive, d - offset when offset < d and d + offset otherwise when
  // negative. An index without a code ends the process.
  void Print_cat_product(std::ostream& out, const bdd& f, const std::map<long, int>& codes,
                         int offset, bool flag);
  // The value of f on each of the 2^k minterms of vars (minterm m sets vars[i]
  // to bit i of m): buffer[m] is '1', '0', or '?' when f still depends on
  // other variables there; no terminating character. Nothing is done unless
  // 0 <= k <= 30.
  void Truth_table(const bdd& f, int k, const bdd* vars, char* buffer);
  // The same storing the cofactors themselves in results[0 .. 2^k - 1].
  void Bdd_truth_table(const bdd& f, int k, const bdd* vars, bdd* results);
  // The fixed points of the feedback equation of a variable whose
  // association depends on itself (Bdd_assoc_bdd_to_var).
  void Print_Fixes_Points(std::ostream& out, const bdd& f);

  // ---------------------------------------------------------------- state
  // Read freely; change only through the operations above, which keep the
  // invariants of bdd_node.h.
  int var_count = 0;
  int capacity = 16;  // length of the per-variable tables
  long next_global_id = 2;
  std::vector<String> names;         // display names, by id
  std::vector<bdd_node*> var_nodes;  // by id
  std::vector<long> index_of_id;     // by id
  std::vector<long> id_of_index;     // by index
  // Associations (Bdd_assoc_bdd_to_var), by index, with the link type of the
  // associated function. A variable starts associated with itself.
  std::vector<bdd_node*> assoc_nodes;
  std::vector<int> assoc_link_types;
  // The unique table: lookups by key in O(1); Map->ordered() lists the nodes
  // in ascending signature order. Its operations are internal to src/bdd
  // (unique_table.h); Bdd_node_count() answers how many nodes it holds.
  std::unique_ptr<bdd_unique_table> Map;
  std::map<String, long> name_table;  // creation names → id
  int gc_count = 0;
  bdd_node* one_node = nullptr;

 private:
  // Storage of nodes; nothing is destroyed node by node.
  bdd_node_pool pool_{this};
  bdd_computed_table computed_;
  // name_table hashed, for the lookups by name: an expression parse looks up
  // every name it reads. The keys view those of name_table, whose nodes stay put.
  variable_name_index name_index_;
  std::size_t node_limit_;
  bool use_computed_table_ = true;
  bool use_cube_reading_ = true;
  bool apply_is_or_ = false;  // which operation the recursion reports failures for
  std::vector<bdd_node*> gc_unreferenced_;
  // By pool position of a node E, the position of the node that make_node
  // last found or made with E as its else child (0: none yet). Most nodes
  // have the terminal as their then child, and the steps of a conjunction
  // ask for the same parent of E again and again: the entry, next to those
  // of the nodes made at about the same time and an eighth of the pool's
  // size, is mostly in the caches, where the first probe of the Map
  // mostly is not. An entry is only a hint, checked against the node it
  // names: its slot may have been freed or taken by another key since.
  std::vector<std::uint32_t> last_parent_;
  // Automatic collection: on or off, the Map size above which it runs
  // (collection_limit()), and the depth of the engine's calls that hold bare
  // nodes (no collection then).
  bool auto_gc_ = false;
  std::size_t collect_above_ = 0;
  int collection_paused_ = 0;
  static constexpr std::size_t kFirstCollectionLimit = std::size_t{1} << 12;
  static constexpr std::size_t kCollectionNodesPerVariable = 512;
  static constexpr std::size_t kCollectionGarbage = std::size_t{1} << 17;
  // The computed table grows (fourfold) once the Map holds this many nodes
  // per entry of it.
  static constexpr std::size_t kNodesPerComputedSlot = 8;
  // Scratch of the walks of support questions (queries.cpp).
  mutable std::vector<bdd_node*> walk_stack_, walk_seen_;
  mutable std::vector<long> support_scratch_;
  mutable std::vector<char> support_seen_;
  struct support_memo_entry {
    const bdd_node* node = nullptr;
    std::size_t size = 0;
  };
  static constexpr std::size_t kSupportMemo = 256;
  mutable std::vector<support_memo_entry> support_memo_;
  // Scratch of Literal_list_to_bdd: by variable index, the sign of the
  // literal met (0 for none, all 0 between two calls), and those indexes.
  std::vector<signed char> cube_sign_at_index_;
  std::vector<long> cube_indexes_;

  void grow_tables_if_full();
  bdd_node* create_terminal_node();
  bdd_node* create_variable_node(long id);
  bdd_node* name_new_variable(const String& name);
  // The node of "x and cube" (positive) or "not x and cube", x the variable at
  // index, which lies above every variable of the cube (cube_node, link).
  bdd_node* literal_above(long index, bool positive, bdd_node* cube_node, int& link);
  // A new node for a key the Map lacks, for its find_or_add to enter; throws
  // bdd_node_limit_reached, before anything changes, when the Map is full.
  bdd_node* create_node(long id, int else_link_type, bdd_node* then_node, bdd_node* else_node);
  // The node under the key of variable id, created when the Map lacks it.
  bdd_node* find_or_create(long id, int else_link_type, bdd_node* then_node, bdd_node* else_node);
  // The edge of "if x then t else e", x the variable id, its node made when
  // the Map lacks it: Find_or_create_bdd_node without its checks, for the
  // recursions that build nodes in order by construction (t and e differ
  // and lie below x).
  bdd_edge make_node(long id, bdd_edge t, bdd_edge e);
  void forget_computed_results();
  void grow_computed_table_if_due();
  // Runs a collection when automatic collection is on and the Map passed
  // its limit; called where every live node is held by a handle.
  void collect_if_due() {
    if (auto_gc_ && collection_paused_ == 0 && Bdd_node_count() > collection_limit())
      collect_automatically();
  }
  void collect_automatically();
  std::size_t collection_limit() const;
  friend class bdd_collection_pause;

  // Supports (queries.cpp): the ids of the variables below F, ascending, in
  // a scratch vector that the next support question overwrites.
  const std::vector<long>& support_ids(const bdd_node* F) const;
  bool node_depends_on_id(const bdd_node* F, long id) const;
  template <class Visit, class Descend>
  void walk_nodes(const bdd_node* F, Visit&& visit, Descend&& descend) const;

  long index_of(const bdd_node* node) const { return index_of_id[node->id]; }
  // Index of the handle's top variable: -1 for a constant, -3 without a valid variable.
  long top_index(const bdd& f) const;
  bool owns(const bdd& f) const { return f.manager_ref() == this && f.node(); }
  bool is_literal(const bdd& f) const;
  bdd handle(int link, bdd_node* node) { return bdd(this, link, node); }

  bdd_node* conjoin(int a, bdd_node* A, int b, bdd_node* B, int& link);
  bdd_edge conjoin_edges(bdd_edge f, bdd_edge g);
  [[gnu::cold, gnu::noinline]] void check_conjunction_index(bdd_edge f, bdd_edge g, bdd_edge r);
  [[noreturn]] void report_apply_inconsistency(int a, bdd_node* A, int b, bdd_node* B, int r,
                                               bdd_node* R);
  void require_node(const bdd& f, const char* operation);
  String message_sop_text(const bdd& f);
};

// Internal to src/bdd: while one lives, the manager does not collect on its
// own; an engine call that keeps bare nodes (without references) across
// operations on handles holds one.
class bdd_collection_pause {
 public:
  explicit bdd_collection_pause(bddpp_manager& m) : m_(m) { ++m_.collection_paused_; }
  ~bdd_collection_pause() { --m_.collection_paused_; }
  bdd_collection_pause(const bdd_collection_pause&) = delete;
  bdd_collection_pause& operator=(const bdd_collection_pause&) = delete;

 private:
  bddpp_manager& m_;
};

// f written by its manager as a sum of disjoint products: " + " between
// products, " . " between literals, "!" before a negated variable.
void Print_debug_bdd(std::ostream& out, const bdd& f);

}  // namespace zel
