// The exports as files: the file holds what the stream form writes; a file
// that cannot be created or written is reported (false, the reason, one
// error line) and leaves the previous file whole and no temporary file
// behind; a link is replaced, never written through, and targets that are
// not regular files are refused. Also: the same text in every locale.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>

#include "french_locale.h"
#include "model/container.h"
#include "model/export_test_support.h"

namespace zel {
namespace {

using testing_support::french_locale;

using export_testing::exporter;
using export_testing::read_file;
using export_testing::run_export;
using export_testing::sample_automaton;
using export_testing::scratch_dir;
using export_testing::warning_capture;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const struct {
  exporter which;
  const char* operation;
} kExporters[] = {
    {exporter::le, "zel_tpen_fichier::put_le"},
    {exporter::strl5, "zel_tpen_fichier::put_strl5"},
    {exporter::xfig, "zel_tpen_fichier::put_xfig"},
};

// The file form of the export; the warnings it shows go into *warnings.
bool export_file(const zel_tpen_fichier& a, exporter which, const String& path, String* reason,
                 list_String* warnings = nullptr) {
  warning_capture capture;
  bool written = false;
  switch (which) {
    case exporter::le:
      written = a.put_le(path, "m", reason);
      break;
    case exporter::strl5:
      written = a.put_strl5(path, "m", reason);
      break;
    case exporter::xfig:
      written = a.put_xfig(path, "m", reason);
      break;
  }
  if (warnings != nullptr) *warnings = capture.shown();
  return written;
}

void write_file(const String& path, const String& text) { std::ofstream(path) << text; }

TEST(export_file, the_file_holds_the_stream_text) {
  const zel_tpen_fichier a = sample_automaton(3);
  for (const auto& e : kExporters) {
    scratch_dir dir;
    const String path = dir / "out";
    // A previous file is replaced whole, however long it was.
    write_file(path, String(100000, 'x'));
    String reason = "untouched";
    CaptureStderr();
    EXPECT_TRUE(export_file(a, e.which, path, &reason)) << e.operation;
    const String err = GetCapturedStderr();
    EXPECT_EQ(reason, "untouched");
    EXPECT_EQ(read_file(path), run_export(a, e.which).text) << e.operation;
    EXPECT_EQ(err.find("ERROR"), String::npos) << err;
    EXPECT_EQ(dir.entry_count(), 1u) << "a temporary file was left behind";
  }
}

TEST(export_file, impossible_targets_are_reported) {
  // Under model 0 the sample's second sub-module has no initial transition:
  // a warning, but only for a file being written.
  const zel_tpen_fichier a = sample_automaton(0);
  for (const auto& e : kExporters) {
    scratch_dir dir;
    std::filesystem::create_directory(dir / "sub");
    const struct {
      String path;
      const char* reason;
    } cases[] = {
        {dir / "missing/out", "No such file or directory"},
        {dir / "sub", "Is a directory"},
        {"/dev/null", "not a regular file"},
    };
    for (const auto& c : cases) {
      String reason;
      list_String warnings;
      CaptureStderr();
      EXPECT_FALSE(export_file(a, e.which, c.path, &reason, &warnings)) << c.path;
      EXPECT_TRUE(warnings.empty()) << c.path;
      EXPECT_EQ(GetCapturedStderr(), "ERROR in " + String(e.operation) + ": cannot write " +
                                         c.path + ": " + c.reason + "\n");
      EXPECT_EQ(reason, c.reason);
      // Also without a place for the reason.
      CaptureStderr();
      EXPECT_FALSE(export_file(a, e.which, c.path, nullptr));
      GetCapturedStderr();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
    EXPECT_EQ(dir.entry_count(), 1u) << "a temporary file was left behind";
  }
}

// An export lands at the name it is given and nowhere else: a symbolic link
// of that name is replaced by the new file, never written through, and
// another name of the old file keeps the old content.
TEST(export_file, links_are_replaced_not_written_through) {
  const zel_tpen_fichier a = sample_automaton(1);
  for (const auto& e : kExporters) {
    scratch_dir dir;
    write_file(dir / "other", "keep me");
    std::filesystem::create_symlink(dir / "other", dir / "link");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    write_file(dir / "first name", "old");
    std::filesystem::create_hard_link(dir / "first name", dir / "second name");
    const String expected = run_export(a, e.which).text;
    for (const char* name : {"link", "dangling", "first name"}) {
      String reason;
      CaptureStderr();
      EXPECT_TRUE(export_file(a, e.which, dir / name, &reason)) << name << ": " << reason;
      GetCapturedStderr();
      EXPECT_FALSE(std::filesystem::is_symlink(dir / name)) << name;
      EXPECT_EQ(read_file(dir / name), expected) << name;
    }
    EXPECT_EQ(read_file(dir / "other"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_EQ(read_file(dir / "second name"), "old");
    EXPECT_EQ(dir.entry_count(), 5u) << "a temporary file was left behind";
  }
}

// A file size limit makes the writing fail half way, as a full disk does.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~file_size_limit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }
  bool active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = nullptr;
  bool active_ = false;
};

TEST(export_file, a_failed_write_leaves_the_previous_file_whole) {
  const zel_tpen_fichier a = sample_automaton(3);
  constexpr rlim_t kLimit = 1024;
  for (const auto& e : kExporters) {
    ASSERT_GT(run_export(a, e.which).text.size(), kLimit);
    scratch_dir dir;
    const String path = dir / "out";
    write_file(path, "previous export");
    String reason;
    bool written = true;
    String err;
    {
      // Room for the error lines captured meanwhile, not for the export.
      file_size_limit limit(kLimit);
      ASSERT_TRUE(limit.active());
      CaptureStderr();
      written = export_file(a, e.which, path, &reason);
      err = GetCapturedStderr();
    }
    EXPECT_FALSE(written) << e.operation;
    EXPECT_EQ(reason, "File too large");
    // The LE export also warns of the suspend transition on the way.
    const String line =
        "ERROR in " + String(e.operation) + ": cannot write " + path + ": File too large\n";
    ASSERT_GE(err.size(), line.size()) << err;
    EXPECT_EQ(err.substr(err.size() - line.size()), line);
    EXPECT_EQ(err.find("ERROR"), err.size() - line.size()) << "more than one error line";
    EXPECT_EQ(read_file(path), "previous export");
    EXPECT_EQ(dir.entry_count(), 1u) << "a temporary file was left behind";
  }
}

TEST(export_file, numbers_are_the_same_in_every_locale) {
  zel_tpen_fichier a = sample_automaton(3);
  // Numbers that a French stream would write otherwise: decimals, thousands.
  a.add_fin_etat(zel_tpen_etat(2, "far", 1234.5, 0.25, zel_run_instance()));
  a.add_fin_transition(zel_tpen_transition(4, 0, 1, list_double{1500.75, 2.5}, 2500.5, 1.5));
  a.ma_table_transitions()[a.nbr_transitions() - 1].modif_priorite(12345);

  String classic[3];
  for (int k = 0; k < 3; ++k) classic[k] = run_export(a, kExporters[k].which).text;
  EXPECT_NE(classic[0].find("state: far final geometry: <1234.5.0,0.25.0> 1.0;"), String::npos);
  EXPECT_NE(classic[0].find("far 12345  [] "), String::npos);
  EXPECT_NE(classic[2].find("1234500 250 500 500 1234500 250 1235000 250"), String::npos);

  french_locale french;
  ASSERT_TRUE(french.active()) << "the fr_FR.UTF-8 locale is not installed";
  std::ostringstream french_stream;
  french_stream << 5.5 << ' ' << 1234567;
  ASSERT_NE(french_stream.str(), "5.5 1234567");
  for (int k = 0; k < 3; ++k) {
    // The caller's stream is made in the French locale too.
    std::ostringstream os;
    warning_capture quiet;
    CaptureStderr();
    switch (kExporters[k].which) {
      case exporter::le:
        a.put_le(os, "m");
        break;
      case exporter::strl5:
        a.put_strl5(os, "m");
        break;
      case exporter::xfig:
        a.put_xfig(os);
        break;
    }
    GetCapturedStderr();
    EXPECT_EQ(os.str(), classic[k]) << kExporters[k].operation;
  }
}

}  // namespace
}  // namespace zel
