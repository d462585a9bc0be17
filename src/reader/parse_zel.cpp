#include "reader/parse_zel.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <istream>
#include <new>
#include <stdexcept>

#include "parse_zel.tab.hpp"
#include "reader/scanner.h"
#include "util/block_writer.h"
#include "util/file_source.h"
#include "util/platform.h"

namespace zel {

class_zel_parser* pzel_parser = nullptr;

namespace {

constexpr int kAccepted = 0;
constexpr int kSyntaxError = 1;
constexpr int kMemoryExhausted = 2;

// What the loader refuses to open: an empty name, or a name holding a zero
// byte, which the system would cut short, so that the log name (the name and
// ".log") would name the file being read itself.
bool usable_file_name(const String& name) {
  return !name.empty() && name.find('\0') == String::npos;
}

// Trace lines are short and many: gather them into blocks this large.
constexpr std::size_t kLogBlockSize = std::size_t{1} << 19;

// The log is written in place, beside the file read, and never anywhere else:
// not through a symbolic link, not into anything but a regular file, not into
// a file that has another name (which may be anyone's file), and never into
// the file being read, which it would empty. The log of an earlier load is
// replaced by a new file rather than emptied: a large old log then costs the
// load neither the time to free it nor, on ext4, a wait for the disk.
write_options log_options(const platform::file_info* read_file) {
  write_options options;
  options.refuse_symbolic_link = true;
  options.refuse_non_regular = true;
  options.refuse_hard_linked = true;
  options.refuse_file = read_file;
  options.make_anew = true;
  options.block_size = kLogBlockSize;
  return options;
}

// "group[,alternative] --> ": two numbers of 11 characters at most, a comma
// and the arrow.
constexpr std::size_t kMaxTracePrefix = 11 + 1 + 11 + 5;

}  // namespace

// ---------------------------------------------------------------- class_zel_parser

class_zel_parser::class_zel_parser() { pzel_parser = this; }

class_zel_parser::~class_zel_parser() {
  delete result_;
  if (pzel_parser == this) pzel_parser = nullptr;
}

int class_zel_parser::parse(std::ostream& log, int debug) {
  log_ = &log;
  debug_ = debug;
  direct_log_ = debug != 0 ? block_writer::behind(log) : nullptr;
  pzel_parser = this;
  delete result_;
  result_ = nullptr;
  int status = kSyntaxError;
  try {
    value_pools pools;
    zel_grammar grammar(*this, pools);
    status = grammar.parse();
  } catch (const std::bad_alloc&) {
    zelerror("memory exhausted");
    status = kMemoryExhausted;
  } catch (const std::length_error&) {
    // A text or list longer than the library can hold.
    zelerror("memory exhausted");
    status = kMemoryExhausted;
  }
  if (status != kAccepted) {
    delete result_;
    result_ = nullptr;
  }
  log_->flush();
  direct_log_ = nullptr;
  return status;
}

zel_tpen_fichier* class_zel_parser::release_resultat() {
  zel_tpen_fichier* container = result_;
  result_ = nullptr;
  return container;
}

void class_zel_parser::trace_elsewhere(int group, int alternative, std::string_view label) {
  if (direct_log_ != nullptr) {
    char* out = direct_log_->room(kMaxTracePrefix + label.size() + 1);
    out = trace_prefixes::put(out, group, alternative);
    std::memcpy(out, label.data(), label.size());
    out += label.size();
    *out++ = '\n';
    direct_log_->commit(out);
    return;
  }
  if (log_ != nullptr) zel_debuger_law(group, alternative, label, debug_, *log_);
}

void class_zel_parser::trace_token(int group, int alternative) {
  if (debug_ == 0 || log_ == nullptr || scanner_ == nullptr) return;
  // The token's bytes as matched, zero bytes included.
  trace(group, alternative,
        std::string_view(scanner_->YYText(), static_cast<std::size_t>(scanner_->YYLeng())));
}

void class_zel_parser::log_line(std::string_view text) {
  if (log_ == nullptr) return;
  log_->write(text.data(), static_cast<std::streamsize>(text.size()));
  log_->put('\n');
}

std::size_t class_zel_parser::expected_entries(std::size_t count, bool with_margin) const {
  // The scanner reads ahead by up to its buffer (1 MB): the rate of the bytes
  // read so far stands for the rate of the bytes scanned once they are many
  // times that. They also hold the header, which makes the rate err low; the
  // margin of an eighth covers both.
  constexpr std::size_t kReadBeforeGuessing = std::size_t{16} << 20;
  if (input_bytes_read_ == nullptr || count == 0) return 0;
  const std::size_t read = *input_bytes_read_;
  if (read < kReadBeforeGuessing) return 0;
  const std::size_t left = input_bytes_ > read ? input_bytes_ - read : 0;
  const auto more = static_cast<std::size_t>(
      static_cast<double>(left) * static_cast<double>(count) / static_cast<double>(read));
  return with_margin ? count + more + more / 8 + 64 : count + more;
}

void class_zel_parser::def_resultat(zel_tpen_fichier* container) {
  if (container == result_) return;
  delete result_;
  result_ = container;
}

// ---------------------------------------------------------------- free functions

int zelparse() {
  if (pzel_parser == nullptr) {
    std::cerr << "ERROR in zelparse: no current parser" << std::endl;
    return kSyntaxError;
  }
  static std::ostream discard(nullptr);
  std::ostream* log = pzel_parser->mon_log();
  return pzel_parser->parse(log != nullptr ? *log : discard, pzel_parser->mon_debug());
}

int zellex() {
  if (pzel_parser == nullptr || pzel_parser->mon_scanner() == nullptr) return 0;
  return pzel_parser->mon_scanner()->yylex();
}

void zelerror(const char* message) { std::cerr << message << std::endl; }

void zel_debuger_law(int group, int alternative, std::string_view label, int debug,
                     std::ostream& log) {
  if (debug == 0) return;
  std::streambuf* out = log.rdbuf();
  if (out == nullptr) return;
  // One line of "group[,alternative] --> label", formatted without the
  // stream's locale and handed to the stream's buffer in one piece when short.
  char line[256];
  char* end = trace_prefixes::put(line, group, alternative);
  if (label.size() < static_cast<std::size_t>(line + sizeof line - end)) {
    end = std::copy(label.begin(), label.end(), end);
    *end++ = '\n';
    out->sputn(line, end - line);
    return;
  }
  out->sputn(line, end - line);
  out->sputn(label.data(), static_cast<std::streamsize>(label.size()));
  out->sputc('\n');
}

// ---------------------------------------------------------------- loading

namespace {

// The file as the scanner reads it, counting the bytes handed over, so that
// the parser can tell how far into the file it is.
class counted_input : public std::streambuf {
 public:
  explicit counted_input(std::streambuf& from) : from_(from) {}
  const std::size_t* delivered() const { return &delivered_; }

 protected:
  int_type underflow() override { return from_.sgetc(); }
  int_type uflow() override {
    const int_type c = from_.sbumpc();
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++delivered_;
    return c;
  }
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    const std::streamsize got = from_.sgetn(s, n);
    delivered_ += static_cast<std::size_t>(got);
    return got;
  }

 private:
  std::streambuf& from_;
  std::size_t delivered_ = 0;
};

zel_tpen_fichier* load(const String& file_name) {
  class_zel_parser parser;
  std::cout << "reading " << file_name << std::endl;

  // Only a regular file is read: a directory, a named pipe or a device is
  // refused at once, as a missing file is.
  const bool name_ok = usable_file_name(file_name);
  file_source source;
  const file_source::outcome opened =
      name_ok ? source.open(file_name) : file_source::outcome::not_regular;
  const bool readable = opened == file_source::outcome::opened;

  // The log goes beside the file named, also when that file is missing, but
  // never for a name that designates no file of its own.
  const String log_name = file_name + ".log";
  block_writer log;
  String reason;
  const bool logging =
      opened != file_source::outcome::not_regular &&
      log.open(log_name, log_options(readable ? &source.info() : nullptr), &reason);

  if (!readable) {
    std::cerr << "FILE NOT FOUND !" << std::endl;
    return nullptr;
  }
  if (!logging) {
    std::cerr << "WARNING: cannot create the log file " << log_name << ": " << reason << std::endl;
  }

  zel_tpen_fichier* result = nullptr;
  {
    counted_input counted(source);
    std::istream input(&counted);
    zelFlexLexer scanner(&input, &log.stream());
    parser.def_scanner(&scanner);
    const long long size = source.info().size;
    parser.def_input_extent(size > 0 ? static_cast<std::size_t>(size) : 0, counted.delivered());
    const int status = parser.parse(log.stream(), 1);
    parser.def_scanner(nullptr);
    if (status == kAccepted) {
      result = parser.release_resultat();
    } else {
      std::cerr << "ERROR about loading file : " << file_name << std::endl;
    }
  }
  source.close();
  if (!log.close(&reason) && logging) {
    std::cerr << "WARNING: cannot write the log file " << log_name << ": " << reason << std::endl;
  }
  return result;
}

}  // namespace

zel_tpen_fichier* parse(const String& file_name) {
  // The parse itself reports running out of memory; what is left (the
  // buffers of the file, the log, the scanner) ends the load the same way.
  try {
    return load(file_name);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  zelerror("memory exhausted");
  std::cerr << "ERROR about loading file : " << file_name << std::endl;
  return nullptr;
}

}  // namespace zel
