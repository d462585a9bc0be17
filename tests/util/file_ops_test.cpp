#include "util/file_ops.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace zel {
namespace {

class scratch_directory {
 public:
  scratch_directory() {
    char pattern[] = "/tmp/zel_file_ops_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~scratch_directory() {
    std::system(("chmod -R u+w '" + path_ + "'; rm -rf '" + path_ + "'").c_str());
  }
  String operator/(const String& name) const { return path_ + "/" + name; }

 private:
  String path_;
};

String read_file(const String& name) {
  std::ifstream in(name, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool is_link(const String& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST(file_ops, whole_text_replaces_what_the_file_held) {
  scratch_directory directory;
  const String path = directory / "tmp.txt";
  static const char kBytes[] = "a NUL \0, bytes \xff\xfe and CR LF\r\n";
  const String texts[] = {"first, the longer content\n", "", String(kBytes, sizeof kBytes - 1),
                          String(1 << 20, 'x')};
  for (const String& text : texts) {
    String reason = "stale";
    EXPECT_TRUE(write_whole_file(path, text, reason)) << reason;
    EXPECT_EQ(reason, "");
    EXPECT_EQ(read_file(path), text);
  }
}

TEST(file_ops, links_and_other_kinds_of_files_are_refused_and_left_alone) {
  scratch_directory directory;
  const String target = directory / "precious";
  std::ofstream(target) << "keep me";
  ASSERT_EQ(symlink(target.c_str(), (directory / "link").c_str()), 0);
  ASSERT_EQ(symlink((directory / "nowhere").c_str(), (directory / "dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((directory / "dir").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((directory / "locked").c_str(), 0500), 0);
  const bool root = geteuid() == 0;  // root writes into a read-only directory
  const struct {
    String path;
    const char* reason;
  } cases[] = {
      {directory / "link", "is a symbolic link"},
      {directory / "dangling", "is a symbolic link"},     // not created through the link
      {directory / "fifo", "No such device or address"},  // a pipe without reader does not block
      {directory / "dir", "Is a directory"},
      {directory / "missing/tmp.pdf", "No such file or directory"},
      {directory / "locked/tmp.pdf", root ? nullptr : "Permission denied"},
  };
  for (const auto& c : cases) {
    if (c.reason == nullptr) continue;
    String reason;
    EXPECT_FALSE(write_whole_file(c.path, "new text", reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  EXPECT_EQ(read_file(target), "keep me");
  EXPECT_TRUE(is_link(directory / "link"));
  EXPECT_NE(access((directory / "nowhere").c_str(), F_OK), 0);
}

TEST(file_ops, a_named_pipe_with_a_reader_is_refused_too) {
  scratch_directory directory;
  const String fifo = directory / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FILE* reader = std::fopen(fifo.c_str(), "r+");  // read and write: opens without waiting
  ASSERT_NE(reader, nullptr);
  String reason;
  EXPECT_FALSE(write_whole_file(fifo, "text", reason));
  EXPECT_EQ(reason, "not a regular file");
  std::fclose(reader);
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
