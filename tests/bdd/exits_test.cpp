// The engine's fatal reports: each writes its lines on standard error and
// ends the process with status 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bdd_test_support.h"

namespace zel_test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::Eq;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::StartsWith;

// Feeds the BDD manager calls it has to refuse and checks both the exit status and the text left
// on standard error. Each EXPECT_EXIT runs its call in a child process, so one test can trigger
// several fatal reports while the parent's manager stays as it was. State that a call needs, such
// as an altered node or a swapped order, is therefore set up in the parent before the macro and
// undone there afterwards. Matchers are exact where the whole text is predictable and partial
// where it holds addresses or long dumps.
class exits : public testing::Test {
 protected:
  void SetUp() override {
    // Creation order matters: a, b and c get ids and indexes 0, 1 and 2, which later tests use as
    // plain numbers.
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
  }
  // Declared before the handles because members are destroyed in reverse order: the handles go
  // first, then the manager they refer to.
  bddpp_manager m;
  bdd a, b, c;
};

TEST_F(exits, null_operands_of_and_and_or) {
  // Only the start is matched, since the second line of the report goes on with node addresses.
  EXPECT_EXIT(m.Bdd_and(a, bdd()), ExitedWithCode(1),
              StartsWith("ERROR: call bddpp_manager::Bdd_and() with null reference\nBdd_and("));
  // Addresses change from run to run, so the expected line is built from the live node. Streaming
  // the null pointer the same way avoids fixing how the platform prints it.
  std::ostringstream expected;
  expected << "Bdd_and(" << static_cast<const void*>(a.node()) << ","
           << static_cast<const void*>(nullptr) << ")\n";
  EXPECT_EXIT(m.Bdd_and(a, bdd()), ExitedWithCode(1), HasSubstr(expected.str()));
  EXPECT_EXIT(m.Bdd_or(bdd(), b), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_or() with null reference\n"));
  // A condition without a node reaches the conjunction of the if-then-else.
  EXPECT_EXIT(m.Bdd_ite(1, 3, a, b), ExitedWithCode(1),
              StartsWith("ERROR: abnormal index in bddpp_manager::Bdd_ite()\n"
                         "ERROR: call bddpp_manager::Bdd_and() with null reference\n"));
  // Entry 0 of the table sends a to index 5, but only 0 to 2 exist. The range message does not end
  // the process by itself; the resulting handle without a node does, once it reaches the
  // conjunction.
  EXPECT_EXIT(m.Bdd_replace_vars(a, std::vector<long>{5, 0, 1}.data()), ExitedWithCode(1),
              StartsWith("calling bddpp_manager::Bdd_var_by_index() with index= 5 :out of range!\n"
                         "ERROR: call bddpp_manager::Bdd_and() with null reference\n"));
}

TEST_F(exits, operands_of_another_manager) {
  bddpp_manager other;
  bdd x = other.New_var_last("x");
  // The foreign operand comes second here and first in the disjunction below, so both positions
  // are covered.
  EXPECT_EXIT(m.Bdd_and(a, x), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_and() with a bdd of another manager\n"));
  EXPECT_EXIT(m.Bdd_or(x, a), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_or() with a bdd of another manager\n"));
}

TEST_F(exits, cofactors_of_constants_and_null_handles) {
  EXPECT_EXIT(m.Bdd_then(m.Bdd_one()), ExitedWithCode(1),
              Eq("ERROR in Bdd_then(): calling with a tautologic function!\n"));
  EXPECT_EXIT(m.Bdd_else(m.Bdd_zero()), ExitedWithCode(1),
              Eq("ERROR in Bdd_else(): calling with a tautologic function!\n"));
  EXPECT_EXIT(m.Bdd_then(bdd()), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_then() with null reference\n"));
  // The two parameters have different messages, so a null function and a null assertion are told
  // apart.
  EXPECT_EXIT(m.Bdd_cube_reduce(bdd(), a), ExitedWithCode(1),
              Eq("Error in Bdd_cube_reduce(): bdd has a Null pointer!\n"));
  EXPECT_EXIT(m.Bdd_cube_reduce(a, bdd()), ExitedWithCode(1),
              Eq("Error in Bdd_cube_reduce(): assertion has a Null pointer!\n"));
  std::vector<int> literals(3, 2);
  int link = 1;
  // The overload on nodes reports a null function with the same text as the one on handles.
  EXPECT_EXIT(m.Bdd_cube_reduce(1, nullptr, literals.data(), link), ExitedWithCode(1),
              Eq("Error in Bdd_cube_reduce(): bdd has a Null pointer!\n"));
  EXPECT_EXIT(m.Bdd_OneSat(nullptr, 1, literals.data()), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_OneSat() with null reference\n"));
  // The report names Bdd_OneSat() although Bdd_satisfy() was called, because the null check that
  // fires is the inner one.
  EXPECT_EXIT(m.Bdd_satisfy(bdd()), ExitedWithCode(1),
              Eq("ERROR: call bddpp_manager::Bdd_OneSat() with null reference\n"));
}

TEST_F(exits, the_constant_one_is_not_a_literal) {
  std::vector<int> literals(3);
  EXPECT_EXIT(m.Bdd_to_literals(m.Bdd_one(), literals.data()), ExitedWithCode(1),
              Eq("ERROR in  bddpp_manager::Bdd_node_to_literals() :\n"
                 "constant 1 is not a literal ...\n"));
  zel::list_long positives, negatives;
  EXPECT_EXIT(m.Bdd_to_literals(m.Bdd_one(), positives, negatives), ExitedWithCode(1),
              HasSubstr("constant 1 is not a literal ...\n"));
  // The cofactor by a constant never asks for its literals.
  EXPECT_EQ(m.Bdd_cube_reduce(a, m.Bdd_one()), a);
}

TEST_F(exits, evaluation_of_an_unknown_node) {
  bdd_node stray;  // no manager, id -3
  std::vector<int> literals{2, 2, 2};
  // An id of -3 is neither a variable's, which start at 0, nor the terminal's -1, so evaluation
  // has no case for it.
  EXPECT_EXIT(m.Bdd_eval_for_literal(bdd(&m, 1, &stray), literals.data()), ExitedWithCode(1),
              Eq("error in bddpp_manager::Bdd_eval(): unknown bdd type ...\n"));
  // A node of the manager whose variable is beyond the variables.
  bdd_node* node = c.node();
  // Valid ids are 0 to 2, so 3 is the first one past the end. This changes the manager's own node,
  // not a copy.
  node->id = 3;
  EXPECT_EXIT(m.Bdd_eval_for_literal(bdd(&m, 1, node), literals.data()), ExitedWithCode(1),
              Eq("error in bddpp_manager::Bdd_eval(): unknown bdd type ...\n"));
  // The unique table looks nodes up by variable id, so c's node must get its own id back before
  // the manager is used or destroyed.
  node->id = 2;
}

TEST_F(exits, name_of_a_handle_without_a_variable) {
  bdd_node stray;
  bdd f(&m, 1, &stray);
  // The handle's printed form is taken from its own output operator, leaving this test independent
  // of that format.
  std::ostringstream handle_text;
  handle_text << f;
  EXPECT_EXIT(m.Name_var_by_bdd(f), ExitedWithCode(1),
              Eq("error in bddpp_manager::Name_var_by_bdd()\nbdd defined by: " + handle_text.str() +
                 ", is not correct ...\n(typebdd = -3)\n"));
}

// Global ids are stored unsigned and cannot be negative: a missing child is
// the one child without a global id.
TEST_F(exits, signature_of_a_child_without_global_id) {
  // The terminal serves as the valid child, so exactly one child is bad in each call and the
  // message shows which one was detected.
  EXPECT_EXIT(zel::bdd_node_signature(0, 1, nullptr, m.one_node), ExitedWithCode(1),
              Eq("ERROR in bdd_node_signature(): then node have a bad global id!\n"));
  EXPECT_EXIT(zel::bdd_node_signature(0, 1, m.one_node, nullptr), ExitedWithCode(1),
              Eq("ERROR in bdd_node_signature(): else node have a bad global id!\n"));
}

TEST_F(exits, association_with_something_else_than_a_variable) {
  // The report prints the parameters in reverse order: "from" is the second, the supposed
  // variable, and "by" is the first. A negated variable does not count as a variable.
  EXPECT_EXIT(m.Bdd_assoc_bdd_to_var(m.Bdd_or(a, m.Bdd_not(b)), m.Bdd_not(a)), ExitedWithCode(1),
              Eq("error in bddpp_manager::Bdd_assoc_bdd_to_var():\n"
                 "     second parameter is not a var !\n"
                 "replace from: !a by expression: a+!b\n"));
  EXPECT_EXIT(m.Bdd_assoc_bdd_to_var(m.Bdd_zero(), m.Bdd_one()), ExitedWithCode(1),
              HasSubstr("replace from: 1 by expression: 0\n"));
}

// A broken variable order (two indexes swapped behind the engine's back)
// makes a result come out above both operands: the consistency check ends
// the process after a dump of the operands, the result and the manager. The
// numbering marks every node, so each listing is one "already found" line;
// the manager report lists every node in full.
TEST_F(exits, inconsistent_results_of_the_recursion) {
  int link = 1;
  // Both children are b, a redundant node that is requested directly here because the test needs a
  // function whose top variable drops out of the result.
  bdd_node* n = m.Find_or_create_bdd_node(0, 1, 1, b.node(), b.node(), link);  // a ? b : b
  ASSERT_NE(n, nullptr);
  bdd f(&m, 1, n);
  // Now a has index 1, b has 0 and c stays at 2. Both tables are swapped so that they remain
  // inverses of each other.
  std::swap(m.index_of_id[0], m.index_of_id[1]);
  std::swap(m.id_of_index[0], m.id_of_index[1]);
  const std::string report_end =
      "number of garbage collector calls: 0\n" + std::string(46, '-') + "\n";
  // The listing shows the fault being provoked: the parent has index 1 and its child index 0,
  // whereas a child should come later in the order.
  const std::string broken_node = "if a (node: " + std::to_string(n->global_id()) +
                                  ",index: 1)\n"
                                  "  b (node: 3,index: 0)\n"
                                  "else (not a)\n"
                                  "  b (node: 3,index: 0)\n" +
                                  std::string(43, '-') + "\n";
  // At the top variable a, both branches give b and c, so no node for a is made and the result
  // starts at b. Its index 0 is below the operands' 1 and 2, which trips the check.
  EXPECT_EXIT(m.Bdd_and(f, c), ExitedWithCode(1),
              AllOf(StartsWith("INTERNAL ERROR in Bdd_and(): result has an index (0) less than the "
                               "operands (1 ) of x  and (2) of y!\n\n\n"
                               "param1=      already found node: 0\n"
                               "BE CAREFUL: x is not correct!\n\n"
                               "param2=     already found node: 3\n"
                               "result=     already found node: 4\n\n"
                               "BDD MANAGER statistics:\n"),
                    HasSubstr(broken_node), EndsWith(report_end)));
  // The disjunction fails the same way, with b or c starting at index 0, but its report is worded
  // differently and has no warning line about x.
  EXPECT_EXIT(m.Bdd_or(f, c), ExitedWithCode(1),
              AllOf(StartsWith("INTERNAL ERROR in Bdd_or(): result has an index (0) less than the "
                               "operands (1) and (2)!\n\n\n"
                               "param1=      already found node: 0\n"
                               "param2=     already found node: 3\n"
                               "result=     already found node: 4\n\n"
                               "BDD MANAGER statistics:\n"),
                    HasSubstr(broken_node), EndsWith(report_end)));
  // A second swap restores the original order in the parent before the fixture is torn down.
  std::swap(m.index_of_id[0], m.index_of_id[1]);
  std::swap(m.id_of_index[0], m.id_of_index[1]);
}

}  // namespace
}  // namespace zel_test
