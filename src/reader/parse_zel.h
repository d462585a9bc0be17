// Loading a .zel automaton file: parse(file name) reads the file with the
// scanner of lex.zel and the grammar of parse_zel.y into a new
// zel_tpen_fichier, writing a trace of every reduced grammar rule and every
// byte no token takes into the log file "<file>.log" beside it.
//
// class_zel_parser holds one load: its debug flag, its log stream, its scanner
// and the container being built. The newest parser is the process's current
// parser (pzel_parser), which zelparse() and zellex() use; a parser stops
// being current when it is destroyed, so the pointer never outlives its
// object. Loads run one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string_view>

#include "model/container.h"
#include "util/block_writer.h"
#include "util/lists.h"

class zelFlexLexer;

namespace zel {

namespace trace_prefixes {

// Writes "group[,alternative] --> " at out and returns its end: the one form
// of a trace line's prefix (a number takes 11 characters at most).
constexpr char* put(char* out, int group, int alternative) {
  auto put_number = [](char* to, int n) {
    long long v = n;
    if (v < 0) {
      *to++ = '-';
      v = -v;
    }
    char digits[10] = {};
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (count > 0) *to++ = digits[--count];
    return to;
  };
  out = put_number(out, group);
  if (alternative != 1) {
    *out++ = ',';
    out = put_number(out, alternative);
  }
  for (char c : {' ', '-', '-', '>', ' '}) *out++ = c;
  return out;
}

// The prefixes of the small numbers the grammar's rules have, made at compile
// time, so that a rule's trace line is a few stores and the copy of its
// label. Each is kept in a slot of 16 bytes, copied whole.
constexpr int kGroups = 64;
constexpr int kAlternatives = 8;
constexpr std::size_t kSlot = 16;

struct prefix {
  char text[kSlot] = {};
  std::size_t size = 0;
};

constexpr prefix make(int group, int alternative) {
  prefix p;
  p.size = static_cast<std::size_t>(put(p.text, group, alternative) - p.text);
  return p;
}

constexpr std::array<prefix, kGroups * kAlternatives> make_all() {
  std::array<prefix, kGroups * kAlternatives> all{};
  for (int g = 0; g < kGroups; ++g) {
    for (int a = 0; a < kAlternatives; ++a) {
      all[static_cast<std::size_t>(g * kAlternatives + a)] = make(g, a);
    }
  }
  return all;
}

inline constexpr std::array<prefix, kGroups* kAlternatives> kAll = make_all();

}  // namespace trace_prefixes

class class_zel_parser {
 public:
  // Becomes the current parser; no scanner, no result, trace off.
  class_zel_parser();
  // Releases a result nobody took and stops being the current parser.
  ~class_zel_parser();
  class_zel_parser(const class_zel_parser&) = delete;
  class_zel_parser& operator=(const class_zel_parser&) = delete;

  // Parses what the scanner delivers, tracing into log when debug is
  // non-zero. 0: accepted, the container is in the result; 1: syntax error;
  // 2: memory exhausted. Nothing is kept in the result unless 0 is returned.
  int parse(std::ostream& log, int debug);

  // The scanner is not owned; the loader sets it before parsing.
  void def_scanner(zelFlexLexer* scanner) { scanner_ = scanner; }
  // What the loader knows of the input: its size in bytes and a counter of
  // the bytes handed to the scanner so far, which must outlive the parse.
  // The transition list is sized from them when it grows; without them (0
  // and null) it doubles. A hint only: nothing read depends on it.
  void def_input_extent(std::size_t total_bytes, const std::size_t* bytes_read) {
    input_bytes_ = total_bytes;
    input_bytes_read_ = bytes_read;
  }
  // How many entries a list that holds count of them after the bytes read so
  // far may reach by the end of the input, a little more rather than less
  // (without the margin: the estimate itself); 0 when the input's extent is
  // unknown or too little of it is read yet.
  std::size_t expected_entries(std::size_t count, bool with_margin = true) const;
  zelFlexLexer* mon_scanner() const { return scanner_; }
  std::ostream* mon_log() const { return log_; }
  int mon_debug() const { return debug_; }

  // The container built by the last accepted parse; the parser keeps it.
  const zel_tpen_fichier* mon_resultat() const { return result_; }
  // Hands the container over to the caller, who then owns it.
  zel_tpen_fichier* release_resultat();

  // ------------------------------------------------ used by the grammar's rules
  // Trace line with a fixed label, or with the text of the last token read.
  // Inline: the rules' numbers and labels are constants, and a large file
  // makes tens of millions of these lines.
  void trace(int group, int alternative, std::string_view label) {
    if (direct_log_ != nullptr && group >= 0 && group < trace_prefixes::kGroups &&
        alternative >= 0 && alternative < trace_prefixes::kAlternatives) {
      const trace_prefixes::prefix& p = trace_prefixes::kAll[static_cast<std::size_t>(
          group * trace_prefixes::kAlternatives + alternative)];
      char* out = direct_log_->room(trace_prefixes::kSlot + label.size() + 1);
      std::memcpy(out, p.text, trace_prefixes::kSlot);
      out += p.size;
      std::memcpy(out, label.data(), label.size());
      out += label.size();
      *out++ = '\n';
      direct_log_->commit(out);
      return;
    }
    trace_elsewhere(group, alternative, label);
  }
  void trace_token(int group, int alternative);
  // A line written to the log whatever the debug flag.
  void log_line(std::string_view text);
  // Takes ownership of the container built from the file's header.
  void def_resultat(zel_tpen_fichier* container);
  zel_tpen_fichier* resultat() { return result_; }

 private:
  // A trace line with numbers outside the table, or into a plain stream.
  void trace_elsewhere(int group, int alternative, std::string_view label);

  int debug_ = 0;
  std::ostream* log_ = nullptr;
  // The writer behind the log stream when it is a load log and the trace is
  // on: trace lines are then formatted straight into its block.
  block_writer* direct_log_ = nullptr;
  zelFlexLexer* scanner_ = nullptr;
  zel_tpen_fichier* result_ = nullptr;
  std::size_t input_bytes_ = 0;
  const std::size_t* input_bytes_read_ = nullptr;
};

// The current parser, or null when there is none.
extern class_zel_parser* pzel_parser;

// Loads the file: a new container that the caller owns and releases with
// delete, or null when the file cannot be opened or parsed (the reason is on
// the error stream). Writes "reading " and the file name on the standard
// output stream, and the trace into file name + ".log".
// Only a regular file is read: a directory, a named pipe or a device is "FILE
// NOT FOUND !" at once, with no log beside it. The log is not written where it
// would land in another file (a symbolic link, a second hard link, the file
// read itself): a warning says so and the load goes on. The log of an earlier
// load is replaced by a new file with its owner and permissions. A token
// longer than the scanner's limit (tokens.h) is a syntax error; running out
// of memory ends the load with "memory exhausted", never with an exception.
zel_tpen_fichier* parse(const String& file_name);

// Parses with the current parser (its scanner, log stream and debug flag);
// the codes of class_zel_parser::parse. 1 when there is no current parser.
int zelparse();
// The next token code from the current parser's scanner; 0 without one.
int zellex();
// Writes the message and an end of line on the standard error stream.
void zelerror(const char* message);

// When debug is non-zero, writes "group --> label" (or "group,alternative -->
// label" when the alternative is not 1) and an end of line to log. The line
// stays in the stream's buffer: the log is handed to its file in blocks.
void zel_debuger_law(int group, int alternative, std::string_view label, int debug,
                     std::ostream& log);

}  // namespace zel
