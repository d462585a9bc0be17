#include "util/platform.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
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

bool file_status(const std::string& path, file_info* info, bool follow_links, int* error) {
  struct stat st;
  const int status = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (status != 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  if (info != nullptr) {
    info->kind = S_ISREG(st.st_mode)   ? file_kind::regular
                 : S_ISDIR(st.st_mode) ? file_kind::directory
                 : S_ISLNK(st.st_mode)  ? file_kind::symbolic_link
                 : S_ISFIFO(st.st_mode) ? file_kind::fifo
                                        : file_kind::other;
    info->device = static_cast<std::uint64_t>(st.st_dev);
    info->inode = static_cast<std::uint64_t>(st.st_ino);
    info->links = static_cast<std::uint64_t>(st.st_nlink);
    info->permissions = static_cast<unsigned>(st.st_mode & 07777);
    info->size = static_cast<long long>(st.st_size);
  }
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

}  // namespace zel::platform
