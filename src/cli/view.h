// zel view: the automaton drawn in a window (forms/automaton_viewer.h), its
// scene made by automaton_scene_of.h. Statuses: 0 once the window is closed;
// 2 without a display, or when the automaton cannot be read.
#pragma once

#include <iosfwd>

#include "util/lists.h"

namespace zel::cli {

int run_view(const String& file, std::ostream& err);

}  // namespace zel::cli
