#include "util/platform.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

TEST(platform, wall_clock) {
  zel::platform::wall_clock a = zel::platform::now();
  zel::platform::wall_clock b = zel::platform::now();
  EXPECT_GT(a.seconds, 1577836800);  // after 2020-01-01
  EXPECT_GE(a.microseconds, 0);
  EXPECT_LE(a.microseconds, 999999);
  EXPECT_LE(a.seconds * 1000000 + a.microseconds, b.seconds * 1000000 + b.microseconds);
}

TEST(platform, sleep_ms) {
  for (long ms : {-5L, 0L, 3L}) {
    auto start = std::chrono::steady_clock::now();
    zel::platform::sleep_ms(ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms > 0 ? ms : 0));
  }
}

TEST(platform, process_user_time_grows) {
  long long before = zel::platform::process_user_time_ms();
  EXPECT_GE(before, 0);
  volatile unsigned sink = 0;
  while (zel::platform::process_user_time_ms() < before + 10)
    for (int i = 0; i < 100000; ++i) sink = sink + static_cast<unsigned>(i);
  EXPECT_GE(zel::platform::process_user_time_ms(), before + 10);
}

// A directory deeper than the first buffer makes the reader grow it.
TEST(platform, current_directory) {
  std::string start = zel::platform::current_directory();
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start[0], '/');
  char base[] = "/tmp/zel_platform_XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  std::string deep = base;
  for (int i = 0; i < 12; ++i) {
    deep += "/" + std::string(40, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_EQ(chdir(deep.c_str()), 0);
  std::string here = zel::platform::current_directory();
  ASSERT_EQ(chdir(start.c_str()), 0);
  EXPECT_EQ(here, deep);
  std::string cleanup = "rm -rf " + std::string(base);
  EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace

namespace zel::platform {
namespace {

// Two names of one file are the same file, through a hard link or a symbolic
// link; the link's own status is asked for without following it.
TEST(platform, file_status_and_same_file) {
  char base[] = "/tmp/zel_platform_XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  const std::string dir = base;
  const std::string file = dir + "/file";
  ASSERT_EQ(std::system(("printf 12345 > " + file).c_str()), 0);
  ASSERT_EQ(::link(file.c_str(), (dir + "/hard").c_str()), 0);
  ASSERT_EQ(::symlink(file.c_str(), (dir + "/soft").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/absent").c_str(), (dir + "/dangling").c_str()), 0);

  file_info a, hard, soft, link, directory;
  ASSERT_TRUE(file_status(file, &a));
  EXPECT_EQ(a.kind, file_kind::regular);
  EXPECT_EQ(a.size, 5);
  EXPECT_EQ(a.links, 2u);
  ASSERT_TRUE(file_status(dir + "/hard", &hard));
  ASSERT_TRUE(file_status(dir + "/soft", &soft));
  ASSERT_TRUE(file_status(dir + "/soft", &link, false));
  ASSERT_TRUE(file_status(dir, &directory));
  EXPECT_TRUE(same_file(a, hard));
  EXPECT_TRUE(same_file(a, soft));
  EXPECT_EQ(link.kind, file_kind::symbolic_link);
  EXPECT_FALSE(same_file(a, link));
  EXPECT_FALSE(same_file(a, directory));
  EXPECT_EQ(directory.kind, file_kind::directory);
  EXPECT_TRUE(is_directory(dir));
  EXPECT_FALSE(is_directory(file));

  int error = 0;
  EXPECT_FALSE(file_status(dir + "/dangling", &a, true, &error));
  EXPECT_EQ(error_text(error), "No such file or directory");
  EXPECT_TRUE(file_status(dir + "/dangling", &a, false));
  EXPECT_FALSE(is_directory(dir + "/absent"));
  EXPECT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

TEST(platform, usable_memory) { EXPECT_GT(usable_memory_bytes(), 0.0); }

// The populator maps pages while the caller writes them: whichever comes
// first, every byte the caller wrote stays, and the pages nobody wrote read
// as zero. An unaligned start and end are what a table inside a larger
// allocation gives it.
TEST(platform, page_populator_keeps_what_the_caller_writes) {
  const std::size_t bytes = 4 * page_populator::kMinBytes;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* memory = static_cast<unsigned char*>(mapped);
  const std::size_t first = 100;
  const std::size_t written = bytes / 2;
  {
    const page_populator pages(memory + first, bytes - 2 * first);
    for (std::size_t k = 0; k < written; ++k) memory[k] = static_cast<unsigned char>(k % 251 + 1);
  }
  std::size_t wrong = 0;
  for (std::size_t k = 0; k < bytes; ++k)
    wrong += memory[k] != (k < written ? static_cast<unsigned char>(k % 251 + 1) : 0);
  EXPECT_EQ(wrong, 0u);
  munmap(mapped, bytes);
}

}  // namespace
}  // namespace zel::platform
