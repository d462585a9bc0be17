#include "util/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zel {

namespace {

// Closes the descriptor when it goes out of scope.
class descriptor {
 public:
  explicit descriptor(int fd) : fd_(fd) {}
  ~descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now: close can report the last write error of some file systems.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool fail(String& reason, const char* why) {
  reason = why;
  return false;
}

}  // namespace

bool write_whole_file(const String& path, const String& text, String& reason) {
  // No O_TRUNC before the file is known to be a regular one, and O_NONBLOCK so
  // that a named pipe without a reader does not hold the caller forever.
  descriptor file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (file.get() < 0) {
    if (errno == ELOOP) return fail(reason, "is a symbolic link");
    return fail(reason, std::strerror(errno));
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return fail(reason, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return fail(reason, "not a regular file");
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      ::ftruncate(file.get(), 0) != 0) {
    return fail(reason, std::strerror(errno));
  }
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(file.get(), next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(reason, std::strerror(errno));
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  if (!file.close()) return fail(reason, std::strerror(errno));
  reason.clear();
  return true;
}

bool remove_file(const String& path, String& reason) {
  if (std::remove(path.c_str()) != 0) return fail(reason, std::strerror(errno));
  reason.clear();
  return true;
}

}  // namespace zel
