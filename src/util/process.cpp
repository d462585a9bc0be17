#include "util/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace zel::process {

namespace {

// posix_spawnp takes writable strings: copies that live until the call returns.
class argument_vector {
 public:
  argument_vector(const String& program, const list_String& arguments) {
    texts_.reserve(arguments.size() + 1);
    texts_.push_back(program);
    texts_.insert(texts_.end(), arguments.begin(), arguments.end());
    argv_.reserve(texts_.size() + 1);
    for (String& text : texts_) argv_.push_back(text.data());
    argv_.push_back(nullptr);
  }
  char** data() { return argv_.data(); }

 private:
  std::vector<String> texts_;
  std::vector<char*> argv_;
};

void refuse(run_result& result, int error) {
  result.error_number = error;
  result.error = std::strerror(error);
}

// Waits for the child and reads how it ended.
void wait_for(pid_t child, run_result& result) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      refuse(result, errno);
      return;
    }
  }
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exit_status = 128 + WTERMSIG(status);
  }
}

// Both ends of a pipe, closed on destruction unless closed before.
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
  sigpipe_held(const sigpipe_held&) = delete;
  sigpipe_held& operator=(const sigpipe_held&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

// Reads what is there; false at the end of the output (or on an error,
// after which nothing more comes either).
bool read_available(int fd, String& into) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

run_result run_program(const String& program, const list_String& arguments) {
  run_result result;
  if (program.empty()) {
    result.error = "empty program name";
    return result;
  }
  argument_vector argv(program, arguments);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    refuse(result, failed);
    return result;
  }
  result.started = true;
  wait_for(child, result);
  return result;
}

run_result run_filter(const String& program, const list_String& arguments,
                      std::string_view input, String& output, String& errors) {
  run_result result;
  output.clear();
  errors.clear();
  if (program.empty()) {
    result.error = "empty program name";
    return result;
  }
  pipe_ends in, out, err;
  int error = 0;
  if (!in.open(&error) || !out.open(&error) || !err.open(&error)) {
    refuse(result, error);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  argument_vector argv(program, arguments);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    refuse(result, failed);
    return result;
  }
  result.started = true;
  pipe_ends::close_end(in.read);
  pipe_ends::close_end(out.write);
  pipe_ends::close_end(err.write);
  // Our end only: a full pipe then answers EAGAIN instead of holding us in
  // write() while the program waits for us to read its output.
  ::fcntl(in.write, F_SETFL, ::fcntl(in.write, F_GETFL) | O_NONBLOCK);

  {
    sigpipe_held held;
    std::size_t written = 0;
    if (input.empty()) pipe_ends::close_end(in.write);
    while (out.read >= 0 || err.read >= 0) {
      pollfd fds[3];
      nfds_t count = 0;
      pollfd* to_child = nullptr;
      pollfd* from_output = nullptr;
      pollfd* from_errors = nullptr;
      if (in.write >= 0) {
        fds[count] = {in.write, POLLOUT, 0};
        to_child = &fds[count++];
      }
      if (out.read >= 0) {
        fds[count] = {out.read, POLLIN, 0};
        from_output = &fds[count++];
      }
      if (err.read >= 0) {
        fds[count] = {err.read, POLLIN, 0};
        from_errors = &fds[count++];
      }
      if (::poll(fds, count, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (to_child != nullptr && to_child->revents != 0) {
        const std::size_t chunk = std::min<std::size_t>(input.size() - written, 1 << 16);
        const ssize_t n = ::write(in.write, input.data() + written, chunk);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
          pipe_ends::close_end(in.write);
        }
      }
      if (from_output != nullptr && from_output->revents != 0 && !read_available(out.read, output)) {
        pipe_ends::close_end(out.read);
      }
      if (from_errors != nullptr && from_errors->revents != 0 && !read_available(err.read, errors)) {
        pipe_ends::close_end(err.read);
      }
    }
    pipe_ends::close_end(in.write);
  }
  wait_for(child, result);
  return result;
}

}  // namespace zel::process
