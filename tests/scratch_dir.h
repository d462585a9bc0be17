// A directory of a test's own under the test temporary directory, removed
// with everything in it when the test ends (files made read-only included).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "util/lists.h"

namespace zel::testing_support {

class scratch_dir {
 public:
  // The directory's name starts with zel_<tag>_ so that one left behind by a
  // killed test tells whose it is.
  explicit scratch_dir(const char* tag = "test") {
    String pattern = ::testing::TempDir() + "zel_" + tag + "_XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
    path_ = pattern;
  }
  ~scratch_dir() {
    std::error_code ignored;
    // Directories made unwritable by a test would stop the removal.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(path_, ignored);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  // The directory, without a final "/".
  const String& path() const { return path_; }
  String operator/(const String& name) const { return path_ + "/" + name; }

  // The names in the directory, sorted: shows a temporary file left behind.
  list_String entries() const {
    list_String names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::size_t entry_count() const { return entries().size(); }

 private:
  String path_;
};

}  // namespace zel::testing_support
