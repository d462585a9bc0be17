// Thin POSIX layer: the only place where the library asks the operating system
// for the wall clock, a sleep, the process's user time, the current directory,
// the status of a file, the memory and processors it may use, whether a
// standard stream is a terminal, and the signals that would end it half-way
// through a file. Everything above it (g_time, the random source, the path
// helpers, the reader, the generator) stays portable. The bytes to disk go
// through util's block writer (block_writer.h) and the bytes from disk through
// its file source (file_source.h), and other programs are run through
// process.h: the other files of util that talk to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zel::platform {

struct wall_clock {
  long long seconds;  // since 1970-01-01 00:00 UTC
  long microseconds;  // 0 to 999999
};

// Wall-clock time of day.
wall_clock now();

// Sleeps at least ms milliseconds (resumes after signals); ms <= 0 returns at once.
void sleep_ms(long ms);

// User CPU time consumed by this process so far, in milliseconds.
long long process_user_time_ms();

// The current working directory, or the empty text when it cannot be read.
std::string current_directory();

// Seconds on a clock that only goes forward (not the time of day), for
// measuring how long something took.
double monotonic_seconds();

// The processors this process may run on (at least 1).
int processor_count();

// True when the standard stream with that descriptor (0 input, 1 output, 2
// error) is a terminal.
bool is_terminal(int standard_stream);

// ---------------------------------------------------------------- files

// What a name designates. file_status never answers missing (it answers
// false); kind_of_file does, for a name that designates nothing.
enum class file_kind { missing, regular, directory, fifo, symbolic_link, other };

// What the system says of one file. Two infos name the same file when their
// device and inode agree (same_file), whatever names led to them.
struct file_info {
  file_kind kind = file_kind::other;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 0;   // hard links: names of this file
  unsigned permissions = 0;  // the mode's permission bits (07777)
  long long size = 0;        // bytes
};

// The status of the file that path names, through symbolic links when
// follow_links (a dangling link then has no status), of the link itself
// otherwise. False when there is none; *error, when given, then holds the
// system's error number (ENOENT for a missing file).
bool file_status(const std::string& path, file_info* info, bool follow_links = true,
                 int* error = nullptr);

// The status of the file open under descriptor fd; false, with the system's
// error number in *error when given, when there is none.
bool descriptor_status(int fd, file_info* info, int* error = nullptr);

// True when a and b are one file.
bool same_file(const file_info& a, const file_info& b);

// True when path names a directory (through symbolic links).
bool is_directory(const std::string& path);

// What a file name designates, symbolic links followed. Callers that are
// about to read a file check it first: opening a FIFO for reading blocks
// until a writer comes, and a directory or a device is no file to load.
// missing also for an empty name, and for a name holding a zero byte, which
// the system would read cut short.
file_kind kind_of_file(const std::string& name);

// The system's text for an error number ("No such file or directory").
std::string error_text(int error);

// ---------------------------------------------------------------- signals

// Makes the process's file writes survive its own signals; called once, at the
// start of a program that writes files. SIGXFSZ is ignored: a write past the
// file size limit (ulimit -f) then fails like any other write, with its
// reason ("File too large"), instead of killing the process with a partial
// file. SIGTERM, SIGINT and SIGHUP, where they would end the process, first
// remove the temporary files registered with remove_on_signal, then end it as
// they would have; a signal the process ignores stays ignored. SIGKILL cannot
// be caught: a temporary file may then stay behind, the target whole.
void guard_file_writes();

// Registers a file for removal by a signal that ends the process (see
// guard_file_writes) until forget_on_signal(slot). Returns the slot, or -1
// when the path is too long (4 KB) or the eight slots are taken: the file is
// then not removed by a signal. A signal arriving while a slot is being
// registered or forgotten sees it either armed with its whole path or not at
// all.
int remove_on_signal(const std::string& path);
void forget_on_signal(int slot);

// ---------------------------------------------------------------- memory

// The memory this process may count on, in bytes: the machine's physical
// memory, or less when the address space or data size of the process is
// limited.
double usable_memory_bytes();

// Asks that the pages of [start, start + bytes), memory not yet written,
// come in large pages where the system offers them (Linux transparent huge
// pages): a table of tens of megabytes then costs a few hundred first-touch
// faults instead of tens of thousands, and on a virtual machine a fault costs
// far more than the writes to the page. Only whole large pages inside the
// range are concerned; a range smaller than one, or a system without them,
// is left as it is. A hint: nothing is ever wrong without it.
void prefer_large_pages(void* start, std::size_t bytes);

// Makes the system's first touches of [start, start + bytes), memory not yet
// written, on a thread of its own while the caller goes on: on its first
// write the system finds every fresh page and zeroes it, and when free
// memory is fragmented, finding large pages means compacting memory first
// (up to 0.2 s for 96 MB on a virtual machine, against 10 ms otherwise). The
// thread only maps the pages (Linux MADV_POPULATE_WRITE); it reads and
// writes no byte, so the caller may fill the table meanwhile, and a page
// the caller reaches first is simply mapped by the caller. Ranges smaller
// than kMinBytes, and systems without the call, are left as they are; so
// is the range when no memory or thread is to be had for the work (the
// caller maps its pages): making one never throws. The destructor waits for
// the thread: the memory must outlive the object.
class page_populator {
 public:
  static constexpr std::size_t kMinBytes = std::size_t{8} << 20;

  page_populator(const void* start, std::size_t bytes) noexcept;
  // One on the heap, for a caller that starts and stops them as it goes;
  // null when there is not even the memory for the object.
  static std::unique_ptr<page_populator> start(const void* start, std::size_t bytes) noexcept;
  ~page_populator();
  page_populator(const page_populator&) = delete;
  page_populator& operator=(const page_populator&) = delete;

 private:
  struct worker;
  std::unique_ptr<worker> worker_;
};

}  // namespace zel::platform
