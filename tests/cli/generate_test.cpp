// The batch functions of zel generate: the seed of each member, the names of
// the files, the names an automaton may have, and one member made alone.
#include "cli/generate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zel::cli {
namespace {

// A member's seed is splitmix64's output, so that a batch gives the same
// files on every machine and with every version that keeps this function.
TEST(generate, member_seeds_are_splitmix64) {
  const struct {
    std::uint64_t seed;
    int index;
    std::uint32_t member;
  } cases[] = {
      // splitmix64's first output from 0 is 0xe220a8397b1dcdaf.
      {0, 1, 0xe220a839u},
      {0, 2, 1853398634u},
      {123, 1, 3034356692u},
      {123, 2, 4194450665u},
      {7, 1, 1674306020u},
      {18446744073709551615u, 3, 942667852u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(batch_member_seed(c.seed, c.index), c.member) << c.seed << " " << c.index;
  }
}

TEST(generate, file_names_are_padded_to_the_count) {
  const struct {
    int index;
    int count;
    const char* name;
  } cases[] = {
      {1, 1, "a.zel"},      {1, 2, "a-1.zel"},     {9, 9, "a-9.zel"},
      {7, 10, "a-07.zel"},  {10, 10, "a-10.zel"},  {1, 1000, "a-0001.zel"},
      {42, 1000, "a-0042.zel"}, {1000, 1000, "a-1000.zel"},
  };
  for (const auto& c : cases) EXPECT_EQ(batch_file_name("a", c.index, c.count), c.name);
}

TEST(generate, names_the_reader_reads_back) {
  for (const char* name : {"a", "demo", "A_1", "_", "x9", "9x"}) {
    EXPECT_TRUE(valid_automaton_name(name)) << name;
  }
  for (const char* name : {"", "123", "a-b", "dir/a", "a.zel", "a b", "\"a\"", "\xe9t\xe9"}) {
    EXPECT_FALSE(valid_automaton_name(name)) << name;
  }
}

String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Member i alone is member i of the batch, and only the written file is left.
TEST(generate, one_member_alone_as_in_its_batch) {
  String directory = ::testing::TempDir() + "zel_generate_XXXXXX";
  ASSERT_NE(::mkdtemp(directory.data()), nullptr);
  generate_request request;
  request.name = "m";
  request.shape.states = 25;
  request.shape.density = 12;
  request.shape.inputs = 3;
  request.shape.outputs = 2;
  request.seed = 99;
  request.count = 4;
  request.jobs = 2;
  request.directory = directory;
  std::ostringstream err;
  ASSERT_EQ(run_generate(request, err), 0) << err.str();
  const String second = read_file(directory + "/m-2.zel");
  ASSERT_FALSE(second.empty());
  std::atomic<long long> progress{0};
  std::filesystem::remove(directory + "/m-2.zel");
  const generated_automaton alone = generate_one(request, 2, &progress);
  EXPECT_EQ(alone.outcome, generation_outcome::written) << alone.messages;
  EXPECT_EQ(alone.file, directory + "/m-2.zel");
  EXPECT_EQ(read_file(alone.file), second);
  // Each state counted once drawn, once more when the member is done.
  EXPECT_EQ(progress.load(), 2 * 25);
  std::filesystem::remove_all(directory);
}

TEST(generate, refused_shapes_stop_the_batch) {
  generate_request request;
  request.name = "r";
  request.shape.states = 4;
  request.shape.density = 100;
  request.shape.inputs = 1;
  request.shape.outputs = 1;
  request.directory = ::testing::TempDir();
  const generated_automaton refused = generate_one(request, 1);
  EXPECT_EQ(refused.outcome, generation_outcome::refused);
  EXPECT_TRUE(stops_batch(refused.outcome));
  EXPECT_EQ(refused.messages,
            "ERREUR: pas assez d'entrees (1) pour caracteriser toutes les transition (4) partant "
            "d'un etat!!!\n");
  EXPECT_FALSE(std::filesystem::exists(refused.file));
  EXPECT_FALSE(stops_batch(generation_outcome::not_deterministic));
}

}  // namespace
}  // namespace zel::cli
