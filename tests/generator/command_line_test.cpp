/*
 * Checks how the words of a command line become a request, numbers and options, and then an exit
 * status with its texts. The tests are tables: a row gives the words typed after the program name,
 * and a helper puts that name in front before the parser or the whole run sees them. The run
 * writes to a stream passed by the test while its windows fall back to standard error, so the last
 * test captures the process's streams as well and depends on DISPLAY having been unset at
 * start-up.
 */
#include "generator/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace zel {
namespace {

// The run's windows must fall back to standard error here: no display.
const bool kDisplayUnset = [] { return unsetenv("DISPLAY") == 0; }();

// The program name takes index 0, so {"-h"} gives two entries and an empty list still gives one.
// No null pointer ends the array: its length has to travel with it as argc.
std::vector<const char*> command(std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv{"vortigen"};
  argv.insert(argv.end(), arguments);
  return argv;
}

// The array of pointers dies on return, though the literals it points to do not. The tests read
// the result afterwards, so it must not refer to the array itself.
vortigen_arguments parse(std::initializer_list<const char*> arguments) {
  const std::vector<const char*> argv = command(arguments);
  return parse_vortigen_arguments(static_cast<int>(argv.size()), argv.data());
}

// Reading skips leading blanks, takes a sign and stops at the first character that is not a
// decimal digit, so "0x10" gives 0. Values outside int are clamped, not wrapped: 4294967297 is
// 2^32 + 1 and would become 1 if merely cut to 32 bits, but INT_MAX is expected.
TEST(command_line, counts_are_read_like_atol_within_int) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"12", 12},
      {"  7", 7},
      {"\t-3", -3},
      {"+4", 4},
      {"x", 0},
      {"", 0},
      {"12abc", 12},
      {"3.9", 3},
      {"0x10", 0},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"4294967297", INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(read_count(c.text), c.value) << '"' << c.text << '"';
}

// The help and version words win whatever follows them, and case matters: "-H" is an ordinary word
// and fails on the count. "-a" in first place is an ordinary name, so with four more words it
// generates.
TEST(command_line, first_word_selects_help_version_or_a_count_check) {
  const struct {
    // The braces of the table keep each list's backing array alive as long as the table. Copying a
    // row into something that outlives it would leave the list dangling.
    std::initializer_list<const char*> arguments;
    vortigen_request request;
  } cases[] = {
      {{}, vortigen_request::no_argument},
      {{"-aide"}, vortigen_request::french_help},
      {{"-h"}, vortigen_request::english_help},
      {{"-h", "1", "2", "3"}, vortigen_request::english_help},
      {{"-aide", "demo", "5", "50", "2", "2"}, vortigen_request::french_help},
      {{"-v", "extra"}, vortigen_request::version},
      {{"-H"}, vortigen_request::wrong_count},
      {{"-help"}, vortigen_request::wrong_count},
      {{"-V"}, vortigen_request::wrong_count},
      {{"demo"}, vortigen_request::wrong_count},
      {{"demo", "5", "50"}, vortigen_request::wrong_count},
      {{"demo", "5", "50", "2"}, vortigen_request::wrong_count},
      {{"demo", "5", "50", "2", "2"}, vortigen_request::generate},
      {{"-a", "5", "50", "2", "2"}, vortigen_request::generate},
  };
  for (const auto& c : cases) {
    const vortigen_arguments arguments = parse(c.arguments);
    EXPECT_EQ(arguments.request, c.request)
        << ::testing::PrintToString(std::vector<const char*>(c.arguments));
  }
}

// The sixth and seventh words are each compared with the options, in either order, and an unknown
// word there is ignored without hiding the other. Counts are not validated at this stage: "x" is
// kept as 0 and " -3" as -3. The file name is the name plus ".zel", even for an empty name.
TEST(command_line, five_arguments_give_name_counts_options_and_file_name) {
  const struct {
    std::initializer_list<const char*> arguments;
    const char* name;
    int states, density, inputs, outputs;
    bool alone, graph_only;
    const char* file_name;
  } cases[] = {
      {{"demo", "5", "50", "2", "2"}, "demo", 5, 50, 2, 2, false, false, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "-a"}, "demo", 5, 50, 2, 2, true, false, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "-go"}, "demo", 5, 50, 2, 2, false, true, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "-go", "-a"}, "demo", 5, 50, 2, 2, true, true, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "foo", "-go"}, "demo", 5, 50, 2, 2, false, true, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "-a", "-a"}, "demo", 5, 50, 2, 2, true, false, "demo.zel"},
      // Eight arguments or more: no option counts.
      {{"demo", "5", "50", "2", "2", "-a", "-go", "extra"},
       "demo",
       5,
       50,
       2,
       2,
       false,
       false,
       "demo.zel"},
      {{"demo", "5", "50", "2", "2", "foo"}, "demo", 5, 50, 2, 2, false, false, "demo.zel"},
      {{"demo", "5", "50", "2", "2", "-A"}, "demo", 5, 50, 2, 2, false, false, "demo.zel"},
      {{"dir/demo", "4", "50", "2", "2"}, "dir/demo", 4, 50, 2, 2, false, false, "dir/demo.zel"},
      {{"demo", "x", "50", "2", "2"}, "demo", 0, 50, 2, 2, false, false, "demo.zel"},
      {{"100% @x", " -3", "+50", "2abc", "0x5"},
       "100% @x",
       -3,
       50,
       2,
       0,
       false,
       false,
       "100% @x.zel"},
      {{"", "1", "2", "3", "4"}, "", 1, 2, 3, 4, false, false, ".zel"},
  };
  for (const auto& c : cases) {
    const vortigen_arguments a = parse(c.arguments);
    const std::string context = ::testing::PrintToString(std::vector<const char*>(c.arguments));
    EXPECT_EQ(a.request, vortigen_request::generate) << context;
    EXPECT_EQ(a.name, c.name) << context;
    EXPECT_EQ(a.states, c.states) << context;
    EXPECT_EQ(a.density, c.density) << context;
    EXPECT_EQ(a.inputs, c.inputs) << context;
    EXPECT_EQ(a.outputs, c.outputs) << context;
    EXPECT_EQ(a.alone, c.alone) << context;
    EXPECT_EQ(a.graph_only, c.graph_only) << context;
    EXPECT_EQ(a.file_name, c.file_name) << context;
  }
}

// A state count of zero or less, "x" included, ends with status 0 and no text at all, unlike a
// wrong number of words, which ends with status 1.
TEST(command_line, run_shows_each_answer_and_ends_with_its_status) {
  ASSERT_TRUE(kDisplayUnset);
  const struct {
    std::initializer_list<const char*> arguments;
    int status;
    std::string run_lines;     // written by the run itself
    std::string window_lines;  // written by the windows' fallback
  } cases[] = {
      {{}, 0, "A faire ...\n", ""},
      {{"-v"}, 0, "", vortigen_version_text() + "\n"},
      {{"-v", "1", "2", "3", "4", "5"}, 0, "", vortigen_version_text() + "\n"},
      {{"-h", "1", "2", "3"}, 0, "", vortigen_english_help() + "\n"},
      {{"-aide"}, 0, "", vortigen_french_help() + "\n"},
      {{"-H"}, 1, "", vortigen_wrong_count_text() + "\n"},
      {{"demo", "5", "50"}, 1, "", vortigen_wrong_count_text() + "\n"},
      {{"demo", "0", "50", "2", "2"}, 0, "", ""},
      {{"demo", "x", "50", "2", "2"}, 0, "", ""},
      {{"demo", "-4", "50", "2", "2", "-go"}, 0, "", ""},
  };
  for (const auto& c : cases) {
    const std::vector<const char*> argv = command(c.arguments);
    std::ostringstream run_lines;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run_vortigen(static_cast<int>(argv.size()), argv.data(), run_lines);
    // Both captures are closed before the first expectation, because gtest reports failures on
    // standard output and would otherwise lose them in the captured text. The next round also
    // needs them closed, as gtest allows one capture per stream at a time.
    const std::string window_lines = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string context = ::testing::PrintToString(argv);
    EXPECT_EQ(status, c.status) << context;
    EXPECT_EQ(run_lines.str(), c.run_lines) << context;
    EXPECT_EQ(window_lines, c.window_lines) << context;
    EXPECT_EQ(out, "") << context;
  }
}

}  // namespace
}  // namespace zel
