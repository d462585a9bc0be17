// The Graphviz graph of an automaton: strings quoted whatever they hold, and
// the labels of transitions. The graph as a whole is checked on the real
// binary against Graphviz's own dot (zel_export.sh).
#include "cli/dot_export.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zel::cli {
namespace {

TEST(dot_export, strings_are_quoted_whatever_they_hold) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"state0", "\"state0\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      // A backslash before a letter must not become one of DOT's escapes
      // (\n, \l, \N ...).
      {"a\\nb \\N", "\"a\\\\nb \\\\N\""},
      {"two\nlines", "\"two\\nlines\""},
      {"crlf\r\nand\rcr", "\"crlf\\nand\\ncr\""},
      {"tab\tbell\x07" "del\x7f", "\"tab bell\\\\x07del\\\\x7F\""},
      {std::string("zero\0byte", 9), "\"zero\\\\x00byte\""},
      {"\xe9t\xe9 { } < > ;", "\"\xe9t\xe9 { } < > ;\""},
      {"ends with \\", "\"ends with \\\\\""},
  };
  for (const auto& c : cases) EXPECT_EQ(dot_quoted(c.text), c.quoted) << c.text;
}

TEST(dot_export, transition_labels) {
  zel_tpen_fichier automaton;
  automaton.def_modele(3);
  automaton.add_fin_action("o");
  automaton.add_fin_action("p");
  automaton.add_fin_etat(zel_tpen_etat(1, "s", 0, 0, zel_run_instance()));
  const struct {
    int priority;
    const char* receptivity;
    list_int actions;
    const char* label;
  } cases[] = {
      {0, "a", {}, "a"},
      {0, "a and b", {1, 0}, "a and b / p, o"},
      {2, "a", {0}, "<2> a / o"},
      {-1, "not a", {}, "<other> not a"},
      {1, "", {5}, "<1>  / ?5"},
  };
  for (const auto& c : cases) {
    zel_tpen_transition t(0, 0, 1.0, 1.0);
    t.modif_priorite(c.priority);
    t.modif_receptivite(c.receptivity);
    t.add_actions(c.actions);
    automaton.add_fin_transition(t);
    EXPECT_EQ(dot_transition_label(automaton, automaton.nbr_transitions() - 1), c.label);
  }
}

}  // namespace
}  // namespace zel::cli
