#include "util/platform.h"

#include <gtest/gtest.h>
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
