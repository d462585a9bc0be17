/*
 * Builds the two simulator panels as live FLTK widgets, drives them with clicks and direct calls,
 * and reads the results back from the widgets. Each panel is tried both as a window of its own and
 * inside a caller's window, where its widgets are shifted by an x offset and must go away with the
 * panel. For the input panel, marks and presses go in, and check or eval hands back flags, values
 * and new marks. For the output panel, added signals and evaluated states come out as pages of
 * names and coloured indicators. The tests share FLTK's global state, notably the current group
 * and the queue of pressed widgets, so presses have to be consumed by the test that made them.
 */
#include "forms/simulator_input.h"
#include "forms/simulator_output.h"

// GoogleTest comes before the FLTK headers that bring in X11.
// clang-format off
#include <gtest/gtest.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>
// clang-format on

#include <functional>

#include "forms/dialog_driver.h"
#include "forms/event_driver.h"
#include "forms/screenshot.h"

namespace zel {
namespace {

using testing::click;

// One row of a layout table. The position is relative to the window that holds the widget, and a
// null label means that the label is not compared, whereas "" requires an empty one.
struct expected_widget {
  Fl_Widget* widget;
  int x, y, w, h;
  const char* label;
};

// The ASSERT leaves only this helper when the widget is null, so the calling test goes on to its
// next widget. The text in what is the sole clue to which widget failed.
void expect_layout(const expected_widget& expected, Fl_Window* window, const String& what) {
  Fl_Widget* widget = expected.widget;
  ASSERT_NE(widget, nullptr) << what;
  EXPECT_EQ(widget->parent(), window) << what;
  EXPECT_EQ(widget->x(), expected.x) << what;
  EXPECT_EQ(widget->y(), expected.y) << what;
  EXPECT_EQ(widget->w(), expected.w) << what;
  EXPECT_EQ(widget->h(), expected.h) << what;
  if (expected.label != nullptr) {
    EXPECT_STREQ(widget->label(), expected.label) << what;
  }
}

// The check marks of a check browser, one per line.
std::vector<int> checks_of(const Fl_Check_Browser* browser) {
  std::vector<int> checks;
  // FLTK numbers browser lines from 1, so line i ends up at index i - 1 of the result.
  for (int i = 1; i <= browser->nitems(); ++i) checks.push_back(browser->checked(i));
  return checks;
}

void set_checks(Fl_Check_Browser* browser, const std::vector<int>& checks) {
  for (std::size_t i = 0; i < checks.size(); ++i) {
    browser->checked(static_cast<int>(i) + 1, checks[i]);
  }
}

// The lines now in the browser, from the top. For the output panel this is the displayed page, not
// the whole list of signals.
list_String names_of(const Fl_Browser* browser) {
  list_String names;
  for (int i = 1; i <= browser->size(); ++i) names.emplace_back(browser->text(i));
  return names;
}

class simulator : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEL_REQUIRE_DISPLAY();
    // FLTK adds a new widget to the current group. Clearing it keeps a group left open by an
    // earlier test from adopting the widgets of this one.
    Fl_Group::current(nullptr);
  }
};

// ---------------------------------------------------------------- input panel

TEST_F(simulator, input_panel_layout_standalone_and_embedded) {
  // With h = 300 the browsers are 230 high and end at y 260, 10 above the buttons at y 270.
  constexpr int h = 300;
  OFD_simulator_input standalone(h);
  Fl_Window* window = standalone.window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->shown());
  EXPECT_EQ(window->w(), 400);
  EXPECT_EQ(window->h(), h);
  EXPECT_STREQ(window->label(), "Inputs Pannel");
  EXPECT_EQ(window->box(), FL_NO_BOX);
  Fl_Widget* back = window->child(0);
  EXPECT_EQ(back->box(), FL_FLAT_BOX);
  expect_layout({back, 0, 0, 400, h, ""}, window, "back");

  Fl_Window caller(800, 400);
  // Constructing a window makes it the current group; ending it here keeps later widgets from
  // joining it merely because it is still open.
  caller.end();
  const int before = caller.children();
  {
    // The inner scope destroys the panel while the caller's window is still alive, so that the
    // child count can be compared with the one taken before.
    OFD_simulator_input embedded(&caller, 350, h);
    EXPECT_EQ(embedded.window(), &caller);
    EXPECT_FALSE(caller.shown());
    // Seven widgets: two texts, two browsers and three buttons. The flat box that fills the
    // background belongs to the standalone form only.
    EXPECT_EQ(caller.children(), before + 7) << "no back box in a caller's window";
    for (const auto& panel : {std::make_pair(&standalone, 0), std::make_pair(&embedded, 350)}) {
      OFD_simulator_input& p = *panel.first;
      const int x = panel.second;
      const String form = x == 0 ? "standalone " : "embedded ";
      Fl_Widget* signal_text = testing::find_widget<Fl_FormsText>(p.window(), "Signal");
      Fl_Widget* sticky_text = testing::find_widget<Fl_FormsText>(p.window(), "Sticky");
      if (x != 0) {
        // The caller's window holds both panels' texts: take the embedded ones.
        signal_text = caller.child(before);
        // Taking the texts by index also fixes the order of insertion: "Signal" is the first child
        // the panel adds and "Sticky" the second.
        sticky_text = caller.child(before + 1);
      }
      // The order matters, because entries 4 to 6 are picked out below as the buttons. The x
      // offset is 0 or 350, so GO is expected at 180 standalone and at 530 embedded.
      const expected_widget widgets[] = {
          {signal_text, x + 80, 10, 40, 20, "Signal"},
          {sticky_text, x + 280, 10, 40, 20, "Sticky"},
          {p.signal_browser(), x + 10, 30, 180, h - 70, nullptr},
          {p.sticky_browser(), x + 210, 30, 180, h - 70, nullptr},
          {p.init_button(), x + 10, h - 30, 60, 20, "INIT"},
          {p.go_button(), x + 180, h - 30, 60, 20, "GO"},
          {p.quit_button(), x + 330, h - 30, 60, 20, "QUIT"},
      };
      for (const auto& expected : widgets) {
        expect_layout(expected, p.window(), form + (expected.label ? expected.label : "browser"));
      }
      EXPECT_EQ(signal_text->box(), FL_NO_BOX);
      EXPECT_EQ(signal_text->align(), FL_ALIGN_LEFT);
      for (Fl_Widget* button : {widgets[4].widget, widgets[5].widget, widgets[6].widget}) {
        EXPECT_EQ(button->labelfont(), FL_TIMES) << form;
        EXPECT_EQ(button->labelsize(), 12) << form;
      }
    }
  }
  EXPECT_EQ(caller.children(), before) << "the panel's widgets leave the caller's window";
}

TEST_F(simulator, input_panel_lists_each_signal_in_both_browsers) {
  OFD_simulator_input panel(300);
  for (const char* name : {"I0", "I1", "reset"}) panel.add(name);
  EXPECT_EQ(panel.nbr_signals(), 3);
  EXPECT_EQ(panel.names(), (list_String{"I0", "I1", "reset"}));
  for (Fl_Check_Browser* browser : {panel.signal_browser(), panel.sticky_browser()}) {
    ASSERT_EQ(browser->nitems(), 3);
    EXPECT_STREQ(browser->text(3), "reset");
    EXPECT_EQ(checks_of(browser), (std::vector<int>{0, 0, 0}));
  }
  // The marks differ between the browsers so that the picture shows checked and unchecked lines in
  // both.
  set_checks(panel.signal_browser(), {1, 0, 1});
  set_checks(panel.sticky_browser(), {0, 0, 1});
  testing::save_screenshot(panel.window(), "simulator-input-panel");
}

TEST_F(simulator, check_waits_for_init_go_or_quit) {
  // Presses are queued by clicks before check runs; check reads them in order
  // and returns at the first of INIT, GO and QUIT.
  enum press { kGo, kInit, kQuit, kSignals, kSticky, kClose };
  // In the first case A and B are checked, B and C sticky. GO reads 1, 1, 0; then A is unchecked,
  // B stays because it is sticky, and C stays unchecked, since sticky alone does not make a signal
  // present. INIT clears even sticky signals and leaves the values at -1. Where QUIT is expected,
  // init must still be 5.
  const struct {
    const char* what;
    std::vector<press> presses;
    std::vector<int> signals, sticky;  // check marks before
    int init, quit;                    // flags after (init starts at 5, quit at 9)
    std::vector<int> values;           // after (they start at -1)
    std::vector<int> signals_after;
  } cases[] = {
      {"GO: present signals read 1, sticky ones stay checked",
       {kGo},
       {1, 1, 0},
       {0, 1, 1},
       0,
       0,
       {1, 1, 0},
       {0, 1, 0}},
      {"GO with nothing checked", {kGo}, {0, 0, 0}, {0, 0, 0}, 0, 0, {0, 0, 0}, {0, 0, 0}},
      {"INIT unchecks every signal", {kInit}, {1, 0, 1}, {1, 1, 1}, 1, 0, {-1, -1, -1}, {0, 0, 0}},
      {"QUIT sets only the quit flag",
       {kQuit},
       {1, 0, 1},
       {0, 0, 0},
       5,
       1,
       {-1, -1, -1},
       {1, 0, 1}},
      {"other widgets are read and passed over",
       {kSignals, kSticky, kGo},
       {0, 1, 0},
       {0, 0, 0},
       0,
       0,
       {0, 1, 0},
       {0, 0, 0}},
      {"closing the window reads as QUIT",
       {kClose},
       {1, 0, 0},
       {0, 0, 0},
       5,
       1,
       {-1, -1, -1},
       {1, 0, 0}},
  };
  for (const auto& c : cases) {
    OFD_simulator_input panel(300);
    for (const char* name : {"A", "B", "C"}) panel.add(name);
    set_checks(panel.signal_browser(), c.signals);
    set_checks(panel.sticky_browser(), c.sticky);
    // Lets FLTK handle pending window events before the first click is made.
    Fl::check();
    for (press p : c.presses) {
      switch (p) {
        case kGo:
          click(panel.go_button());
          break;
        case kInit:
          click(panel.init_button());
          break;
        case kQuit:
          click(panel.quit_button());
          break;
        case kSignals:
          // Running the callback directly reports the browser without a mouse press on a line, so
          // the marks set above are not toggled.
          panel.signal_browser()->do_callback();
          break;
        case kSticky:
          panel.sticky_browser()->do_callback();
          break;
        case kClose:
          panel.window()->do_callback();  // the window manager's close button
          break;
      }
    }
    // The starting values 5, 9 and -1 are none of the results check writes, so an output that was
    // left alone can be told from one set to 0 or 1.
    int init = 5;
    int quit = 9;
    std::vector<int> values(3, -1);
    panel.check(&init, &quit, values.data());
    EXPECT_EQ(init, c.init) << c.what;
    EXPECT_EQ(quit, c.quit) << c.what;
    EXPECT_EQ(values, c.values) << c.what;
    EXPECT_EQ(checks_of(panel.signal_browser()), c.signals_after) << c.what;
    EXPECT_EQ(checks_of(panel.sticky_browser()), c.sticky) << c.what << ": sticky marks stay";
    // Reading takes a widget off FLTK's queue, and null means that it was empty. A press left
    // behind could be answered by the panel of the next case.
    EXPECT_EQ(Fl::readqueue(), nullptr) << c.what << ": check reads up to the press it answers";
  }
}

TEST_F(simulator, sticky_signals_stay_present_step_after_step) {
  OFD_simulator_input panel(300);
  panel.add("pulse");
  panel.add("level");
  std::vector<std::vector<int>> steps;
  // The user checks both, marks "level" sticky, then presses GO three times;
  // the session clicks GO only once check is waiting.
  set_checks(panel.signal_browser(), {1, 1});
  set_checks(panel.sticky_browser(), {0, 1});
  for (int step = 0; step < 3; ++step) {
    // The session has to exist before check is called, since check does not return until a button
    // is pressed. A new one is made for each step, with a single click to deliver.
    testing::scripted_session session({[&] {
      click(panel.go_button());
      return true;
    }});
    int init = 0;
    int quit = 0;
    std::vector<int> values(2, -1);
    panel.check(&init, &quit, values.data());
    EXPECT_TRUE(session.finished());
    steps.push_back(values);
  }
  // The first GO reads both signals and unchecks "pulse" only, so the second and third read 0 for
  // it and 1 for "level".
  EXPECT_EQ(steps, (std::vector<std::vector<int>>{{1, 1}, {0, 1}, {0, 1}}));
}

TEST_F(simulator, a_panel_that_is_not_on_screen_answers_quit) {
  Fl_Window caller(800, 400);
  caller.end();
  OFD_simulator_input embedded(&caller, 0, 300);
  embedded.add("A");
  int init = 3;
  int quit = 0;
  int value = -1;
  // The caller's window was never shown, so no button could be pressed and waiting would not end.
  // check has to return at once, setting quit and leaving init and the value alone. One int is
  // enough room for the values because the panel has one signal.
  embedded.check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 3);
  EXPECT_EQ(value, -1);

  OFD_simulator_input standalone(300);
  // A window that was shown and then hidden must give the same answer as one never shown.
  standalone.window()->hide();
  quit = 0;
  standalone.check(&init, &quit, &value);
  EXPECT_EQ(quit, 1);
}

TEST_F(simulator, input_eval_shows_the_values_unless_quit_was_pressed) {
  OFD_simulator_input panel(300);
  for (const char* name : {"A", "B", "C"}) panel.add(name);
  // The 7 shows that a value other than 0 or 1 also checks its signal, and quit starts at 5 so
  // that the 0 must have been written by eval.
  const int values[] = {1, 0, 7};
  int quit = 5;
  panel.eval(&quit, values);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(checks_of(panel.signal_browser()), (std::vector<int>{1, 0, 1}));

  const int cleared[] = {0, 0, 0};
  // The press is waiting before eval runs. All the new values are 0, so the marks on A and C can
  // survive only if eval skips the update.
  click(panel.quit_button());
  panel.eval(&quit, cleared);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(checks_of(panel.signal_browser()), (std::vector<int>{1, 0, 1}));
}

// ---------------------------------------------------------------- output panel

TEST_F(simulator, output_panel_layout_standalone_and_embedded) {
  constexpr int h = 245;  // (245 - 85) / 16 = 10 rows
  OFD_simulator_output standalone(h, "Outputs");
  Fl_Window caller(800, 400);
  caller.end();
  const int before = caller.children();
  {
    OFD_simulator_output embedded(&caller, 300, h, "outputs of A");
    EXPECT_FALSE(caller.shown());
    EXPECT_TRUE(standalone.window()->shown());
    EXPECT_STREQ(standalone.window()->label(), "Outputs");
    EXPECT_EQ(standalone.window()->w(), 240);
    EXPECT_EQ(standalone.window()->h(), h);
    EXPECT_EQ(standalone.window()->box(), FL_NO_BOX);
    Fl_Widget* back = standalone.window()->child(0);
    EXPECT_EQ(back->box(), FL_FLAT_BOX);
    expect_layout({back, 0, 0, 240, h, ""}, standalone.window(), "back");
    Fl_Widget* name = caller.child(before);
    expect_layout({name, 380, 10, 40, 20, "outputs of A"}, &caller, "name");
    EXPECT_EQ(name->box(), FL_NO_BOX);
    EXPECT_EQ(name->align(), FL_ALIGN_LEFT);
    // The name, the browser, ten indicators and the two buttons: 14 widgets, again without a
    // background box.
    EXPECT_EQ(caller.children(), before + 1 + 1 + 10 + 2);

    // The button positions are listed per form because they do not shift with x alone: "-" and "+"
    // are 30 and 70 from the panel's left edge standalone, but 70 and 150 embedded.
    const struct {
      OFD_simulator_output* panel;
      int x, minus_x, plus_x;
    } forms[] = {{&standalone, 0, 30, 70}, {&embedded, 300, 370, 450}};
    for (const auto& form : forms) {
      OFD_simulator_output& p = *form.panel;
      const String what = form.x == 0 ? "standalone" : "embedded";
      EXPECT_EQ(p.rows_per_page(), 10) << what;
      expect_layout({p.browser(), form.x + 20, 30, 198, h - 68, nullptr}, p.window(), what);
      expect_layout({p.my_moins_button(), form.minus_x, h - 30, 20, 20, "-"}, p.window(), what);
      expect_layout({p.my_plus_button(), form.plus_x, h - 30, 20, 20, "+"}, p.window(), what);
      // The casts give both entries the same type, which a braced list in a range-based for needs.
      for (Fl_Widget* button : {static_cast<Fl_Widget*>(p.my_moins_button()),
                                static_cast<Fl_Widget*>(p.my_plus_button())}) {
        EXPECT_EQ(button->labelfont(), FL_TIMES);
        EXPECT_EQ(button->labelsize(), 12);
      }
      // Indicators are 16 apart, one per browser row: row 0 is at y 34 and row 9 at 178. They stay
      // hidden as long as no signal occupies their row.
      for (int r = 0; r < 10; ++r) {
        Fl_Box* indicator = p.indicator(r);
        expect_layout({indicator, form.x + 7, 34 + 16 * r, 10, 12, ""}, p.window(), what);
        EXPECT_EQ(indicator->box(), FL_FLAT_BOX);
        EXPECT_EQ(indicator->labelfont(), FL_TIMES);
        EXPECT_EQ(indicator->align(), FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
        EXPECT_FALSE(indicator->visible()) << what << " row " << r;
      }
      // Rows count from 0, so 10 is the first one past the page, and asking for it gives null.
      EXPECT_EQ(p.indicator(10), nullptr);
      EXPECT_EQ(p.current_page(), 0);
    }
  }
  EXPECT_EQ(caller.children(), before) << "the panel's widgets leave the caller's window";
}

TEST_F(simulator, output_panel_follows_the_newest_signal_and_pages_on_request) {
  OFD_simulator_output panel(245, "Outputs");
  // Each addition brings the display toward the newest signal. The last of the 25 has index 24,
  // and 24 / 10 gives page 2, which holds the five signals from O20.
  for (int k = 0; k < 25; ++k) panel.add("O" + std::to_string(k));
  EXPECT_EQ(panel.current_page(), 2);
  EXPECT_EQ(names_of(panel.browser()), (list_String{"O20", "O21", "O22", "O23", "O24"}));
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(panel.indicator(r)->visible() != 0, r < 5) << r;
    // Signals that have not been evaluated yet show yellow, the colour of a state that is neither
    // 0 nor 1.
    if (r < 5) {
      EXPECT_EQ(panel.indicator(r)->color(), FL_YELLOW) << r;
    }
  }

  // The "+" and "-" buttons turn the pages; at either end the page is shown again.
  const struct {
    const char* what;
    std::function<void()> act;
    int page;
    const char* first;
    std::size_t shown;
  } steps[] = {
      {"next on the last page", [&] { panel.next_page(); }, 2, "O20", 5},
      {"minus", [&] { click(panel.my_moins_button()); }, 1, "O10", 10},
      {"previous", [&] { panel.previous_page(); }, 0, "O0", 10},
      {"previous on page 0", [&] { panel.previous_page(); }, 0, "O0", 10},
      {"plus", [&] { click(panel.my_plus_button()); }, 1, "O10", 10},
  };
  // The steps build on each other: each starts from the page the one before it left, so their
  // order cannot be changed freely.
  for (const auto& step : steps) {
    panel.browser()->clear();  // a redisplay fills it again
    step.act();
    EXPECT_EQ(panel.current_page(), step.page) << step.what;
    const list_String names = names_of(panel.browser());
    ASSERT_EQ(names.size(), step.shown) << step.what;
    EXPECT_EQ(names.front(), step.first) << step.what;
  }
  // An addition while an earlier page is shown moves one page toward it.
  panel.add("O25");
  // The display was on page 1. O25 has index 25, which belongs to page 2, so a single page forward
  // already reaches it.
  EXPECT_EQ(panel.current_page(), 2);
}

TEST_F(simulator, output_indicators_take_the_colour_of_their_state) {
  OFD_simulator_output panel(245, "Outputs");
  for (const char* name : {"A", "B", "C", "D"}) panel.add(name);
  const struct {
    std::vector<int> values;
    std::vector<Fl_Color> colours;
  } cases[] = {
      {{1, 0, 7, 2}, {FL_BLUE, FL_RED, FL_YELLOW, FL_YELLOW}},
      {{0, 1, -1, 1}, {FL_RED, FL_BLUE, FL_YELLOW, FL_BLUE}},
      {{1, 1, 1, 1}, {FL_BLUE, FL_BLUE, FL_BLUE, FL_BLUE}},
  };
  for (const auto& c : cases) {
    panel.eval(c.values.data());
    // The comparison of addresses picks the first case and works because c is a reference into the
    // array. That case shows all three colours, and one picture is enough.
    if (&c == cases) testing::save_screenshot(panel.window(), "simulator-output-panel");
    EXPECT_EQ(panel.states(), list_int(c.values.begin(), c.values.end()));
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(panel.indicator(r)->color(), c.colours[static_cast<std::size_t>(r)]) << r;
      EXPECT_EQ(panel.indicator(r)->color2(), FL_BLACK) << r;
    }
  }
  // These are FLTK's palette numbers for FL_BLUE, FL_RED and FL_YELLOW, written out so that the
  // test does not rest on the names alone.
  EXPECT_EQ(OFD_simulator_output::colour_of(1), 216u);
  EXPECT_EQ(OFD_simulator_output::colour_of(0), 88u);
  EXPECT_EQ(OFD_simulator_output::colour_of(2), 95u);
}

TEST_F(simulator, indicators_of_a_later_page_show_their_own_signals) {
  OFD_simulator_output panel(117, "Outputs");  // (117 - 85) / 16 = 2 rows
  ASSERT_EQ(panel.rows_per_page(), 2);
  for (const char* name : {"A", "B", "C"}) panel.add(name);
  const int values[] = {1, 1, 0};
  panel.eval(values);
  // The third signal opened page 1, so eval runs while A and B are out of sight. Their states must
  // be kept and applied when page 0 is displayed again.
  EXPECT_EQ(panel.current_page(), 1);
  // The signal of a row is page * rows + row, here 1 * 2 + 0 = 2, whose value is 0. Using the row
  // alone would show the blue of signal 0.
  EXPECT_EQ(panel.indicator(0)->color(), FL_RED) << "row 0 of page 1 is signal 2";
  EXPECT_FALSE(panel.indicator(1)->visible());
  panel.previous_page();
  EXPECT_EQ(panel.indicator(0)->color(), FL_BLUE);
  EXPECT_EQ(panel.indicator(1)->color(), FL_BLUE);
}

TEST_F(simulator, output_heights_outside_the_range_are_reported_and_brought_within) {
  // The rows are (h - 85) / 16 rounded down: 101 and 116 give 1, 117 gives 2, and 100 would give
  // 0, so it is raised to 101. The largest height used, 32767, gives 32682 / 16 = 2042 rows.
  const struct {
    int h;
    int rows;
    const char* error;
  } cases[] = {
      {101, 1, ""},
      {116, 1, ""},
      {117, 2, ""},
      {100, 1, "ERROR in OFD_simulator_output: height 100 gives no row, 101 used\n"},
      {0, 1, "ERROR in OFD_simulator_output: height 0 gives no row, 101 used\n"},
      {-40, 1, "ERROR in OFD_simulator_output: height -40 gives no row, 101 used\n"},
      {524389, 2042, "ERROR in OFD_simulator_output: height 524389 out of range, 32767 used\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    // The height is checked in the constructor, so the capture of stderr has to be running before
    // the panel is built.
    OFD_simulator_output panel(c.h, "Outputs");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.error) << c.h;
    EXPECT_EQ(panel.rows_per_page(), c.rows) << c.h;
    for (int k = 0; k < 3; ++k) panel.add("S" + std::to_string(k));
    // The newest signal has index 2, so the page is 2 with one row, 1 with two rows and 0 with
    // 2042. This shows that paging works with the corrected height.
    EXPECT_EQ(panel.current_page(), 2 / c.rows) << c.h;
  }
}

}  // namespace
}  // namespace zel
