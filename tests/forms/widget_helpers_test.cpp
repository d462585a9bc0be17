/*
 * Checks the helpers that put strings into FLTK widgets and draw text. Most tests build a widget
 * on the stack, call a helper and read the result back through the widget's own methods. Rejected
 * calls are wrapped in stderr_of(), so that the error text can be compared, and lines_of() turns a
 * browser into a list for whole-content checks. Only the last test asks for a display, as it draws
 * into an image surface and counts pixels.
 */
#include "forms/widget_helpers.h"

// GoogleTest comes before the FLTK headers that bring in X11, whose None
// macro would break it.
// clang-format off
#include <gtest/gtest.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/forms.H>
// clang-format on

#include <memory>

#include "forms/dialog_driver.h"

namespace zel {
namespace {

// Widgets on the stack must not join a group, which would delete them.
class widget_helpers : public ::testing::Test {
 protected:
  void SetUp() override { Fl_Group::current(nullptr); }
};

list_String lines_of(const Fl_Browser& browser) {
  list_String lines;
  // Fl_Browser numbers its lines from 1, so the loop runs up to and including size().
  for (int i = 1; i <= browser.size(); ++i) lines.emplace_back(browser.text(i));
  return lines;
}

// Runs the call with standard error captured and gives back what it wrote.
template <class Call>
std::string stderr_of(Call call) {
  ::testing::internal::CaptureStderr();
  call();
  return ::testing::internal::GetCapturedStderr();
}

TEST_F(widget_helpers, label_is_cut_to_its_first_n_characters) {
  // A count of 0 gives an empty label, while 12, more than the five characters, and -1 both give
  // the whole text.
  const struct {
    int n;
    const char* label;
  } cases[] = {{3, "hel"}, {0, ""}, {4, "hell"}, {5, "hello"}, {12, "hello"}, {-1, "hello"}};
  for (const auto& c : cases) {
    Fl_Box box(0, 0, 10, 10);
    String text = "hello";
    fl_set_object_Slabel(&box, text, c.n);
    text = "changed";  // the label is a copy
    EXPECT_STREQ(box.label(), c.label) << c.n;
  }
}

TEST_F(widget_helpers, input_value_keeps_every_byte) {
  Fl_Input input(0, 0, 100, 30);
  // The explicit length keeps the zero byte and what follows: 6 characters, the zero and "tail"
  // make 11. Without it the string would stop after "50% @x".
  const String text("50% @x\0tail", 11);
  fl_set_Sinput(&input, text);
  EXPECT_EQ(String(input.value(), static_cast<size_t>(input.size())), text);
}

TEST_F(widget_helpers, forms_text_joins_the_group_being_built) {
  // The constructor makes this group the current one until end(), so the helper has to be called
  // in between. The group then owns the text and deletes it.
  Fl_Group group(0, 0, 200, 100);
  Fl_FormsText* text = fl_add_Stext(FL_DOWN_BOX, 1, 2, 30, 40, "label 100%");
  group.end();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->parent(), &group);
  EXPECT_EQ(text->box(), FL_DOWN_BOX);
  EXPECT_EQ(text->x(), 1);
  EXPECT_EQ(text->y(), 2);
  EXPECT_EQ(text->w(), 30);
  EXPECT_EQ(text->h(), 40);
  EXPECT_STREQ(text->label(), "label 100%");
  EXPECT_EQ(text->align(), FL_ALIGN_LEFT);
}

TEST_F(widget_helpers, browser_lines_are_added_once_and_replaced_in_place) {
  Fl_Browser browser(0, 0, 100, 100);
  fl_add_browser_Sline(&browser, "first");
  EXPECT_TRUE(fl_add_browser_Sline_if_new(&browser, "second"));
  EXPECT_FALSE(fl_add_browser_Sline_if_new(&browser, "first"));
  EXPECT_FALSE(fl_add_browser_Sline_if_new(&browser, "second"));
  EXPECT_TRUE(fl_add_browser_Sline_if_new(&browser, "secon"));  // exact match only
  EXPECT_TRUE(fl_add_browser_Sline_if_new(&browser, ""));
  EXPECT_FALSE(fl_add_browser_Sline_if_new(&browser, ""));
  EXPECT_EQ(lines_of(browser), (list_String{"first", "second", "secon", ""}));

  fl_replace_browser_Sline(&browser, 2, "2nd");
  fl_replace_browser_Sline(&browser, 4, "last");
  EXPECT_EQ(lines_of(browser), (list_String{"first", "2nd", "secon", "last"}));

  // With four lines in the browser, 0 and 5 are the nearest numbers outside the valid range of 1
  // to 4.
  for (int line : {0, 5, -1}) {
    const std::string err = stderr_of([&] { fl_replace_browser_Sline(&browser, line, "x"); });
    EXPECT_NE(err.find("out of range"), std::string::npos) << line;
  }
  EXPECT_EQ(lines_of(browser), (list_String{"first", "2nd", "secon", "last"}));
}

TEST_F(widget_helpers, null_widgets_are_reported_not_used) {
  const std::string err = stderr_of([] {
    fl_set_Sinput(nullptr, "x");
    fl_set_object_Slabel(nullptr, "x", 1);
    fl_add_browser_Sline(nullptr, "x");
    EXPECT_FALSE(fl_add_browser_Sline_if_new(nullptr, "x"));
    fl_replace_browser_Sline(nullptr, 1, "x");
  });
  // The colon after fl_add_browser_Sline matters: without it, the message of
  // fl_add_browser_Sline_if_new would satisfy the search too.
  for (const char* name : {"fl_set_Sinput", "fl_set_object_Slabel", "fl_add_browser_Sline:",
                           "fl_add_browser_Sline_if_new", "fl_replace_browser_Sline"}) {
    EXPECT_NE(err.find(name), std::string::npos) << name;
  }
}

TEST_F(widget_helpers, drawn_text_lands_in_its_box_in_its_colour) {
  ZEL_REQUIRE_DISPLAY();
  constexpr int kSize = 60;
  Fl_Image_Surface surface(kSize, kSize);
  surface.set_current();
  fl_color(FL_WHITE);
  fl_rectf(0, 0, kSize, kSize);
  // A box in the right half: the text must be drawn there only, in red.
  fl_drw_String(FL_ALIGN_CENTER, 30, 0, 30, kSize, FL_RED, 24, FL_HELVETICA_BOLD, "W");
  std::unique_ptr<Fl_RGB_Image> image(surface.image());
  // Drawing is handed back to the display before the assertions, since a failing ASSERT returns at
  // once and would leave the surface current.
  Fl_Display_Device::display_device()->set_current();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->d(), 3);
  const auto* pixels = reinterpret_cast<const unsigned char*>(image->data()[0]);
  int red_right = 0;
  int marked_left = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const unsigned char* p = pixels + (y * kSize + x) * 3;
      const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
      if (x < 30 && !white) ++marked_left;
      // Thresholds instead of exact red let slightly blended pixels count, while on the left half
      // any pixel that is not pure white is a failure.
      if (x >= 30 && p[0] > 200 && p[1] < 80 && p[2] < 80) ++red_right;
    }
  }
  EXPECT_GT(red_right, 20);
  EXPECT_EQ(marked_left, 0);
}

}  // namespace
}  // namespace zel
