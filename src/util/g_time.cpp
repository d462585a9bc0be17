#include "util/g_time.h"

#include "util/platform.h"

namespace zel {

int gettimeofday(time_of_day* tv, void* /*time_zone*/) {
  if (tv == nullptr) return -1;
  const platform::wall_clock clock = platform::now();
  tv->tv_sec = clock.seconds;
  tv->tv_usec = clock.microseconds;
  return 0;
}

void usleep(int u) { platform::sleep_ms(u / 1000 + 1); }

}  // namespace zel
