#include "util/block_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "scratch_dir.h"

namespace zel {
namespace {

using testing_support::scratch_dir;

String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const String& path, const String& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

write_options in_place() { return {}; }
write_options temporary() {
  write_options o;
  o.through_temporary = true;
  return o;
}

// ---------------------------------------------------------------- the three faces

// append, room/commit and the stream interleave in order, across many
// blocks, with pieces smaller and larger than a block, in both modes.
TEST(block_writer, faces_keep_the_order_of_the_output) {
  for (const bool through_temporary : {false, true}) {
    for (const std::size_t block_size : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      scratch_dir dir;
      write_options options;
      options.through_temporary = through_temporary;
      options.block_size = block_size;
      block_writer w;
      ASSERT_TRUE(w.open(dir / "out", options));
      String expected;
      for (int k = 0; k < 300; ++k) {
        const String piece = "piece" + std::to_string(k) + "|";
        w.append(piece);
        expected += piece;
        const std::size_t wide = k % 50 == 0 ? 10000 : 3;
        char* out = w.room(wide);
        std::fill(out, out + wide, static_cast<char>('a' + k % 26));
        w.commit(out + wide);
        expected.append(wide, static_cast<char>('a' + k % 26));
        w.stream() << k << ';';
        expected += std::to_string(k) + ";";
        if (k % 100 == 0) {
          const String big(9000, 'Z');
          w.stream().write(big.data(), static_cast<std::streamsize>(big.size()));
          expected += big;
        }
      }
      String reason;
      ASSERT_TRUE(w.close(&reason)) << reason;
      EXPECT_TRUE(read_file(dir / "out") == expected)
          << "block " << block_size << " temporary " << through_temporary;
      EXPECT_EQ(dir.entries(), list_String{"out"});
    }
  }
}

TEST(block_writer, behind_finds_the_writer_of_its_own_stream_only) {
  block_writer w;
  std::ostringstream other;
  EXPECT_EQ(block_writer::behind(w.stream()), &w);
  EXPECT_EQ(block_writer::behind(other), nullptr);
}

// ---------------------------------------------------------------- failures

// The first failure is the one reported; later output is dropped.
TEST(block_writer, first_write_error_is_reported) {
  block_writer w;
  write_options options;
  options.block_size = 16;
  ASSERT_TRUE(w.open("/dev/full", options));
  for (int k = 0; k < 100; ++k) w.append("0123456789");
  EXPECT_TRUE(w.failed());
  String reason;
  EXPECT_FALSE(w.close(&reason));
  EXPECT_EQ(reason, "No space left on device");
  // Closed: a second close has nothing more to say.
  EXPECT_TRUE(w.close(&reason));
}

TEST(block_writer, failed_open_is_reported_by_open_and_close) {
  scratch_dir dir;
  for (const write_options& options : {in_place(), temporary()}) {
    block_writer w;
    String reason;
    EXPECT_FALSE(w.open(dir / "no/such/dir/x", options, &reason));
    EXPECT_EQ(reason, "No such file or directory");
    w.append("dropped");
    w.stream() << "dropped too";
    reason.clear();
    EXPECT_FALSE(w.close(&reason));
    EXPECT_EQ(reason, "No such file or directory");
  }
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_TRUE(block_writer().close());
}

// A write that fails half-way through a temporary file leaves the old file
// whole and no temporary file behind.
TEST(block_writer, failed_temporary_write_keeps_the_previous_file) {
  scratch_dir dir;
  write_file(dir / "out", "previous");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  block_writer w;
  String reason;
  const bool opened = w.open(dir / "out", temporary(), &reason);
  w.append(String(100000, 'x'));
  const bool closed = w.close(&reason);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(closed);
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(read_file(dir / "out"), "previous");
  EXPECT_EQ(dir.entries(), list_String{"out"});
}

TEST(block_writer, abandoned_write) {
  scratch_dir dir;
  write_file(dir / "out", "previous");
  {
    block_writer w;
    ASSERT_TRUE(w.open(dir / "out", temporary()));
    w.append("never seen");
    // Destroyed without close: abandoned.
  }
  EXPECT_EQ(read_file(dir / "out"), "previous");
  EXPECT_EQ(dir.entries(), list_String{"out"});

  // In place, what was handed over stays, as a stream would leave it.
  {
    block_writer w;
    ASSERT_TRUE(w.open(dir / "out", in_place()));
    w.append("kept");
    w.abandon();
  }
  EXPECT_EQ(read_file(dir / "out"), "kept");
}

// ---------------------------------------------------------------- targets

TEST(block_writer, temporary_file_is_renamed_onto_the_target) {
  scratch_dir dir;
  write_file(dir / "out", String(100000, 'o'));
  ASSERT_EQ(::chmod((dir / "out").c_str(), 0640), 0);
  block_writer w;
  ASSERT_TRUE(w.open(dir / "out", temporary()));
  w.append("new");
  // Until the close, the target is the old file and the new one is elsewhere.
  EXPECT_EQ(read_file(dir / "out"), String(100000, 'o'));
  EXPECT_EQ(dir.entries().size(), 2u);
  ASSERT_TRUE(w.close());
  EXPECT_EQ(read_file(dir / "out"), "new");
  EXPECT_EQ(dir.entries(), list_String{"out"});
  struct stat info;
  ASSERT_EQ(::stat((dir / "out").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A batch of files that can be made again may skip the disk sync: the file
// still appears whole under its name, and only then.
TEST(block_writer, temporary_file_without_sync_is_renamed_too) {
  scratch_dir dir;
  write_options options = temporary();
  options.sync_before_rename = false;
  block_writer w;
  ASSERT_TRUE(w.open(dir / "out", options));
  w.append("whole");
  EXPECT_EQ(dir.entries().size(), 1u);
  EXPECT_NE(dir.entries()[0], "out");
  ASSERT_TRUE(w.close());
  EXPECT_EQ(dir.entries(), list_String{"out"});
  EXPECT_EQ(read_file(dir / "out"), "whole");
}

// ---------------------------------------------------------------- onto a stream

// Standard output for "-o -": the three faces reach the stream in order,
// across blocks; a stream that fails makes close() answer false.
TEST(block_writer, onto_a_stream) {
  std::ostringstream sink;
  block_writer w;
  w.open(sink, 16);
  String expected;
  for (int k = 0; k < 50; ++k) {
    const String piece = "piece " + std::to_string(k) + (k % 7 == 0 ? String(40, 'x') : "") + "\n";
    if (k % 3 == 0) {
      w.append(piece);
    } else if (k % 3 == 1) {
      w.stream() << piece;
    } else {
      char* out = w.room(piece.size());
      std::copy(piece.begin(), piece.end(), out);
      w.commit(out + piece.size());
    }
    expected += piece;
  }
  EXPECT_TRUE(w.is_open());
  String reason;
  EXPECT_TRUE(w.close(&reason)) << reason;
  EXPECT_EQ(sink.str(), expected);
  EXPECT_FALSE(w.is_open());

  std::ostringstream broken;
  broken.setstate(std::ios::badbit);
  w.open(broken);
  w.append("lost");
  EXPECT_FALSE(w.close(&reason));
  EXPECT_EQ(reason, "the output stream failed");
}

// Without the refusal, a link is written through: the file it names gets the
// text and the link stays a link.
TEST(block_writer, symbolic_link_followed_when_allowed) {
  for (const write_options& options : {in_place(), temporary()}) {
    scratch_dir dir;
    write_file(dir / "real", "old");
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    String reason;
    ASSERT_TRUE(write_whole_file(dir / "link", "new", &reason, options)) << reason;
    EXPECT_EQ(read_file(dir / "real"), "new");
    struct stat info;
    ASSERT_EQ(::lstat((dir / "link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(dir.entries(), (list_String{"link", "real"}));
  }
}

struct refusal_case {
  const char* name;
  std::function<void(const scratch_dir&)> prepare;  // makes dir / "out"
  write_options options;
  const char* reason;
};

write_options with(std::function<void(write_options&)> set, bool through_temporary) {
  write_options o;
  o.through_temporary = through_temporary;
  set(o);
  return o;
}

// Each refusal, in both modes: the open fails with its reason and nothing in
// the directory changes, whatever the target is.
TEST(block_writer, refused_targets_are_left_alone) {
  const auto symlink_to_victim = [](const scratch_dir& d) {
    write_file(d / "victim", "keep me");
    ASSERT_EQ(::symlink((d / "victim").c_str(), (d / "out").c_str()), 0);
  };
  const auto dangling = [](const scratch_dir& d) {
    ASSERT_EQ(::symlink((d / "elsewhere").c_str(), (d / "out").c_str()), 0);
  };
  const auto directory = [](const scratch_dir& d) {
    ASSERT_EQ(::mkdir((d / "out").c_str(), 0755), 0);
  };
  const auto fifo = [](const scratch_dir& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0644), 0); };
  const auto hard_link = [](const scratch_dir& d) {
    write_file(d / "victim", "keep me");
    ASSERT_EQ(::link((d / "victim").c_str(), (d / "out").c_str()), 0);
  };
  const auto no_symlink = [](write_options& o) { o.refuse_symbolic_link = true; };
  const auto regular_only = [](write_options& o) { o.refuse_non_regular = true; };
  const auto single_link = [](write_options& o) { o.refuse_hard_linked = true; };

  std::vector<refusal_case> cases;
  for (const bool t : {false, true}) {
    cases.push_back({"symbolic link", symlink_to_victim, with(no_symlink, t),
                     "Too many levels of symbolic links"});
    cases.push_back({"dangling symbolic link", dangling, with(no_symlink, t),
                     "Too many levels of symbolic links"});
    cases.push_back({"directory", directory, with(regular_only, t), "Is a directory"});
    cases.push_back(
        {"hard link", hard_link, with(single_link, t), "it has more than one hard link"});
  }
  // A named pipe nobody reads: in place, the open must not block; the system
  // refuses it first.
  cases.push_back({"named pipe", fifo, with(regular_only, false), "No such device or address"});
  // A temporary file never replaces anything but a regular file.
  cases.push_back({"named pipe", fifo, temporary(), "not a regular file"});
  cases.push_back({"directory", directory, temporary(), "Is a directory"});

  for (const refusal_case& c : cases) {
    const String label =
        String(c.name) + (c.options.through_temporary ? " (temporary)" : " (in place)");
    scratch_dir dir;
    c.prepare(dir);
    const list_String before = dir.entries();
    block_writer w;
    String reason;
    EXPECT_FALSE(w.open(dir / "out", c.options, &reason)) << label;
    EXPECT_EQ(reason, c.reason) << label;
    w.append("must not land");
    EXPECT_FALSE(w.close()) << label;
    EXPECT_EQ(dir.entries(), before) << label;
    if (std::filesystem::exists(dir / "victim")) {
      EXPECT_EQ(read_file(dir / "victim"), "keep me") << label;
    }
  }
}

// The file being read, under another name, is never emptied.
TEST(block_writer, refuses_the_file_being_read) {
  for (const bool through_temporary : {false, true}) {
    scratch_dir dir;
    write_file(dir / "in", "being read");
    ASSERT_EQ(::link((dir / "in").c_str(), (dir / "out").c_str()), 0);
    platform::file_info read_file_info;
    ASSERT_TRUE(platform::file_status(dir / "in", &read_file_info));
    write_options options;
    options.through_temporary = through_temporary;
    options.refuse_file = &read_file_info;
    String reason;
    EXPECT_FALSE(write_whole_file(dir / "out", "x", &reason, options));
    EXPECT_EQ(reason, "it is the file being read");
    EXPECT_EQ(read_file(dir / "in"), "being read");
    EXPECT_EQ(dir.entries(), (list_String{"in", "out"}));
  }
}

// In place, a file is emptied only once it has passed the refusals, and a
// device is written without being emptied.
TEST(block_writer, in_place_replaces_the_content) {
  scratch_dir dir;
  write_file(dir / "out", String(100000, 'x'));
  write_options options;
  options.refuse_symbolic_link = true;
  options.refuse_non_regular = true;
  String reason;
  ASSERT_TRUE(write_whole_file(dir / "out", "short", &reason, options)) << reason;
  EXPECT_EQ(read_file(dir / "out"), "short");
  EXPECT_TRUE(write_whole_file("/dev/null", "nothing", &reason, in_place())) << reason;
}

// make_anew: a regular file with content and one name is replaced by a new
// file with its permissions (the old content stays readable to whoever holds
// it open); an empty file, or one with another name, is written in place.
TEST(block_writer, make_anew_replaces_a_single_named_file_and_keeps_its_permissions) {
  scratch_dir dir;
  const String target = dir / "out";
  write_file(target, String(100000, 'x'));
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  std::ifstream holder(target, std::ios::binary);
  write_options options;
  options.refuse_symbolic_link = true;
  options.refuse_non_regular = true;
  options.make_anew = true;
  String reason;
  ASSERT_TRUE(write_whole_file(target, "short", &reason, options)) << reason;
  EXPECT_EQ(read_file(target), "short");
  struct stat after {};
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  std::ostringstream old_content;
  old_content << holder.rdbuf();
  EXPECT_EQ(old_content.str(), String(100000, 'x'));
  // Whoever may give a file away (root) keeps the old owner too.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), 12345, 23456), 0);
    ASSERT_TRUE(write_whole_file(target, "owned", &reason, options)) << reason;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 23456u);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
  }

  // Written in place: an empty file, and a file with a second name, which
  // then shows the new content too.
  write_file(target, "");
  ASSERT_EQ(::stat(target.c_str(), &before), 0);
  ASSERT_TRUE(write_whole_file(target, "again", &reason, options)) << reason;
  ASSERT_EQ(::stat(target.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(read_file(target), "again");
  const String other = dir / "other";
  ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
  ASSERT_TRUE(write_whole_file(target, "both", &reason, options)) << reason;
  EXPECT_EQ(read_file(other), "both");
}

TEST(block_writer, write_whole_file_defaults_to_the_safe_options) {
  scratch_dir dir;
  String reason;
  ASSERT_TRUE(write_whole_file(dir / "out", "text\n", &reason)) << reason;
  EXPECT_EQ(read_file(dir / "out"), "text\n");
  ASSERT_TRUE(write_whole_file(dir / "out", "", &reason)) << reason;
  EXPECT_EQ(read_file(dir / "out"), "");
  EXPECT_FALSE(write_whole_file("/dev/null", "x", &reason));
  EXPECT_EQ(reason, "not a regular file");
  EXPECT_EQ(dir.entries(), (list_String{"out"}));
}

// A symbolic link at the target's name is replaced by the new file: the file
// it names keeps its content, a dangling link creates nothing elsewhere, and
// a hard link of the old file keeps the old content under its other name.
TEST(block_writer, safe_write_replaces_links_instead_of_writing_through_them) {
  struct link_case {
    const char* name;
    std::function<void(const scratch_dir&)> prepare;  // makes dir / "out"
  };
  const std::vector<link_case> cases = {
      {"symbolic link",
       [](const scratch_dir& d) {
         write_file(d / "victim", "keep me");
         ASSERT_EQ(::symlink((d / "victim").c_str(), (d / "out").c_str()), 0);
       }},
      {"relative symbolic link",
       [](const scratch_dir& d) {
         write_file(d / "victim", "keep me");
         ASSERT_EQ(::symlink("victim", (d / "out").c_str()), 0);
       }},
      {"dangling symbolic link",
       [](const scratch_dir& d) {
         ASSERT_EQ(::symlink((d / "elsewhere").c_str(), (d / "out").c_str()), 0);
       }},
      {"symbolic link to a directory",
       [](const scratch_dir& d) {
         ASSERT_EQ(::mkdir((d / "victim").c_str(), 0755), 0);
         ASSERT_EQ(::symlink((d / "victim").c_str(), (d / "out").c_str()), 0);
       }},
      {"hard link",
       [](const scratch_dir& d) {
         write_file(d / "victim", "keep me");
         ASSERT_EQ(::link((d / "victim").c_str(), (d / "out").c_str()), 0);
       }},
  };
  for (const link_case& c : cases) {
    scratch_dir dir;
    c.prepare(dir);
    String reason;
    ASSERT_TRUE(write_whole_file(dir / "out", "new", &reason)) << c.name << ": " << reason;
    EXPECT_EQ(read_file(dir / "out"), "new") << c.name;
    struct stat info;
    ASSERT_EQ(::lstat((dir / "out").c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
    EXPECT_EQ(info.st_nlink, 1u) << c.name;
    const bool victim = std::filesystem::exists(dir / "victim");
    if (victim && std::filesystem::is_regular_file(dir / "victim")) {
      EXPECT_EQ(read_file(dir / "victim"), "keep me") << c.name;
    }
    if (victim && std::filesystem::is_directory(dir / "victim")) {
      EXPECT_TRUE(std::filesystem::is_empty(dir / "victim")) << c.name;
    }
    EXPECT_EQ(dir.entries(), victim ? (list_String{"out", "victim"}) : list_String{"out"})
        << c.name;
  }
  // In place, a link cannot be replaced: it is refused, never written through.
  scratch_dir dir;
  write_file(dir / "victim", "keep me");
  ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / "out").c_str()), 0);
  write_options in_place_replace;
  in_place_replace.replace_symbolic_link = true;
  String reason;
  EXPECT_FALSE(write_whole_file(dir / "out", "new", &reason, in_place_replace));
  EXPECT_EQ(reason, "Too many levels of symbolic links");
  EXPECT_EQ(read_file(dir / "victim"), "keep me");
}

// ---------------------------------------------------------------- signals

// What a child process leaves in dir when it writes "new" over "previous"
// through a temporary file and is then ended by signal_number (after
// platform::guard_file_writes when guarded). The child's end is checked too.
list_String after_signal_during_write(const scratch_dir& dir, int signal_number, bool guarded) {
  write_file(dir / "out", "previous");
  const pid_t child = ::fork();
  if (child == 0) {
    if (guarded) platform::guard_file_writes();
    block_writer w;
    if (!w.open(dir / "out", temporary())) ::_exit(3);
    w.append(String(100000, 'n'));
    w.stream().flush();
    ::raise(signal_number);
    ::_exit(4);  // not reached: the signal ends the process
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), signal_number);
  }
  EXPECT_EQ(read_file(dir / "out"), "previous");
  return dir.entries();
}

// A signal that ends the process half-way through a write leaves the previous
// file whole; once the program guards its writes, it leaves no temporary
// file either.
TEST(block_writer, ending_signal_removes_the_temporary_file) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    scratch_dir dir;
    EXPECT_EQ(after_signal_during_write(dir, signal_number, true), list_String{"out"})
        << strsignal(signal_number);
  }
  // Unguarded, the temporary file stays (the reason for the guard).
  scratch_dir dir;
  EXPECT_EQ(after_signal_during_write(dir, SIGTERM, false).size(), 2u);
}

// The guard leaves a signal the process ignores ignored, and makes a write
// past the file size limit an ordinary failure.
TEST(block_writer, guard_keeps_ignored_signals_and_turns_file_size_limit_into_an_error) {
  scratch_dir dir;
  write_file(dir / "out", "previous");
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGINT, SIG_IGN);
    platform::guard_file_writes();
    struct sigaction current {};
    ::sigaction(SIGINT, nullptr, &current);
    if (current.sa_handler != SIG_IGN) ::_exit(5);
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    block_writer w;
    if (!w.open(dir / "out", temporary())) ::_exit(3);
    w.append(String(100000, 'x'));
    String reason;
    ::_exit(!w.close(&reason) && reason == "File too large" ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(dir / "out"), "previous");
  EXPECT_EQ(dir.entries(), list_String{"out"});
}

}  // namespace
}  // namespace zel
