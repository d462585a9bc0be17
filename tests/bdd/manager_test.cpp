// Variables, names, nodes, handles, the Map and garbage collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bdd/node_access.h"
#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Copies the pointers out so a test can walk the nodes after the visit. The terminal is not a Map
// entry, so it is absent from the result.
std::vector<bdd_node*> map_nodes(bddpp_manager& m) {
  std::vector<bdd_node*> nodes;
  m.Map->for_each([&](bdd_node* node) { nodes.push_back(node); });
  return nodes;
}

// The terminal takes global id 1 and Bdd_total_size() already reads 2. That figure is the next
// global id to be handed out, not a count of the nodes present, which is why the Map can be empty
// at the same time.
TEST(manager, new_manager_holds_only_the_terminal) {
  bddpp_manager m;
  EXPECT_EQ(m.var_count, 0);
  EXPECT_EQ(m.capacity, 16);
  // The per-variable tables are sized to capacity ahead of use, so var_count, not their size,
  // tells how many entries are real.
  EXPECT_EQ(m.names, std::vector<zel::String>(16));
  EXPECT_EQ(m.Bdd_total_size(), 2);
  EXPECT_EQ(m.gc_count, 0);
  EXPECT_EQ(m.Map->size(), 0u);
  bdd_node* one = m.Bdd_node_one();
  EXPECT_EQ(one, m.one_node);
  EXPECT_EQ(one->manager(), &m);
  EXPECT_EQ(one->global_id(), 1);
  EXPECT_EQ(one->id, -1);
  EXPECT_EQ(one->refs, 1);
  EXPECT_EQ(one->else_link_type, 1);
  EXPECT_EQ(one->signature(), -1);
  EXPECT_EQ(one->then_node, nullptr);
  EXPECT_EQ(one->else_node, nullptr);
  EXPECT_TRUE(one->support().empty());
  EXPECT_EQ(m.Bdd_one(), bdd(&m, 1, one));
  // Both constants share the one terminal node. Zero is that node reached through link type -1, so
  // comparing nodes alone cannot tell the constants apart.
  EXPECT_EQ(m.Bdd_zero(), bdd(&m, -1, one));
  EXPECT_EQ(m.Bdd_version(), "4.7");
  EXPECT_EQ(zel::Bdd_version(), "4.7");
}

// A node built outside a manager has id -3, distinct from the -1 of a terminal, and a default
// handle has link type 0, which is neither of the two real link types.
TEST(manager, default_node_and_handle) {
  bdd_node node;
  EXPECT_EQ(node.manager(), nullptr);
  EXPECT_EQ(node.id, -3);
  EXPECT_EQ(node.signature(), -3);
  EXPECT_EQ(node.else_link_type, 1);
  EXPECT_EQ(node.global_id(), 0);
  EXPECT_EQ(node.refs, 0);
  EXPECT_EQ(node.number(), 0);
  EXPECT_EQ(node.mark, 0);
  // Nodes compare by variable, else link type and children.
  bdd_node other, child;
  EXPECT_TRUE(node == other);
  other.then_node = &child;
  EXPECT_TRUE(node != other);
  node.then_node = &child;
  zel::bdd_node_writer::set_global_id(&node, 9);
  // The global id plays no part in equality: node now has 9 and other still has 0, yet they
  // compare equal because variable, else link and children agree.
  EXPECT_TRUE(node == other);
  other.else_link_type = -1;
  EXPECT_FALSE(node == other);
  bdd f;
  EXPECT_EQ(f.manager_ref(), nullptr);
  EXPECT_EQ(f.link_type(), 0);
  EXPECT_EQ(f.node(), nullptr);
}

TEST(manager, variable_nodes_and_their_signatures) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  EXPECT_EQ(m.Bdd_total_size(), 4);
  EXPECT_EQ(m.var_count, 2);
  ASSERT_NE(x.node(), nullptr);
  EXPECT_EQ(x.manager_ref(), &m);
  EXPECT_EQ(x.link_type(), 1);
  EXPECT_EQ(x.node()->signature(), 2097154);  // 2^21 + 2
  // Variable id 1 adds 2^41 to the value for x: 2199023255552 + 2097154 = 2199025352706.
  EXPECT_EQ(y.node()->signature(), 2199025352706);
  EXPECT_EQ(x.node()->global_id(), 2);
  EXPECT_EQ(y.node()->global_id(), 3);
  EXPECT_EQ(y.node()->id, 1);
  // A variable node sends both edges to the terminal. The then edge is normal and gives one; the
  // else edge has link type -1 and gives zero.
  EXPECT_EQ(y.node()->then_node, m.one_node);
  EXPECT_EQ(y.node()->else_node, m.one_node);
  EXPECT_EQ(y.node()->else_link_type, -1);
  EXPECT_EQ(y.node()->support(), std::set<long>{1});
  // The Map, var_nodes and assoc_nodes also point at this node without adding to refs, so a
  // collection cannot rely on refs alone to keep variable nodes.
  EXPECT_EQ(y.node()->refs, 1);  // the handle y
  EXPECT_EQ(m.var_nodes[1], y.node());
  // Until a function is associated with it, a variable is associated with its own node.
  EXPECT_EQ(m.assoc_nodes[1], y.node());
  EXPECT_EQ(m.Map->size(), 2u);
  EXPECT_TRUE(m.Map->holds(x.node()));
  EXPECT_EQ(m.name_table.at("y"), 1);
}

// The second declaration finds the name and returns the existing variable. The total stays at 3
// (terminal 1, variable 2, next id 3), so no global id was used up either.
TEST(manager, a_name_declared_twice_is_one_variable) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd again = m.New_var_last("a");
  EXPECT_EQ(a, again);
  EXPECT_EQ(m.var_count, 1);
  EXPECT_EQ(m.Bdd_total_size(), 3);
}

// Sixteen variables fill the tables exactly without growth; the next one doubles them. Names,
// nodes and indexes entered before must survive the move to the larger tables.
TEST(manager, tables_grow_from_16_to_32_at_the_17th_variable) {
  bddpp_manager m;
  std::vector<bdd> vars;
  for (int i = 0; i < 16; ++i) vars.push_back(m.New_var_last("v" + std::to_string(i)));
  EXPECT_EQ(m.capacity, 16);
  bdd and_of_first_two = m.Bdd_and(vars[0], vars[1]);
  vars.push_back(m.New_var_last("v16"));
  EXPECT_EQ(m.capacity, 32);
  EXPECT_EQ(m.names.size(), 32u);
  EXPECT_EQ(m.var_nodes.size(), 32u);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(m.Name_var_by_id(i), "v" + std::to_string(i));
    EXPECT_EQ(m.Bdd_var_by_index(i), vars[i]);
    EXPECT_EQ(m.Index_var_by_name("v" + std::to_string(i)), i);
  }
  // The operands are swapped on purpose: getting the same handle shows that the conjunction built
  // before the growth is still the one node for that function.
  EXPECT_EQ(m.Bdd_and(vars[1], vars[0]), and_of_first_two);
}

TEST(manager, lookups_by_id_index_and_name) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  EXPECT_EQ(m.Bdd_var_by_id(1), b);
  EXPECT_EQ(m.Bdd_var_by_index(0), a);
  // Index -1 is the one the constants report, so it is accepted here without a message and gives
  // one. Id -1 gets no such treatment below.
  EXPECT_EQ(m.Bdd_var_by_index(-1), m.Bdd_one());
  EXPECT_EQ(m.Bdd_var_by_name("b"), b);
  EXPECT_EQ(m.Id_var_by_name("b"), 1);
  EXPECT_EQ(m.Index_var_by_name("a"), 0);
  EXPECT_EQ(m.Id_var_by_name("nope"), -1);
  EXPECT_EQ(m.Index_var_by_name("nope"), -1);

  CaptureStderr();
  // An unknown name is reported only through the returned zero, with nothing on stderr, so a
  // caller has to test the result.
  EXPECT_EQ(m.Bdd_var_by_name("nope"), m.Bdd_zero());
  EXPECT_EQ(GetCapturedStderr(), "");

  CaptureStderr();
  // The two lookups fail differently: a bad index gives an empty handle with no manager, a bad id
  // gives this manager's zero.
  EXPECT_EQ(m.Bdd_var_by_index(2), bdd());
  EXPECT_EQ(m.Bdd_var_by_id(2), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_var_by_id(-1), m.Bdd_zero());
  EXPECT_EQ(GetCapturedStderr(),
            "calling bddpp_manager::Bdd_var_by_index() with index= 2 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_id() with id= 2 :out of range!\n"
            "calling bddpp_manager::Bdd_var_by_id() with id= -1 :out of range!\n");

  // The root is a, because index 0 comes before index 1. The complement of a affects links and
  // children, not which variable is on top.
  bdd f = m.Bdd_and(m.Bdd_not(a), b);
  EXPECT_EQ(m.Bdd_if_id(f), 0);
  EXPECT_EQ(m.Id_var_by_bdd(b), 1);
  EXPECT_EQ(m.Bdd_if_index(f), 0);
  EXPECT_EQ(m.Index_var_by_bdd(b), 1);
  EXPECT_EQ(m.Bdd_if_id(m.Bdd_zero()), -1);
  EXPECT_EQ(m.Bdd_if_index(m.Bdd_one()), -1);
}

// The foreign variable has the same name and id as one in m, so nothing but the manager held in
// the handle tells them apart. The answer -3 keeps bad handles distinct from constants, which give
// -1.
TEST(manager, id_and_index_of_handles_from_elsewhere) {
  bddpp_manager m;
  bddpp_manager other;
  m.New_var_last("a");
  bdd foreign = other.New_var_last("a");
  CaptureStderr();
  EXPECT_EQ(m.Bdd_if_id(foreign), -3);
  EXPECT_EQ(m.Bdd_if_index(bdd()), -3);
  EXPECT_EQ(GetCapturedStderr(),
            "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!\n"
            "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n");
}

// An id is given in order of creation and stays fixed; an index is the place in the order and
// moves. Here z gets id 2 but index 0, and a and b keep ids 0 and 1 while moving to indexes 1 and
// 2. Nodes store the id, so existing nodes need no change.
TEST(manager, inserting_a_variable_on_top_shifts_the_others) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd a_and_not_b = m.Bdd_and(a, m.Bdd_not(b));
  bdd z = m.New_var_before(0, "z");
  ASSERT_NE(z.node(), nullptr);
  EXPECT_EQ(z.node()->id, 2);
  EXPECT_EQ(m.Index_var_by_name("z"), 0);
  EXPECT_EQ(m.Id_var_by_name("z"), 2);
  EXPECT_EQ(m.Index_var_by_name("a"), 1);
  EXPECT_EQ(m.Index_var_by_name("b"), 2);
  EXPECT_EQ(m.Bdd_var_by_index(0), z);
  EXPECT_EQ(m.Name_var_by_index(0), "z");
  EXPECT_EQ(m.Name_var_by_index(2), "b");
  EXPECT_EQ(m.id_of_index[0], 2);
  EXPECT_EQ(m.id_of_index[1], 0);
  EXPECT_EQ(m.id_of_index[2], 1);

  // Functions built before the insertion keep their meaning and their nodes.
  EXPECT_EQ(m.Bdd_and(m.Bdd_not(b), a), a_and_not_b);
  // With z above a, the new root is a z node whose then child is the earlier function itself and
  // whose else child is zero.
  bdd f = m.Bdd_and(z, a_and_not_b);
  EXPECT_EQ(m.Bdd_if_index(f), 0);
  EXPECT_EQ(m.Bdd_then(f), a_and_not_b);
  EXPECT_EQ(m.Bdd_else(f), m.Bdd_zero());
  expect_invariants(m);
}

// The numeric argument is an index, not an id. After the first insertion the order is a, ab, b, c,
// so 3 names c and "last" lands at the end; read as an id, 3 would name ab. Index -1 for an
// insertion after a position means the very top.
TEST(manager, inserting_in_the_middle_and_after) {
  bddpp_manager m;
  m.New_var_last("a");
  m.New_var_last("b");
  m.New_var_last("c");
  bdd ab = m.New_var_after(0, "ab");  // between a and b
  bdd last = m.New_var_after(3, "last");
  bdd first = m.New_var_after(-1, "first");
  bdd before_c = m.New_var_before(m.Bdd_var_by_name("c"), "bc");
  bdd after_b = m.New_var_after(m.Bdd_var_by_name("b"), "b2");
  std::vector<std::string> order;
  for (long i = 0; i < m.var_count; ++i) order.push_back(m.Name_var_by_index(i));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "ab", "b", "b2", "bc", "c", "last"}));
  // The two tables must stay inverse permutations of each other after every insertion.
  for (long id = 0; id < m.var_count; ++id) EXPECT_EQ(m.id_of_index[m.index_of_id[id]], id);
  EXPECT_EQ(m.Bdd_var_by_index(1), m.Bdd_var_by_name("a"));
  // Ids continue from 3 in the order of the calls, whatever the position asked for.
  EXPECT_EQ(ab.node()->id, 3);
  EXPECT_EQ(last.node()->id, 4);
  EXPECT_EQ(first.node()->id, 5);
  EXPECT_EQ(before_c.node()->id, 6);
  EXPECT_EQ(after_b.node()->id, 7);
}

TEST(manager, insertion_refusals) {
  bddpp_manager m;
  m.New_var_last("a");
  m.New_var_last("b");
  CaptureStderr();
  // With two variables the valid indexes are 0 and 1, so index 2 is refused: inserting before a
  // position cannot be used to append.
  bdd before = m.New_var_before(2, "x");
  bdd_node* before_negative = m.New_node_var_before(-1, "x");
  bdd after = m.New_var_after(2, "x");
  // A constant has index -1, so this goes down the same refusal as the explicit -1 above.
  bdd on_constant = m.New_var_before(m.Bdd_one(), "x");
  EXPECT_EQ(GetCapturedStderr(),
            "Error in new_node_var_before(): abnormal index ...\n"
            "Error in new_node_var_before(): abnormal index ...\n"
            "Error in new_node_var_after(): abnormal id ...\n"
            "Error in new_node_var_before(): abnormal index ...\n");
  // A refused insertion returns a handle that has a manager and link type 1 but no node. It
  // differs from a default handle, so comparing with bdd() does not detect the failure; node() has
  // to be checked.
  EXPECT_EQ(before, bdd(&m, 1, nullptr));
  EXPECT_EQ(before_negative, nullptr);
  EXPECT_EQ(after, bdd(&m, 1, nullptr));
  EXPECT_EQ(on_constant, bdd(&m, 1, nullptr));
  EXPECT_EQ(m.var_count, 2);
  EXPECT_EQ(m.Id_var_by_name("x"), -1);
  // An existing name given to an insertion returns that variable.
  EXPECT_EQ(m.New_var_before(0, "b"), m.Bdd_var_by_name("b"));
  // The position asked for is ignored when the name exists: b stays at index 1 although index 0
  // was given.
  EXPECT_EQ(m.Index_var_by_name("b"), 1);
}

// A variable has a creation name, which lookups by name use, and a display name, which the
// Name_var functions return. Rename_var takes the new name first, and changes the display name
// alone: "x" still finds the variable and "y" does not.
TEST(manager, renaming_changes_display_names_only) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  m.New_var_last("w");
  m.Rename_var("y", "x");
  EXPECT_EQ(m.Name_var_by_id(0), "y");
  EXPECT_EQ(m.Name_var_by_bdd(x), "y");
  EXPECT_EQ(m.Bdd_var_by_name("y"), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_var_by_name("x"), x);

  CaptureStderr();
  // Both checks look at display names. "w" is refused because the second variable shows it, and
  // "x" is not found because the first variable now shows "y", even though its creation name is
  // still "x".
  m.Rename_var("w", "y");
  m.Rename_var("v", "x");
  EXPECT_EQ(GetCapturedStderr(),
            "in bdd_manager::Rename_var(): WARNING w ALREADY DEFINED !\n"
            "renaming process aborted ...\n"
            "in bdd_manager::Rename_var(): WARNING x NOT FOUND !\n"
            "renaming process aborted ...\n");
  EXPECT_EQ(m.Name_var_by_id(0), "y");
  EXPECT_EQ(m.Name_var_by_id(1), "w");

  m.Change_name_by_id(1, "_w");
  m.Change_name_by_index(0, "_y.z");
  // A "v" is put before names that start with an underscore, so "_w" becomes "v_w".
  m.No_begin_underscore_name();
  EXPECT_EQ(m.Name_var_by_id(0), "v_y.z");
  EXPECT_EQ(m.Name_var_by_id(1), "v_w");
  m.Replace_char_in_all_names('.', '_');
  EXPECT_EQ(m.Name_var_by_index(0), "v_y_z");
  // A second pass changes nothing, as the names now start with "v".
  m.No_begin_underscore_name();
  EXPECT_EQ(m.Name_var_by_id(1), "v_w");
}

// Change_name_by_id does not check for duplicates, unlike Rename_var, so two variables can show
// the same name. Rename_var then changes the one with the lowest id and leaves the other.
TEST(manager, rename_picks_the_first_match_in_id_order) {
  bddpp_manager m;
  m.New_var_last("p");
  m.New_var_last("q");
  m.Change_name_by_id(1, "p");  // two display names p
  m.Rename_var("r", "p");
  EXPECT_EQ(m.Name_var_by_id(0), "r");
  EXPECT_EQ(m.Name_var_by_id(1), "p");
}

TEST(manager, names_of_constants_and_invalid_lookups) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_one()), "1");
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_zero()), "0");
  // The link type matters for the constants alone: the complement of a variable gives the plain
  // name of the variable.
  EXPECT_EQ(m.Name_var_by_bdd(m.Bdd_not(a)), "a");
  CaptureStderr();
  EXPECT_EQ(m.Name_var_by_id(1), "?");
  EXPECT_EQ(m.Name_var_by_index(-1), "?");
  m.Change_name_by_id(5, "x");
  EXPECT_EQ(GetCapturedStderr(),
            "calling bddpp_manager::Name_var_by_id() with id= 1 :out of range!\n"
            "calling bddpp_manager::Name_var_by_index() with index= -1 :out of range!\n"
            "calling bddpp_manager::Change_name_by_id() with id= 5 :out of range!\n");
}

TEST(manager, handles_count_references) {
  bddpp_manager m;
  // The node form returns a bare pointer, so no reference is counted until a handle is made from
  // it.
  bdd_node* a = m.New_node_var_last("a");
  bdd_node* b = m.New_node_var_last("b");
  EXPECT_EQ(a->refs, 0);
  {
    bdd h(&m, 1, a);
    EXPECT_EQ(a->refs, 1);
    bdd copy = h;
    EXPECT_EQ(a->refs, 2);
    copy = bdd(&m, -1, a);  // same node: unchanged count, new link type
    EXPECT_EQ(a->refs, 2);
    EXPECT_EQ(copy.link_type(), -1);
    // Assigning a handle to another node gives up the old reference and takes a new one: a drops
    // from 2 to 1 and b rises from 0 to 1.
    copy = bdd(&m, 1, b);
    EXPECT_EQ(a->refs, 1);
    EXPECT_EQ(b->refs, 1);
    // A move hands the reference over. The count stays at 1 although the moved-from handle is
    // still in scope and will be destroyed later.
    bdd moved = std::move(copy);
    EXPECT_EQ(b->refs, 1);
    bdd empty;
    empty = moved;
    EXPECT_EQ(b->refs, 2);
    // Handles compare by link type as well as node. The temporaries here are counted too, but are
    // gone by the end of the statement.
    EXPECT_NE(h, bdd(&m, -1, a));
    EXPECT_EQ(h, bdd(&m, 1, a));
  }
  // Reaching zero does not free a node; that is left to a collection, so both nodes can still be
  // read here.
  EXPECT_EQ(a->refs, 0);
  EXPECT_EQ(b->refs, 0);
}

// The signature printed belongs to the node, so the complement of a shows the same number as a.
// Addresses are expected through the same stream conversion, since their text differs between
// platforms.
TEST(manager, handle_output) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  std::ostringstream expected;
  expected << "adr manager= " << static_cast<const void*>(&m)
           << ", link type =-1, adr node= " << static_cast<const void*>(a.node())
           << ", node signature: 2097154";
  std::ostringstream out;
  out << m.Bdd_not(a);
  EXPECT_EQ(out.str(), expected.str());

  std::ostringstream empty_expected;
  // With no node there is no signature to print, and the text ends after the last comma and space.
  empty_expected << "adr manager= " << static_cast<const void*>(nullptr)
                 << ", link type =0, adr node= " << static_cast<const void*>(nullptr) << ", ";
  std::ostringstream empty;
  empty << bdd();
  EXPECT_EQ(empty.str(), empty_expected.str());
}

TEST(manager, find_or_create_normalises_and_shares) {
  bddpp_manager m;
  bdd_node* a = m.New_node_var_last("a");
  bdd_node* b = m.New_node_var_last("b");
  bdd_node* one = m.one_node;

  int link = 1;
  // The arguments are the index, the then and else link types, the two children, and the link type
  // of the result, which is written back. These describe the variable node of b, so it is found,
  // not created.
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, -1, one, one, link), b);
  EXPECT_EQ(link, 1);
  link = 1;
  // A node whose two edges agree in child and link would test nothing. The child is returned
  // instead and its link moves to the result, here terminal with -1, which is zero.
  EXPECT_EQ(m.Find_or_create_bdd_node(1, -1, -1, one, one, link), one);  // equal branches
  EXPECT_EQ(link, -1);
  link = -1;
  // Index -1 stands for the terminal, which is returned although a and b are passed as children.
  EXPECT_EQ(m.Find_or_create_bdd_node(-1, -1, 1, a, b, link), one);
  EXPECT_EQ(link, 1);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-2, 1, 1, a, b, link), nullptr);

  // a then b else (not b): created once, then found.
  link = 1;
  bdd_node* n = m.Find_or_create_bdd_node(0, 1, -1, b, b, link);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(link, 1);
  EXPECT_EQ(n->id, 0);
  // The terminal, a and b hold ids 1 to 3, so 4 shows that the calls above created nothing.
  EXPECT_EQ(n->global_id(), 4);
  EXPECT_EQ(n->else_link_type, -1);
  // Each edge counts as one reference, so a parent using b for both children adds two.
  EXPECT_EQ(b->refs, 2);
  EXPECT_EQ(n->support(), (std::set<long>{0, 1}));
  EXPECT_EQ(n->signature(), zel::bdd_node_signature(0, -1, b, b));
  // b has global id 3, which fills both child fields. Variable id 0 adds nothing and the else link
  // -1 leaves the lowest bit at 0, giving 6291456 + 6 = 6291462.
  EXPECT_EQ(n->signature(), (3LL << 21) | (3LL << 1));
  // The complemented then edge moves to the result: the same node, inverse link.
  link = 1;
  // A node has a field for the else link but none for a then link, so a then edge must be normal.
  // Links (-1, 1) are stored as (1, -1) with the result complemented.
  EXPECT_EQ(m.Find_or_create_bdd_node(0, -1, 1, b, b, link), n);
  EXPECT_EQ(link, -1);
  // Finding an existing node adds no references to its children.
  EXPECT_EQ(b->refs, 2);
  EXPECT_EQ(m.Bdd_total_size(), 5);
  // The handle view agrees: a xnor b.
  EXPECT_EQ(bdd(&m, 1, n), m.Bdd_xnor(bdd(&m, 1, a), bdd(&m, 1, b)));
}

TEST(manager, find_or_create_refuses_children_out_of_order) {
  bddpp_manager m;
  bdd_node* a = m.New_node_var_last("a");
  bdd_node* b = m.New_node_var_last("b");
  int link = 1;
  CaptureStderr();
  // A parent must come strictly before its children in the order. Here the child a has index 0,
  // above index 1.
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, a, m.one_node, link), nullptr);
  // Equal indexes are refused as well. The then child in this call is the terminal, which is
  // allowed under any variable although its own index is -1.
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, m.one_node, b, link), nullptr);
  EXPECT_EQ(GetCapturedStderr(),
            "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
            "  index 1 is not less than  its then node index (0)\n"
            "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
            "  index 1 is not less than  its else node index (1)\n");
  // Refused calls leave no entry behind: the two variable nodes are still all there is.
  EXPECT_EQ(m.Map->size(), 2u);
}

TEST(manager, signatures_of_special_values) {
  bdd_node t;
  zel::bdd_node_writer::set_global_id(&t, 5);
  bdd_node e;
  zel::bdd_node_writer::set_global_id(&e, 9);
  // A negative special id is its own signature and the children are ignored, so null children are
  // accepted for -3.
  EXPECT_EQ(zel::bdd_node_signature(-1, 1, &t, &e), -1);
  EXPECT_EQ(zel::bdd_node_signature(-3, 1, nullptr, nullptr), -3);
  // The fields from the top are the variable id from bit 41, the then child's global id from bit
  // 21, the else child's from bit 1, and bit 0, set when the else link is normal.
  EXPECT_EQ(zel::bdd_node_signature(7, 1, &t, &e), (7LL << 41) | (5LL << 21) | (9LL << 1) | 1);
  // Bits 23 and above of the variable id are lost; id 2^22 sets the sign bit.
  EXPECT_EQ(zel::bdd_node_signature(1L << 23, -1, &t, &e), (5LL << 21) | (9LL << 1));
  // Shifted by 41, 2^22 lands on bit 63, the sign. 2^23 would land on bit 64, outside the word, so
  // it gives the same signature as id 0.
  EXPECT_LT(zel::bdd_node_signature(1L << 22, -1, &t, &e), 0);
}

TEST(manager, map_listing_is_in_signature_order) {
  bddpp_manager m;
  std::vector<bdd> vars;
  for (int i = 0; i < 6; ++i) vars.push_back(m.New_var_last("v" + std::to_string(i)));
  bdd f = m.Bdd_or(m.Bdd_and(vars[3], vars[5]), m.Bdd_xor(vars[0], vars[4]));
  std::vector<bdd_node*> listed = m.Map->ordered();
  ASSERT_EQ(listed.size(), m.Map->size());
  // The comparison can be strict because the ids in this small manager fit their fields, so no two
  // nodes share a signature.
  for (size_t i = 1; i < listed.size(); ++i)
    EXPECT_LT(listed[i - 1]->signature(), listed[i]->signature());
}

// The counts that code outside the engine asks of the manager instead of
// reading its tables.
TEST(manager, node_count_support_size_and_variable_count) {
  bddpp_manager m;
  // The node count leaves out the terminal, unlike Bdd_total_size(), which starts at 2.
  EXPECT_EQ(m.Bdd_node_count(), 0u);
  EXPECT_EQ(m.Bdd_var_count(), 0);
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  m.New_var_last("a");  // declared again: no new variable
  EXPECT_EQ(m.Bdd_var_count(), 3);
  EXPECT_EQ(m.Bdd_node_count(), 3u);
  const struct {
    const char* name;
    bdd f;
    std::size_t support;
  } cases[] = {
      {"one", m.Bdd_one(), 0},
      {"zero", m.Bdd_zero(), 0},
      {"default handle", bdd(), 0},
      {"a", a, 1},
      {"not c", m.Bdd_not(c), 1},
      {"a and c", m.Bdd_and(a, c), 2},
      {"not (a and c)", m.Bdd_nand(a, c), 2},
      {"a xor b xor c", m.Bdd_xor(m.Bdd_xor(a, b), c), 3},
      {"a or not a", m.Bdd_or(a, m.Bdd_not(a)), 0},
  };
  // The support is taken from the reduced diagram, not from the expression that built it: a or not
  // a collapses to one and has none. Complementing changes no support, and a default handle counts
  // as having none.
  for (const auto& k : cases) EXPECT_EQ(m.Bdd_support_size(k.f), k.support) << k.name;
  // Every node of the Map is counted, referenced or not, until collected.
  EXPECT_EQ(m.Bdd_node_count(), m.Map->size());
  { bdd dropped = m.Bdd_and(m.Bdd_or(a, b), c); }
  const std::size_t before = m.Bdd_node_count();
  EXPECT_EQ(before, m.Map->size());
  m.Bdd_gc();
  // The count falls because the nodes behind the dropped handle stayed in the Map until this
  // collection.
  EXPECT_LT(m.Bdd_node_count(), before);
  EXPECT_EQ(m.Bdd_node_count(), m.Map->size());
}

TEST(manager, map_integrate_and_suppress) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);
  size_t size = m.Map->size();
  // The node leaves the Map but stays alive, since f still refers to it.
  m.Map_suppress(f.node());
  EXPECT_EQ(m.Map->size(), size - 1);
  EXPECT_FALSE(m.Map->holds(f.node()));
  m.Map_suppress(f.node());  // absent: nothing to remove
  EXPECT_EQ(m.Map->size(), size - 1);
  // The conjunction is built anew, not served from a remembered result.
  bdd g = m.Bdd_and(a, b);
  // For now two nodes stand for the same conjunction, so equality of handles no longer means
  // equality of functions until one of them is taken out of use.
  EXPECT_NE(g.node(), f.node());
  EXPECT_GT(g.node()->global_id(), f.node()->global_id());
  // Integrating the first node again makes it the entry for that key.
  m.Map_integrate(f.node());
  EXPECT_TRUE(m.Map->holds(f.node()));
  EXPECT_FALSE(m.Map->holds(g.node()));
  // The same conjunction returned g a moment ago. Getting f now means that integrating a node must
  // also drop remembered results that lead to the node it replaces.
  EXPECT_EQ(m.Bdd_and(b, a), f);

  // A node that is not the manager's own stays out of its Map: a collection
  // would free it into this manager's pool.
  bddpp_manager other;
  bdd c = other.New_var_last("a");
  bdd foreign = other.Bdd_and(c, other.New_var_last("b"));
  bdd_node stray;
  // The foreign node has the same variable names and shape as f, so a check of its key would let
  // it in; the manager is what counts. The stray node has no manager at all.
  for (bdd_node* node : {foreign.node(), &stray}) {
    CaptureStderr();
    m.Map_integrate(node);
    EXPECT_EQ(GetCapturedStderr(),
              "Error in Map_integrate(): the node is not a node of this manager\n");
    EXPECT_EQ(m.Map->size(), size);
    EXPECT_FALSE(m.Map->holds(node));
  }
  EXPECT_EQ(other.Bdd_and(c, foreign), foreign);

  // This comes last because the manager has no Map afterwards. Suppressing then only warns, and a
  // collection returns without being counted.
  m.Map.reset();
  CaptureStderr();
  m.Map_suppress(f.node());
  EXPECT_EQ(GetCapturedStderr(), "warning! map does not exist !!!\n");
  m.Bdd_gc();
  EXPECT_EQ(m.gc_count, 0);
}

// A node taken out of the Map is no longer the manager's to free for being
// unreferenced: it stays whole through a collection and can enter the Map
// again; it is freed only with a node that holds it as a child.
TEST(manager, collection_leaves_nodes_taken_out_of_the_map) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd_node* out = m.Bdd_and(a, b).node();  // unreferenced once the handle is gone
  const long id = out->global_id();
  // This has to happen before the collection: still in the Map and unreferenced, the node would be
  // freed.
  m.Map_suppress(out);
  EXPECT_FALSE(m.Map->holds(out));
  m.Bdd_gc();
  // The fields are compared with values taken beforehand, to show that the node was neither freed
  // nor reused.
  EXPECT_EQ(out->global_id(), id);
  EXPECT_EQ(out->id, a.node()->id);
  EXPECT_EQ(out->then_node, b.node());
  m.Map_integrate(out);
  EXPECT_TRUE(m.Map->holds(out));
  // The handle made here ends with the statement, so the node is unreferenced again and the next
  // collection can take it.
  EXPECT_EQ(m.Bdd_and(a, b).node(), out);
  // Back in the Map, it is collected like any other node.
  const std::size_t with = m.Map->size();
  m.Bdd_gc();
  EXPECT_EQ(m.Map->size(), with - 1);
  EXPECT_FALSE(m.Map->holds(out));

  // Replaced under its key by another node, the node is out of the Map too.
  bdd kept = m.Bdd_and(b, c);
  bdd_node* first = kept.node();
  m.Map_suppress(first);
  bdd second = m.Bdd_and(b, c);
  ASSERT_NE(second.node(), first);
  m.Map_integrate(first);  // replaces second
  EXPECT_TRUE(m.Map->holds(first));
  bdd_node* replaced = second.node();
  const long replaced_id = replaced->global_id();
  // Dropping the last handle leaves the replaced node with no reference and no Map entry, the
  // state in which the collection must leave it alone.
  second = bdd();
  m.Bdd_gc();
  EXPECT_EQ(replaced->global_id(), replaced_id);
  EXPECT_TRUE(m.Map->holds(first));
  expect_invariants(m);
}

TEST(manager, garbage_collection_keeps_what_is_referenced) {
  bddpp_manager m;
  std::vector<bdd> v;
  for (int i = 0; i < 5; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  bdd kept = m.Bdd_or(m.Bdd_and(v[0], v[1]), m.Bdd_and(v[2], m.Bdd_xor(v[3], v[4])));
  table kept_table = truth_table(kept);
  { bdd dropped = m.Bdd_xor(m.Bdd_or(v[0], v[4]), m.Bdd_and(v[1], v[3])); }
  size_t before = m.Map->size();
  m.Bdd_gc();
  EXPECT_EQ(m.gc_count, 1);
  EXPECT_LT(m.Map->size(), before);
  EXPECT_EQ(truth_table(kept), kept_table);
  expect_invariants(m);
  // Every node left is the variable node of its id or reachable from kept.
  std::set<bdd_node*> reachable;
  // Walks the graph from kept with an explicit stack. The terminal is skipped because its children
  // are null, and a node already in the set is not expanded again.
  std::vector<bdd_node*> todo{kept.node()};
  while (!todo.empty()) {
    bdd_node* n = todo.back();
    todo.pop_back();
    if (n == m.one_node || !reachable.insert(n).second) continue;
    todo.push_back(n->then_node);
    todo.push_back(n->else_node);
  }
  for (bdd_node* n : map_nodes(m))
    EXPECT_TRUE(reachable.count(n) || m.var_nodes[n->id] == n) << n->global_id();
  // Operations after a collection still give canonical results.
  bdd again = m.Bdd_or(m.Bdd_and(v[2], m.Bdd_xor(v[4], v[3])), m.Bdd_and(v[1], v[0]));
  EXPECT_EQ(again, kept);

  // The handle again shares its node with kept, so both must be cleared for the function to become
  // collectable.
  v.clear();
  kept = bdd();
  again = bdd();
  m.Bdd_gc();
  EXPECT_EQ(m.gc_count, 2);
  // The five variable nodes remain although no handle refers to them.
  EXPECT_EQ(m.Map->size(), 5u);
  for (bdd_node* n : map_nodes(m)) EXPECT_EQ(m.var_nodes[n->id], n);
  // Global ids are never reused.
  long next = m.Bdd_total_size();
  bdd w = m.Bdd_and(m.Bdd_var_by_id(0), m.Bdd_var_by_id(1));
  // The conjunction is new to the Map after the collection, so it takes the next global id even
  // though many nodes with lower ids are gone.
  EXPECT_EQ(w.node()->global_id(), next);
}

TEST(manager, garbage_collection_of_a_few_nodes_among_many) {
  bddpp_manager m;
  std::vector<bdd> v;
  for (int i = 0; i < 12; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  std::vector<bdd> kept;
  for (int i = 0; i < 11; ++i)
    for (int j = i + 1; j < 12; ++j)
      kept.push_back(m.Bdd_xor(v[i], m.Bdd_and(v[j], v[(i + j) % 12])));
  // Without this first collection the second would also remove leftovers of the construction, and
  // the sizes compared below would not match.
  m.Bdd_gc();  // drops the intermediate results of the construction
  size_t before_drop = m.Map->size();
  bdd dropped = m.Bdd_and(m.Bdd_and(v[3], v[5]), m.Bdd_and(v[8], v[10]));
  // The bare pointer adds no reference, so the node can still be looked up in the Map after its
  // handle is dropped.
  bdd_node* dropped_node = dropped.node();
  size_t with_dropped = m.Map->size();
  ASSERT_GT(with_dropped, before_drop);
  dropped = bdd();
  m.Bdd_gc();
  EXPECT_EQ(m.Map->size(), before_drop);
  EXPECT_FALSE(m.Map->holds(dropped_node));
  expect_invariants(m);
  for (bdd_node* n : map_nodes(m)) EXPECT_TRUE(n->refs > 0 || m.var_nodes[n->id] == n);
  // The survivors are still found: kept[18] is v1 xor (v9 and v10), whose
  // conjunction node is rebuilt without creating anything.
  long size = m.Bdd_total_size();
  bdd conjunction = m.Bdd_and(v[10], v[9]);
  EXPECT_EQ(m.Bdd_total_size(), size);
  EXPECT_EQ(m.Bdd_else(kept[18]), conjunction);
  // For v1 xor c with v1 on top, the branch where v1 is one gives not c and the other gives c. The
  // first variable contributes 11 functions, at 0 to 10; the second starts at 11 with v2, so 18
  // pairs it with v9 and v10.
  EXPECT_EQ(m.Bdd_then(kept[18]), m.Bdd_not(conjunction));
}

// Past its first megabytes a manager's nodes live in blocks carved from
// large regions; a node still finds its manager and its traversal number in
// the header of its own block, and freed nodes are reused there.
TEST(manager, nodes_in_the_pools_large_regions_name_their_manager) {
  bddpp_manager m, other;
  bdd y = other.New_var_last("y");
  std::vector<bdd> v;
  for (int i = 0; i < 40; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  std::vector<bdd> kept;
  // Twice the number of nodes that fit in the small pool's bytes, so that a good part of them lies
  // beyond it.
  const std::size_t past_the_small_pool =
      2 * zel::bdd_node_pool::kSmallPoolBytes / sizeof(bdd_node);
  for (unsigned k = 1; m.Map->size() < past_the_small_pool; ++k) {
    bdd cube = m.Bdd_one();
    // Eight literals are drawn from a sequence that depends on k alone, so each run builds the
    // same cubes; unsigned overflow wraps by definition. Bit 16 picks the sign and the bits from
    // 20 up pick the variable. A cube that draws a variable with both signs becomes zero, which
    // does no harm here.
    for (unsigned l = 0, bits = k * 2654435761u; l < 8; ++l, bits = bits * 1103515245u + 12345u)
      cube = m.Bdd_and(cube,
                       (bits >> 16) & 1 ? v[(bits >> 20) % 40] : m.Bdd_not(v[(bits >> 20) % 40]));
    kept.push_back(cube);
  }
  bdd z = other.Bdd_and(y, other.New_var_last("z"));
  for (bdd_node* n : map_nodes(m)) ASSERT_EQ(n->manager(), &m);
  EXPECT_EQ(z.node()->manager(), &other);
  // Numbers written in the last blocks read back, each under its own node.
  m.Bdd_global_clear_marks();
  long next = 1;
  // Each call carries on from the number the previous one returned, and nodes shared between cubes
  // keep the number they have. The marks must be cleared first, or old numbers would be taken as
  // done.
  for (std::size_t k = kept.size() - 50; k < kept.size(); ++k)
    next = m.Bdd_incremental_id(kept[k].node(), next);
  std::vector<int> numbers;
  for (bdd_node* n : map_nodes(m))
    if (n->number() > 0) numbers.push_back(n->number());
  std::sort(numbers.begin(), numbers.end());
  // Numbers run from 1 to next - 1, and one of them went to the terminal, hence next - 2.
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(next - 2));  // the terminal is not in the Map
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  // Half the functions dropped and collected: new nodes reuse their slots.
  kept.resize(kept.size() / 2);
  m.Bdd_gc();
  expect_invariants(m);
  bdd late = m.Bdd_and(m.Bdd_and(v[0], v[39]), m.Bdd_and(v[17], m.Bdd_not(v[23])));
  EXPECT_EQ(late.node()->manager(), &m);
  EXPECT_EQ(m.Bdd_then(late), m.Bdd_and(v[39], m.Bdd_and(v[17], m.Bdd_not(v[23]))));
}

TEST(manager, garbage_collection_keeps_associated_functions) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  bdd z = m.New_var_last("z");
  // No handle to the conjunction outlives this statement, so the association alone has to keep it
  // through the collection.
  m.Bdd_assoc_bdd_to_var(m.Bdd_and(y, m.Bdd_not(z)), x);
  m.Bdd_gc();
  int loop = 0;
  bdd followed = m.Bdd_follow_assoc(x, loop);
  EXPECT_EQ(loop, -1);
  EXPECT_EQ(followed, m.Bdd_and(m.Bdd_not(z), y));
  expect_invariants(m);
}

TEST(manager, useless_dup_and_free_only_warn) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  CaptureStderr();
  bdd d = m.Bdd_dup(a);
  m.Bdd_free(a);
  std::ostringstream handle_text;
  handle_text << a;
  // The second warning is followed by the text of the handle, which is why it is printed to a
  // string first.
  EXPECT_EQ(GetCapturedStderr(),
            "Warning: bddpp_manager::Bdd_dup() is became useless ...\n"
            "Warning: bddpp_manager::Bdd_free() is now became useless\n" +
                handle_text.str() + "\n");
  EXPECT_EQ(d, a);
  // The two references are a and d. Bdd_free() gave none back; a reference ends when its handle
  // does.
  EXPECT_EQ(a.node()->refs, 2);
}

TEST(manager, copy_construction_copies_variables_only) {
  bddpp_manager source;
  source.New_var_last("a");
  source.New_var_last("b");
  source.New_var_before(0, "z");
  source.Rename_var("bee", "b");
  // Gives the source a node that is not a variable, so that the sizes below show it was left
  // behind.
  bdd unrelated = source.Bdd_and(source.Bdd_var_by_name("a"), source.Bdd_var_by_name("b"));

  bddpp_manager copy(source);
  EXPECT_EQ(copy.var_count, 3);
  EXPECT_EQ(copy.capacity, 16);
  EXPECT_EQ(copy.Bdd_total_size(), 5);
  EXPECT_EQ(copy.Map->size(), 3u);
  EXPECT_EQ(copy.gc_count, 0);
  for (long id = 0; id < 3; ++id) {
    // Nodes are created afresh in id order and numbered from 2, whatever their global ids were in
    // the source.
    EXPECT_EQ(copy.var_nodes[id]->global_id(), 2 + id);
    EXPECT_EQ(copy.var_nodes[id]->manager(), &copy);
    EXPECT_EQ(copy.Name_var_by_id(id), source.Name_var_by_id(id));
    EXPECT_EQ(copy.index_of_id[id], source.index_of_id[id]);
  }
  EXPECT_EQ(copy.Name_var_by_index(0), "z");
  // Both kinds of name are carried over: lookups use the creation name "b", while "bee" is for
  // display and finds nothing.
  EXPECT_EQ(copy.Bdd_var_by_name("b"), copy.Bdd_var_by_id(1));
  EXPECT_EQ(copy.Bdd_var_by_name("bee"), copy.Bdd_zero());
  // assoc_nodes is addressed by index and var_nodes by id. z was inserted on top, so its index is
  // 0 and its id is 2.
  EXPECT_EQ(copy.assoc_nodes[0], copy.var_nodes[2]);
  bdd f = copy.Bdd_and(copy.Bdd_var_by_name("b"), copy.Bdd_var_by_name("z"));
  EXPECT_EQ(copy.Bdd_if_index(f), 0);
  EXPECT_EQ(f.manager_ref(), &copy);
}

}  // namespace
}  // namespace zel_test
