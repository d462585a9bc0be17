/*
 * Shows output signals a page at a time, each row a name in the browser with a coloured indicator
 * at its left. names_ and states_ hold all the signals in the same order, and row r of the current
 * page stands for signal r + rows_ * page_. add and the two page buttons may change page_ and then
 * rebuild the rows through show_page; eval stores new states and recolours the rows in view
 * without rebuilding them.
 */
#include "forms/simulator_output.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <iostream>

#include "forms/display.h"
#include "forms/widget_helpers.h"

namespace zel {

namespace {

constexpr int kWidth = 240;
constexpr int kRowHeight = 16;
constexpr int kMargins = 85;  // the height that holds no row
constexpr int kUndetermined = 2;

// Brings the height into range before the row count is computed from it; that count later divides
// signal numbers, so it must not be zero.
int usable_height(int h) {
  if (h < OFD_simulator_output::kMinHeight) {
    std::cerr << "ERROR in OFD_simulator_output: height " << h << " gives no row, "
              << OFD_simulator_output::kMinHeight << " used\n";
    return OFD_simulator_output::kMinHeight;
  }
  if (h > OFD_simulator_output::kMaxHeight) {
    std::cerr << "ERROR in OFD_simulator_output: height " << h << " out of range, "
              << OFD_simulator_output::kMaxHeight << " used\n";
    return OFD_simulator_output::kMaxHeight;
  }
  return h;
}

Fl_Button* add_page_button(int x, int y, const char* label) {
  auto* button = new Fl_Button(x, y, 20, 20, label);
  button->labelfont(FL_TIMES);
  button->labelsize(12);
  return button;
}

void say_no_display() {
  std::cerr << "OFD_simulator_output: a display is needed to show the panel\n" << std::flush;
}

void on_plus(Fl_Widget*, void* panel) { static_cast<OFD_simulator_output*>(panel)->next_page(); }
void on_minus(Fl_Widget*, void* panel) {
  static_cast<OFD_simulator_output*>(panel)->previous_page();
}

}  // namespace

OFD_simulator_output::OFD_simulator_output(int h, const char* title)
    : title_(title != nullptr ? title : "") {
  h = usable_height(h);
  // A height of 610 gives (610 - 85) / 16 = 32 rows; the remainder is dropped. This must come
  // before build, which creates one indicator per row.
  rows_ = (h - kMargins) / kRowHeight;
  if (!display_available()) {
    say_no_display();
    return;
  }
  place_.open_own(kWidth, h, [&] { build(0, h, nullptr, true); });
  fl_show_form(place_.window(), FL_PLACE_MOUSE, FL_TRANSIENT, title_.c_str());
}

OFD_simulator_output::OFD_simulator_output(Fl_Window* window, int x, int h, const char* name)
    : x_(x) {
  h = usable_height(h);
  rows_ = (h - kMargins) / kRowHeight;
  if (!display_available()) {
    say_no_display();
    return;
  }
  if (window == nullptr) {
    std::cerr << "ERROR in OFD_simulator_output: null window\n";
    return;
  }
  place_.join(window, [&] { build(x, h, name != nullptr ? name : "", false); });
}

void OFD_simulator_output::build(int x, int h, const char* name, bool standalone) {
  if (!standalone) fl_add_Stext(FL_NO_BOX, x + 80, 10, 40, 20, name);
  browser_ = new Fl_Browser(x + 20, 30, 198, h - 68);
  indicators_.reserve(static_cast<std::size_t>(rows_));
  for (int r = 0; r < rows_; ++r) {
    auto* indicator = new Fl_Box(FL_FLAT_BOX, x + 7, 34 + kRowHeight * r, 10, 12, "");
    indicator->labelfont(FL_TIMES);
    indicator->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    // Indicators start hidden and are shown only for rows that hold a signal; eval relies on this
    // to tell which rows are in use.
    indicator->hide();
    indicators_.push_back(indicator);
  }
  minus_ = add_page_button(standalone ? 30 : x + 70, h - 30, "-");
  plus_ = add_page_button(standalone ? 70 : x + 150, h - 30, "+");
  // The buttons have callbacks of their own, so a press turns the page while FLTK handles events,
  // with no polling of this panel.
  minus_->callback(on_minus, this);
  plus_->callback(on_plus, this);
}

// Null for a row out of range, and for every row when no widgets were built.
Fl_Box* OFD_simulator_output::indicator(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= indicators_.size()) return nullptr;
  return indicators_[static_cast<std::size_t>(row)];
}

Fl_Color OFD_simulator_output::colour_of(int state) {
  switch (state) {
    case 1:
      return FL_BLUE;
    case 0:
      return FL_RED;
    default:
      return FL_YELLOW;
  }
}

void OFD_simulator_output::show_page() {
  if (browser_ == nullptr) return;
  // Everything is hidden first because the last page may be partly filled: with 32 rows and 40
  // signals, page 1 shows signals 32 to 39 in rows 0 to 7 and leaves the other indicators hidden.
  for (Fl_Box* indicator : indicators_) indicator->hide();
  browser_->clear();
  for (int r = 0; r < rows_; ++r) {
    const int k = r + rows_ * page_;
    if (k >= nbr_signals()) break;
    browser_->add(names_[static_cast<std::size_t>(k)].c_str());
    internal_colorise(r);
    indicators_[static_cast<std::size_t>(r)]->show();
  }
}

void OFD_simulator_output::add(const String& name) {
  const int k = nbr_signals();
  names_.push_back(name);
  states_.push_back(kUndetermined);
  // Moves on when the new signal falls beyond the current page, by one page at most: with 32 rows
  // and page 0 shown, the 33rd signal has k = 32 and 32 / 32 = 1, so page 1 is shown.
  if (page_ < k / rows_) ++page_;
  show_page();
}

void OFD_simulator_output::eval(const int* values) {
  if (values == nullptr && nbr_signals() > 0) {
    std::cerr << "ERROR in OFD_simulator_output::eval: null values\n";
    return;
  }
  // States are stored for signals on other pages too, so that turning the page shows their latest
  // colours.
  for (int k = 0; k < nbr_signals(); ++k) states_[static_cast<std::size_t>(k)] = values[k];
  for (std::size_t r = 0; r < indicators_.size(); ++r) {
    if (indicators_[r]->visible()) internal_colorise(static_cast<int>(r));
  }
}

void OFD_simulator_output::next_page() {
  // Taking 1 off the count avoids an empty last page: 64 signals in 32 rows give 63 / 32 = 1, so
  // pages 0 and 1.
  const int last = nbr_signals() > 0 ? (nbr_signals() - 1) / rows_ : 0;
  if (page_ < last) ++page_;
  show_page();
}

void OFD_simulator_output::previous_page() {
  if (page_ > 0) --page_;
  show_page();
}

void OFD_simulator_output::internal_colorise(int row) {
  Fl_Box* box = indicator(row);
  const int k = row + rows_ * page_;
  if (box == nullptr || k >= nbr_signals()) return;
  const Fl_Color colour = colour_of(states_[static_cast<std::size_t>(k)]);
  // An unchanged colour needs no redraw, so a step repaints only the indicators whose state colour
  // differs.
  if (box->color() == colour) return;
  box->color(colour);
  box->color2(FL_BLACK);
  box->redraw();
}

}  // namespace zel
