#include "model/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>

namespace zel {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 16;
// Attempts at a fresh temporary name before giving up.
constexpr int kNameAttempts = 100;

// A stream buffer over a file descriptor that keeps the first error number:
// a standard file stream only says that something failed, not why.
class descriptor_buffer : public std::streambuf {
 public:
  explicit descriptor_buffer(int fd) : fd_(fd), buffer_(new char[kBufferSize]) {
    setp(buffer_.get(), buffer_.get() + kBufferSize);
  }

  int error() const { return error_; }

  // Hands what is buffered to the file; false once an error was met.
  bool drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      if (n == 0) error_ = EIO;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  int fd_;
  std::unique_ptr<char[]> buffer_;
  int error_ = 0;
};

String directory_of(const String& path) {
  const String::size_type slash = path.rfind('/');
  if (slash == String::npos) return String();
  return path.substr(0, slash + 1);
}

String base_of(const String& path) {
  const String::size_type slash = path.rfind('/');
  return slash == String::npos ? path : path.substr(slash + 1);
}

// Why the target may not be replaced, or 0 when it may (also when it does
// not exist yet).
int refuse_target(const String& fichier, String& why) {
  struct stat info;
  if (::lstat(fichier.c_str(), &info) != 0) {
    if (errno == ENOENT) return 0;
    why = std::strerror(errno);
    return errno;
  }
  if (S_ISLNK(info.st_mode)) {
    why = "is a symbolic link";
    return ELOOP;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return EINVAL;
  }
  return 0;
}

// Creates a fresh file beside the target, readable and writable as any new
// file (the mode the user's umask leaves).
int create_temporary(const String& fichier, String& temporary) {
  const String stem = directory_of(fichier) + "." + base_of(fichier) + ".tmp";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool fail(const String& fichier, const char* operation, String* raison, const String& why) {
  std::cerr << "ERROR in " << operation << ": cannot write " << fichier << ": " << why << '\n';
  if (raison != nullptr) *raison = why;
  return false;
}

}  // namespace

bool write_export_file(const String& fichier, const char* operation, String* raison,
                       const std::function<void(std::ostream&)>& body) {
  String why;
  if (refuse_target(fichier, why) != 0) return fail(fichier, operation, raison, why);

  String temporary;
  const int fd = create_temporary(fichier, temporary);
  if (fd < 0) return fail(fichier, operation, raison, std::strerror(errno));

  descriptor_buffer buffer(fd);
  try {
    std::ostream os(&buffer);
    body(os);
    os.flush();
  } catch (...) {
    // Out of memory half way: no half-written temporary file stays behind.
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  int error = buffer.drain() ? 0 : buffer.error();
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), fichier.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return fail(fichier, operation, raison, std::strerror(error));
  }
  return true;
}

}  // namespace zel
