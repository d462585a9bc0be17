/*
 * Exercises file_source as the stream buffer under a std::istream and as the check on which names
 * may be opened. One test writes a known byte pattern and compares it with what comes back through
 * requests of uneven size. The other walks a table whose entries each prepare a name in a fresh
 * scratch_dir, then compares the outcome, the reason and the open state, and after a successful
 * open also the file's identity and content.
 */
#include "util/file_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <vector>

#include "scratch_dir.h"

namespace zel {
namespace {

using testing_support::scratch_dir;

void write_file(const String& path, const String& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Reads of every size, one byte at a time and far larger than the source's
// own buffer, in turn: the bytes come out whole and in order, the zero bytes
// included, and the end of the file is seen once.
TEST(file_source, reads_of_any_size_give_the_whole_file) {
  scratch_dir dir;
  String bytes(300000, '\0');
  // The pattern repeats every 251 bytes, which does not divide a power of two: byte 0 is 0 but
  // byte 65536 is 175, so a lost or repeated 64 KiB block would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  write_file(dir / "in", bytes);

  file_source source;
  ASSERT_EQ(source.open(dir / "in"), file_source::outcome::opened);
  EXPECT_EQ(source.info().size, 300000);
  std::istream in(&source);
  String read;
  // The first seven requests take 231083 bytes, so the eighth asks for 200000, gets the remaining
  // 68917, and the end-of-file state it sets stops the loop.
  const std::size_t sizes[] = {1, 7, 65535, 1, 100000, 3, 65536, 200000};
  for (std::size_t k = 0; in.good(); ++k) {
    const std::size_t n = sizes[k % std::size(sizes)];
    if (n == 1) {
      const int c = in.get();
      if (c != std::char_traits<char>::eof()) read += static_cast<char>(c);
      continue;
    }
    String chunk(n, '?');
    in.read(chunk.data(), static_cast<std::streamsize>(n));
    // After a short read the tail of chunk is still '?' filler, so only gcount() bytes are kept.
    read.append(chunk, 0, static_cast<std::size_t>(in.gcount()));
  }
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.bad());
  EXPECT_TRUE(read == bytes);
}

// Only a regular file is opened, also through a symbolic link; a named pipe
// nobody writes does not block the open.
TEST(file_source, opens_regular_files_only) {
  struct open_case {
    const char* name;
    std::function<String(const scratch_dir&)> prepare;  // the name to open
    file_source::outcome outcome;
    const char* reason;
  };
  const std::vector<open_case> cases = {
      {"regular file",
       [](const scratch_dir& d) {
         write_file(d / "in", "text");
         return d / "in";
       },
       file_source::outcome::opened, ""},
      {"symbolic link to a regular file",
       [](const scratch_dir& d) {
         write_file(d / "real", "text");
         // The relative target resolves from the link's own directory. EXPECT is needed here
         // because ASSERT works only in functions returning void.
         EXPECT_EQ(::symlink("real", (d / "in").c_str()), 0);
         return d / "in";
       },
       file_source::outcome::opened, ""},
      {"missing file", [](const scratch_dir& d) { return d / "in"; }, file_source::outcome::failed,
       "No such file or directory"},
      {"dangling symbolic link",
       [](const scratch_dir& d) {
         EXPECT_EQ(::symlink("nowhere", (d / "in").c_str()), 0);
         return d / "in";
       },
       file_source::outcome::failed, "No such file or directory"},
      {"directory",
       [](const scratch_dir& d) {
         EXPECT_EQ(::mkdir((d / "in").c_str(), 0755), 0);
         return d / "in";
       },
       file_source::outcome::not_regular, "not a regular file"},
      {"named pipe",
       [](const scratch_dir& d) {
         EXPECT_EQ(::mkfifo((d / "in").c_str(), 0644), 0);
         return d / "in";
       },
       file_source::outcome::not_regular, "not a regular file"},
      {"device", [](const scratch_dir&) { return String("/dev/zero"); },
       file_source::outcome::not_regular, "not a regular file"},
      {"name with a zero byte",
       [](const scratch_dir& d) {
         write_file(d / "in", "text");
         // The explicit length keeps the zero byte in the name. Cut at that byte, it would name
         // the existing file "in" and the open would succeed.
         return d / String("in\0", 3);
       },
       file_source::outcome::failed, "No such file or directory"},
  };
  for (const open_case& c : cases) {
    scratch_dir dir;
    const String name = c.prepare(dir);
    file_source source;
    String reason;
    ::alarm(60);  // should an open block
    EXPECT_EQ(source.open(name, &reason), c.outcome) << c.name;
    ::alarm(0);
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(source.is_open(), c.outcome == file_source::outcome::opened) << c.name;
    if (source.is_open()) {
      platform::file_info named;
      ASSERT_TRUE(platform::file_status(name, &named));
      // For the symbolic link, both sides must describe the file it leads to.
      EXPECT_TRUE(platform::same_file(source.info(), named)) << c.name;
      std::istream in(&source);
      String text(10, '?');
      in.read(text.data(), 10);
      EXPECT_EQ(text.substr(0, static_cast<std::size_t>(in.gcount())), "text") << c.name;
    }
  }
}

}  // namespace
}  // namespace zel
