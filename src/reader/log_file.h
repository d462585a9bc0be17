// The load log: an output stream on a regular file created, or emptied,
// beside the file being read. It refuses to follow a symbolic link, to write
// into anything but a regular file, and to empty the file being read, so a
// load never writes anywhere else. Output is buffered in large blocks and
// handed to the file only when the buffer fills or the log is closed. POSIX
// only; depends on nothing in the library but lists.h.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>

#include "util/lists.h"

namespace zel {

class log_file : public std::ostream {
 public:
  log_file();
  ~log_file() override;
  log_file(const log_file&) = delete;
  log_file& operator=(const log_file&) = delete;

  // Creates or empties the file name. read_file, when given, describes the
  // file being read, which the log must not be. On failure returns false,
  // puts the reason into *reason and leaves a closed log whose output is
  // dropped.
  bool open(const String& name, const struct stat* read_file, String* reason);
  bool is_open() const { return buffer_.is_open(); }

  // Hands the buffered bytes to the file and closes it. Returns false, with
  // the reason of the first failed write or of the close, when bytes were lost.
  bool close(String* reason);

  // For a writer of many short pieces (the loader's trace lines): the place
  // of the next n bytes of output in the buffer; write them there and hand
  // their end to commit. Null when n exceeds a block: write through the
  // stream instead. Both ways keep the order of the output.
  char* room(std::size_t n) { return buffer_.room(n); }
  void commit(char* end) { buffer_.commit(end); }

 private:
  class buffer : public std::streambuf {
   public:
    buffer();
    bool is_open() const { return fd_ >= 0; }
    void attach(int fd);
    // Writes out and closes; 0 or the first error number.
    int detach();
    char* room(std::size_t n) {
      return n <= static_cast<std::size_t>(epptr() - pptr()) ? pptr() : room_in_new_block(n);
    }
    void commit(char* end) { pbump(static_cast<int>(end - pptr())); }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    void write_out(const char* s, std::size_t n);
    void drain();
    char* room_in_new_block(std::size_t n);

    std::unique_ptr<char[]> space_;
    int fd_ = -1;
    int error_ = 0;
  };

  buffer buffer_;
};

}  // namespace zel
