// Thin POSIX layer: the only place where the library asks the operating system
// for the wall clock, a sleep, the process's user time and the current directory.
// Everything above it (g_time, the random source, the path helpers) stays portable.
#pragma once

#include <string>

namespace zel::platform {

struct wall_clock {
  long long seconds;   // since 1970-01-01 00:00 UTC
  long microseconds;   // 0 to 999999
};

// Wall-clock time of day.
wall_clock now();

// Sleeps at least ms milliseconds (resumes after signals); ms <= 0 returns at once.
void sleep_ms(long ms);

// User CPU time consumed by this process so far, in milliseconds.
long long process_user_time_ms();

// The current working directory, or the empty text when it cannot be read.
std::string current_directory();

}  // namespace zel::platform

// ---------------------------------------------------------------- file system queries
namespace zel::platform {

// What a file name designates, symbolic links followed. Callers that are
// about to read a file check it first: opening a FIFO for reading blocks
// until a writer comes, and a directory or a device is no file to load.
enum class file_kind { missing, regular, directory, fifo, other };

// missing also for an empty name, and for a name holding a zero byte, which
// the system would read cut short.
file_kind kind_of_file(const std::string& name);

}  // namespace zel::platform
