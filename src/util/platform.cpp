#include "util/platform.h"

#include <cerrno>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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

}  // namespace zel::platform

// ---------------------------------------------------------------- file system queries
namespace zel::platform {

file_kind kind_of_file(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return file_kind::missing;
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) return file_kind::missing;
  if (S_ISREG(info.st_mode)) return file_kind::regular;
  if (S_ISDIR(info.st_mode)) return file_kind::directory;
  if (S_ISFIFO(info.st_mode)) return file_kind::fifo;
  return file_kind::other;
}

}  // namespace zel::platform
