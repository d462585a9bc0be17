// The message windows without a display: this process starts with DISPLAY
// unset, so every window writes its text and a line break on standard error,
// nothing on standard output, and returns as if closed at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "forms/formspp.h"

namespace zel {
namespace {

// Runs before any test can probe the display.
const bool kDisplayUnset = [] { return unsetenv("DISPLAY") == 0; }();

struct streams {
  std::string out;
  std::string err;
};

streams captured(const std::function<void()>& call) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  call();
  streams result;
  result.err = ::testing::internal::GetCapturedStderr();
  result.out = ::testing::internal::GetCapturedStdout();
  return result;
}

TEST(no_display, every_window_writes_its_text_on_standard_error) {
  ASSERT_TRUE(kDisplayUnset);
  EXPECT_FALSE(display_available());
  const String text = "automaton 100%s @demo.zel generated";
  const struct {
    const char* window;
    std::function<void()> call;
    std::string err;
  } cases[] = {
      {"message", [&] { fl_show_Smessages(text); }, text + "\n"},
      {"alert", [&] { fl_show_Salert(text); }, text + "\n"},
      {"big", [] { fl_show_Sbigmessages("one\ntwo\n", 100); }, "one\ntwo\n\n"},
      {"big empty", [] { fl_show_Sbigmessages("", 80); }, "\n"},
      {"credit", [] { fl_show_ms(); }, credit_text() + "\n"},
      {"wait",
       [] {
         OFD_wait_form wait("working");
         EXPECT_EQ(wait.form(), nullptr);
       },
       "working\n"},
  };
  for (const auto& c : cases) {
    const streams written = captured(c.call);
    EXPECT_EQ(written.err, c.err) << c.window;
    EXPECT_EQ(written.out, "") << c.window;
  }
}

TEST(no_display, question_answers_no_and_inputs_give_their_default) {
  ASSERT_TRUE(kDisplayUnset);
  int answer = -1;
  streams written = captured([&] { answer = fl_show_Squestion("delete?", 1); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(written.err, "delete?\n");

  String typed;
  written = captured([&] { typed = fl_show_Sinput("name:", "demo"); });
  EXPECT_EQ(typed, "demo");
  EXPECT_EQ(written.err, "name:\n");

  int count = 0;
  written = captured([&] { count = fl_show_int("states:", 7); });
  EXPECT_EQ(count, 7);
  EXPECT_EQ(written.err, "states:\n");

  double ratio = 0;
  written = captured([&] { ratio = fl_show_double("ratio:", 2.5); });
  EXPECT_EQ(ratio, 2.5);
  EXPECT_EQ(written.err, "ratio:\n");
  EXPECT_EQ(written.out, "");
}

}  // namespace
}  // namespace zel
