/*
 * Serves the bytes of a regular file to an input stream through a get area of 64 KiB. open()
 * checks the descriptor it has just obtained and stores it in fd_ last, so a failed open leaves
 * the source closed. After that underflow() refills the get area when it runs dry, and xsgetn()
 * combines buffered bytes with direct reads; both fetch through read_some(), which throws on a
 * read error.
 */
#include "util/file_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ios>

namespace zel {

namespace {

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

const char* const kNotRegular = "not a regular file";

}  // namespace

file_source::~file_source() { close(); }

file_source::outcome file_source::open(const String& path, String* reason) {
  close();
  auto failure = [&](outcome o, const String& why) {
    if (reason != nullptr) *reason = why;
    return o;
  };
  // The system would stop the name at the zero byte.
  if (path.find('\0') != String::npos) {
    return failure(outcome::failed, platform::error_text(ENOENT));
  }
  // O_NONBLOCK: opening a named pipe for reading then returns at once instead
  // of waiting for a writer; it is refused just after.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(outcome::failed, platform::error_text(errno));
  int error = 0;
  if (!platform::descriptor_status(fd, &info_, &error)) {
    ::close(fd);
    return failure(outcome::failed, platform::error_text(error));
  }
  if (info_.kind != platform::file_kind::regular) {
    ::close(fd);
    return failure(outcome::not_regular, kNotRegular);
  }
  // A regular file never blocks anyway; reads are plain blocking reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // Allocated at the first successful open and kept through close(), so a later open reuses it.
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  // An empty get area makes the first read go to underflow(); nothing is read yet.
  setg(buffer_.get(), buffer_.get(), buffer_.get());
  fd_ = fd;
  return outcome::opened;
}

void file_source::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Without this, bytes still buffered from the closed file could be read.
  setg(nullptr, nullptr, nullptr);
}

std::size_t file_source::read_some(char* out, std::size_t n) {
  if (fd_ < 0) return 0;
  for (;;) {
    // POSIX leaves counts above SSIZE_MAX to the implementation, hence the cap; a short result is
    // fine, as xsgetn() loops.
    const ssize_t done = ::read(fd_, out, std::min<std::size_t>(n, SSIZE_MAX));
    if (done >= 0) return static_cast<std::size_t>(done);
    // A signal that interrupts the read before any byte arrives is no error: the read is tried
    // again.
    if (errno != EINTR) throw std::ios_base::failure(platform::error_text(errno));
  }
}

file_source::int_type file_source::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  const std::size_t n = read_some(buffer_.get(), kBufferSize);
  setg(buffer_.get(), buffer_.get(), buffer_.get() + n);
  return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize file_source::xsgetn(char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    const std::streamsize buffered = egptr() - gptr();
    if (buffered > 0) {
      const std::streamsize take = std::min(buffered, n - done);
      std::memcpy(s + done, gptr(), static_cast<std::size_t>(take));
      // gbump takes an int; take never exceeds kBufferSize, so the cast loses nothing.
      gbump(static_cast<int>(take));
      done += take;
      continue;
    }
    const auto wanted = static_cast<std::size_t>(n - done);
    // The get area is empty here, so order is kept. With 10 bytes buffered, a request for 100000
    // copies those 10, then asks the file for 99990 directly.
    if (wanted >= kBufferSize) {
      // Large reads skip the buffer.
      const std::size_t got = read_some(s + done, wanted);
      if (got == 0) break;
      done += static_cast<std::streamsize>(got);
    } else if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
      break;
    }
  }
  return done;
}

}  // namespace zel
