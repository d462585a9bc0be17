/*
 * Checks that remove_file deletes the directory entry it is given, using a symbolic link and its
 * target in a scratch directory, and that a name already gone fails with the system's error text
 * in reason.
 */
#include "util/file_ops.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "scratch_dir.h"

namespace zel {
namespace {

using scratch_directory = testing_support::scratch_dir;

String read_file(const String& name) {
  std::ifstream in(name, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses lstat because stat would follow the link and describe its target; a path that does not
// exist also gives false.
bool is_link(const String& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST(file_ops, remove_file_removes_the_link_not_its_target) {
  scratch_directory directory;
  const String target = directory / "target";
  const String link = directory / "tmp.pdf";
  std::ofstream(target) << "kept";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  String reason;
  EXPECT_TRUE(remove_file(link, reason)) << reason;
  EXPECT_FALSE(is_link(link));
  EXPECT_EQ(read_file(target), "kept");
  EXPECT_TRUE(remove_file(target, reason));
  EXPECT_FALSE(remove_file(target, reason));
  EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace zel
