#include "util/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "util/platform.h"
#include "util/stringpp.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using zel::String;

TEST(paths, file_name_and_directory_part) {
  struct Case {
    const char* path;
    const char* name;
    const char* directory;
  } cases[] = {
      {"dir/file.txt", "file.txt", "dir"},
      {"dir/", "", "dir"},
      {"file.txt", "file.txt", "."},
      {"/file.txt", "file.txt", "/"},
      {"/a/b/c", "c", "/a/b"},
      {"", "", "."},
      {"/", "", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zel::extract_filename_name(c.path), c.name) << c.path;
    EXPECT_EQ(zel::extract_filename_path(c.path), c.directory) << c.path;
  }
}

TEST(paths, extension_removal) {
  struct Case {
    const char* path;
    const char* without;
  } cases[] = {
      {"a/b.tar.gz", "a/b.tar"},  // only the last extension
      {"a.d/b", "a.d/b"},         // a "." before the last "/" is not an extension
      {"b.", "b"},                // a final "." goes
      {"b", "b"},
      {"b.zel", "b"},
      {"x.\\y", "x.\\y"},  // an extension starting with a backslash is none
      {".zel", ""},        // the "." opens the whole path
      {"a..b", "a..b"},    // a "." after a "." is none
      {"dir/.hidden", "dir/"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zel::supress_filename_extension(c.path), c.without) << c.path;
}

// Runs the test in a directory of its own, and back.
class in_directory {
 public:
  explicit in_directory(const String& dir) : previous_(zel::platform::current_directory()) {
    EXPECT_EQ(::chdir(dir.c_str()), 0) << dir;
  }
  ~in_directory() { EXPECT_EQ(::chdir(previous_.c_str()), 0); }

 private:
  String previous_;
};

String made_temporary_directory() {
  String pattern = ::testing::TempDir() + "zel_paths_XXXXXX";
  EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
  // The name as the system gives it back, symbolic links resolved.
  return std::filesystem::canonical(pattern).string();
}

TEST(paths, current_directory_uses_slashes) {
  const String dir = made_temporary_directory();
  {
    in_directory here(dir);
    EXPECT_EQ(zel::my_current_directory(), dir);
  }
  // A backslash in a directory's name is read as a separator.
  const String odd = dir + "/a\\b";
  std::filesystem::create_directory(odd);
  {
    in_directory here(odd);
    EXPECT_EQ(zel::my_current_directory(), dir + "/a/b");
  }
  std::filesystem::remove_all(dir);
}

// The directory that `base/relative` names, read from cwd, with "." and ".."
// resolved: what a user gets by following the result.
String followed(const String& cwd, const String& base, const String& relative) {
  std::filesystem::path p = base;
  if (p.is_relative()) p = std::filesystem::path(cwd) / p;
  p /= relative;
  return p.lexically_normal().string();
}

String named(const String& cwd, const String& path) { return followed(cwd, path, "."); }

String relative(const String& target, const String& base) {
  CaptureStderr();
  String result = zel::relative_directory_path(target, base);
  GetCapturedStderr();
  return result;
}

TEST(paths, relative_path_known_answers) {
  struct Case {
    const char* target;
    const char* base;
    const char* result;
  } cases[] = {
      {"/a/b", "/a/b", "."},         {"/a/b/c/d", "/a/b", "c/d"},
      {"/a/b", "/a/b/c/d", "../.."}, {"/a/x/y", "/a/b/c", "../../x/y"},
      {"/a/b/", "/a/b", "."},      // a final "/" names the same directory
      {"/a//b/./c", "/a/b", "c"},  // empty and "." components are no step
      {"/a/b/../c", "/a/x", "../c"}, {"a/b", "a", "b"},
      {"a", "a/b/c", "../.."},       {"x", "y", "../x"},
      {"../p", "../q/r", "../../p"}, {"/", "/a/b", "../.."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relative(c.target, c.base), c.result) << c.target << " from " << c.base;
  }
}

TEST(paths, relative_path_joined_to_base_names_target) {
  const String dir = made_temporary_directory();
  in_directory here(dir + "/..");
  const String cwd = zel::platform::current_directory();
  const char* paths[] = {"/",     "/a",     "/a/b",      "/a/b/c", "/x/b", "a",
                         "a/b",   "a/b/c/", "b",         "..",     "../a", "../../z",
                         "./a/b", "a/../c", cwd.c_str(), "",       "."};
  for (const char* target : paths) {
    for (const char* base : paths) {
      if (String(target).empty()) continue;
      const String result = relative(target, base);
      EXPECT_EQ(named(cwd, followed(cwd, base, result)), named(cwd, target))
          << "target " << target << " base " << base << " result " << result;
      EXPECT_FALSE(result.empty());
      EXPECT_NE(result[0], '/') << "target " << target << " base " << base;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(paths, relative_path_traces_its_steps) {
  CaptureStderr();
  EXPECT_EQ(zel::relative_directory_path("/a/b/c", "/a/d"), "../b/c");
  EXPECT_EQ(GetCapturedStderr(), "demarrage /a/b/c|/a/d\nintermediaire: b/c|d\n");
  CaptureStderr();
  EXPECT_EQ(zel::relative_directory_path("/a", "/a"), ".");
  EXPECT_EQ(GetCapturedStderr(), "demarrage /a|/a\n");
  // An empty base is the current directory.
  const String cwd = zel::my_current_directory();
  CaptureStderr();
  EXPECT_EQ(zel::relative_directory_path(cwd + "/sub", ""), "sub");
  EXPECT_EQ(GetCapturedStderr(), "demarrage " + cwd + "/sub|" + cwd + "\nintermediaire: sub|\n");
}

}  // namespace
