#include "reader/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zel {

namespace {

// Trace lines are short and many: gather them into blocks this large.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// ---------------------------------------------------------------- buffer

// Not zero-filled: every byte is written before it is handed on.
log_file::buffer::buffer() : space_(new char[kBlockSize]) {
  setp(space_.get(), space_.get() + kBlockSize);
}

void log_file::buffer::attach(int fd) {
  fd_ = fd;
  error_ = 0;
  setp(space_.get(), space_.get() + kBlockSize);
}

void log_file::buffer::write_out(const char* s, std::size_t n) {
  // Without a file, or after a failed write, output is dropped: the load
  // goes on without its log.
  if (fd_ < 0 || error_ != 0) return;
  while (n > 0) {
    const ssize_t done = ::write(fd_, s, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return;
    }
    s += done;
    n -= static_cast<std::size_t>(done);
  }
}

void log_file::buffer::drain() {
  write_out(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(space_.get(), space_.get() + kBlockSize);
}

log_file::buffer::int_type log_file::buffer::overflow(int_type c) {
  drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize log_file::buffer::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  drain();
  if (size < kBlockSize) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
  } else {
    write_out(s, size);
  }
  return n;
}

char* log_file::buffer::room_in_new_block(std::size_t n) {
  if (n > kBlockSize) return nullptr;
  drain();
  return pptr();
}

int log_file::buffer::sync() {
  drain();
  return 0;
}

int log_file::buffer::detach() {
  drain();
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
  }
  return error_;
}

// ---------------------------------------------------------------- log_file

log_file::log_file() : std::ostream(&buffer_) {}

log_file::~log_file() { buffer_.detach(); }

bool log_file::open(const String& name, const struct stat* read_file, String* reason) {
  close(nullptr);
  auto fail = [&](int error) {
    if (reason != nullptr) *reason = std::strerror(error);
    return false;
  };
  // Not emptied yet: first make sure the name is a regular file that is not
  // the one being read. O_NONBLOCK keeps a named pipe from blocking the open.
  const int fd =
      ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return fail(errno);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    if (reason != nullptr) *reason = "not a regular file";
    return false;
  }
  if (read_file != nullptr && same_file(info, *read_file)) {
    ::close(fd);
    if (reason != nullptr) *reason = "it is the file being read";
    return false;
  }
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(error);
  }
  buffer_.attach(fd);
  clear();
  return true;
}

bool log_file::close(String* reason) {
  const bool was_open = buffer_.is_open();
  const int error = buffer_.detach();
  if (was_open && error != 0) {
    if (reason != nullptr) *reason = std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace zel
