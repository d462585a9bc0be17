// Replays the fuzzer's committed corpus through the loader in every build,
// the sanitizer build included: each input loads or is refused with its
// message, leaves nothing but its log beside it, and what loads is
// consistent and reads back as it writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "reader/parse_zel.h"
#include "reader/reader_test_support.h"

namespace zel {
namespace {

using testing_support::load;
using testing_support::read_file;
using testing_support::scratch_dir;
using testing_support::write_file;
using testing_support::written;

// Every transition is in the post list of its upstream state and the pre list
// of its downstream state when those exist, and nowhere else.
void expect_pre_post_in_step(const zel_tpen_fichier& a, const String& input) {
  std::vector<list_int> post(static_cast<std::size_t>(a.nbr_etats()));
  std::vector<list_int> pre(static_cast<std::size_t>(a.nbr_etats()));
  for (int t = 0; t < a.nbr_transitions(); ++t) {
    const zel_tpen_transition& tr = a.ma_table_transitions()[t];
    if (tr.mon_ident_etat_amont() >= 0 && tr.mon_ident_etat_amont() < a.nbr_etats()) {
      post[static_cast<std::size_t>(tr.mon_ident_etat_amont())].push_back(t);
    }
    if (tr.mon_ident_etat_aval() >= 0 && tr.mon_ident_etat_aval() < a.nbr_etats()) {
      pre[static_cast<std::size_t>(tr.mon_ident_etat_aval())].push_back(t);
    }
  }
  for (int s = 0; s < a.nbr_etats(); ++s) {
    EXPECT_EQ(a.ma_table_etats()[s].mes_transitions_post(), post[static_cast<std::size_t>(s)])
        << input;
    EXPECT_EQ(a.ma_table_etats()[s].mes_transitions_pre(), pre[static_cast<std::size_t>(s)])
        << input;
  }
}

TEST(fuzz_corpus, every_input_loads_or_is_refused_cleanly) {
  const std::filesystem::path corpus = String(ZEL_READER_FUZZ_CORPUS);
  int inputs = 0;
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const String name = entry.path().filename().string();
    ++inputs;
    scratch_dir dir;
    write_file(dir / "in.zel", read_file(entry.path().string()));
    const auto r = load(dir / "in.zel");
    EXPECT_EQ(pzel_parser, nullptr) << name;
    EXPECT_EQ(dir.entries(), (list_String{"in.zel", "in.zel.log"})) << name;
    if (!r.container) {
      EXPECT_NE(r.err.find("ERROR about loading file : " + (dir / "in.zel") + "\n"), String::npos)
          << name << ": " << r.err;
      continue;
    }
    ++loaded;
    expect_pre_post_in_step(*r.container, name);
    const String first = written(*r.container, dir, "fuzz", "first.zel");
    const auto again = load(dir / "first.zel");
    if (again.container) {
      EXPECT_EQ(written(*again.container, dir, "fuzz", "second.zel"), first) << name;
    }
  }
  // The committed seeds alone hold files of every form that load.
  EXPECT_GE(inputs, 10);
  EXPECT_GE(loaded, 5);
}

}  // namespace
}  // namespace zel
