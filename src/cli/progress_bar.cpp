/*
 * Formats a progress line and redraws it in place on a stream. show skips a redraw that would
 * change nothing and remembers how wide the line has been, and finish uses that width to blank it;
 * the destructor calls finish too.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <ostream>

namespace zel::cli {

namespace {

constexpr int kBarWidth = 30;

}  // namespace

String progress_line(long long done, long long total, long long items_done, long long items_total,
                     const String& what) {
  // A total of zero or less counts as complete, which also avoids dividing by zero.
  const double fraction =
      total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0)
                : 1.0;
  // Both casts cut downwards: a quarter done gives 7 marks (from 7.5) and 25%, so 100% appears
  // only at the full total.
  const int filled = static_cast<int>(fraction * kBarWidth);
  const int percent = static_cast<int>(fraction * 100);
  String line = "[" + String(static_cast<std::size_t>(filled), '#') +
                String(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] ";
  String number = std::to_string(percent);
  line += String(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "%  " +
          std::to_string(items_done) + "/" + std::to_string(items_total) + " " + what;
  return line;
}

progress_bar::progress_bar(std::ostream& err, long long total, const String& what)
    : err_(err), total_(total), what_(what) {}

progress_bar::~progress_bar() { finish(); }

void progress_bar::show(long long done, long long items_done, long long items_total) {
  const String line = progress_line(done, total_, items_done, items_total, what_);
  if (drawn_ && line == last_) return;
  last_ = line;
  err_ << '\r' << line;
  // A shorter line than the last leaves no tail of it behind.
  if (line.size() < width_) err_ << String(width_ - line.size(), ' ');
  err_.flush();
  // Keeps the widest line since the last wipe, so that finish blanks everything drawn.
  width_ = std::max(width_, line.size());
  drawn_ = true;
}

void progress_bar::finish() {
  // Makes a second call harmless, such as the destructor's after an explicit finish.
  if (!drawn_) return;
  err_ << '\r' << String(width_, ' ') << '\r';
  err_.flush();
  drawn_ = false;
  width_ = 0;
}

}  // namespace zel::cli
