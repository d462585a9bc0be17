// The tabular report of an automaton: the whole report of a small automaton,
// then the layout rules on the cases that break them (long cells, cells the
// notation cannot hold, wide tables, unnamed states, failed determinism).
#include "model/automaton_report.h"

#include <gtest/gtest.h>

#include "model/container.h"

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

zel_tpen_fichier small_automaton() {
  zel_tpen_fichier z;
  z.def_modele(0);
  z.def_nom_module("demo");
  z.add_type("bool");
  z.add_fin_input(zel_declaration_variables("bool", "I0"));
  z.add_fin_output(zel_declaration_variables("bool", "O0"));
  z.add_fin_action("O0");
  z.add_fin_etat(zel_tpen_etat(1, "idle", 3, 2, zel_run_instance()));
  z.add_fin_etat(zel_tpen_etat(2, "busy", 8, 2.5, zel_run_instance(), {0}));
  zel_tpen_transition initial(-1, 0, 2, 1);
  initial.modif_receptivite(String("1"));
  z.add_fin_transition(initial);
  zel_tpen_transition go(0, 1, 5.5, 2);
  go.modif_receptivite(String("I0"));
  go.modif_actions({0});
  z.add_fin_transition(go);
  zel_tpen_transition wait(0, 0, 3, 3);
  wait.modif_receptivite(String("not I0"));
  z.add_fin_transition(wait);
  zel_tpen_transition back(1, 0, 5.5, 3);
  back.modif_receptivite(String("1"));
  back.modif_priorite(-1);
  z.add_fin_transition(back);
  return z;
}

// The rows of a report as the cells a reader sees, one text per row, the
// column lines and rules left out: "a|b|c".
list_String cells_of(const list_String& lines) {
  list_String rows;
  for (const String& line : lines) {
    if (line.rfind("#C", 0) == 0 || line.rfind("#T", 0) == 0) continue;
    rows.push_back(line);
  }
  return rows;
}

TEST(automaton_report, small_automaton) {
  const list_String expected = {
      "#C T 68 T ",
      "automaton demo",
      "#T",
      "model: basic_model:",
      "2 states, 4 transitions (1 initial), 1 inputs, 1 outputs, 1 actions",
      "#T",
      "#C T 12 T 6 T 6 T ",
      "declaration# name# type",
      "#T",
      "type# bool",
      "input# I0# bool",
      "output# O0# bool",
      "action# O0",
      "#T",
      "#C T 6 T 6 T 8 T 3 T 5 T 9 T ",
      "state# name# kind# x# y# actions",
      "#T",
      "0# idle# normal# 3# 2",
      "1# busy# final# 8# 2.5# O0",
      "#T",
      "#C T 11 T 6 T 6 T 10 T 13 T 9 T ",
      "transition# from# to# priority# receptivity# actions",
      "#T",
      "0# -# idle# 0# 1",
      "1# idle# busy# 0# I0# O0",
      "2# idle# idle# 0# not I0",
      "3# busy# idle# -1# 1",
      "#T",
      "#C T 42 T ",
      "determinism test",
      "#T",
      "every state is deterministic and complete",
      "#T",
  };
  EXPECT_EQ(automaton_report(small_automaton()), expected);
  EXPECT_EQ(automaton_report_title(small_automaton()), "automaton demo");
}

// The widths of the columns of each "#C" line of the report.
std::vector<std::vector<int>> column_widths(const list_String& lines) {
  std::vector<std::vector<int>> tables;
  for (const String& line : lines) {
    if (line.rfind("#C", 0) != 0) continue;
    std::vector<int> widths;
    std::size_t at = 2;
    while (at < line.size()) {
      if (std::isdigit(static_cast<unsigned char>(line[at]))) {
        std::size_t end = at;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        widths.push_back(std::stoi(line.substr(at, end - at)));
        at = end;
      } else {
        ++at;
      }
    }
    tables.push_back(widths);
  }
  return tables;
}

TEST(automaton_report, long_cells_continue_on_the_rows_below) {
  zel_tpen_fichier z = small_automaton();
  String receptivity;
  for (int i = 0; i < 40; ++i) receptivity += (i > 0 ? " and not " : "not ") + std::string("I0");
  // One word longer than any column: cut hard.
  const String word(150, 'w');
  z.ma_table_transitions()[2].modif_receptivite(receptivity + " " + word);
  CaptureStderr();
  const list_String lines = automaton_report(z);
  GetCapturedStderr();
  for (const auto& widths : column_widths(lines)) {
    int total = 0;
    for (int w : widths) total += w;
    EXPECT_LE(total, kReportWidth);
  }
  // The receptivity's pieces follow each other in the fifth cell of the
  // rows from the transition's row on; the other cells of the continuation
  // rows are empty. Put back together they give the text.
  std::size_t row = 0;
  while (row < lines.size() && lines[row].rfind("2# idle# idle# ", 0) != 0) ++row;
  ASSERT_LT(row, lines.size());
  String joined;
  for (; row < lines.size() && lines[row].rfind("3# ", 0) != 0; ++row) {
    std::size_t at = 0;
    for (int hash = 0; hash < 4; ++hash) at = lines[row].find('#', at) + 1;
    const String piece = lines[row].substr(at + 1, lines[row].find('#', at) - at - 1);
    if (!joined.empty() && joined.back() != 'w') joined += ' ';
    joined += piece;
    if (joined.size() > receptivity.size() + 1) {
      EXPECT_EQ(lines[row].rfind(" #  #  #  # ", 0), 0u) << lines[row];
    }
  }
  EXPECT_EQ(joined, receptivity + " " + word);
}

TEST(automaton_report, cells_the_notation_cannot_hold) {
  zel_tpen_fichier z;
  z.def_modele(2);
  z.add_fin_input(zel_declaration_variables("bool", "a"));
  z.add_fin_etat(zel_tpen_etat(1, "C#1\nx", 0, 0, zel_run_instance()));
  z.add_fin_etat(zel_tpen_etat(1, "", 0, 0, zel_run_instance()));
  zel_tpen_transition t(0, 1, 0, 0);
  t.modif_receptivite(String("a"));
  t.modif_actions({4});  // no such action
  z.add_fin_transition(t);
  const list_String rows = cells_of(automaton_report(z));
  // A "#" in a name would start a new cell; an unnamed state has its number.
  EXPECT_NE(std::find(rows.begin(), rows.end(), "0# C?1 x# normal# 0# 0"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "1# [1]# normal# 0# 0"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "0# C?1 x# [1]# 0# a# [4]"), rows.end());
  // No row can be read as a column line or a rule.
  for (const String& row : rows) EXPECT_NE(row[0], '#') << row;
}

TEST(automaton_report, determinism_findings) {
  zel_tpen_fichier z = small_automaton();
  z.ma_table_transitions()[2].modif_receptivite(String("1"));
  const list_String rows = cells_of(automaton_report(z));
  const list_String tail(rows.end() - 4, rows.end());
  EXPECT_EQ(tail, (list_String{"determinism test", "the test fails:", "ERROR: in state idle :",
                               "  several behaviors possible when I0"}));

  zel_tpen_fichier undefined = small_automaton();
  undefined.def_modele(-1);
  const list_String undefined_rows = cells_of(automaton_report(undefined));
  EXPECT_EQ(undefined_rows.back(), "Automaton Model undefined ...");
  EXPECT_NE(std::find(undefined_rows.begin(), undefined_rows.end(), "model: undefined"),
            undefined_rows.end());
}

}  // namespace
}  // namespace zel
