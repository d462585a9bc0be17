// Time and memory measures shared by the benchmarks: wall seconds on the
// steady clock, processor seconds and peak resident memory of the process,
// and the size of a file a benchmark wrote.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace bench {

using clock_type = std::chrono::steady_clock;

// Wall seconds since start.
inline double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// User and system processor seconds of this process so far.
inline double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Peak resident memory of this process so far, in MB.
inline long peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The size of a file in bytes; 0 when it cannot be opened.
inline long file_size(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  return size;
}

// Wall and processor time of one phase.
struct stopwatch {
  clock_type::time_point wall_start = clock_type::now();
  double cpu_start = cpu_seconds();
  double wall() const { return seconds_since(wall_start); }
  double cpu() const { return cpu_seconds() - cpu_start; }
};

}  // namespace bench
