// The free helpers of the Esterel export (esterel_export.cpp); the export
// itself is zel_tpen_fichier::put_strl5 (container.h).
#pragma once

#include "model/transition.h"
#include "util/lists.h"

namespace zel {

// A receptivity as an Esterel condition: every "#" becomes "immediate ", a
// "<...>" prefix is cut, the ends are trimmed, a Boolean combination goes
// between brackets, and "1" becomes "tick".
String strl5_recept(const String& receptivite);

// True when t1 goes before t2: priorities 0, 1, 2, ... first, in increasing
// order, priority -1 last.
bool compare_prio(const zel_tpen_transition& t1, const zel_tpen_transition& t2);

}  // namespace zel
