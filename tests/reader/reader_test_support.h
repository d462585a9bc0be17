// Helpers shared by the reader's tests: a private scratch directory per test,
// whole-file reads and writes, and a load that captures what it prints.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "model/container.h"
#include "reader/parse_zel.h"
#include "scratch_dir.h"
#include "util/lists.h"

namespace zel::testing_support {

inline String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const String& path, const String& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline bool file_exists(const String& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// One load with its standard output and error streams.
struct load_result {
  std::unique_ptr<zel_tpen_fichier> container;
  String out;
  String err;
};

inline load_result load(const String& path) {
  load_result r;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  r.container.reset(parse(path));
  r.err = ::testing::internal::GetCapturedStderr();
  r.out = ::testing::internal::GetCapturedStdout();
  return r;
}

// Writes bytes into a file of the directory and loads it.
inline load_result load_text(const scratch_dir& dir, const String& bytes,
                             const String& name = "in.zel") {
  write_file(dir / name, bytes);
  return load(dir / name);
}

// The file put_zel writes for the container, under the given name.
inline String written(const zel_tpen_fichier& a, const scratch_dir& dir, const String& name,
                      const String& file = "written.zel") {
  String reason;
  EXPECT_TRUE(a.put_zel(dir / file, name, &reason)) << reason;
  return read_file(dir / file);
}

}  // namespace zel::testing_support
