// Whole-file operations on paths named by the library's users: writing a whole
// text into a file without following a symbolic link, and removing a file.
// Failures are answered with the operating system's reason, never thrown.
#pragma once

#include "util/lists.h"

namespace zel {

// Creates or truncates the file at path and writes text into it byte for byte.
// A symbolic link at path is not followed and anything but a regular file is
// left untouched (both refused). True on success; otherwise false, with the
// reason in reason ("is a symbolic link", "not a regular file", or the system's
// message such as "Permission denied").
bool write_whole_file(const String& path, const String& text, String& reason);

// Removes the file at path (a symbolic link itself, not its target). True on
// success; otherwise false with the system's reason.
bool remove_file(const String& path, String& reason);

}  // namespace zel
