#include "model/shared_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace zel {
namespace {

std::string read(const shared_text& t) {
  std::string whole(t.head());
  whole.append(t.tail());
  return whole;
}

// Every way of reading a text gives the same bytes.
void expect_reads(const shared_text& t, const std::string& expected) {
  EXPECT_EQ(read(t), expected);
  EXPECT_EQ(t.str(), expected);
  EXPECT_EQ(t.size(), expected.size());
  EXPECT_EQ(t.empty(), expected.empty());
  std::string scratch;
  EXPECT_EQ(t.view(scratch), expected);
  std::string appended = "<";
  t.append_to(appended);
  EXPECT_EQ(appended, "<" + expected);
  std::vector<char> buffer(expected.size() + 1, '#');
  EXPECT_EQ(t.copy_to(buffer.data()), buffer.data() + expected.size());
  EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
  EXPECT_EQ(buffer.back(), '#');
  std::ostringstream os;
  os << t;
  EXPECT_EQ(os.str(), expected);
  EXPECT_TRUE(t == expected);
  EXPECT_FALSE(t != expected);
  EXPECT_FALSE(t == expected + "x");
}

// Texts that share long beginnings with the ones before them, shorter and
// longer ones, empty ones and texts larger than a block, stored in an arena
// of tiny blocks: every text reads back whole, also once the arena is gone.
TEST(text_arena, texts_read_back_after_the_arena) {
  std::mt19937 random(7);
  std::vector<std::string> expected;
  std::vector<shared_text> kept;
  {
    text_arena arena(64, 256);
    std::string previous = "not I1 and not I2 and not I3 and I4";
    for (int i = 0; i < 3000; ++i) {
      std::string text;
      switch (random() % 6) {
        case 0:
          text = "";
          break;
        case 1:
          text = previous.substr(0, random() % (previous.size() + 1));
          break;
        case 2:
          text = previous.substr(0, random() % (previous.size() + 1)) + "tail" + std::to_string(i);
          break;
        case 3:
          text = std::string(300 + random() % 300, static_cast<char>('a' + i % 26));
          break;
        default:
          text = previous.substr(0, random() % (previous.size() + 1)) + " and not I" +
                 std::to_string(random() % 100);
      }
      if (text.size() > 16) previous = text;
      const text_arena::ref r = arena.store(text);
      EXPECT_EQ(text_arena::text_of(r), text);
      expected.push_back(text);
      kept.push_back(text_arena::share(r));
    }
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(i);
    expect_reads(kept[i], expected[i]);
  }
}

// Blocks of many megabytes, whose pages are mapped ahead of the writing on
// another processor while texts fill them: the texts of three such blocks,
// and one larger than a block, read back whole, also once the arena is gone.
TEST(text_arena, texts_of_large_blocks_read_back) {
  std::vector<std::string> expected;
  std::vector<shared_text> kept;
  {
    text_arena arena(std::size_t{16} << 20, std::size_t{32} << 20);
    for (int i = 0; i < 60000; ++i) {
      std::string text = "not I" + std::to_string(i % 97) + " and ";
      text.append(1000 + static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26));
      if (i == 30000) text.assign(std::size_t{40} << 20, 'z');
      const text_arena::ref r = arena.store(text);
      if (i % 1000 == 0 || i == 30000) {
        expected.push_back(text);
        kept.push_back(text_arena::share(r));
      }
    }
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(i);
    expect_reads(kept[i], expected[i]);
  }
}

// A text after a base keeps the base's first bytes and its own tail, in the
// base's block or, when that block is full or the base is in an older one,
// written whole.
TEST(text_arena, store_after_a_base) {
  text_arena arena(64, 64);
  const std::string base = "not I1 and not I22 and not I333";
  const text_arena::ref whole = arena.store_whole(base);
  EXPECT_EQ(text_arena::head_of(whole), "");
  struct step {
    std::size_t head;
    std::string tail;
    std::string expected;
  };
  const std::vector<step> steps = {
      {0, "I1", "I1"},
      {11, "I22", "not I1 and I22"},
      {23, "I333", "not I1 and not I22 and I333"},
      {base.size(), "", base},
      {base.size() + 5, "!", base + "!"},  // a head past the base is the whole base
  };
  std::vector<shared_text> kept;
  for (int round = 0; round < 3; ++round) {  // the 64-byte block fills on the way
    for (const step& s : steps) {
      SCOPED_TRACE(s.expected);
      const text_arena::ref r = arena.store_after(whole, s.head, s.tail);
      EXPECT_EQ(text_arena::text_of(r), s.expected);
      kept.push_back(text_arena::share(r));
    }
  }
  for (std::size_t i = 0; i < kept.size(); ++i)
    expect_reads(kept[i], steps[i % steps.size()].expected);
}

TEST(text_arena, reserve_keeps_a_state_in_one_block) {
  text_arena arena(64, 1024);
  arena.store("some text that fills part of the first block of the arena");
  const std::string base(100, 'x');
  arena.reserve(text_arena::kRecordHeader * 3 + base.size() + 2);
  const text_arena::ref whole = arena.store_whole(base);
  const text_arena::ref a = arena.store_after(whole, 50, "a");
  const text_arena::ref b = arena.store_after(whole, 99, "b");
  EXPECT_EQ(a.block, whole.block);
  EXPECT_EQ(b.block, whole.block);
  EXPECT_EQ(text_arena::text_of(a), std::string(50, 'x') + "a");
  EXPECT_EQ(text_arena::head_of(b).size(), 99u);
  EXPECT_EQ(text_arena::tail_of(b), "b");
}

// A text of its own, copies and moves: a plain value whichever way it goes.
TEST(shared_text, value_semantics) {
  expect_reads(shared_text(), "");
  expect_reads(shared_text(""), "");
  shared_text a("I0 and I1");
  shared_text b = a;
  expect_reads(b, "I0 and I1");
  EXPECT_EQ(a.block_identity(), b.block_identity());
  EXPECT_TRUE(a == b);
  shared_text c(std::move(a));
  expect_reads(c, "I0 and I1");
  expect_reads(a, "");  // NOLINT(bugprone-use-after-move): a moved-from text is empty
  b = shared_text("other");
  expect_reads(b, "other");
  expect_reads(c, "I0 and I1");
  b = b;  // self-assignment keeps it
  expect_reads(b, "other");
  c = std::move(b);
  expect_reads(c, "other");
  EXPECT_FALSE(c == shared_text("I0 and I1"));
}

// The same bytes compare equal however they are stored.
TEST(shared_text, equal_across_forms) {
  text_arena arena;
  const text_arena::ref base = arena.store_whole("not I1 and not I2 and not I3");
  const shared_text split = text_arena::share(arena.store_after(base, 11, "not I2"));
  const shared_text own("not I1 and not I2");
  expect_reads(split, "not I1 and not I2");
  EXPECT_TRUE(split == own);
  EXPECT_TRUE(own == split);
  EXPECT_FALSE(split == shared_text("not I1 and not I3"));
  EXPECT_FALSE(split == shared_text("not I1 and not I2 "));
}

}  // namespace
}  // namespace zel
