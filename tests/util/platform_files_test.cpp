// The platform layer's file system queries.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "util/platform.h"

namespace {

using zel::platform::file_kind;
using zel::platform::kind_of_file;

// Each row pairs a name with the kind the query must report, and the rows depend on the files laid
// out first. The FIFO has no writer, so a query that opened it for reading, instead of asking for
// its status, would block here.
TEST(platform_files, kind_of_file) {
  std::string dir = ::testing::TempDir() + "zel_platform_XXXXXX";
  // mkdtemp replaces the X's inside the string's own buffer, so names derived from dir are right
  // only after this call.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  std::ofstream(dir + "/file") << "x";
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir + "/file", dir + "/link");
  // The target is never created, so following this link finds nothing, and the expected kind is
  // missing.
  std::filesystem::create_symlink(dir + "/none", dir + "/dangling");

  struct Case {
    std::string name;
    file_kind kind;
  } cases[] = {
      {dir + "/file", file_kind::regular},
      {dir + "/link", file_kind::regular},  // links are followed
      {dir, file_kind::directory},
      {dir + "/fifo", file_kind::fifo},
      {"/dev/null", file_kind::other},
      {dir + "/none", file_kind::missing},
      {dir + "/dangling", file_kind::missing},
      {dir + "/file/below", file_kind::missing},
      {"", file_kind::missing},
      // The system would see only the part before the zero byte, a file.
      {dir + "/file" + std::string(1, '\0') + "x", file_kind::missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_of_file(c.name), c.kind) << c.name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
