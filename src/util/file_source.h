// file_source: the way the library reads a file, as the stream buffer of an
// std::istream. It opens only what names a regular file (through symbolic
// links): a named pipe, a device or a directory is refused by the open
// itself, which never blocks, so that a reader never waits for ever on a pipe
// nobody writes nor reads /dev/zero without end. The status it gives is the
// open file's own, not that of whatever the name designates a moment later.
//
// Reads go through a buffer of its own; a read larger than the buffer goes
// straight into the reader's memory. Errors are not thrown at the caller:
// open() answers with the outcome and the reason; a read error makes the
// stream bad (as a hard input error must, for the scanner's own message).
//
// Depends on platform.h and the standard library only.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

#include "util/lists.h"
#include "util/platform.h"

namespace zel {

class file_source : public std::streambuf {
 public:
  enum class outcome {
    opened,
    failed,       // the system could not open it (missing, no permission, ...)
    not_regular,  // it exists and is a directory, a named pipe, a device, ...
  };

  file_source() = default;
  ~file_source() override;
  file_source(const file_source&) = delete;
  file_source& operator=(const file_source&) = delete;

  // Opens path for reading; an open source is closed first. On failure the
  // reason (the system's text, or "not a regular file") goes into *reason
  // when given.
  outcome open(const String& path, String* reason = nullptr);
  bool is_open() const { return fd_ >= 0; }
  // The status of the file opened (valid while it is open).
  const platform::file_info& info() const { return info_; }
  void close();

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;

 private:
  // Reads at most n bytes into out; 0 at the end of the file. A read error
  // throws std::ios_base::failure, which the stream turns into its bad state.
  std::size_t read_some(char* out, std::size_t n);

  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  int fd_ = -1;
  platform::file_info info_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace zel
