// A progress bar on one line of a terminal: redrawn in place with a carriage
// return, at most a few times a second, and wiped when the work ends so that
// the messages that follow start on a clean line. The caller decides whether
// there is a terminal to draw on; the bar only draws.
#pragma once

#include <iosfwd>

#include "util/lists.h"

namespace zel::cli {

class progress_bar {
 public:
  // total: the units of the whole work; what: the words after the counts
  // ("automata").
  progress_bar(std::ostream& err, long long total, const String& what);
  ~progress_bar();
  progress_bar(const progress_bar&) = delete;
  progress_bar& operator=(const progress_bar&) = delete;

  // done units of total, and items_done of items_total (shown as counts).
  void show(long long done, long long items_done, long long items_total);
  // Wipes the line.
  void finish();

 private:
  std::ostream& err_;
  long long total_;
  String what_;
  bool drawn_ = false;
  String last_;
  std::size_t width_ = 0;  // characters of the last line drawn
};

// The text of the bar line (without the carriage return): "[####    ]  45%
// 12/100 automata".
String progress_line(long long done, long long total, long long items_done, long long items_total,
                     const String& what);

}  // namespace zel::cli
