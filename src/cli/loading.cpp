#include "cli/loading.h"

#include <iostream>

#include "reader/parse_zel.h"
#include "util/platform.h"

namespace zel::cli {

// ---------------------------------------------------------------- standard streams

standard_output_held::standard_output_held() : previous_(std::cout.rdbuf(dropped_.rdbuf())) {}

standard_output_held::~standard_output_held() { std::cout.rdbuf(previous_); }

// The tee is installed before its target is set in the body; the null tests in its methods cover
// that gap.
standard_error_copied::standard_error_copied() : previous_(std::cerr.rdbuf(&copy_)) {
  copy_.target = previous_;
}

standard_error_copied::~standard_error_copied() { std::cerr.rdbuf(previous_); }

// The tee sets up no put area, so characters written singly arrive here one by one. An eof
// argument carries no character: nothing is kept and success is returned.
standard_error_copied::tee::int_type standard_error_copied::tee::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  text += traits_type::to_char_type(c);
  return target != nullptr ? target->sputc(traits_type::to_char_type(c)) : c;
}

std::streamsize standard_error_copied::tee::xsputn(const char* s, std::streamsize n) {
  // All n characters are kept even when the target takes fewer; the caller sees the target's
  // count.
  text.append(s, static_cast<std::size_t>(n));
  return target != nullptr ? target->sputn(s, n) : n;
}

int standard_error_copied::tee::sync() { return target != nullptr ? target->pubsync() : 0; }

// ---------------------------------------------------------------- loading

loaded_automaton load_automaton(const String& path, std::ostream& err) {
  loaded_automaton loaded;
  const platform::file_kind kind = platform::kind_of_file(path);
  const char* refusal = nullptr;
  switch (kind) {
    case platform::file_kind::directory:
      refusal = "is a directory, not an automaton file";
      break;
    case platform::file_kind::fifo:
      refusal = "is a named pipe, not an automaton file";
      break;
    case platform::file_kind::other:
      refusal = "is not a regular file";
      break;
    // A missing path also goes on to the reader, whose message is then caught below.
    default:
      break;
  }
  if (refusal != nullptr) {
    loaded.messages = path + ": " + refusal;
    err << "zel: error: " << loaded.messages << '\n';
    return loaded;
  }
  platform::file_info info;
  if (platform::file_status(path, &info)) loaded.file_bytes = info.size;

  // Built after the refusals above, so those are not copied; it must stand before the parse to
  // catch the reader's messages.
  standard_error_copied messages;
  const double start = platform::monotonic_seconds();
  loaded.automaton.reset(parse(path));
  loaded.seconds = platform::monotonic_seconds() - start;
  if (!loaded.automaton) {
    loaded.messages = messages.text();
    while (!loaded.messages.empty() && loaded.messages.back() == '\n') loaded.messages.pop_back();
    // A failed load thus has a message even when the reader wrote nothing.
    if (loaded.messages.empty()) loaded.messages = path + ": cannot be loaded";
  }
  return loaded;
}

loaded_automaton load_automaton_quietly(const String& path, std::ostream& err) {
  standard_output_held held;
  return load_automaton(path, err);
}

}  // namespace zel::cli
