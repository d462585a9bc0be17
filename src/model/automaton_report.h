// The tabular report of an automaton: its heading (name, model, counts), its
// declarations, its states, its transitions with their receptivities,
// priorities and actions, and the findings of the determinism test, written
// in the table notation of the paged report viewer (forms/report_filters.h):
// "#C" lines set the columns of a table, "#T" lines draw a rule, every other
// line is a row whose cells are separated by "#". The model does not depend on
// the viewer: this is plain text, which the viewer and its text and PDF
// filters then show and print.
//
// Layout rules:
// - a column is as wide as its widest cell plus a blank, and the columns of a
//   table together at most kReportWidth characters (what fits across a PDF
//   page); when they would be wider, the widest columns give way;
// - a cell longer than its column continues on the rows below, cut at blanks
//   where it can be, the other cells of those rows left empty: nothing is
//   ever cut off;
// - every cell but the first starts with a blank after its "#" (the printed
//   page drops that character);
// - "#" cannot stand inside a cell and is shown as "?", control characters
//   as blanks; unnamed states are shown as "[i]", i their number.
#pragma once

#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;

// The widest table, in characters.
constexpr int kReportWidth = 110;

// The report's lines. The determinism test runs once (the parser writes its
// own messages on the error stream for receptivities that do not parse).
list_String automaton_report(const zel_tpen_fichier& automaton);

// The title the viewer shows above the report: "automaton " and the name.
String automaton_report_title(const zel_tpen_fichier& automaton);

}  // namespace zel
