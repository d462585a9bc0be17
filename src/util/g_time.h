// Time of day with microseconds, the millisecond sleep of the window polling
// loops, the process-time stopwatch and the calendar helpers. Built on the thin
// POSIX layer (platform.h); the C library's gettimeofday and usleep are not
// touched: ours live in namespace zel.
#pragma once

namespace zel {

struct time_of_day {
  long long tv_sec;  // seconds since 1970-01-01 00:00 UTC
  long tv_usec;      // microseconds within that second
};

// Fills tv from the wall clock; the time zone argument is not used. Returns 0.
int gettimeofday(time_of_day* tv, void* time_zone = nullptr);

// Sleeps u / 1000 + 1 milliseconds.
void usleep(int u);

}  // namespace zel
