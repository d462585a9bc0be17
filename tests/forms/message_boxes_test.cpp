/*
 * Opens each kind of modal box on a real display and checks the text it shows and the value it
 * returns. The display tests build a dialog_driver first and then make the blocking call. The
 * driver's timeout fires inside the box's own event loop, where the action looks at the widgets
 * and runs a button's callback to end the box. The driver has to exist before the call and outlive
 * it, because its destructor removes the timeout. Once the call returns, acted() proves that a
 * window really opened.
 */
#include "forms/message_boxes.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "forms/dialog_driver.h"

namespace zel {
namespace {

using testing::dialog_driver;
using testing::find_widget;

// Presses the button labelled label in the dialogue, as a click would.
void press(Fl_Window* dialogue, const char* label) {
  Fl_Button* button = find_widget<Fl_Button>(dialogue, label);
  // A failed ASSERT leaves only this function, so the box stays open. The driver then runs out of
  // patience, adds its own failure and hides the window, so a missing button cannot hang the test.
  ASSERT_NE(button, nullptr) << "no button " << label;
  button->do_callback();
}

// Checks that the dialogue shows the text as it stands: FLTK draws "@@" as one
// "@", so the label holds the text with each "@" doubled and nothing else
// changed.
void expect_label_shows(Fl_Window* dialogue, const String& text) {
  std::vector<std::string> labels;
  testing::collect_labels(dialogue, labels);
  // Whole labels are compared: "a@b" is found only as "a@@b", with nothing before or after it.
  EXPECT_NE(std::find(labels.begin(), labels.end(), literal_label(text)), labels.end())
      << "no widget shows " << text;
}

TEST(message_boxes, literal_label_doubles_each_at_sign_only) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"", ""},
      {"automaton demo.zel generated", "automaton demo.zel generated"},
      {"100% of %s and %d", "100% of %s and %d"},
      {"@home", "@@home"},
      {"automaton a@b.zel generated", "automaton a@@b.zel generated"},
      {"@@", "@@@@"},
      {"line 1\nline 2 @", "line 1\nline 2 @@"},
  };
  for (const auto& c : cases) EXPECT_EQ(literal_label(c.text), c.label) << c.text;
}

TEST(message_boxes, message_and_alert_show_their_text_and_return_when_closed) {
  ZEL_REQUIRE_DISPLAY();
  // "%d" would be altered if the text served as a printf format, and FLTK would read a single "@"
  // as the start of a symbol.
  const String text = "automaton 100%d@x.zel generated";
  {
    dialog_driver driver([&](Fl_Window* dialogue) {
      expect_label_shows(dialogue, text);
      press(dialogue, "Close");
    });
    fl_show_Smessages(text);
    EXPECT_TRUE(driver.acted());
  }
  {
    dialog_driver driver([&](Fl_Window* dialogue) {
      expect_label_shows(dialogue, text);
      press(dialogue, "Close");
    });
    fl_show_Salert(text);
    EXPECT_TRUE(driver.acted());
  }
}

TEST(message_boxes, credit_box_shows_the_credit_text) {
  ZEL_REQUIRE_DISPLAY();
  // An empty text would match any widget with an empty label, so the check below would prove
  // nothing.
  ASSERT_FALSE(credit_text().empty());
  dialog_driver driver([&](Fl_Window* dialogue) {
    expect_label_shows(dialogue, credit_text());
    press(dialogue, "Close");
  });
  fl_show_ms();
  EXPECT_TRUE(driver.acted());
}

TEST(message_boxes, question_answers_one_for_yes_and_zero_otherwise) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    // Goes in as the second argument. "Yes" gives 1 with both 0 and 7, and "No" gives 0 with both
    // 0 and -1, so it must not sway the answer.
    int unused_argument;
    const char* button;  // null: the window is closed instead
    int answer;
  } cases[] = {{0, "Yes", 1}, {0, "No", 0}, {7, "Yes", 1}, {-1, "No", 0}, {0, nullptr, 0}};
  for (const auto& c : cases) {
    const String text = "overwrite 50% of @file?";
    dialog_driver driver([&](Fl_Window* dialogue) {
      expect_label_shows(dialogue, text);
      if (c.button != nullptr) {
        press(dialogue, c.button);
      } else {
        dialogue->do_callback();  // what closing through the window manager does
      }
    });
    EXPECT_EQ(fl_show_Squestion(text, c.unused_argument), c.answer)
        << (c.button ? c.button : "closed");
    EXPECT_TRUE(driver.acted());
  }
}

// Types the answer into the dialogue's input (null: cancels instead) and
// records what the input showed when the dialogue opened.
struct input_action {
  const char* typed;
  std::string shown;

  void operator()(Fl_Window* dialogue) {
    Fl_Input* input = find_widget<Fl_Input>(dialogue);
    ASSERT_NE(input, nullptr);
    // Copied before the typed value replaces it, so the test can compare it after the box has
    // closed.
    shown = input->value();
    if (typed == nullptr) {
      press(dialogue, "Cancel");
      return;
    }
    input->value(typed);
    press(dialogue, "OK");
  }
};

TEST(message_boxes, integer_input_shows_the_default_and_reads_the_answer) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    const char* typed;
    int expected;
  } cases[] = {
      {nullptr, 7},        // cancelled
      {"42", 42},          //
      {"  -3", -3},        // leading blanks and a sign
      {"12abc", 12},       // digits up to the first other character
      {"abc", 7},          // not a number
      {"", 7},             //
      {"99999999999", 7},  // beyond int
  };
  for (const auto& c : cases) {
    input_action action{c.typed, ""};
    // std::function copies what it is given. Without std::ref the text would be recorded in that
    // copy and action.shown would stay empty.
    dialog_driver driver(std::ref(action));
    // Cancelling, unreadable text and a number beyond int all give the default 7; a number too
    // large is not clamped.
    EXPECT_EQ(fl_show_int("states %d?", 7), c.expected) << (c.typed ? c.typed : "cancel");
    EXPECT_EQ(action.shown, "7");
  }
}

TEST(message_boxes, real_input_shows_the_default_and_reads_the_answer) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    const char* typed;
    double expected;
  } cases[] = {{nullptr, 2.5}, {"0.125", 0.125}, {"1e3", 1000.0}, {"-4", -4.0}, {"x1", 2.5}};
  for (const auto& c : cases) {
    input_action action{c.typed, ""};
    dialog_driver driver(std::ref(action));
    EXPECT_DOUBLE_EQ(fl_show_double(String("ratio?"), 2.5), c.expected)
        << (c.typed ? c.typed : "cancel");
    // The default is shown with six decimals, so 2.5 appears as "2.500000".
    EXPECT_EQ(action.shown, "2.500000");
  }
}

TEST(message_boxes, text_input_shows_the_initial_value_and_gives_the_text_typed) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {{nullptr, ""}, {"demo 100%", "demo 100%"}, {"", ""}};
  for (const auto& c : cases) {
    input_action action{c.typed, ""};
    dialog_driver driver(std::ref(action));
    // Cancelling gives an empty text, not the initial "first", unlike the number boxes, which fall
    // back on their default. The result alone cannot tell a cancelled box from an emptied input.
    EXPECT_EQ(fl_show_Sinput("name of the @automaton:", "first"), c.expected)
        << (c.typed ? c.typed : "cancel");
    EXPECT_EQ(action.shown, "first");
  }
}

}  // namespace
}  // namespace zel
