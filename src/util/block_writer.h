// block_writer: the one way the library writes a file. Bytes are gathered in a
// large block of memory and handed to the system when the block fills and on
// close, so a writer of many short pieces (a .zel file of hundreds of
// megabytes, a load log of a million trace lines) pays neither a flush nor a
// system call per piece. Three faces write into the same block, in order:
//   append(bytes) / append(text)   copies;
//   room(n) ... commit(end)        formats in place: room gives the place of
//                                  the next n bytes (never null, whatever n),
//                                  commit takes the end of what was written;
//   stream()                       an std::ostream for writers that use <<.
//
// Errors are not thrown. The first failure (the open, a refusal, a write, the
// close, the rename) is kept with its reason, the system's text for its error
// number ("No space left on device") or the refusal's own text; output after
// it is dropped, and close() answers false with that reason. A writer that
// could not open still takes output, and drops it.
//
// Options (write_options), all off by default, which writes the way fopen "w"
// does: the target is created or emptied in place, through symbolic links.
//   through_temporary     write into a new temporary file in the target's
//                         directory and rename it onto the target when close()
//                         succeeds; a failed or abandoned write removes the
//                         temporary file and leaves the previous file whole, and
//                         so does a signal that ends the process, once the
//                         program has called platform::guard_file_writes. The
//                         bytes reach the disk before the rename. A target that
//                         exists and is not a regular file is always refused; a
//                         symbolic link (when neither refused nor replaced) is
//                         followed, and the file it names is replaced, the link
//                         kept.
//   sync_before_rename    with through_temporary: the bytes reach the disk
//                         before the rename (on by default), so that a system
//                         crash leaves the old file or the new one. A writer of
//                         many files it can make again (a reproducible batch)
//                         may turn it off: a failed write, a full disk or a
//                         killed process still never leave a half file under
//                         the final name, and the writer does not wait for the
//                         disk after every file.
//   replace_symbolic_link with through_temporary, a symbolic link at the
//                         target's name is itself replaced by the new file, and
//                         the file it names (if any) is left alone; in place, a
//                         link is refused as with refuse_symbolic_link.
//   refuse_symbolic_link  refuse a target whose last name is a symbolic link,
//                         dangling or not.
//   refuse_non_regular    refuse a target that exists and is not a regular file
//                         (directory, named pipe, device); a named pipe never
//                         blocks the open.
//   refuse_hard_linked    refuse a target that has more than one hard link.
//   refuse_file           refuse a target that is this file (the file being
//                         read, from platform::file_status): it is never emptied.
//   make_anew             in place, a target that is a regular file with
//                         content and one link is removed and a new file is
//                         made at its name, with its owner and permissions, in
//                         place of emptying it: emptying a large file frees its
//                         storage before the first byte is written, and on
//                         ext4 it makes the last close wait for the disk. The
//                         old file's storage is freed by a thread of its own
//                         while the writer works. Where the file cannot be
//                         removed, it is emptied as without the option.
//   block_size            bytes gathered before they go to the file.
// Refusals are decided before the target is emptied or replaced.
// write_options::safe() writes a whole new file at the target's name: through
// a temporary file, replacing a symbolic link rather than writing through it,
// refusing a target that is not a regular file. A hard link of the old file
// keeps the old content under its other name. write_whole_file writes one
// text that way in one call.
//
// A writer may also be opened onto a stream it does not own (standard output,
// for a command told to write there): the blocks go to the stream, close()
// flushes it and answers false when the stream failed.
//
// Depends on platform.h and the standard library only.
#pragma once

#include <climits>
#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "util/lists.h"
#include "util/platform.h"

namespace zel {

struct write_options {
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;

  bool through_temporary = false;
  bool sync_before_rename = true;
  bool replace_symbolic_link = false;
  bool refuse_symbolic_link = false;
  bool refuse_non_regular = false;
  bool refuse_hard_linked = false;
  bool make_anew = false;
  // Read during open() only.
  const platform::file_info* refuse_file = nullptr;
  std::size_t block_size = kDefaultBlockSize;

  // A new file replaces the old one whole or not at all, at the name given
  // and nowhere else.
  static write_options safe() {
    write_options options;
    options.through_temporary = true;
    options.replace_symbolic_link = true;
    options.refuse_non_regular = true;
    return options;
  }
};

class block_writer {
 public:
  block_writer();
  // An open writer is abandoned (see abandon()).
  ~block_writer();
  block_writer(const block_writer&) = delete;
  block_writer& operator=(const block_writer&) = delete;

  // Opens path for writing with the given options; an open writer is closed
  // first. On failure returns false with the reason in *reason (when given);
  // close() then answers the same reason.
  bool open(const String& path, const write_options& options = {}, String* reason = nullptr);
  // Opens onto sink, which must outlive the writer's use of it.
  void open(std::ostream& sink, std::size_t block_size = write_options::kDefaultBlockSize);
  bool is_open() const { return fd_ >= 0 || sink_ != nullptr; }
  // True once a failure has been met: output is dropped from then on.
  bool failed() const { return failed_; }

  void append(const char* bytes, std::size_t n);
  void append(std::string_view text) { append(text.data(), text.size()); }

  // The place of the next n bytes; write them there and hand their end to
  // commit(). Valid until the next call on the writer.
  char* room(std::size_t n) { return block_.room(n); }
  void commit(char* end) { block_.commit(end); }

  // An output stream on the same block; its flush() hands the block to the file.
  std::ostream& stream() { return stream_; }
  // The writer whose stream() s is, or null: lets a writer given a plain
  // stream format in place when it happens to be a block writer's.
  static block_writer* behind(std::ostream& s);

  // Hands every byte gathered so far to the file and, for a temporary file
  // synced before its rename, starts sending them to the disk. A writer with
  // other work to do before close() (a test that decides whether the file is
  // kept) lets the disk catch up meanwhile, so that the sync of close() finds
  // little left to wait for. Output may follow.
  void hand_over();

  // Hands the rest of the block to the file, closes it and, with a temporary
  // file, renames it onto the target. Returns false, with the first failure's
  // reason in *reason (when given), when the file is not whole; a writer that
  // was never opened answers true.
  bool close(String* reason = nullptr);

  // Stops the write without reporting: a temporary file is removed and the
  // target left as it was; a file written in place keeps what was handed to
  // the writer, the block included (as a stream's destructor would).
  void abandon();

 private:
  // The block, as the put area of a stream buffer, so that the stream face
  // and room()/commit() share one position.
  class block : public std::streambuf {
   public:
    explicit block(block_writer& owner) : owner_(owner) {}
    block_writer& owner() const { return owner_; }
    void resize(std::size_t size);
    // Hands the bytes gathered so far to the owner and empties the block.
    void drain();
    char* room(std::size_t n) {
      return n <= static_cast<std::size_t>(epptr() - pptr()) ? pptr() : room_after_drain(n);
    }
    void commit(char* end) {
      // pbump takes an int: a room larger than INT_MAX advances in steps.
      std::size_t n = static_cast<std::size_t>(end - pptr());
      for (; n > INT_MAX; n -= INT_MAX) pbump(INT_MAX);
      pbump(static_cast<int>(n));
    }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    char* room_after_drain(std::size_t n);

    block_writer& owner_;
    std::unique_ptr<char[]> space_;
    std::size_t capacity_ = 0;
  };

  void write_out(const char* bytes, std::size_t n);
  void fail(const String& reason);
  void fail_with_error(int error);
  // Starts the write-back of what was written since the last start, once it
  // reaches step bytes.
  static constexpr std::size_t kWriteBackStep = std::size_t{8} << 20;
  void start_write_back(std::size_t step);
  bool open_in_place(const write_options& options);
  bool open_temporary(const write_options& options);
  // Closes the file; with a temporary file, renames it into place when keep
  // and nothing failed, removes it otherwise.
  void finish(bool keep);

  block block_;
  std::ostream stream_;
  int fd_ = -1;
  std::ostream* sink_ = nullptr;  // when opened onto a stream
  bool opened_ = false;           // open() was called since the last close
  bool failed_ = false;
  String reason_;
  String target_;         // the file to write or replace
  String temporary_;      // the temporary file, when there is one
  int signal_slot_ = -1;  // its registration for removal by a fatal signal
  std::size_t block_size_ = write_options::kDefaultBlockSize;
  bool sync_ = true;
  std::size_t written_ = 0;         // bytes in the file so far
  std::size_t handed_to_disk_ = 0;  // of which write-back was started
};

// Writes text to path as the whole content of the file, with the given
// options (by default the safe ones: temporary file renamed into place, a
// symbolic link replaced, nothing but a regular file replaced). Returns false
// with the reason in *reason (when given) when the file could not be written
// whole.
bool write_whole_file(const String& path, std::string_view text, String* reason = nullptr,
                      const write_options& options = write_options::safe());

}  // namespace zel
