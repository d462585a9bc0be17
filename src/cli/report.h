// zel report: the tabular report of an automaton (model/automaton_report.h)
// in the paged report viewer, or written without a window through the
// viewer's text and PDF filters: --text OUT and --pdf OUT, each "-" for
// standard output, a file otherwise (written whole beside its place and
// renamed onto it: a symbolic link there is replaced, not written through).
//
// Statuses: 0 shown or written; 1 an output that could not be written; 2
// the automaton not read, or no output asked and no display to show the
// report on.
#pragma once

#include <iosfwd>

#include "util/lists.h"

namespace zel::cli {

int run_report(const String& file, const String& pdf, const String& text, std::ostream& out,
               std::ostream& err);

}  // namespace zel::cli
