// The one place where the exporters (LE, Esterel, FIG) create their files,
// through util's block writer in its safe mode: the text goes to a temporary
// file beside the target, renamed onto it only once the whole text is
// written, so a failed export leaves the previous file whole; a symbolic link
// of that name is replaced rather than written through, and a target that is
// not a regular file is refused, so an export never lands on another file by
// surprise.
#pragma once

#include <functional>
#include <iosfwd>

#include "util/lists.h"

namespace zel {

// Runs body on the stream of the new file and puts the file in place. On
// failure returns false, puts the reason into *raison (when raison is not
// null) and writes the line "ERROR in <operation>: cannot write <fichier>:
// <reason>" on standard error. A file that cannot be opened is not
// composed: body does not run.
bool write_export_file(const String& fichier, const char* operation, String* raison,
                       const std::function<void(std::ostream&)>& body);

}  // namespace zel
