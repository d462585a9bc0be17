// Loading a .zel file for the zel subcommands, with the reader of src/reader.
//
// The reader writes "reading <file>" on standard output for every file it
// loads (the run check loads the files of external programs too) and leaves
// its log "<file>.log" beside the file. zel keeps the log, and keeps the
// reader's "reading" lines off its own standard output, which carries only
// what the subcommand prints (JSON objects, a file written to "-"): while a
// file is loaded and checked, standard output is held (standard_output_held)
// and what the reader wrote there is dropped. The reader's messages on
// standard error (its syntax errors, "FILE NOT FOUND !") pass through as they
// are written and are also kept, for a subcommand that reports them (JSON).
//
// A name that designates a directory, a named pipe or a device is refused
// before the reader sees it: opening a named pipe for reading waits for a
// writer that may never come.
#pragma once

#include <iosfwd>
#include <memory>
#include <sstream>
#include <streambuf>

#include "model/container.h"
#include "util/lists.h"

namespace zel::cli {

// While it lives, what the process writes on std::cout is dropped.
class standard_output_held {
 public:
  standard_output_held();
  ~standard_output_held();
  standard_output_held(const standard_output_held&) = delete;
  standard_output_held& operator=(const standard_output_held&) = delete;

 private:
  std::ostringstream dropped_;
  std::streambuf* previous_;
};

// While it lives, what the process writes on std::cerr still reaches it and
// is also kept.
class standard_error_copied {
 public:
  standard_error_copied();
  ~standard_error_copied();
  standard_error_copied(const standard_error_copied&) = delete;
  standard_error_copied& operator=(const standard_error_copied&) = delete;

  const String& text() const { return copy_.text; }

 private:
  class tee : public std::streambuf {
   public:
    std::streambuf* target = nullptr;
    String text;

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
  };
  tee copy_;
  std::streambuf* previous_;
};

struct loaded_automaton {
  std::unique_ptr<zel_tpen_fichier> automaton;  // null when the file was not loaded
  // Why it was not loaded: the reader's messages, or zel's own for a name
  // the reader was not given (a directory, a named pipe); empty once loaded.
  String messages;
  long long file_bytes = 0;  // the file's size, 0 when it has none
  double seconds = 0;        // how long the reader took
};

// Loads path. zel's own refusals are written on err ("zel: error: ..."); the
// reader writes its messages itself. Standard output must be held by the
// caller (standard_output_held) when it is to stay clean.
loaded_automaton load_automaton(const String& path, std::ostream& err);
// The same with standard output held while the reader works: its "reading"
// line is no part of what a subcommand prints.
loaded_automaton load_automaton_quietly(const String& path, std::ostream& err);

}  // namespace zel::cli
