#include "util/block_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace zel {

namespace {

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

const char* const kNotRegular = "not a regular file";
const char* const kFileBeingRead = "it is the file being read";
const char* const kHardLinked = "it has more than one hard link";
const char* const kStreamFailed = "the output stream failed";

// A temporary name beside the target: hidden, and short enough whatever the
// target's own name ("." + at most 100 bytes of it + a unique tail).
String temporary_name_for(const String& target, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = target.rfind('/');
  const String directory = slash == String::npos ? String() : target.substr(0, slash + 1);
  const String base = slash == String::npos ? target : target.substr(slash + 1);
  const platform::wall_clock now = platform::now();
  return directory + "." + base.substr(0, 100) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(now.microseconds + attempt) + ".tmp";
}

// Makes a new file at target's name in place of the regular file old, which
// the caller holds open: answers its descriptor, or -1 when the old file is
// still there (the name no longer names it, or it cannot be removed), or -2
// with *error set when the old file was removed and no new one could be made.
int make_anew(const String& target, const struct stat& old, int* error) {
  struct stat named;
  if (::lstat(target.c_str(), &named) != 0 || named.st_dev != old.st_dev ||
      named.st_ino != old.st_ino)
    return -1;
  if (::unlink(target.c_str()) != 0) return -1;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = errno;
    return -2;
  }
  // Owner first: a change of owner may clear permission bits. Where the
  // writer may not give the file away, it still keeps the old group when the
  // writer belongs to it; either call fails harmlessly otherwise.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  (void)::fchmod(fd, old.st_mode & 0777);
  return fd;
}

// Closes a descriptor of a removed file on a thread of its own: the last
// close frees the file's storage, which takes a while for a large file.
void close_in_background(int fd) {
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

}  // namespace

// ---------------------------------------------------------------- block

void block_writer::block::resize(std::size_t size) {
  // Not zero-filled: every byte is written before it is handed on.
  space_.reset(new char[size]);
  capacity_ = size;
  setp(space_.get(), space_.get() + capacity_);
}

void block_writer::block::drain() {
  owner_.write_out(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(space_.get(), space_.get() + capacity_);
}

char* block_writer::block::room_after_drain(std::size_t n) {
  drain();
  // An entry larger than the block gets a block of its own size.
  if (capacity_ < n || capacity_ < owner_.block_size_) {
    resize(std::max(n, owner_.block_size_));
  }
  return pptr();
}

block_writer::block::int_type block_writer::block::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *room_after_drain(1) = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize block_writer::block::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    commit(pptr() + size);
    return n;
  }
  drain();
  if (size < std::max(capacity_, owner_.block_size_)) {
    char* out = room_after_drain(size);
    std::memcpy(out, s, size);
    commit(out + size);
  } else {
    // Larger than a block: straight to the file, no copy.
    owner_.write_out(s, size);
  }
  return n;
}

int block_writer::block::sync() {
  drain();
  return 0;
}

// ---------------------------------------------------------------- block_writer

block_writer::block_writer() : block_(*this), stream_(&block_) {}

block_writer::~block_writer() { abandon(); }

block_writer* block_writer::behind(std::ostream& s) {
  auto* b = dynamic_cast<block*>(s.rdbuf());
  return b == nullptr ? nullptr : &b->owner();
}

void block_writer::fail(const String& reason) {
  if (failed_) return;
  failed_ = true;
  reason_ = reason;
}

void block_writer::fail_with_error(int error) {
  fail(platform::error_text(error != 0 ? error : EIO));
}

void block_writer::write_out(const char* bytes, std::size_t n) {
  if (failed_) return;
  if (sink_ != nullptr) {
    if (n > 0 && !sink_->write(bytes, static_cast<std::streamsize>(n))) fail(kStreamFailed);
    return;
  }
  // Without a file, or after a failure, output is dropped.
  if (fd_ < 0) return;
  while (n > 0) {
    const ssize_t done = ::write(fd_, bytes, std::min<std::size_t>(n, SSIZE_MAX));
    if (done < 0) {
      if (errno == EINTR) continue;
      fail_with_error(errno);
      return;
    }
    bytes += done;
    n -= static_cast<std::size_t>(done);
    written_ += static_cast<std::size_t>(done);
  }
  start_write_back(kWriteBackStep);
}

// A temporary file synced before its rename: the bytes written so far are
// sent to the disk every few megabytes, while the writer goes on, so that the
// sync at the end waits for the last ones only rather than for the whole file.
// A hint; the sync decides, and reports any failure.
void block_writer::start_write_back(std::size_t step) {
#ifdef SYNC_FILE_RANGE_WRITE
  const std::size_t pending = written_ - handed_to_disk_;
  if (!sync_ || temporary_.empty() || fd_ < 0 || pending == 0 || pending < step) return;
  sync_file_range(fd_, static_cast<off_t>(handed_to_disk_),
                  static_cast<off_t>(written_ - handed_to_disk_), SYNC_FILE_RANGE_WRITE);
  handed_to_disk_ = written_;
#else
  (void)step;
#endif
}

void block_writer::hand_over() {
  if (!opened_) return;
  block_.drain();
  start_write_back(0);
}

void block_writer::append(const char* bytes, std::size_t n) {
  char* out = room(n);
  std::memcpy(out, bytes, n);
  commit(out + n);
}

void block_writer::open(std::ostream& sink, std::size_t block_size) {
  if (opened_) close(nullptr);
  opened_ = true;
  failed_ = false;
  reason_.clear();
  target_.clear();
  temporary_.clear();
  block_size_ = std::max<std::size_t>(block_size, 1);
  block_.resize(block_size_);
  sink_ = &sink;
}

bool block_writer::open(const String& path, const write_options& options, String* reason) {
  if (opened_) close(nullptr);
  opened_ = true;
  failed_ = false;
  reason_.clear();
  target_ = path;
  temporary_.clear();
  block_size_ = std::max<std::size_t>(options.block_size, 1);
  sync_ = options.sync_before_rename;
  written_ = 0;
  handed_to_disk_ = 0;
  // What a failed open's caller wrote before is dropped with the block.
  block_.resize(block_size_);
  const bool ok = options.through_temporary ? open_temporary(options) : open_in_place(options);
  if (!ok && reason != nullptr) *reason = reason_;
  return ok;
}

bool block_writer::open_in_place(const write_options& options) {
  // Not emptied on opening: the refusals come first. O_NONBLOCK keeps a named
  // pipe from blocking the open when it is to be refused anyway.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  // A link cannot be replaced in place: it is refused.
  if (options.refuse_symbolic_link || options.replace_symbolic_link) flags |= O_NOFOLLOW;
  if (options.refuse_non_regular) flags |= O_NONBLOCK;
  const int fd = ::open(target_.c_str(), flags, 0666);
  if (fd < 0) {
    fail_with_error(errno);
    return false;
  }
  struct stat info;
  auto refuse = [&](const String& reason) {
    ::close(fd);
    fail(reason);
    return false;
  };
  if (::fstat(fd, &info) != 0) return refuse(platform::error_text(errno));
  const bool regular = S_ISREG(info.st_mode);
  if (options.refuse_non_regular && !regular) return refuse(kNotRegular);
  if (options.refuse_file != nullptr) {
    platform::file_info opened;
    opened.device = static_cast<std::uint64_t>(info.st_dev);
    opened.inode = static_cast<std::uint64_t>(info.st_ino);
    if (platform::same_file(opened, *options.refuse_file)) return refuse(kFileBeingRead);
  }
  if (options.refuse_hard_linked && info.st_nlink > 1) return refuse(kHardLinked);
  // A device or a pipe has nothing to empty, nor has an empty file: on ext4
  // a truncation to zero, even of an empty file, makes the last close push
  // the whole new content to the disk and wait for it (its guard for files
  // replaced by truncating them), which would hold up a writer of a large
  // fresh file, such as a load log, for a large part of its run. A file with
  // content is made anew when asked: emptying it would, besides, free all
  // its storage before the first byte is written.
  if (options.make_anew && regular && info.st_size > 0 && info.st_nlink == 1) {
    int error = 0;
    const int fresh = make_anew(target_, info, &error);
    if (fresh == -2) {
      ::close(fd);
      fail_with_error(error);
      return false;
    }
    if (fresh >= 0) {
      close_in_background(fd);
      fd_ = fresh;
      return true;
    }
  }
  if (regular && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    return refuse(platform::error_text(errno));
  }
  fd_ = fd;
  return true;
}

bool block_writer::open_temporary(const write_options& options) {
  platform::file_info info;
  int error = 0;
  bool exists = platform::file_status(target_, &info, false, &error);
  if (exists && info.kind == platform::file_kind::symbolic_link && !options.refuse_symbolic_link &&
      options.replace_symbolic_link) {
    // The rename puts the new file in the link's place: as for a new name.
    exists = false;
    error = ENOENT;
  }
  if (exists) {
    if (info.kind == platform::file_kind::symbolic_link) {
      if (options.refuse_symbolic_link) {
        fail_with_error(ELOOP);
        return false;
      }
      // The file the link names is replaced; the link stays.
      char* resolved = ::realpath(target_.c_str(), nullptr);
      if (resolved == nullptr) {
        fail_with_error(errno);
        return false;
      }
      target_ = resolved;
      std::free(resolved);
      if (!platform::file_status(target_, &info, false, &error)) {
        fail_with_error(error);
        return false;
      }
    }
    // A rename would put a regular file in the place of a directory, a pipe or
    // a device: never done, whatever the options.
    if (info.kind == platform::file_kind::directory) {
      fail_with_error(EISDIR);
      return false;
    }
    if (info.kind != platform::file_kind::regular) {
      fail(kNotRegular);
      return false;
    }
    if (options.refuse_file != nullptr && platform::same_file(info, *options.refuse_file)) {
      fail(kFileBeingRead);
      return false;
    }
    if (options.refuse_hard_linked && info.links > 1) {
      fail(kHardLinked);
      return false;
    }
  } else if (error != ENOENT) {
    fail_with_error(error);
    return false;
  } else {
    info.permissions = 0;  // no file yet: the temporary file's own mode stays
  }

  for (unsigned attempt = 0;; ++attempt) {
    const String name = temporary_name_for(target_, attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary_ = name;
      fd_ = fd;
      signal_slot_ = platform::remove_on_signal(temporary_);
      break;
    }
    if (errno != EEXIST || attempt >= 100) {
      fail_with_error(errno);
      return false;
    }
  }
  // The new file keeps the permissions of the one it replaces (setuid and
  // the like excepted).
  if (info.permissions != 0) (void)::fchmod(fd_, info.permissions & 0777);
  return true;
}

void block_writer::finish(bool keep) {
  if (sink_ != nullptr) {
    // What was handed over stays with the stream, as in place.
    block_.drain();
    if (!sink_->flush()) fail(kStreamFailed);
    sink_ = nullptr;
  }
  if (fd_ >= 0) {
    if (keep) block_.drain();
    const bool temporary = !temporary_.empty();
    // With a temporary file the bytes must be on the disk before the rename
    // makes them the target: a crash then leaves the old file or the new one.
    if (keep && temporary && sync_ && !failed_ && ::fsync(fd_) != 0) fail_with_error(errno);
    if (::close(fd_) != 0 && keep) fail_with_error(errno);
    fd_ = -1;
    if (temporary) {
      if (keep && !failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail_with_error(errno);
      }
      if (!keep || failed_) ::unlink(temporary_.c_str());
    }
  }
  // Renamed or removed: a signal has nothing left to remove.
  platform::forget_on_signal(signal_slot_);
  signal_slot_ = -1;
  temporary_.clear();
  opened_ = false;
}

bool block_writer::close(String* reason) {
  if (!opened_) return true;
  finish(true);
  if (failed_) {
    if (reason != nullptr) *reason = reason_;
    return false;
  }
  return true;
}

void block_writer::abandon() {
  if (!opened_) return;
  // In place, what was handed over stays, as a stream would leave it.
  if (temporary_.empty()) block_.drain();
  finish(false);
}

bool write_whole_file(const String& path, std::string_view text, String* reason,
                      const write_options& options) {
  block_writer writer;
  if (!writer.open(path, options, reason)) return false;
  writer.append(text);
  return writer.close(reason);
}

}  // namespace zel
