#include "util/paths.h"

#include <iostream>

#include "util/platform.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// A path taken apart: its components with the empty ones, "." and the ".."
// that follow a named component taken out; only leading ".." stay.
struct path_parts {
  bool absolute = false;
  list_String components;
};

path_parts parts_of(const String& path) {
  path_parts parts;
  parts.absolute = !path.empty() && path[0] == '/';
  String rest = path;
  while (!rest.empty()) {
    const String component = next_record(rest, '/', rest);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!parts.components.empty() && parts.components.back() != "..") {
        parts.components.pop_back();
        continue;
      }
      // Above the root there is nothing to climb to.
      if (parts.absolute) continue;
    }
    parts.components.push_back(component);
  }
  return parts;
}

// The relative path read from the directory cwd (itself absolute).
path_parts from_directory(const String& cwd, const String& relative) {
  return parts_of(cwd + "/" + relative);
}

String joined(const list_String& components, std::size_t from) {
  String text;
  for (std::size_t i = from; i < components.size(); ++i) {
    if (i > from) text += '/';
    text += components[i];
  }
  return text;
}

std::size_t common_length(const path_parts& a, const path_parts& b) {
  std::size_t n = 0;
  while (n < a.components.size() && n < b.components.size() && a.components[n] == b.components[n]) {
    ++n;
  }
  return n;
}

}  // namespace

String extract_filename_name(const String& path) {
  const std::size_t slash = path.rfind('/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

String extract_filename_path(const String& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == String::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

String supress_filename_extension(const String& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == String::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == String::npos || dot < start) return path;
  if (dot + 1 == path.size()) return path.substr(0, dot);
  if (path[dot + 1] == '\\') return path;
  if (dot == 0) return String();
  if (path[dot - 1] == '.') return path;
  return path.substr(0, dot);
}

String my_current_directory() { return substitute_char(platform::current_directory(), '\\', '/'); }

String relative_directory_path(const String& target, const String& base_given) {
  const String base = base_given.empty() ? my_current_directory() : base_given;
  std::cerr << "demarrage " << target << "|" << base << std::endl;
  if (target == base) return ".";

  path_parts to = parts_of(target);
  path_parts from = parts_of(base);
  std::size_t common = common_length(to, from);
  // A relative path meets an absolute one only through the current directory;
  // so does a climb from base that would pass above base's first component
  // (base "../x" names a directory whose parent's name only the current
  // directory knows).
  const bool climbs_above_base = common < from.components.size() && from.components[common] == "..";
  if (to.absolute != from.absolute || climbs_above_base) {
    const String cwd = my_current_directory();
    if (!cwd.empty()) {
      if (!to.absolute) to = from_directory(cwd, target);
      if (!from.absolute) from = from_directory(cwd, base);
      common = common_length(to, from);
    }
  }
  const String rest_target = joined(to.components, common);
  const String rest_base = joined(from.components, common);
  std::cerr << "intermediaire: " << rest_target << "|" << rest_base << std::endl;

  // Without a current directory, an absolute and a relative path do not meet:
  // the target as given is the one path that still names it.
  if (to.absolute != from.absolute) return target;
  String result;
  for (std::size_t i = common; i < from.components.size(); ++i) {
    if (!result.empty()) result += '/';
    result += "..";
  }
  if (!rest_target.empty()) {
    if (!result.empty()) result += '/';
    result += rest_target;
  }
  return result.empty() ? "." : result;
}

}  // namespace zel
