#include "util/platform.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace zel::platform {

wall_clock now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return {static_cast<long long>(ts.tv_sec), static_cast<long>(ts.tv_nsec / 1000)};
}

void sleep_ms(long ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

long long process_user_time_ms() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<long long>(usage.ru_utime.tv_sec) * 1000 + usage.ru_utime.tv_usec / 1000;
}

std::string current_directory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

double monotonic_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int processor_count() {
  // The processors this process is allowed on (taskset, a container's
  // limits), which may be fewer than the machine's.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

bool is_terminal(int standard_stream) {
  return standard_stream >= 0 && standard_stream <= 2 && isatty(standard_stream) == 1;
}

// ---------------------------------------------------------------- files

namespace {

void fill_file_info(const struct stat& st, file_info* info) {
  if (info == nullptr) return;
  info->kind = S_ISREG(st.st_mode)    ? file_kind::regular
               : S_ISDIR(st.st_mode)  ? file_kind::directory
               : S_ISLNK(st.st_mode)  ? file_kind::symbolic_link
               : S_ISFIFO(st.st_mode) ? file_kind::fifo
                                      : file_kind::other;
  info->device = static_cast<std::uint64_t>(st.st_dev);
  info->inode = static_cast<std::uint64_t>(st.st_ino);
  info->links = static_cast<std::uint64_t>(st.st_nlink);
  info->permissions = static_cast<unsigned>(st.st_mode & 07777);
  info->size = static_cast<long long>(st.st_size);
}

}  // namespace

bool file_status(const std::string& path, file_info* info, bool follow_links, int* error) {
  struct stat st;
  const int status = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (status != 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  fill_file_info(st, info);
  return true;
}

bool descriptor_status(int fd, file_info* info, int* error) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  fill_file_info(st, info);
  return true;
}

bool same_file(const file_info& a, const file_info& b) {
  return a.device == b.device && a.inode == b.inode;
}

bool is_directory(const std::string& path) {
  file_info info;
  return file_status(path, &info) && info.kind == file_kind::directory;
}

file_kind kind_of_file(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return file_kind::missing;
  file_info info;
  return file_status(name, &info) ? info.kind : file_kind::missing;
}

std::string error_text(int error) { return std::strerror(error); }

// ---------------------------------------------------------------- signals

namespace {

// The files a fatal signal removes. The handler may run at any point of the
// program, so it reads nothing but these fixed slots: a slot's path is
// complete before the slot is armed, and a slot is disarmed before its path
// is changed.
constexpr int kRemovalSlots = 8;
constexpr std::size_t kRemovalPathBytes = 4096;

enum removal_state : int { kFree, kFilling, kArmed };

struct removal_slot {
  std::atomic<int> state{kFree};
  char path[kRemovalPathBytes];
};

removal_slot removal_slots[kRemovalSlots];

const int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Removes the registered files, then lets the signal end the process as it
// would have: the signal is blocked while its handler runs, so the raise
// takes effect, with the default action, once the handler returns. Only
// async-signal-safe calls here.
extern "C" void remove_files_and_end(int signal_number) {
  const int saved_errno = errno;
  for (removal_slot& slot : removal_slots) {
    if (slot.state.load() == kArmed) ::unlink(slot.path);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
  errno = saved_errno;
}

}  // namespace

void guard_file_writes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);

  struct sigaction remove {};
  remove.sa_handler = remove_files_and_end;
  sigemptyset(&remove.sa_mask);
  // One handler at a time: a second ending signal waits for the first.
  for (int signal_number : kEndingSignals) sigaddset(&remove.sa_mask, signal_number);
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0) continue;
    // A signal ignored (a background job's SIGINT) or handled by the program
    // itself keeps its disposition.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    ::sigaction(signal_number, &remove, nullptr);
  }
}

int remove_on_signal(const std::string& path) {
  if (path.empty() || path.size() >= kRemovalPathBytes || path.find('\0') != std::string::npos) {
    return -1;
  }
  for (int i = 0; i < kRemovalSlots; ++i) {
    int expected = kFree;
    if (removal_slots[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(removal_slots[i].path, path.c_str(), path.size() + 1);
      removal_slots[i].state.store(kArmed);
      return i;
    }
  }
  return -1;
}

void forget_on_signal(int slot) {
  if (slot < 0 || slot >= kRemovalSlots) return;
  removal_slots[slot].state.store(kFree);
}

// ---------------------------------------------------------------- memory

double usable_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  // A system that does not tell leaves only the process limits to go by.
  double bytes = pages > 0 && page_size > 0 ? static_cast<double>(pages) * page_size : 1e300;
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      bytes = std::min(bytes, static_cast<double>(limit.rlim_cur));
    }
  }
  return bytes;
}

void prefer_large_pages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // The x86-64 and arm64 large page with 4 KB pages; madvise itself takes
  // any page-aligned range, the system fills the large pages that fit in it.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
  if (bytes < kLargePage || last <= first) return;
  // Refused (no such pages, an old kernel): the pages stay small.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

struct page_populator::worker {
  std::atomic<bool> stop{false};
  std::thread thread;
};

page_populator::page_populator(const void* start, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (start == nullptr || bytes < kMinBytes || page_size <= 0) return;
  const auto page = static_cast<std::uintptr_t>(page_size);
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(page - 1);
  if (end <= begin) return;
  try {
    worker_ = std::make_unique<worker>();
    worker_->thread = std::thread([w = worker_.get(), begin, end] {
      // A large page at a time, so that a stop request is heard soon; a
      // refusal (an old kernel) ends the work, the caller maps the pages.
      constexpr std::uintptr_t kStep = std::uintptr_t{2} << 20;
      for (std::uintptr_t at = begin; at < end && !w->stop.load(std::memory_order_relaxed);
           at += kStep) {
        const std::size_t length = static_cast<std::size_t>(std::min(kStep, end - at));
        if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0 &&
            errno != EINTR && errno != EAGAIN) {
          return;
        }
      }
    });
  } catch (const std::exception&) {
    // No thread (std::system_error) or no memory to be had: the caller maps
    // its pages itself.
    worker_.reset();
  }
#else
  (void)start;
  (void)bytes;
#endif
}

std::unique_ptr<page_populator> page_populator::start(const void* start,
                                                      std::size_t bytes) noexcept {
  return std::unique_ptr<page_populator>(new (std::nothrow) page_populator(start, bytes));
}

page_populator::~page_populator() {
  if (worker_ == nullptr) return;
  worker_->stop.store(true, std::memory_order_relaxed);
  worker_->thread.join();
}

}  // namespace zel::platform
