// Runs a piece of a test in a child process whose address space is limited
// (setrlimit RLIMIT_AS) to what the child already uses plus some headroom, so
// that the code under test runs out of memory for real, and reports how the
// child ended: an exception that escapes shows as an abort, not as a status.
// The address sanitizer reserves terabytes of address space at start and
// cannot work within such a limit: under it, limits_address_space() is false
// and the tests that need one skip.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace zel_test {

constexpr bool limits_address_space() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

struct child_outcome {
  int status = -1;     // the exit status, or minus the signal that ended it
  std::string errors;  // what the child wrote on standard error
};

// The bytes of address space this process uses now (/proc/self/statm).
inline std::size_t address_space_in_use() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (statm) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Runs body in a child limited to its current address space plus headroom
// bytes; the child exits with what body returns.
inline child_outcome run_within_memory(std::size_t headroom, const std::function<int()>& body) {
  child_outcome outcome;
  int errors[2];
  if (pipe(errors) != 0) return outcome;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(errors[0]);
    dup2(errors[1], STDERR_FILENO);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = address_space_in_use() + headroom;
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(99);
    const int status = body();
    std::fflush(nullptr);
    _exit(status);
  }
  close(errors[1]);
  char block[4096];
  ssize_t got;
  while ((got = read(errors[0], block, sizeof block)) > 0)
    outcome.errors.append(block, static_cast<std::size_t>(got));
  close(errors[0]);
  int wait_status = 0;
  if (child < 0 || waitpid(child, &wait_status, 0) != child) return outcome;
  if (WIFEXITED(wait_status)) outcome.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) outcome.status = -WTERMSIG(wait_status);
  return outcome;
}

}  // namespace zel_test
