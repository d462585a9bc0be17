#include "bdd/cube_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bdd/bddpp_manager.h"
#include "bdd/expression_tokens.h"

namespace zel {

namespace {

using expression_tokens::token_code;
using expression_tokens::token_end;

// Each negation is one more entry on the parser's stack, whose depth is
// bounded: far below that bound, a longer run is left to the parser.
constexpr int kMaxNegations = 64;

std::size_t skip_blanks(const char* text, std::size_t size, std::size_t p) {
  while (p < size && text[p] == ' ') ++p;
  return p;
}

std::uint32_t load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::uint32_t word32(const char (&w)[5]) {
  std::uint32_t v;
  std::memcpy(&v, w, 4);
  return v;
}
const std::uint32_t kNotBlank = word32("not ");
const std::uint32_t kAndBlank = word32("and ");

// The code of the token at p, ending at end. Only tokens of one character
// and words that start like a keyword need the comparisons of token_code.
int code_of(const char* text, std::size_t p, std::size_t end) {
  if (end - p > 1) {
    switch (text[p]) {
      case 'a':
      case 'A':
      case 'n':
      case 'N':
      case 'o':
      case 'O':
      case 'x':
      case 'X':
        break;
      default:
        return kExpBddName;
    }
  }
  return token_code(text + p, end - p);
}

// Reads from position p on, where a factor starts, adding to what reading
// holds. When marks is given, every factor start where a blank ends what
// came before is recorded there: what the reader knows at such a point
// follows from the text before it alone.
bool read_from(bddpp_manager& manager, std::string_view input, std::size_t p, cube_reading& reading,
               std::vector<cube_text_reader::mark>* marks) {
  const char* text = input.data();
  const std::size_t size = input.size();
  for (;;) {
    // A factor: negations, then a name or a constant.
    p = skip_blanks(text, size, p);
    // Nothing left, or only blanks (which the scanner gives as the name " "):
    // a missing operand or a name to look up; the parser decides.
    if (p == size) return false;
    if (marks && p > 0 && text[p - 1] == ' ')
      marks->push_back(cube_text_reader::mark{p, reading.literals.size(), reading.zero});
    int negations = 0;
    std::size_t end;
    int code;
    for (;;) {
      // "not " is the commonest token of all: a blank ends every token.
      if (p + 4 <= size && load32(text + p) == kNotBlank) {
        end = p + 3;
        code = kExpBddNot;
      } else {
        end = token_end(text, size, p);
        code = code_of(text, p, end);
      }
      if (code != kExpBddNot) break;
      if (++negations > kMaxNegations) return false;
      p = skip_blanks(text, size, end);
      if (p == size) return false;
    }
    const bool negative = negations % 2 == 1;
    if (code == kExpBddName) {
      // A name "/" would be refused before parsing, whatever the manager holds.
      if (end - p == 1 && text[p] == '/') return false;
      long id = manager.Id_var_by_name(text + p, end - p);
      if (id < 0) return false;
      reading.literals.push_back(negative ? -(id + 1) : id + 1);
    } else if (code == kExpBddZero || code == kExpBddOne) {
      if ((code == kExpBddOne) == negative) reading.zero = true;
    } else {
      return false;
    }

    // After a factor: the end, or "and" and the next factor.
    p = skip_blanks(text, size, end);
    if (p == size) return true;  // blanks at the end are a name the parse never reads
    if (p + 4 <= size && load32(text + p) == kAndBlank) {
      p += 4;
      continue;
    }
    end = token_end(text, size, p);
    if (code_of(text, p, end) != kExpBddAnd) return false;
    p = end;
  }
}

// The length of the common beginning of two texts, eight bytes at a time.
std::size_t common_prefix(std::string_view x, std::string_view y) {
  const std::size_t size = x.size() < y.size() ? x.size() : y.size();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, x.data() + i, 8);
    std::memcpy(&b, y.data() + i, 8);
    if (a != b) break;
  }
  while (i < size && x[i] == y[i]) ++i;
  return i;
}

// The first mark at or after position.
std::vector<cube_text_reader::mark>::const_iterator first_mark_from(
    const std::vector<cube_text_reader::mark>& marks, std::size_t position) {
  return std::lower_bound(
      marks.begin(), marks.end(), position,
      [](const cube_text_reader::mark& m, std::size_t p) { return m.position < p; });
}

}  // namespace

bool read_cube_text(bddpp_manager& manager, const String& text, cube_reading& reading) {
  reading.literals.clear();
  reading.zero = false;
  reading.from_head = cube_reading::kNotAtFactor;
  return read_from(manager, text, 0, reading, nullptr);
}

bool cube_text_reader::read(bddpp_manager& manager, std::string_view text, cube_reading& reading) {
  // The last mark of the reference inside the common beginning: the reading
  // of the text resumes there.
  const std::size_t shared = common_prefix(text, reference_);
  std::size_t reused = 0;
  while (reused < marks_.size() && marks_[reused].position <= shared) ++reused;
  reading.literals.clear();
  reading.zero = false;
  reading.from_head = cube_reading::kNotAtFactor;
  new_marks_.assign(marks_.begin(), marks_.begin() + reused);
  std::size_t start = 0;
  if (reused > 0) {
    const mark& resume = marks_[reused - 1];
    reading.literals.assign(reference_literals_.begin(),
                            reference_literals_.begin() + resume.literals);
    reading.zero = resume.zero;
    start = resume.position;
  }
  if (!read_from(manager, text, start, reading, &new_marks_)) return false;
  // A text becomes the reference when it goes further than the reference,
  // or when it shares little with it (a new decision list has begun).
  if (new_marks_.size() > marks_.size() || 2 * reused < new_marks_.size()) {
    reference_.assign(text.data(), text.size());
    marks_.swap(new_marks_);
    reference_literals_ = reading.literals;
  }
  return true;
}

bool cube_text_reader::read(bddpp_manager& manager, std::string_view head, std::string_view tail,
                            cube_reading& reading, bool own_only) {
  if (head.empty()) {
    // A text of its own, read against the texts read whole before it; what
    // is known of the base stays for the texts that share it (a short text
    // of a list is often written whole).
    const bool read_whole = read(manager, tail, reading);
    reading.from_head = 0;
    return read_whole;
  }
  const char* base = head.data();
  const bool same_base = base_ != nullptr && base == base_;
  if (same_base && head.size() <= base_known_) {
    // Where the head ends, a factor starts after a blank (a mark): the
    // literals before it are the base's, and the tail is read alone, as a
    // reading of the whole text would go on from there.
    auto at = first_mark_from(base_marks_, head.size());
    if (at != base_marks_.end() && at->position == head.size()) {
      if (own_only)
        reading.literals.clear();
      else
        reading.literals.assign(base_literals_.begin(), base_literals_.begin() + at->literals);
      reading.zero = at->zero;
      reading.from_head = at->literals;
      return read_from(manager, tail, 0, reading, nullptr);
    }
  }
  // The text is read whole, from the last mark of the base inside the head
  // on: the head's bytes before it are the base's.
  whole_.assign(head.data(), head.size());
  whole_.append(tail.data(), tail.size());
  reading.literals.clear();
  reading.zero = false;
  new_marks_.clear();
  std::size_t start = 0;
  if (same_base) {
    // The marks up to the head's end: those before the first one past it.
    auto after = first_mark_from(base_marks_, head.size() + 1);
    if (after != base_marks_.begin()) {
      const mark& resume = *(after - 1);
      reading.literals.assign(base_literals_.begin(), base_literals_.begin() + resume.literals);
      reading.zero = resume.zero;
      start = resume.position;
      // read_from marks its starting point again.
      new_marks_.assign(base_marks_.cbegin(), after - 1);
    }
  }
  if (!read_from(manager, whole_, start, reading, &new_marks_)) return false;
  auto end_of_head = first_mark_from(new_marks_, head.size());
  const bool at_factor = end_of_head != new_marks_.end() && end_of_head->position == head.size();
  reading.from_head = at_factor ? end_of_head->literals : cube_reading::kNotAtFactor;
  if (!same_base || head.size() > base_known_) {
    // What was read of the head is kept: the marks inside it (one at its
    // very end included) and the literals before the last of them.
    base_ = base;
    base_known_ = head.size();
    std::size_t kept = 0;
    while (kept < new_marks_.size() && new_marks_[kept].position <= head.size()) ++kept;
    base_marks_.assign(new_marks_.begin(), new_marks_.begin() + kept);
    base_literals_ = reading.literals;
  }
  if (own_only && at_factor)
    reading.literals.erase(reading.literals.begin(),
                           reading.literals.begin() + static_cast<long>(end_of_head->literals));
  return true;
}

void cube_text_reader::forget() {
  reference_.clear();
  marks_.clear();
  reference_literals_.clear();
  base_ = nullptr;
  base_known_ = 0;
  base_marks_.clear();
  base_literals_.clear();
}

}  // namespace zel
