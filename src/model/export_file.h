// The one place where the exporters (LE, Esterel, FIG) create their files.
// The text goes to a temporary file beside the target, which is renamed onto
// the target only once the whole text is written: a failed export leaves the
// previous file whole. A target that is a symbolic link or not a regular file
// (a directory, a device, a pipe) is refused, so an export never writes
// through a link onto another file by surprise.
//
// Interim: util's block writer takes this over once it exists; until then
// this is the only code of the model that calls the operating system.
#pragma once

#include <functional>
#include <iosfwd>

#include "util/lists.h"

namespace zel {

// Runs body on a stream into the temporary file and puts the file in place.
// On failure returns false, puts the reason into *raison (when raison is not
// null), writes the line "ERROR in <operation>: cannot write <fichier>:
// <reason>" on standard error, and leaves no temporary file behind.
bool write_export_file(const String& fichier, const char* operation, String* raison,
                       const std::function<void(std::ostream&)>& body);

}  // namespace zel
