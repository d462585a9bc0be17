#include "util/random_source.h"

#include "util/g_time.h"

namespace zel {

namespace {

// Constant-initialised, so a thread's first use costs no initialisation call.
thread_local random_source shared_source;

}  // namespace

void random_source::seed_from_clock() {
  time_of_day now{};
  gettimeofday(&now, nullptr);
  seed(static_cast<std::uint32_t>(now.tv_sec));
  for (long i = 0; i < now.tv_usec; ++i) draw();
}

random_source& shared_random_source() { return shared_source; }

void srand15(unsigned int seed) { shared_source.seed(seed); }

int rand15() { return shared_source.draw(); }

void init_hasard() { shared_source.seed_from_clock(); }

long double hasard() { return shared_source.hasard(); }

}  // namespace zel
