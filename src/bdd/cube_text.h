// One-pass reading of the commonest receptivities: the constants "1" and
// "0" and conjunctions of literals ("x", "not x", with every synonym of
// "not" and "and"), such as the generator writes for every transition. Such
// a text needs neither the LALR parser nor any Boolean operation: its
// function is the cube of its literals. The reader answers only when it is
// sure of what the full parser would give; for anything else (brackets, "or",
// a priority prefix, an unknown name, a token after the conjunction, ...) it
// declines and the full parser decides, with its messages.
// Public: the parser reads texts this way first, and the determinism test
// reads a state's texts this way into a cube set (cube_set.h) to settle the
// state without a function. Cut and classified with the parser's own tokens
// (expression_tokens.h, internal).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "util/lists.h"

namespace zel {

class bddpp_manager;

// What the reader found in a text, in text order.
struct cube_reading {
  // Variable id + 1, negated for a negative literal; repeats and
  // contradictions are kept as written.
  std::vector<long> literals;
  // A factor was the constant zero (a "0", or "1" under an odd number of
  // negations): the function is the constant zero.
  bool zero = false;
  // Set by the reading of a text in pieces (cube_text_reader): how many
  // literals its head holds, when the head ends where a factor starts;
  // kNotAtFactor otherwise.
  static constexpr std::size_t kNotAtFactor = ~std::size_t{0};
  std::size_t from_head = kNotAtFactor;
};

// True when text is a conjunction of factors, each an odd or even number of
// negations before a name of a variable created in manager, "0" or "1",
// followed by nothing but blanks. Parse_expression then gives exactly the
// conjunction of what reading holds, with status 0, no priority and no
// message. False otherwise, with reading unspecified. The empty text, and a
// text of blanks only, are declined.
bool read_cube_text(bddpp_manager& manager, const String& text, cube_reading& reading);

// The same reading for many texts in a row that share their beginnings, as
// the conditions that leave one state of a generated automaton do (a
// decision list: each condition is the negations of those before it, then
// one literal): what a text shares with a text read before is not read
// again. The answers are those of read_cube_text. A reader serves one
// manager: forget() before reading for another.
class cube_text_reader {
 public:
  bool read(bddpp_manager& manager, std::string_view text, cube_reading& reading);
  // The same answer for a text given in two pieces: head, the first bytes
  // of a base text, and tail. Heads that start at the same address are
  // prefixes of the same bytes (as in a block of texts, where a text keeps
  // the beginning it shares with a text written before it as a reference to
  // that text's bytes), so what the reader learnt of one head is not read
  // again for a head no longer than it: only the tail is read. The texts of
  // a decision list written after one base take one reading of their own
  // name each. A text without a head is read as by the reading above. The
  // bytes given must stay as they are until forget().
  // With own_only, when reading.from_head is known, reading.literals holds
  // only the literals after the head's (those of the head are the base's,
  // the same for every text that shares that head): a caller that knows them
  // already is spared their copy.
  bool read(bddpp_manager& manager, std::string_view head, std::string_view tail,
            cube_reading& reading, bool own_only = false);
  void forget();

  // A point of a text where a factor starts and a blank ends what came
  // before: what was read up to there follows from the text before it.
  struct mark {
    std::size_t position;
    std::size_t literals;  // how many literals were read before it
    bool zero;
  };

 private:
  // The text read lately that the next ones are compared with, its marks in
  // text order, and its literals.
  String reference_;
  std::vector<mark> marks_;
  std::vector<long> reference_literals_;
  std::vector<mark> new_marks_;
  // The base read last through the pieces, how many of its bytes were read
  // (the longest head given with it), its marks up to there and its literals.
  const char* base_ = nullptr;
  std::size_t base_known_ = 0;
  std::vector<mark> base_marks_;
  std::vector<long> base_literals_;
  String whole_;  // scratch: a text in one piece
};

}  // namespace zel
