// Marks, numbering, node counts, the node check, tree listings, node tables,
// the manager report and the listing of variables.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// a, b, c, d appended in that order (ids and indexes agree).
class diagnostics : public testing::Test {
 protected:
  // Each test gets a new manager, so ids, numbers and marks start afresh. m is declared before the
  // handles and outlives them when the fixture is destroyed.
  void SetUp() override {
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
    d = m.New_var_last("d");
  }
  // ite(a, g, b and g) with g = c and d: the node of g is reached twice.
  bdd shared() { return m.Bdd_ite(a, m.Bdd_and(c, d), m.Bdd_and(b, m.Bdd_and(c, d))); }
  std::string structure(const bdd& f) {
    std::ostringstream out;
    m.Print_bdd_structure(out, f);
    return out.str();
  }
  bddpp_manager m;
  bdd a, b, c, d;
};

// The exclusive or of n variables: one node per variable, 2^n paths.
bdd parity(bddpp_manager& m, int n) {
  // Zero is neutral for exclusive or, so the first step yields p0 itself. One node per variable is
  // enough because the parity of the remaining variables and its complement share a node, told
  // apart by the link type.
  bdd f = m.Bdd_zero();
  for (int i = 0; i < n; ++i) f = m.Bdd_xor(f, m.New_var_last("p" + std::to_string(i)));
  return f;
}

// What a writer puts on a C FILE handle.
std::string file_text(const std::function<void(std::FILE*)>& write) {
  std::FILE* file = std::tmpfile();
  write(file);
  // A C stream must be flushed or repositioned between writing and reading. The rewind also moves
  // back to the start, without which the loop would read nothing. Closing the handle removes the
  // temporary file.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  // ch is an int so that EOF stays distinct from the byte values. It is narrowed to char after the
  // test.
  for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
  std::fclose(file);
  return text;
}

TEST_F(diagnostics, sizes_count_distinct_nodes_with_the_terminal) {
  struct {
    const char* what;
    bdd f;
    int size;
  } cases[] = {
      {"one", m.Bdd_one(), 1},    {"zero", m.Bdd_zero(), 1},       {"a", a, 2},
      {"not a", m.Bdd_not(a), 2}, {"a and b", m.Bdd_and(a, b), 3}, {"a xor b", m.Bdd_xor(a, b), 3},
      {"shared", shared(), 5},
  };
  // A function and its complement have the same size because the sign sits on the link, not in a
  // node. That is also why a xor b needs 3 and not 4: its branches b and not b share one node. The
  // shared case has the nodes of a, b, c and d plus the terminal.
  for (const auto& t : cases) {
    EXPECT_EQ(m.Bdd_size(t.f), t.size) << t.what;
    // The node form gets no link type, and the result must not change.
    EXPECT_EQ(m.Bdd_node_size(t.f.node()), t.size) << t.what;
  }
}

// Nodes are numbered from 0 in the order they are met, then side first. In the shared case that is
// a 0, c 1, d 2, the terminal 3 and b 4. A complemented link wraps its subtree in not( ), and a
// plain variable is printed on one line without its branches.
TEST_F(diagnostics, tree_listings) {
  struct {
    const char* what;
    bdd f;
    const char* listing;
  } cases[] = {
      {"a", a, "a (node: 0,index: 0)\n"},
      {"not a", m.Bdd_not(a), "not(\n     a (node: 0,index: 0)\n   )\n"},
      {"one", m.Bdd_one(), "1 (node: 0,index: -1)\n"},
      {"zero", m.Bdd_zero(), "not(\n     1 (node: 0,index: -1)\n   )\n"},
      // The terminal is never marked by the listing: it comes at each occurrence.
      {"a and b", m.Bdd_and(a, b),
       "if a (node: 0,index: 0)\n"
       "  b (node: 1,index: 1)\n"
       "else (not a)\n"
       "  not(\n"
       "      1 (node: 2,index: -1)\n"
       "     )\n"},
      {"a or b", m.Bdd_or(a, b),
       "if a (node: 0,index: 0)\n"
       "  1 (node: 1,index: -1)\n"
       "else (not a)\n"
       "  b (node: 2,index: 1)\n"},
      {"not (a or c)", m.Bdd_not(m.Bdd_or(a, c)),
       "not(\n"
       "     if a (node: 0,index: 0)\n"
       "       1 (node: 1,index: -1)\n"
       "     else (not a)\n"
       "       c (node: 2,index: 2)\n"
       "   )\n"},
      // An inner node met again is named by its number.
      {"shared", shared(),
       "if a (node: 0,index: 0)\n"
       "  if c (node: 1,index: 2)\n"
       "    d (node: 2,index: 3)\n"
       "  else (not c)\n"
       "    not(\n"
       "        1 (node: 3,index: -1)\n"
       "       )\n"
       "else (not a)\n"
       "  if b (node: 4,index: 1)\n"
       "    already found node: 1\n"
       "  else (not b)\n"
       "    not(\n"
       "        1 (node: 3,index: -1)\n"
       "       )\n"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(structure(t.f), t.listing) << t.what;
    // A second listing finds the same marks and numbers.
    EXPECT_EQ(structure(t.f), t.listing) << t.what;
    // The FILE form must produce the same text as the stream form, so a change to one layout has
    // to be made in both.
    std::string from_file = file_text([&](std::FILE* file) { m.Print_bdd_structure(file, t.f); });
    EXPECT_EQ(from_file, t.listing) << t.what;
  }
}

TEST_F(diagnostics, the_listing_uses_display_names_and_the_current_order) {
  // z is inserted above a, which moves a to index 1 while its id stays 0. The renaming below goes
  // by id and so still reaches a, and the listing then shows the new name with the new index.
  bdd z = m.New_var_before(0, "z");
  m.Change_name_by_id(0, "alpha");
  EXPECT_EQ(structure(m.Bdd_and(z, a)),
            "if z (node: 0,index: 0)\n"
            "  alpha (node: 1,index: 1)\n"
            "else (not z)\n"
            "  not(\n"
            "      1 (node: 2,index: -1)\n"
            "     )\n");
}

TEST_F(diagnostics, global_listing_repeats_shared_nodes_by_global_id) {
  bdd f = shared();
  // Global ids depend on the order in which nodes were created, so the expected text is built from
  // the handles. The terminal is the exception and is written as 1.
  auto gid = [](const bdd& h) { return std::to_string(h.node()->global_id()); };
  bdd g = m.Bdd_and(c, d);
  bdd e = m.Bdd_else(f);
  std::string g_listing = "  if c (node: " + gid(g) +
                          ",index: 2)\n"
                          "    d (node: " +
                          gid(d) +
                          ",index: 3)\n"
                          "  else (not c)\n"
                          "    not(\n"
                          "        1 (node: 1,index: -1)\n"
                          "       )\n";
  // The listing of g appears a second time one level deeper, under b. Two more spaces on each line
  // give that copy, because this listing expands a shared node again instead of naming its number.
  auto indented = [](const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += "  " + line + "\n";
    return out;
  };
  std::string expected = "if a (node: " + gid(f) + ",index: 0)\n" + g_listing +
                         "else (not a)\n"
                         "  if b (node: " +
                         gid(e) + ",index: 1)\n" + indented(g_listing) +
                         "  else (not b)\n"
                         "    not(\n"
                         "        1 (node: 1,index: -1)\n"
                         "       )\n";
  std::ostringstream out;
  m.Print_bdd_global_structure_loc(out, 0, f.node());
  EXPECT_EQ(out.str(), expected);
  // The FILE form names the index field "global index".
  std::string from_file =
      file_text([&](std::FILE* file) { m.Print_bdd_global_structure_loc(file, 0, f.node()); });
  std::string renamed = expected;
  // The loop ends because the replacement text has a blank, not a comma, before its own \"index:
  // \", so it can't be found again. 8 is the length of the text replaced.
  for (std::size_t at; (at = renamed.find(",index: ")) != std::string::npos;)
    renamed.replace(at, 8, ",global index: ");
  EXPECT_EQ(from_file, renamed);
  // The indentation applies to every line; the marks play no part.
  std::ostringstream shifted;
  // Numbering f marks its nodes, d's among them. The listing of d must nevertheless come out in
  // full and show its global id, not the number just given.
  m.Bdd_global_clear_marks();
  m.Bdd_incremental_id(f.node(), 0);
  m.Print_bdd_global_structure_loc(shifted, 3, d.node());
  EXPECT_EQ(shifted.str(), "   d (node: " + gid(d) + ",index: 3)\n");
}

TEST_F(diagnostics, node_tables) {
  std::ostringstream single;
  m.Print_bdd_by_nodes_list(single, a);
  // A line reads number, variable index, then child, else child and the link type of the else
  // child. For a, both children are node 1, the terminal, and the else link is -1. The terminal
  // has no variable and no children, shown as -1 and -3.
  EXPECT_EQ(single.str(), "nombre de noeud trouves: 2\n0: 0:1:1,-1\n1: -1:-3:-3,1\n");

  std::ostringstream shared_nodes;
  // The complement of shared() gives the same rows as the plain function below. The link type of
  // the root is not part of the table, so the table alone does not tell a function from its
  // complement.
  m.Print_bdd_by_nodes_list(shared_nodes, m.Bdd_not(shared()));
  EXPECT_EQ(shared_nodes.str(),
            "nombre de noeud trouves: 5\n"
            "0: 0:1:4,1\n"
            "1: 2:2:3,-1\n"
            "2: 3:3:3,-1\n"
            "3: -1:-3:-3,1\n"
            "4: 1:1:3,-1\n");

  // With a table: no count line, variable indexes through the table, the
  // terminal's -1 kept.
  std::vector<long> table{40, 41, 42, 43};
  std::ostringstream renamed;
  m.Print_bdd_by_nodes_list(renamed, shared(), table.data());
  EXPECT_EQ(renamed.str(),
            "0: 40:1:4,1\n"
            "1: 42:2:3,-1\n"
            "2: 43:3:3,-1\n"
            "3: -1:-3:-3,1\n"
            "4: 41:1:3,-1\n");
}

TEST_F(diagnostics, node_tables_of_several_functions_share_their_nodes) {
  // The second function is already present as node 1 and adds no line. In c or b the variable b is
  // on top, so node 3 tests index 1, with the terminal as its then child and c, node 4, as its
  // else child.
  zel::list_bdd list{m.Bdd_and(a, b), b, m.Bdd_or(c, b)};
  std::ostringstream out;
  m.Print_bdds_list_by_nodes_list(out, list);
  EXPECT_EQ(out.str(),
            "bdd_vars: \n"
            "a,b,c,d;\n"
            "bdd_nodes: \n"
            "0: 0:1:2,-1\n"
            "1: 1:2:2,-1\n"
            "2: -1:-3:-3,1\n"
            "3: 1:2:4,1\n"
            "4: 2:2:2,-1\n");
  std::vector<long> table{5, 6, 7, 8};
  // With a table the two headings and the variable names are gone, and the index column is
  // translated: index 0 becomes 5 and index 2 becomes 7. Node numbers and link types do not
  // change.
  std::ostringstream renamed;
  m.Print_bdds_list_by_nodes_list(renamed, list, table.data());
  EXPECT_EQ(renamed.str(),
            "5\n"
            "0: 5:1:2,-1\n"
            "1: 6:2:2,-1\n"
            "2: -1:-3:-3,1\n"
            "3: 6:2:4,1\n"
            "4: 7:2:2,-1\n");
}

TEST_F(diagnostics, node_lines) {
  bdd f = m.Bdd_and(a, b);
  m.Bdd_size(f);  // numbers a's node 0, b's node 1, the terminal 2
  std::ostringstream line;
  // The line ends without a newline, so the caller has to add one.
  m.Print_bdd_node(line, f.node());
  EXPECT_EQ(line.str(), "0: 0:1:2,-1");

  std::ostringstream with_address;
  m.Print_bdd_node_with_adress(with_address, f.node());
  std::ostringstream expected;
  expected << static_cast<const void*>(f.node()) << ": 0:" << static_cast<const void*>(b.node())
           << ':' << static_cast<const void*>(m.one_node) << ",-1";
  EXPECT_EQ(with_address.str(), expected.str());

  // A node without a manager must still be printable. The missing index and children come out as
  // -3, and its number is 0.
  bdd_node stray;  // no manager, no children
  std::ostringstream stray_line, stray_address;
  m.Print_bdd_node(stray_line, &stray);
  m.Print_bdd_node_with_adress(stray_address, &stray);
  EXPECT_EQ(stray_line.str(), "0: -3:-3:-3,1");
  // The address differs from run to run, so the text is compared from the first colon on.
  EXPECT_EQ(stray_address.str().substr(stray_address.str().find(':')), ": -3:-3:-3,1");
}

TEST_F(diagnostics, numbering_continues_and_skips_marked_nodes) {
  // Nodes already marked are skipped, so marks left by earlier calls would make the numbering miss
  // nodes. Clearing them first makes the counts below exact.
  m.Bdd_global_clear_marks();
  bdd f = m.Bdd_and(a, b);
  // The result is the next free number: three new nodes starting at 10 take 10, 11 and 12 and give
  // 13. Passing it on to the next call keeps the numbers of several diagrams distinct.
  long next = m.Bdd_incremental_id(f.node(), 10);
  EXPECT_EQ(next, 13);
  EXPECT_EQ(f.node()->number(), 10);
  EXPECT_EQ(b.node()->number(), 11);
  EXPECT_EQ(m.one_node->number(), 12);
  // a xor b is a ? b : not b: only its root is new.
  bdd g = m.Bdd_xor(a, b);
  EXPECT_EQ(m.Bdd_incremental_id(g.node(), next), 14);
  EXPECT_EQ(g.node()->number(), 13);
  EXPECT_EQ(b.node()->number(), 11);
  // b was marked by the first call, so nothing is numbered and the start value comes back
  // unchanged.
  EXPECT_EQ(m.Bdd_incremental_id(b.node(), 20), 20);
  CaptureStderr();
  EXPECT_EQ(m.Bdd_incremental_id(nullptr, 7), 7);
  EXPECT_EQ(GetCapturedStderr(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
}

// Clearing below a node reaches the marked nodes under an unmarked one and
// leaves the marks of other diagrams alone.
TEST_F(diagnostics, clearing_marks_below_a_node) {
  bdd g = m.Bdd_and(c, d);
  // g lies under a and b here. Marking g directly leaves those upper nodes unmarked, so clearing
  // that stopped at the first unmarked node would miss g.
  bdd f = m.Bdd_or(m.Bdd_and(a, g), b);
  bdd other = m.Bdd_xor(a, c);
  m.Bdd_global_clear_marks();
  std::ostringstream scratch;
  // Used for its side effect of marking the nodes it visits. The text it writes is not looked at.
  m.Print_node_for_eval_NUSMV("", "", "", "n", scratch, g.node());      // marks g's nodes
  m.Print_node_for_eval_NUSMV("", "", "", "n", scratch, other.node());  // and other's
  // The case is worth nothing if the root of f is already marked, hence an ASSERT that ends the
  // test.
  ASSERT_EQ(f.node()->mark, 0);
  EXPECT_EQ(m.Bdd_clear_marks(f), 1);
  // A plain recursion over all paths, fine for these few nodes. It stops at the terminal, which
  // refers to no children to follow, and is a std::function so that it can call itself.
  std::function<void(bdd_node*)> expect_clear = [&](bdd_node* n) {
    EXPECT_EQ(n->mark, 0);
    if (n != m.one_node) {
      expect_clear(n->then_node);
      expect_clear(n->else_node);
    }
  };
  expect_clear(f.node());
  EXPECT_NE(other.node()->mark, 0);
  // The cast picks the overload that takes a node; a bare nullptr would not name the type. A null
  // node is reported with 0, where a successful clearing gives 1.
  EXPECT_EQ(m.Bdd_clear_marks(static_cast<bdd_node*>(nullptr)), 0);
  m.Bdd_global_clear_marks();
  EXPECT_EQ(other.node()->mark, 0);
  m.Map->for_each([](bdd_node* n) { EXPECT_EQ(n->mark, 0); });
}

// Parity has one node per variable and 2^n paths: every walk must stop at
// the nodes it has met, or these would never end.
TEST(diagnostics_cost, walks_visit_each_node_once) {
  bddpp_manager m;
  // 64 variables mean 2^64 paths but just 65 nodes with the terminal, so a walk that follows paths
  // cannot finish.
  bdd f = parity(m, 64);
  EXPECT_EQ(m.Bdd_size(f), 65);
  EXPECT_EQ(m.Bdd_is_correct(f), 1);
  std::ostringstream nodes, tree;
  m.Print_bdd_by_nodes_list(nodes, f);
  // rfind with start position 0 can match at the beginning only, so this tests the prefix without
  // searching the long text.
  EXPECT_EQ(nodes.str().rfind("nombre de noeud trouves: 65\n", 0), 0u);
  m.Print_bdd_structure(tree, f);
  EXPECT_NE(tree.str().find("already found node: "), std::string::npos);
  EXPECT_EQ(m.Bdd_clear_marks(f), 1);
}

TEST_F(diagnostics, node_check) {
  bdd f = shared();
  EXPECT_EQ(m.Bdd_is_correct(f), 1);
  EXPECT_EQ(m.Bdd_is_correct(m.Bdd_zero()), 1);
  // Numbered from 1 on the way.
  EXPECT_EQ(f.node()->number(), 1);

  // c ? d : d, forced past the reduction, under a; then the order of c and
  // d swapped: the child is no longer below its parent.
  int link = 1;
  // The node is built directly because Bdd_ite would reduce c ? d : d to d. The arguments name
  // variable id 2, which is c, and d's node for both children.
  bdd_node* n = m.Find_or_create_bdd_node(2, 1, 1, d.node(), d.node(), link);
  bdd broken(&m, 1, n);
  bdd above = m.Bdd_and(a, broken);
  // The redundant node passes: the check looks at the order of variables, not at whether the node
  // could be reduced away. This also shows that the failures below come from the swap alone.
  EXPECT_TRUE(n->is_correct());
  EXPECT_TRUE(above.node()->is_correct());
  // c now has index 3 and d index 2, so d is above its parent c. The nodes themselves are
  // untouched, because the order is read through index_of_id.
  std::swap(m.index_of_id[2], m.index_of_id[3]);
  EXPECT_FALSE(n->is_correct());
  EXPECT_EQ(m.Bdd_is_correct(broken), 0);
  // A broken node deep inside spoils its ancestors, not its neighbours.
  EXPECT_EQ(m.Bdd_is_correct(above), 0);
  EXPECT_EQ(m.Bdd_is_correct(m.Bdd_and(a, b)), 1);
  // The order is put back before going on, since the manager and the remaining checks rely on it.
  std::swap(m.index_of_id[2], m.index_of_id[3]);

  bdd_node stray;
  EXPECT_FALSE(stray.is_correct());
  // A node of the manager whose variable is not one of its variables.
  bdd_node* node = a.node();
  // The id is saved because the node belongs to the manager, and a's handle still uses it. 9 lies
  // outside the four ids 0 to 3. It is restored before the fixture is torn down.
  long id = node->id;
  node->id = 9;
  EXPECT_FALSE(node->is_correct());
  node->id = static_cast<std::int32_t>(id);
  CaptureStderr();
  EXPECT_EQ(m.Bdd_is_correct(bdd()), 0);
  EXPECT_EQ(GetCapturedStderr(),
            "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!\n");
}

// Formats the address the way a stream prints a void pointer, because the report contains the
// address of the manager and that changes from run to run.
std::string address_of(const bddpp_manager& m) {
  std::ostringstream out;
  out << static_cast<const void*>(&m);
  return out.str();
}

TEST(diagnostics_report, a_fresh_manager) {
  bddpp_manager m;
  std::ostringstream out;
  // The terminal is listed as the constant and not counted among the Map nodes, so a manager
  // without variables reports 0 of them.
  m.Bdd_stats(out);
  EXPECT_EQ(out.str(),
            "BDD MANAGER statistics:\n"
            "memory adress: " +
                address_of(m) +
                " Version: 4.7\n"
                "bdd constant number: 1\n"
                "-: 1 --> -1\n"
                "bdd variables number: 0\n"
                "\n"
                "Map:\n"
                "global id: sign = var_index then_node else_node else_link_type "
                "(refs number)\n"
                "Finaly:\n"
                "Map Nodes number: 0 --> useless: 0\n"
                "Global references number: 0\n"
                "number of garbage collector calls: 0\n" +
                std::string(46, '-') + "\n");
}

TEST(diagnostics_report, two_variables_then_a_function) {
  bddpp_manager m;
  m.New_var_last("x");
  m.New_var_last("y");
  std::ostringstream out;
  m.Bdd_stats(out);
  const std::string dashes(43, '-');
  std::string variables =
      "bdd variables number: 2\n"
      "Index (Id): name --> signature\n"
      "0(0): x --> 2097154\n"
      "1(1): y --> 2199025352706\n"
      "\n";
  // The whole report holds an address, so the tests with variables look for fixed parts of it
  // instead of comparing everything.
  EXPECT_NE(out.str().find(variables), std::string::npos);
  // The two variable nodes have global ids 2 and 3, and both children are the terminal, global id
  // 1, the else link inverted. No handle was kept from New_var_last, so both have 0 references and
  // count as useless.
  EXPECT_NE(out.str().find("2: 2097154 = 0 1 1 inverse (0)\n"
                           "x (node: 2,index: 0)\n" +
                           dashes +
                           "\n"
                           "3: 2199025352706 = 1 1 1 inverse (0)\n"
                           "y (node: 3,index: 1)\n" +
                           dashes +
                           "\n"
                           "Finaly:\n"
                           "Map Nodes number: 2 --> useless: 2\n"
                           "Global references number: 0\n"),
            std::string::npos);

  // A held conjunction: its node has one reference and holds both variables;
  // after a collection the report counts it.
  bdd f = m.Bdd_and(m.Bdd_var_by_name("x"), m.Bdd_var_by_name("y"));
  // The temporary handles of x and y are gone by now, while f still holds the conjunction. The
  // collection must keep that node and the variable nodes.
  m.Bdd_gc();
  std::ostringstream after;
  m.Bdd_stats(after);
  std::string signature = std::to_string(f.node()->signature());
  EXPECT_NE(after.str().find("4: " + signature +
                             " = 0 3 1 inverse (1)\n"
                             "if x (node: 4,index: 0)\n"
                             "  y (node: 3,index: 1)\n"
                             "else (not x)\n"
                             "  not(\n"
                             "      1 (node: 1,index: -1)\n"
                             "     )\n" +
                             dashes + "\n"),
            std::string::npos);
  // Nodes 2, 3 and 4 remain. y is referenced by the conjunction and the conjunction by f, which
  // makes 2 references. x has none and is the one useless node, yet it is still in the Map.
  EXPECT_NE(after.str().find("Map Nodes number: 3 --> useless: 1\n"
                             "Global references number: 2\n"
                             "number of garbage collector calls: 1\n"),
            std::string::npos);
}

// Numbers are written in plain decimal even on a stream whose locale groups
// digits.
TEST(diagnostics_report, numbers_ignore_the_stream_locale) {
  // Groups of three digits with a comma, so a number sent straight through the stream would come
  // out as 2,199,025,352,706.
  struct grouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  bddpp_manager m;
  m.New_var_last("x");
  m.New_var_last("y");
  std::ostringstream out;
  // The locale takes ownership of the facet created here and deletes it, so it must not be deleted
  // by hand.
  out.imbue(std::locale(out.getloc(), new grouping));
  m.Bdd_stats(out);
  EXPECT_NE(out.str().find("1(1): y --> 2199025352706\n"), std::string::npos);
  EXPECT_NE(out.str().find("3: 2199025352706 = 1 1 1 inverse (0)\n"), std::string::npos);
}

TEST_F(diagnostics, variables_and_associations) {
  std::ostringstream fresh;
  m.debug_variables(fresh);
  EXPECT_EQ(fresh.str(), "a --> a\nb --> b\nc --> c\nd --> d\n");
  // b gets a function of two other variables. Its line then shows that function as an expression,
  // with d before not c, while the variables still associated with themselves print their own
  // name.
  m.Bdd_assoc_bdd_to_var(m.Bdd_or(m.Bdd_not(c), d), b);
  std::ostringstream associated;
  m.debug_variables(associated);
  EXPECT_EQ(associated.str(), "a --> a\nb --> d or not c\nc --> c\nd --> d\n");
}

TEST_F(diagnostics, ternary_tree_listing) {
  // Each variable has a third branch for the case where its value is not known, holding what is
  // true for both values. For a or b the sides of a are 1 and b, so the third branch is b; for b
  // the sides are 1 and 0, so it is 0.
  zel::Tdd tree(&m, m.Bdd_or(a, b));
  std::ostringstream out;
  tree.Print_bdd_structure(out);
  EXPECT_EQ(out.str(),
            "if a\n"
            "  1\n"
            "else if !a\n"
            "  if b\n"
            "    1\n"
            "  else if !b\n"
            "    0\n"
            "  dont care b\n"
            "    0\n"
            "dont care a\n"
            "  if b\n"
            "    1\n"
            "  else if !b\n"
            "    0\n"
            "  dont care b\n"
            "    0\n");
  // A constant has no variable to branch on and prints as a single digit line.
  zel::Tdd leaf(&m, m.Bdd_zero());
  std::ostringstream constant;
  leaf.Print_bdd_structure(constant);
  EXPECT_EQ(constant.str(), "0\n");
}

TEST_F(diagnostics, chars) {
  std::ostringstream out;
  m.Chars('-', 3, out);
  // A count of 0 must write nothing, which the unchanged \"---\" shows.
  m.Chars('x', 0, out);
  EXPECT_EQ(out.str(), "---");
  EXPECT_EQ(file_text([&](std::FILE* file) { m.Chars('*', 4, file); }), "****");
}

}  // namespace
}  // namespace zel_test
