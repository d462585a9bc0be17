// File names and directory paths written with "/" separators: the last
// component, the directory part, the name without its extension, the
// current directory, and the path that leads from one directory to another.
// Pure functions on texts, apart from my_current_directory, which asks the
// platform layer (and relative_directory_path, which does when it needs the
// current directory).
#pragma once

#include "util/lists.h"

namespace zel {

// What follows the last "/"; the whole path when it holds none ("dir/" gives
// the empty text).
String extract_filename_name(const String& path);

// What precedes the last "/"; "." when the path holds none, "/" when nothing
// precedes it.
String extract_filename_path(const String& path);

// The path without the extension of its last component: "a/b.tar.gz" gives
// "a/b.tar", "b." gives "b", "a.d/b" stays. A path whose first character is
// the extension's "." gives the empty text; an extension that starts with a
// backslash or follows another "." is not one.
String supress_filename_extension(const String& path);

// The current directory of the process with every "\" made a "/"; the empty
// text when the platform cannot tell it.
String my_current_directory();

// A path from the directory base to target: joining base, "/" and the result
// names target ("." when they name the same directory). An empty base is the
// current directory; a relative path is read from the current directory when
// it has to meet an absolute one, or when the climb from base would have to
// go above where base starts. Empty and "." components are ignored and ".."
// components cancel the one before them. Writes the trace lines
// "demarrage <target>|<base>" and, unless both are equal,
// "intermediaire: <rest of target>|<rest of base>" on the error stream.
String relative_directory_path(const String& target, const String& base);

}  // namespace zel
