#include "util/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>

#include "util/platform.h"

extern char** environ;

namespace zel {

namespace {

// Both ends of a pipe, closed on destruction unless taken.
struct pipe_ends {
  int read = -1;
  int write = -1;
  bool open(int* error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      *error = errno;
      return false;
    }
    read = fds[0];
    write = fds[1];
    return true;
  }
  static void close_end(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  ~pipe_ends() {
    close_end(read);
    close_end(write);
  }
};

// A write into a pipe whose reader has gone raises SIGPIPE, which would end
// this process. The signal is held back on this thread while the child's
// input is written (the write then fails with EPIPE), and one left pending
// is taken before the mask is restored.
class sigpipe_held {
 public:
  sigpipe_held() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~sigpipe_held() {
    const timespec no_wait{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &no_wait) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

bool append_available(int fd, String& into) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;  // end of file, or an error: nothing more comes
  }
}

}  // namespace

process_result run_program(const std::vector<String>& arguments, std::string_view input) {
  process_result result;
  if (arguments.empty()) {
    result.error = EINVAL;
    result.reason = platform::error_text(EINVAL);
    return result;
  }
  pipe_ends in, out, err;
  int error = 0;
  if (!in.open(&error) || !out.open(&error) || !err.open(&error)) {
    result.error = error;
    result.reason = platform::error_text(error);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const String& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.error = spawned;
    result.reason = platform::error_text(spawned);
    return result;
  }
  result.started = true;
  pipe_ends::close_end(in.read);
  pipe_ends::close_end(out.write);
  pipe_ends::close_end(err.write);
  // Our end only: a full pipe then answers EAGAIN instead of holding us in
  // write() while the program waits for us to read its output.
  ::fcntl(in.write, F_SETFL, ::fcntl(in.write, F_GETFL) | O_NONBLOCK);

  // Input, output and errors move together: a program that writes much
  // before it has read everything must never wait on us while we wait on it.
  {
    sigpipe_held held;
    std::size_t written = 0;
    if (input.empty()) pipe_ends::close_end(in.write);
    while (out.read >= 0 || err.read >= 0) {
      pollfd fds[3];
      nfds_t count = 0;
      int in_slot = -1, out_slot = -1, err_slot = -1;
      if (in.write >= 0) {
        in_slot = static_cast<int>(count);
        fds[count++] = {in.write, POLLOUT, 0};
      }
      if (out.read >= 0) {
        out_slot = static_cast<int>(count);
        fds[count++] = {out.read, POLLIN, 0};
      }
      if (err.read >= 0) {
        err_slot = static_cast<int>(count);
        fds[count++] = {err.read, POLLIN, 0};
      }
      if (::poll(fds, count, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (in_slot >= 0 && fds[in_slot].revents != 0) {
        const std::size_t chunk = std::min<std::size_t>(input.size() - written, 1 << 16);
        const ssize_t n = ::write(in.write, input.data() + written, chunk);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
          pipe_ends::close_end(in.write);
        }
      }
      if (out_slot >= 0 && fds[out_slot].revents != 0 && !append_available(out.read, result.output)) {
        pipe_ends::close_end(out.read);
      }
      if (err_slot >= 0 && fds[err_slot].revents != 0 && !append_available(err.read, result.errors)) {
        pipe_ends::close_end(err.read);
      }
    }
    pipe_ends::close_end(in.write);
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      result.exit_status = -1;
      return result;
    }
  }
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
  return result;
}

}  // namespace zel
