#include "util/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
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

TEST(process, exit_status_of_the_program_run) {
  const struct {
    const char* program;
    list_String arguments;
    int status;
  } cases[] = {
      {"true", {}, 0},
      {"false", {}, 1},
      {"/bin/sh", {"-c", "exit 7"}, 7},
      {"/bin/sh", {"-c", "kill -TERM $$"}, 128 + 15},
  };
  for (const auto& c : cases) {
    const process::run_result run = process::run_program(c.program, c.arguments);
    EXPECT_TRUE(run.started) << c.program << ' ' << run.error;
    EXPECT_EQ(run.exit_status, c.status) << c.program;
    EXPECT_EQ(run.error, "");
  }
}

TEST(process, arguments_reach_the_program_as_they_stand) {
  scratch_directory directory;
  const String out = directory.path() + "/args";
  const String tricky[] = {"tmp.pdf", "a b", "\"quoted\" 'single'", "$(touch pwned); rm -rf x",
                           "*",       "",    "back\\slash\nline"};
  for (const String& argument : tricky) {
    // The shell here is the program run, not a layer between us and it: it
    // writes its second argument into the file as it received it.
    const process::run_result run =
        process::run_program("/bin/sh", {"-c", "printf %s \"$1\" > \"$0\"", out, argument});
    ASSERT_TRUE(run.started) << run.error;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(read_file(out), argument);
  }
  EXPECT_NE(access("pwned", F_OK), 0);
}

TEST(process, a_program_that_cannot_be_run_is_reported) {
  scratch_directory directory;
  const String plain = directory.path() + "/plain.txt";
  std::ofstream(plain) << "not a program";
  const String marker = directory.path() + "/injected";
  const struct {
    String program;
    const char* reason;
  } cases[] = {
      {"", "empty program name"},
      {"no-such-program-zel", "No such file or directory"},
      // A command text is a program name, not a command line.
      {"true; touch " + marker, "No such file or directory"},
      {"/bin/sh -c 'touch " + marker + "'", "No such file or directory"},
      {plain, "Permission denied"},
      {directory.path(), "Permission denied"},
  };
  for (const auto& c : cases) {
    const process::run_result run = process::run_program(c.program, {"tmp.pdf"});
    EXPECT_FALSE(run.started) << c.program;
    EXPECT_EQ(run.error, c.reason) << c.program;
  }
  EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a command text was run through a shell";
}

// A program used as a filter: what it reads is the input, whole, and both of
// its outputs come back whole, however large, whichever it writes first, and
// whether or not it reads its input at all.
TEST(process, filter_input_output_and_errors) {
  const String large(3 << 20, 'z');  // far more than a pipe holds
  const struct {
    const char* what;
    String program;
    list_String arguments;
    String input;
    int status;
    String output;
    String errors;
  } cases[] = {
      {"cat", "cat", {}, "line\n", 0, "line\n", ""},
      {"large both ways", "cat", {}, large, 0, large, ""},
      {"errors before reading",
       "/bin/sh",
       {"-c", "head -c 3000000 /dev/zero | tr '\\0' e >&2; cat"},
       large,
       0,
       large,
       String(3000000, 'e')},
      {"input not read", "/bin/sh", {"-c", "echo done; exit 4"}, large, 4, "done\n", ""},
      {"no input", "/bin/sh", {"-c", "cat; echo end"}, "", 0, "end\n", ""},
  };
  for (const auto& c : cases) {
    String output = "stale", errors = "stale";
    const process::run_result run =
        process::run_filter(c.program, c.arguments, c.input, output, errors);
    EXPECT_TRUE(run.started) << c.what << ": " << run.error;
    EXPECT_EQ(run.exit_status, c.status) << c.what;
    EXPECT_TRUE(output == c.output) << c.what << ": " << output.size() << " bytes";
    EXPECT_TRUE(errors == c.errors) << c.what << ": " << errors.size() << " bytes";
  }
}

TEST(process, filter_that_cannot_be_run) {
  String output, errors;
  const process::run_result run =
      process::run_filter("no-such-program-zel", {"-Tsvg"}, "graph", output, errors);
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.error_number, ENOENT);
  EXPECT_EQ(run.error, "No such file or directory");
}

}  // namespace
}  // namespace zel
