/*
 * Feeds zel texts to the loader and checks the container that comes back, the messages on the
 * error stream, the line on standard output and the trace left in the .log file beside the input.
 * The texts come mainly from current_file and v0_file, are stored in a scratch_dir and go through
 * load_text or load; the last group drives class_zel_parser and its scanner directly on string
 * streams. The parser in use is the global pzel_parser, set while a class_zel_parser lives, so it
 * must be null again after a load whether or not that load succeeded.
 */
#include "reader/parse_zel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>

#include "reader/reader_test_support.h"
#include "reader/scanner.h"

namespace zel {
namespace {

using testing_support::file_exists;
using testing_support::load;
using testing_support::load_text;
using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;

// The order is that of the grammar and gives the index into current_file's bodies: 0 is Type:, 6
// is Run:, 11 is Star: and 12 is Transition:.
const char* const kSections[] = {
    "Type:",     "Input:",    "Sensor:", "Output:", "Local:", "Variable:",  "Run:",
    "Function:", "Constant:", "Pre:",    "Action:", "Star:",  "Transition:"};

// A current-form file: the header, then the thirteen sections, section k
// holding bodies[k] (empty when absent).
String current_file(const String& header, const std::vector<String>& bodies = {}) {
  // Bodies are matched by position, so reaching a late section takes an empty string for each one
  // skipped: the states need eleven entries before them. The last section ends in ";\n\n", one
  // line end more than put_zel writes, which matters when a text is compared with its rewritten
  // form.
  String text = header + "\n\n";
  for (std::size_t k = 0; k < 13; ++k) {
    text += String(kSections[k]) + "\n";
    if (k < bodies.size()) text += bodies[k];
    text += ";\n\n";
  }
  return text;
}

// The oldest header form: inputs, outputs, locals and runs only.
String v0_file(const String& model, const String& stars = "", const String& transitions = "") {
  // The model is pasted in as it stands, so both a number such as "0" and a keyword such as
  // "basic_model:" fit. With no arguments after it, the file has no states and no transitions and
  // still loads.
  return "Name: m : " + model + ";\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n;\nStar:\n" + stars +
         ";\nTransition:\n" + transitions + ";\n";
}

// A line end at the very end adds no empty line, so back() is the last line with text in a log or
// in the messages.
list_String lines_of(const String& text) {
  list_String lines;
  std::istringstream in(text);
  for (String line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---------------------------------------------------------------- syntax errors

TEST(parse_zel, syntax_errors_stop_the_load_with_their_message) {
  // A file that is valid by itself, so that the error in the case built from it comes from the one
  // word appended.
  const String complete = current_file("Name: demo : basic_model:;", {"bool\n"});
  struct error_case {
    const char* name;
    String text;
    String message;
  };
  // The messages name the first token that does not fit, which may stand after the real gap: a
  // header without its semicolon is reported at Type: on the next line. Bytes no token takes are
  // passed over, so a file made of nothing else gives the same message as an empty one. "Input:"
  // is read as the keyword even where a signal's name is due.
  const std::vector<error_case> cases = {
      {"empty file", "", "syntax error, unexpected $end, expecting NAME_TOKEN"},
      {"only bytes no token takes", "\r\n+=!\x01\xff",
       "syntax error, unexpected $end, expecting NAME_TOKEN"},
      {"header only", "Name: demo : basic_model:;",
       "syntax error, unexpected $end, expecting TYPE_TOKEN or INPUT_TOKEN"},
      {"header without its semicolon", "Name: demo : basic_model:\nType:\nbool\n;\n",
       "syntax error, unexpected TYPE_TOKEN, expecting POINT_VIRGULE_TOKEN"},
      {"module name of digits", "Name: 12 : basic_model:;",
       "syntax error, unexpected NUMBER_TOKEN, expecting WORD_TOKEN"},
      {"word as model", "Name: demo : basic;", "syntax error, unexpected WORD_TOKEN"},
      {"word after the last section", complete + "extra\n",
       "syntax error, unexpected WORD_TOKEN, expecting $end"},
      {"signal named like a keyword stem",
       current_file("Name: demo : basic_model:;", {"bool\n", "Input: bool\n"}),
       "syntax error, unexpected INPUT_TOKEN, expecting VIRGULE_TOKEN or POINT_VIRGULE_TOKEN"},
      {"state without its name", v0_file("0", "NS: 1 2\n"),
       "syntax error, unexpected NUMBER_TOKEN, expecting STRING_TOKEN"},
      {"transition cut before its slash", v0_file("0", "", "From: 0 To: 0 By: : 1 1 \"1\"\n"),
       "syntax error, unexpected POINT_VIRGULE_TOKEN, expecting SLASH_TOKEN"},
      {"body missing", "Name: m : 0;\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n;\n",
       "syntax error, unexpected $end, expecting STAR_TOKEN or ENCAPSULATION_TOKEN"},
  };
  for (const error_case& c : cases) {
    scratch_dir dir;
    const auto r = load_text(dir, c.text);
    EXPECT_EQ(r.container, nullptr) << c.name;
    // The whole error text is compared, so one syntax error gives exactly two lines, the parser's
    // and then the loader's, with no recovery and no second error.
    EXPECT_EQ(r.err, c.message + "\nERROR about loading file : " + (dir / "in.zel") + "\n")
        << c.name;
    EXPECT_EQ(r.out, "reading " + (dir / "in.zel") + "\n") << c.name;
    EXPECT_EQ(pzel_parser, nullptr) << c.name;
  }
}

// Every cut of a complete file either still loads (cuts in the trailing
// blanks) or ends with a syntax error and no container; never anything else.
TEST(parse_zel, every_truncation_fails_cleanly) {
  const String complete = read_file(String(ZEL_READER_TEST_DATA) + "/current_form.zel");
  // This semicolon closes the transitions. substr(0, n) holds it only when n is greater than its
  // position: with the semicolon at 10, n = 10 cuts it off and must fail, while n = 11 keeps it
  // and must load.
  const std::size_t last_semicolon = complete.rfind(';');
  scratch_dir dir;
  for (std::size_t n = 0; n < complete.size(); ++n) {
    const auto r = load_text(dir, complete.substr(0, n));
    if (n > last_semicolon) {
      EXPECT_NE(r.container, nullptr) << n;
      continue;
    }
    ASSERT_EQ(r.container, nullptr) << n;
    const list_String lines = lines_of(r.err);
    // A cut right after the constants reads as an older header without
    // actions, which announces its action table before the error shows.
    ASSERT_GE(lines.size(), 2u) << n;
    EXPECT_EQ(lines.back(), "ERROR about loading file : " + (dir / "in.zel")) << n;
    // Searching backwards from position 0 can match only at the start, so this checks how the line
    // begins. What follows depends on where the cut fell.
    EXPECT_EQ(lines[lines.size() - 2].rfind("syntax error, unexpected ", 0), 0u)
        << n << ": " << r.err;
  }
}

// ---------------------------------------------------------------- files and the log

TEST(parse_zel, missing_file_leaves_an_empty_log) {
  scratch_dir dir;
  // The log is created before the input turns out to be missing, unlike the cases further down,
  // where a name that designates something other than a regular file gets no log.
  const auto r = load(dir / "absent.zel");
  EXPECT_EQ(r.container, nullptr);
  EXPECT_EQ(r.err, "FILE NOT FOUND !\n");
  EXPECT_EQ(r.out, "reading " + (dir / "absent.zel") + "\n");
  EXPECT_TRUE(file_exists(dir / "absent.zel.log"));
  EXPECT_EQ(read_file(dir / "absent.zel.log"), "");
  EXPECT_EQ(pzel_parser, nullptr);
}

TEST(parse_zel, log_of_a_small_file_starts_and_ends_with_the_rules_reduced) {
  scratch_dir dir;
  const auto r = load_text(dir, current_file("Name: demo : basic_model:;", {"bool\n"}));
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.err, "");
  const list_String log = lines_of(read_file(dir / "in.zel.log"));
  // Guards the iterator arithmetic and the access to the last but one line below. The lines follow
  // the order of reductions, inner parts first: the name, the model and the type's word come
  // before the list that holds them, and rule 1, the whole file, comes last. A second number, as
  // in "3,2", is the alternative taken within the rule.
  ASSERT_GE(log.size(), 7u);
  const list_String first(log.begin(), log.begin() + 5);
  EXPECT_EQ(first, (list_String{"9 --> demo", "3,2 --> basic_model:", "9 --> bool",
                                "8,2 --> liste types a un element",
                                "4 --> definition de la liste des types"}));
  EXPECT_EQ(log[log.size() - 2], "32 --> corps cree");
  EXPECT_EQ(log.back(), "1 --> synccharts cree");
  EXPECT_EQ(dir.entries(), (list_String{"in.zel", "in.zel.log"}));
}

// An old log is replaced, not extended.
TEST(parse_zel, log_is_emptied_before_the_load) {
  scratch_dir dir;
  // The first load gives the reference log. The filler written over it is far longer than that, so
  // a log opened without being emptied would keep a tail of '#' and differ.
  ASSERT_NE(load_text(dir, v0_file("0")).container, nullptr);
  const String fresh = read_file(dir / "in.zel.log");
  write_file(dir / "in.zel.log", String(100000, '#'));
  ASSERT_NE(load(dir / "in.zel").container, nullptr);
  EXPECT_EQ(read_file(dir / "in.zel.log"), fresh);
}

TEST(parse_zel, carriage_returns_go_to_the_log_and_do_not_disturb_the_parse) {
  const String lf = current_file("Name: demo : basic_model:;", {"bool\n", "I0: bool\n"});
  String crlf;
  // Doubles the line ends in memory instead of relying on text mode, which changes nothing on this
  // platform.
  for (char c : lf) crlf += c == '\n' ? String("\r\n") : String(1, c);
  scratch_dir dir;
  const auto with_lf = load_text(dir, lf, "lf.zel");
  const auto with_crlf = load_text(dir, crlf, "crlf.zel");
  ASSERT_NE(with_lf.container, nullptr);
  ASSERT_NE(with_crlf.container, nullptr) << with_crlf.err;
  EXPECT_EQ(testing_support::written(*with_crlf.container, dir, "demo"),
            testing_support::written(*with_lf.container, dir, "demo"));
  // The scanner copies each byte no token takes to the log, so the log holds as many carriage
  // returns as the input. The first one follows the header's semicolon, so the two trace lines for
  // the header come out unbroken.
  const String log = read_file(dir / "crlf.zel.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), std::count(crlf.begin(), crlf.end(), '\r'));
  EXPECT_EQ(log.find("9 --> demo\n3,2 --> basic_model:\n"), 0u);
}

// The loader writes its trace straight into the log file's buffer; any other
// stream gets it through the stream. Both must hold the same bytes in the same
// order: lines longer than a buffer block, the bytes the scanner copies in
// between, and many blocks' worth of lines.
TEST(parse_zel, log_file_holds_the_same_trace_as_any_stream) {
  String stars;
  String transitions;
  for (int i = 0; i < 3000; ++i) {
    stars += "NS: \"s" + std::to_string(i) + "\" " + std::to_string(i) + ".5 2 : -1 :  ,\n";
    transitions += "From: " + std::to_string(i) + " To: 0 By: 1,2 : 0.25 1 0 \"I0\" / 0,\n";
  }
  // These two strings are traced as single lines of about 100000 and 70000 bytes, the long lines
  // the test needs, while the 3000 entries before them supply the many short ones.
  stars += "FS: \"last\" 1 1 : 0 \"" + String(100000, 'r') + "\" : 0\n";
  transitions += "From: -1 To: 0 By: : 0 0 0 \"" + String(70000, 'x') + "\" / \n";
  const String lf =
      current_file("Name: demo : basic_model:;",
                   {"bool\n", "I0: bool\n", "", "O0: bool\n", "", "", "\"dir/f.zel\": m\n", "", "",
                    "", "\"O0\"\n", stars, transitions});
  String text;
  for (char c : lf) text += c == '\n' ? String("\r\n") : String(1, c);

  scratch_dir dir;
  const auto r = load_text(dir, text);
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->nbr_transitions(), 3001);

  // The reference trace: the same text is parsed from memory with tracing on. The scanner and
  // parse() must be given the same log stream, or the carriage returns copied by the one would not
  // fall between the trace lines of the other.
  std::istringstream in(text);
  std::ostringstream log;
  zelFlexLexer scanner(&in, &log);
  class_zel_parser p;
  p.def_scanner(&scanner);
  ASSERT_EQ(p.parse(log, 1), 0);
  // A plain truth test, since a failed EXPECT_EQ would print both texts, more than a megabyte
  // each.
  EXPECT_TRUE(read_file(dir / "in.zel.log") == log.str());
  EXPECT_GT(log.str().size(), 1000000u);
}

TEST(parse_zel, zero_bytes_are_kept_in_strings_and_logged_elsewhere) {
  // The length is given because a construction from the literal alone would stop at the zero byte.
  const String receptivity("a\0b", 3);
  // One zero byte stands inside a string and one after the last section. The first belongs to the
  // receptivity, the second is copied to the log as a byte no token takes. The rewritten file is
  // compared without the last two bytes of this text: that zero byte and the extra line end from
  // current_file.
  const String text =
      current_file("Name: demo : basic_model:;",
                   {"bool\n", "", "", "", "", "", "", "", "", "", "", "NS: \"s\" 1 1 : -1 :  \n",
                    "From: -1 To: 0 By: : 0 0 0 \"" + receptivity + "\" / \n"}) +
      String("\0", 1);
  scratch_dir dir;
  const auto r = load_text(dir, text);
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->receptivite_transition(0), receptivity);
  // Written back byte for byte, the zero byte after the last section aside.
  EXPECT_EQ(testing_support::written(*r.container, dir, "demo"), text.substr(0, text.size() - 2));
  const String log = read_file(dir / "in.zel.log");
  EXPECT_NE(log.find(String("47 --> \"a\0b\"\n", 13)), String::npos);
  EXPECT_EQ(log.substr(log.size() - 1), String("\0", 1));
}

// The line appears once the list of runs is reduced from its first element and before rule 14
// takes the list. A single run in the short form, without a separate file name, is enough to bring
// it out.
TEST(parse_zel, regle_finie_is_logged_after_a_single_run) {
  scratch_dir dir;
  const auto r = load_text(
      dir,
      "Name: m : 0;\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n\"p/f\": m\n;\nEncapsulation: ;\n");
  ASSERT_NE(r.container, nullptr) << r.err;
  const String log = read_file(dir / "in.zel.log");
  EXPECT_NE(log.find("16 --> creation d'un run (syntaxe desuette)\n15,2 --> liste run a un "
                     "element\nREGLE FINIE\n14 --> definition de la liste des runs\n"),
            String::npos)
      << log;
}

// ---------------------------------------------------------------- names that read nothing

TEST(parse_zel, a_directory_is_not_a_file) {
  // The refusal comes before the log is opened, so neither sub.zel.log nor anything inside the
  // directory may appear.
  scratch_dir dir;
  ASSERT_EQ(::mkdir((dir / "sub.zel").c_str(), 0755), 0);
  const auto r = load(dir / "sub.zel");
  EXPECT_EQ(r.container, nullptr);
  EXPECT_EQ(r.err, "FILE NOT FOUND !\n");
  EXPECT_EQ(dir.entries(), (list_String{"sub.zel"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "sub.zel"));
}

TEST(parse_zel, an_empty_name_creates_no_log) {
  scratch_dir dir;
  const String previous = std::filesystem::current_path().string();
  // With an empty name the log would be called ".log" in the current directory, so the load runs
  // inside an empty scratch directory where such a file would show. The previous directory is
  // restored before the checks, so that a failure cannot leave later tests in a directory about to
  // go.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const auto r = load("");
  ASSERT_EQ(::chdir(previous.c_str()), 0);
  EXPECT_EQ(r.container, nullptr);
  EXPECT_EQ(r.err, "FILE NOT FOUND !\n");
  EXPECT_TRUE(dir.entries().empty());
}

// The system would stop the name at the zero byte, and the log's name would
// then be the very file to read.
TEST(parse_zel, a_name_with_a_zero_byte_is_refused) {
  scratch_dir dir;
  const String text = v0_file("0");
  write_file(dir / "in.zel", text);
  // The explicit length of 7 keeps the zero byte in the name. Comparing the input afterwards
  // matters as much as the refusal, since opening the log would have emptied it.
  const auto r = load(dir / String("in.zel\0", 7));
  EXPECT_EQ(r.container, nullptr);
  EXPECT_EQ(r.err, "FILE NOT FOUND !\n");
  EXPECT_EQ(read_file(dir / "in.zel"), text);
  EXPECT_EQ(dir.entries(), (list_String{"in.zel"}));
}

// Only a regular file is read. Anything else is refused at once, as a missing
// file is, and gets no log: a named pipe nobody writes would block the load
// for ever, /dev/zero would feed it without end, and the log would land
// beside a device. An alarm ends the test should a load block.
TEST(parse_zel, what_is_not_a_regular_file_is_not_found) {
  struct input_case {
    const char* name;
    std::function<String(const scratch_dir&)> prepare;  // the name to load
  };
  const std::vector<input_case> cases = {
      {"named pipe",
       [](const scratch_dir& d) {
         EXPECT_EQ(::mkfifo((d / "in.zel").c_str(), 0644), 0);
         return d / "in.zel";
       }},
      {"symbolic link to a named pipe",
       [](const scratch_dir& d) {
         EXPECT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
         // A relative target is resolved from the link's own directory, so "pipe" is the one made
         // just above.
         EXPECT_EQ(::symlink("pipe", (d / "in.zel").c_str()), 0);
         return d / "in.zel";
       }},
      {"symbolic link to /dev/zero",
       [](const scratch_dir& d) {
         EXPECT_EQ(::symlink("/dev/zero", (d / "in.zel").c_str()), 0);
         return d / "in.zel";
       }},
      {"/dev/zero", [](const scratch_dir&) { return String("/dev/zero"); }},
      {"/dev/null", [](const scratch_dir&) { return String("/dev/null"); }},
  };
  for (const input_case& c : cases) {
    scratch_dir dir;
    const String name = c.prepare(dir);
    // Taken after prepare, so the pipes and links it made count as present and only what the load
    // adds makes a difference.
    const list_String before = dir.entries();
    // Outside the scratch directory a file such as /dev/null.log may already exist; its presence
    // is then no fault of the load, and the check is skipped.
    const bool device_log_before = file_exists(name + ".log");
    ::alarm(60);
    const auto r = load(name);
    ::alarm(0);
    EXPECT_EQ(r.container, nullptr) << c.name;
    EXPECT_EQ(r.err, "FILE NOT FOUND !\n") << c.name;
    EXPECT_EQ(r.out, "reading " + name + "\n") << c.name;
    EXPECT_EQ(dir.entries(), before) << c.name;
    if (!device_log_before) {
      EXPECT_FALSE(file_exists(name + ".log")) << c.name;
    }
  }
}

// A token longer than the scanner's limit ends the load with a syntax error,
// wherever it stands; the parser sees no token after it.
TEST(parse_zel, token_longer_than_the_limit_is_a_syntax_error) {
  const std::size_t limit = 30000;
  // The limit is shared by the whole process, so it is lowered for these cases alone and the
  // previous value put back before the last load.
  const std::size_t previous = set_max_token_bytes(limit);
  // Just past the limit: the name has 30001 bytes, and the string 30002 once its two quotes are
  // counted.
  const String long_name(limit + 1, 'n');
  const String long_string = "\"" + String(limit, 'r') + "\"";
  const String cases[] = {
      current_file("Name: " + long_name + " : basic_model:;", {"bool\n"}),
      current_file("Name: demo : basic_model:;",
                   {"bool\n", "", "", "", "", "", "", "", "", "", "", "NS: \"s\" 1 1 : -1 :  \n",
                    "From: -1 To: 0 By: : 0 0 0 " + long_string + " / \n"}),
      // A string never closed, with a whole automaton after its quote.
      "Name: demo : basic_model:; \"" + current_file("Name: demo : basic_model:;", {"bool\n"}) +
          String(limit, ' '),
  };
  // In the third text no further quote follows the opening one, so the automaton inside belongs to
  // the unfinished string. It must not be parsed as a file of its own, and the blanks take the
  // token past the limit.
  for (const String& text : cases) {
    scratch_dir dir;
    const auto r = load_text(dir, text);
    EXPECT_EQ(r.container, nullptr);
    EXPECT_EQ(r.err, "syntax error, token longer than 30000 bytes\nERROR about loading file : " +
                         (dir / "in.zel") + "\n");
    EXPECT_TRUE(file_exists(dir / "in.zel.log"));
  }
  set_max_token_bytes(previous);
  // The same file loads under the default limit.
  scratch_dir dir;
  const auto r = load_text(dir, cases[1]);
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->receptivite_transition(0), String(limit, 'r'));
}

// Running out of memory ends the load with its message and no container, not
// the process. Run in a child process whose address space is limited to a
// little more than it already uses (not under the address sanitizer, which
// cannot run within such a limit).
TEST(parse_zel, running_out_of_memory_ends_the_load_not_the_process) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run within an address space limit";
#else
  scratch_dir dir;
  // Some 170 MB of states in memory, from a 6 MB file.
  const int states = 400000;
  String stars;
  // The short state form, without run or actions, keeps the file small compared with the memory
  // its states take.
  for (int i = 0; i < states; ++i) stars += i + 1 < states ? "NS: \"s\" 1 1,\n" : "NS: \"s\" 1 1\n";
  write_file(dir / "in.zel",
             current_file("Name: demo : basic_model:;",
                          {"bool\n", "", "", "", "", "", "", "", "", "", "", stars}));
  // The address space limit cannot be raised again without privilege once the hard limit is
  // lowered, so a child takes it and the test program keeps its own.
  const pid_t child = ::fork();
  if (child == 0) {
    // Both descriptors are redirected before the limit is set. The parent later reads the messages
    // from the err file, and the exit codes tell the outcomes apart: 4, 5 and 6 for a failed
    // preparation, 3 for a load that succeeded, 0 for the expected null.
    const int err = ::open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open("/dev/null", O_WRONLY);
    if (err < 0 || out < 0 || ::dup2(err, 2) < 0 || ::dup2(out, 1) < 0) ::_exit(4);
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(5);
    std::fclose(statm);
    rlimit limit{};
    // The first field of statm is the size of the address space in pages. The limit is that size
    // in bytes plus 32 << 20, or 32 MB, enough to start the load but well short of what the states
    // need.
    limit.rlim_cur = limit.rlim_max =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (32 << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(6);
    // The child leaves through _exit, which runs no destructors and no exit handlers; the scratch
    // directory and the test framework's state belong to the parent, which still needs them.
    zel_tpen_fichier* loaded = parse(dir / "in.zel");
    ::_exit(loaded == nullptr ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so this check separates a crash from a load that
  // ended in an orderly way.
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(dir / "err"),
            "memory exhausted\nERROR about loading file : " + (dir / "in.zel") + "\n");
#endif
}

// ---------------------------------------------------------------- where the log may not go

struct unusable_log_case {
  const char* name;
  // Returns nothing, because the ASSERT macros used in these functions need a void function. One
  // that fails leaves the lambda only, and the test goes on with the load.
  std::function<void(const scratch_dir&)> prepare;
};

TEST(parse_zel, load_goes_on_without_a_log_it_must_not_write) {
  const String text = v0_file("0", "NS: \"s\" 1 1\n");
  // In each case something already stands under the log's name. Opening it for writing would
  // change or create a file elsewhere, block, or fail; the load must do without the log and still
  // give its container.
  const std::vector<unusable_log_case> cases = {
      {"symbolic link to another file",
       [](const scratch_dir& d) {
         write_file(d / "victim", "keep me");
         ASSERT_EQ(::symlink((d / "victim").c_str(), (d / "in.zel.log").c_str()), 0);
       }},
      {"dangling symbolic link",
       [](const scratch_dir& d) {
         ASSERT_EQ(::symlink((d / "created_elsewhere").c_str(), (d / "in.zel.log").c_str()), 0);
       }},
      {"directory",
       [](const scratch_dir& d) { ASSERT_EQ(::mkdir((d / "in.zel.log").c_str(), 0755), 0); }},
      {"named pipe nobody reads",
       [](const scratch_dir& d) { ASSERT_EQ(::mkfifo((d / "in.zel.log").c_str(), 0644), 0); }},
      {"hard link to the file read",
       [](const scratch_dir& d) {
         // The input and its log are here the same file under two names, so emptying the log would
         // erase the text before it is read.
         ASSERT_EQ(::link((d / "in.zel").c_str(), (d / "in.zel.log").c_str()), 0);
       }},
      {"hard link to another file",
       [](const scratch_dir& d) {
         write_file(d / "victim", "keep me");
         ASSERT_EQ(::link((d / "victim").c_str(), (d / "in.zel.log").c_str()), 0);
       }},
  };
  for (const unusable_log_case& c : cases) {
    scratch_dir dir;
    write_file(dir / "in.zel", text);
    c.prepare(dir);
    const list_String before = dir.entries();
    const auto r = load(dir / "in.zel");
    ASSERT_NE(r.container, nullptr) << c.name << ": " << r.err;
    EXPECT_EQ(r.container->nbr_etats(), 1) << c.name;
    // Only the start is compared, since the reason after the colon differs from case to case.
    EXPECT_EQ(r.err.rfind("WARNING: cannot create the log file " + (dir / "in.zel.log") + ": ", 0),
              0u)
        << c.name << ": " << r.err;
    EXPECT_EQ(read_file(dir / "in.zel"), text) << c.name;
    // An unchanged listing also shows that the dangling link's target, created_elsewhere, was not
    // created.
    EXPECT_EQ(dir.entries(), before) << c.name;
    if (file_exists(dir / "victim")) {
      EXPECT_EQ(read_file(dir / "victim"), "keep me");
    }
  }
}

// ---------------------------------------------------------------- older forms and values

TEST(parse_zel, numeric_models) {
  // A positive number gives the model plus one, while 0 and -1 stand for themselves: "1" is model
  // 2 and "3" is model 4. Model 1 therefore has no number and can be named by its keyword only.
  // The largest int wraps round to INT_MIN instead of being refused.
  const std::vector<std::pair<String, int>> models = {
      {"-1", -1}, {"0", 0}, {"1", 2}, {"2", 3}, {"3", 4}, {"2147483647", INT_MIN},
  };
  for (const auto& [text, model] : models) {
    scratch_dir dir;
    const auto r = load_text(dir, v0_file(text));
    ASSERT_NE(r.container, nullptr) << text << ": " << r.err;
    EXPECT_EQ(r.container->mon_modele(), model) << text;
  }
  // The keywords map straight to 0 to 3, without the shift that numbers get, and the oldest header
  // takes them too.
  const std::vector<std::pair<String, int>> keywords = {{"basic_model:", 0},
                                                        {"par_automata_model:", 1},
                                                        {"light_esterel_model:", 2},
                                                        {"synccharts_model:", 3}};
  for (const auto& [text, model] : keywords) {
    scratch_dir dir;
    const auto r = load_text(dir, v0_file(text));
    ASSERT_NE(r.container, nullptr) << text << ": " << r.err;
    EXPECT_EQ(r.container->mon_modele(), model) << text;
  }
}

TEST(parse_zel, header_without_pre_and_action_builds_actions_from_outputs) {
  // B comes before A, so the checks below also show that the actions keep the order of the outputs
  // instead of being sorted.
  String text = current_file("Name: old : basic_model:;", {"", "", "", "B: bool,\nA: int\n"});
  // Drop the "Pre:" and "Action:" sections.
  const std::size_t pre = text.find("Pre:");
  // Erases from "Pre:" up to but not including "Star:", so both sections go with their semicolons
  // and the states follow the constants directly.
  text.erase(pre, text.find("Star:") - pre);
  scratch_dir dir;
  const auto r = load_text(dir, text);
  ASSERT_NE(r.container, nullptr) << r.err;
  // The message goes to the error stream although the load succeeds, so error text alone does not
  // mean a failure.
  EXPECT_EQ(r.err, "Construction de la table des actions a partir de celle des outputs...\n");
  ASSERT_EQ(r.container->nbr_actions(), 2);
  EXPECT_EQ(r.container->action(0), "B");
  EXPECT_EQ(r.container->action(1), "A");
  EXPECT_EQ(r.container->nbr_pres(), 0);
}

TEST(parse_zel, encapsulated_body) {
  scratch_dir dir;
  // "Encapsulation:" takes the place of both Star: and Transition:, and the container is then
  // marked as encapsulated with empty tables. The number 3 in the header is read as model 4.
  const auto r = load_text(
      dir, "Name: m : 3;\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n;\nEncapsulation:\n;\n");
  ASSERT_NE(r.container, nullptr) << r.err;
  EXPECT_EQ(r.container->encapsulated(), 1);
  EXPECT_EQ(r.container->nbr_etats(), 0);
  EXPECT_EQ(r.container->nbr_transitions(), 0);
  EXPECT_EQ(r.container->mon_modele(), 4);
}

TEST(parse_zel, legacy_run_declarations) {
  struct run_case {
    String entry;
    String path, file, module;
  };
  // Without a separate file name the quoted path is split at its last slash: "dir/sub/f.zel" gives
  // the path dir/sub and the file f.zel. With no slash the whole text is the path and the file is
  // empty, and "/f.zel" leaves an empty path. When a file name is given, as in "p/q": f: m, the
  // path is not split.
  const std::vector<run_case> cases = {
      {"\"dir/sub/f.zel\": m", "dir/sub", "f.zel", "m"},
      {"\"plain\": m", "plain", "", "m"},
      {"\"/f.zel\": m", "", "f.zel", "m"},
      {"\"a/b/\": m", "a/b", "", "m"},
      {"\"p/q\": f: m", "p/q", "f", "m"},
  };
  for (const run_case& c : cases) {
    scratch_dir dir;
    const auto r = load_text(dir, "Name: m : 0;\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n" +
                                      c.entry + "\n;\nEncapsulation:\n;\n");
    ASSERT_NE(r.container, nullptr) << c.entry << ": " << r.err;
    ASSERT_EQ(r.container->nbr_progs_externes(), 1) << c.entry;
    EXPECT_EQ(r.container->chemin_prog_externe(0), c.path) << c.entry;
    EXPECT_EQ(r.container->nom_fichier_prog_externe(0), c.file) << c.entry;
    EXPECT_EQ(r.container->nom_module_prog_externe(0), c.module) << c.entry;
  }
}

TEST(parse_zel, short_states_and_transitions_without_kind_or_priority) {
  scratch_dir dir;
  // A state may stop after its position and then has run -1, no renaming and no actions. A
  // transition without Type: gets kind 0, and one without a number before its receptivity gets
  // priority 0; in the third one, the 4 after the position 1 1 is the priority.
  const auto r = load_text(dir, v0_file("2", "NS: \"a\" 1 2,\nFS: \"b\" 3.5 1.\n",
                                        "From: -1 To: 0 By: : 0 0 \"1\" /,\n"
                                        "From: 0 To: 1 Type: 2 By: : 1 1 \"x\" / 0,\n"
                                        "From: 1 To: 0 By: : 1 1 4 \"y\" /\n"));
  ASSERT_NE(r.container, nullptr) << r.err;
  ASSERT_EQ(r.container->nbr_etats(), 2);
  const zel_tpen_etat* s = r.container->ma_table_etats();
  EXPECT_EQ(s[0].mon_type(), 1);
  EXPECT_EQ(s[1].mon_type(), 2);
  EXPECT_EQ(s[0].mon_ident_run(), -1);
  EXPECT_EQ(s[0].mes_renomages_param_run(), "");
  EXPECT_TRUE(s[0].mes_actions().empty());
  EXPECT_EQ(s[1].ma_posx(), 3.5);
  // "1." does not end in a digit: its value is 0.
  EXPECT_EQ(s[1].ma_posy(), 0.0);
  ASSERT_EQ(r.container->nbr_transitions(), 3);
  const zel_tpen_transition* t = r.container->ma_table_transitions();
  EXPECT_EQ(t[0].mon_type_trans(), 0);
  EXPECT_EQ(t[0].ma_priorite(), 0);
  EXPECT_EQ(t[1].mon_type_trans(), 2);
  EXPECT_EQ(t[1].ma_priorite(), 0);
  EXPECT_EQ(t[1].mes_actions(), list_int{0});
  EXPECT_EQ(t[2].mon_type_trans(), 0);
  EXPECT_EQ(t[2].ma_priorite(), 4);
}

// Identifiers are stored as read, whatever they designate; the pre and post
// lists take only the transitions whose states exist.
TEST(parse_zel, identifiers_that_designate_nothing_are_kept) {
  scratch_dir dir;
  const auto r = load_text(
      dir, v0_file("3", "NS: \"a\" 1 1 : 7 \"x\\y\" : 1000 -3,\nNS: \"b\" 2 2 : 0 : \n",
                   "From: 99 To: 0 By: : 0 0 \"1\" / 5,\n"
                   "From: 0 To: -7 Type: 9 By: : 0 0 -2 \"1\" /,\n"
                   "From: 0 To: 1 By: : 0 0 \"1\" /,\n"
                   "From: 99999999999999999999 To: -99999999999999999999 By: : 0 0 \"1\" /\n"));
  ASSERT_NE(r.container, nullptr) << r.err;
  const zel_tpen_etat* s = r.container->ma_table_etats();
  EXPECT_EQ(s[0].mon_ident_run(), 7);
  EXPECT_EQ(s[0].mes_actions(), (list_int{1000, -3}));
  // The last transition's downstream number reads as 0 (see below).
  EXPECT_EQ(s[0].mes_transitions_pre(), (list_int{0, 3}));
  // Traced by file order: transition 0 goes from 99 to 0 and joins only the pre list of state 0; 1
  // goes from 0 to -7 and joins only its post list; 2 joins the post list of state 0 and the pre
  // list of state 1. Numbers outside the table are skipped, not refused.
  EXPECT_EQ(s[0].mes_transitions_post(), (list_int{1, 2}));
  EXPECT_EQ(s[1].mes_transitions_pre(), (list_int{2}));
  EXPECT_TRUE(s[1].mes_transitions_post().empty());
  const zel_tpen_transition* t = r.container->ma_table_transitions();
  EXPECT_EQ(t[0].mon_ident_etat_amont(), 99);
  EXPECT_EQ(t[1].mon_ident_etat_aval(), -7);
  EXPECT_EQ(t[1].mon_type_trans(), 9);
  EXPECT_EQ(t[1].ma_priorite(), -2);
  // Out-of-range numbers read as atoi reads them on this platform.
  EXPECT_EQ(t[3].mon_ident_etat_amont(), static_cast<int>(LONG_MAX));
  // The conversion stops at the ends of long and is then cut to int. Where long has 64 bits,
  // LONG_MAX becomes -1 and LONG_MIN becomes 0, which is why the last transition counts as
  // entering state 0.
  EXPECT_EQ(t[3].mon_ident_etat_aval(), static_cast<int>(LONG_MIN));
}

TEST(parse_zel, constants_pres_and_functions) {
  scratch_dir dir;
  const auto r = load_text(
      dir,
      current_file("Name: m : synccharts_model:;",
                   {"", "", "", "", "", "", "", "int f(int,bool),\nbool g()\n",
                    "int N \"1\" c_assign: \"2\" c_assign: \"3\" lustre_assign: \"4\",\nint E\n",
                    "pA A ---,\npB B C\n"}));
  ASSERT_NE(r.container, nullptr) << r.err;
  ASSERT_EQ(r.container->nbr_functions(), 2);
  const zel_declaration_functions& f = r.container->ma_table_functions()[0];
  EXPECT_EQ(f.result(), "int");
  EXPECT_EQ(f.name(), "f");
  EXPECT_EQ(f.arguments(), (list_String{"int", "bool"}));
  EXPECT_TRUE(r.container->ma_table_functions()[1].arguments().empty());
  ASSERT_EQ(r.container->nbr_constants(), 2);
  // The index tells the value's form: 0 is the bare string, 1 comes from c_assign: and 4 from
  // lustre_assign:. An index the file gave no value for reads as an empty string, as 2 does here.
  const zel_declaration_constants& n = r.container->ma_table_constants()[0];
  EXPECT_EQ(n.value(0), "1");
  EXPECT_EQ(n.value(1), "3");  // the later C value wins
  EXPECT_EQ(n.value(4), "4");
  EXPECT_EQ(n.value(2), "");
  ASSERT_EQ(r.container->nbr_pres(), 2);
  // The dashes are stored as the third field like any other text and are not turned into an empty
  // string.
  EXPECT_EQ(r.container->ma_table_pres()[0], zel_declaration_pres("pA", "A", "---"));
  EXPECT_EQ(r.container->ma_table_pres()[1], zel_declaration_pres("pB", "B", "C"));
}

// ---------------------------------------------------------------- the parser object

TEST(class_zel_parser, is_current_while_it_lives) {
  // The constructor makes the object the current parser and the destructor clears it, so a null on
  // both sides of the block also shows that earlier tests left none behind.
  EXPECT_EQ(pzel_parser, nullptr);
  {
    class_zel_parser p;
    EXPECT_EQ(pzel_parser, &p);
    EXPECT_EQ(p.mon_scanner(), nullptr);
    EXPECT_EQ(p.mon_resultat(), nullptr);
  }
  EXPECT_EQ(pzel_parser, nullptr);
}

TEST(class_zel_parser, parses_from_any_stream_and_traces_only_when_asked) {
  // The single short run brings out REGLE FINIE, and the \x01 after the state is a byte no token
  // takes. Both reach the log whatever the debug value, which is what the first round relies on.
  const String text =
      "Name: m : 0;\nInput:\n;\nOutput:\n;\nLocal:\n;\nRun:\n\"p\": m\n;\n"
      "Star:\nNS: \"s\" 1 1 \x01\n;\nTransition:\n;\n";
  for (int debug : {0, 1}) {
    std::istringstream in(text);
    std::ostringstream log;
    zelFlexLexer scanner(&in, &log);
    class_zel_parser p;
    p.def_scanner(&scanner);
    EXPECT_EQ(p.parse(log, debug), 0);
    ASSERT_NE(p.mon_resultat(), nullptr);
    EXPECT_EQ(p.mon_resultat()->nbr_etats(), 1);
    const String trace = log.str();
    if (debug == 0) {
      EXPECT_EQ(trace, "REGLE FINIE\n\x01");
    } else {
      EXPECT_NE(trace.find("15,2 --> liste run a un element\nREGLE FINIE\n"), String::npos);
      // The literal is split because a hexadecimal escape takes as many digits as follow: "\x0135"
      // would be read as one escape, not as the byte 1 before "35".
      EXPECT_NE(trace.find("37 --> 1\n\x01"
                           "35,2 --> genere etat\n"),
                String::npos);
    }
    // The release hands ownership to the caller, so the pointer goes straight into a unique_ptr
    // and the parser no longer holds the container.
    std::unique_ptr<zel_tpen_fichier> taken(p.release_resultat());
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(p.mon_resultat(), nullptr);
  }
}

TEST(class_zel_parser, zelparse_and_zellex_use_the_current_parser) {
  // Without a current parser there is no scanner to ask, and the answer is 0, the same as at the
  // end of the input.
  EXPECT_EQ(zellex(), 0);
  {
    std::istringstream in("Name: m : 0;\n");
    std::ostringstream log;
    zelFlexLexer scanner(&in, &log);
    class_zel_parser p;
    p.def_scanner(&scanner);
    // These two calls use up "Name:" and "m", so zelparse starts at the colon. The tokens are
    // taken from the one scanner that both functions reach through the current parser.
    EXPECT_EQ(zellex(), NAME_CODE);
    EXPECT_EQ(zellex(), WORD_CODE);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zelparse(), 1);  // the rest of the header alone
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "syntax error, unexpected DEUX_POINTS_TOKEN, expecting NAME_TOKEN\n");
    EXPECT_EQ(p.mon_resultat(), nullptr);
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(zelparse(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR in zelparse: no current parser\n");
}

// The length a list may reach by the end of the input, from the share of the
// input read so far: none before 16 MB are read or without the input's extent.
TEST(class_zel_parser, expected_entries_follow_the_share_of_the_input_read) {
  constexpr std::size_t MB = std::size_t{1} << 20;
  struct guess {
    // The first two are in bytes, the last two in list entries. With 16 of 64 MB read and 1000
    // entries so far, 48 MB remain, so 3000 more are expected; an eighth of those, 375, and 64 are
    // added as a margin.
    std::size_t total, read, count, expected;
  };
  const guess cases[] = {
      {64 * MB, 16 * MB - 1, 1000, 0},                   // too little read yet
      {64 * MB, 16 * MB, 0, 0},                          // nothing to go by
      {64 * MB, 16 * MB, 1000, 1000 + 3000 + 375 + 64},  // three times as much to come
      {64 * MB, 64 * MB, 1000, 1000 + 64},               // all read
      {16 * MB, 20 * MB, 1000, 1000 + 64},               // the file grew while read
  };
  for (const guess& g : cases) {
    class_zel_parser p;
    // Without an extent there is no basis for a guess, and 0 is the answer for any count.
    EXPECT_EQ(p.expected_entries(g.count), 0u);
    // The number of bytes read is passed by address, so it must outlive the parser's use of it; g
    // does here. In the last case it exceeds the total, and the rest must count as 0 instead of
    // wrapping round in unsigned arithmetic.
    p.def_input_extent(g.total, &g.read);
    EXPECT_EQ(p.expected_entries(g.count), g.expected)
        << g.total << " " << g.read << " " << g.count;
  }
}

// However the transition list is sized as it grows (doubling, the length the
// input promises, a promise that falls short), the transitions come out whole
// and in file order.
TEST(class_zel_parser, transitions_keep_their_order_however_the_list_grows) {
  constexpr std::size_t MB = std::size_t{1} << 20;
  String transitions;
  constexpr int kCount = 1000;
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) transitions += ",\n";
    // The upstream and downstream states alternate between 0 and 1, and the receptivity carries
    // the number i, so a lost, doubled or displaced transition shows at its place in the list.
    transitions += "From: " + std::to_string(i % 2) + " To: " + std::to_string(1 - i % 2) +
                   " By: : 1 2 0 \"c" + std::to_string(i) + "\" / " + std::to_string(i % 3);
  }
  const String text = current_file(
      "Name: m : basic_model:;", {"", "", "", "", "", "", "", "", "", "", "\"a0\", \"a1\", \"a2\"",
                                  "NS: \"s0\" 1 1, NS: \"s1\" 2 2", transitions + "\n"});
  struct extent {
    std::size_t total, read;
  };
  // With no extent the list grows without a forecast. With 16 of 1024 MB read, 63 times as much
  // seems still to come, so the forecast is far too long. With everything read the forecast is the
  // current count plus 64, which the 1000 transitions outgrow.
  const extent extents[] = {{0, 0}, {1024 * MB, 16 * MB}, {16 * MB, 16 * MB}};
  for (const extent& e : extents) {
    std::istringstream in(text);
    std::ostringstream log;
    zelFlexLexer scanner(&in, &log);
    class_zel_parser p;
    p.def_scanner(&scanner);
    if (e.total != 0) p.def_input_extent(e.total, &e.read);
    ASSERT_EQ(p.parse(log, 1), 0) << e.total;
    const zel_tpen_fichier& c = *p.mon_resultat();
    ASSERT_EQ(c.nbr_transitions(), kCount);
    for (int i = 0; i < kCount; ++i) {
      const zel_tpen_transition& t = c.ma_table_transitions()[static_cast<std::size_t>(i)];
      EXPECT_EQ(t.mon_ident_etat_amont(), i % 2);
      EXPECT_EQ(t.mon_ident_etat_aval(), 1 - i % 2);
      EXPECT_EQ(t.ma_receptivite(), "c" + std::to_string(i));
      EXPECT_EQ(t.mes_actions(), list_int{i % 3});
    }
    // State 0 is upstream of the transitions with an even i, half of the 1000.
    EXPECT_EQ(c.ma_table_etats()[0].mes_transitions_post().size(), std::size_t{kCount / 2});
  }
}

TEST(class_zel_parser, trace_lines) {
  // The second number is left out when it is 1 and shown otherwise, even when negative. A debug
  // value of 0 silences the line and another one, 1 or 7 here, lets it through; an empty text
  // still gives a line.
  std::ostringstream log;
  zel_debuger_law(2, 1, "one", 1, log);
  zel_debuger_law(2, 3, "three", 1, log);
  zel_debuger_law(45, 4, "hidden", 0, log);
  zel_debuger_law(-1, -2, "", 7, log);
  EXPECT_EQ(log.str(), "2 --> one\n2,3 --> three\n-1,-2 --> \n");
}

}  // namespace
}  // namespace zel
