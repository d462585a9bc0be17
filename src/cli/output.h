// Where a zel subcommand writes a file: a path, written whole through util's
// block writer in its safe mode (a temporary file beside the target, renamed
// onto it once complete, so that a failure leaves no half file under the
// final name and the previous file whole), or "-" for standard output.
#pragma once

#include <functional>
#include <iosfwd>

#include "util/block_writer.h"
#include "util/lists.h"

namespace zel::cli {

// The output name that means standard output.
constexpr const char* kStandardOutput = "-";

// Opens path (or standard_output for "-"), lets write fill the writer, and
// closes it. False, with the reason, when the output could not be written
// whole.
bool write_output(const String& path, std::ostream& standard_output,
                  const std::function<void(block_writer&)>& write, String* reason);

}  // namespace zel::cli
