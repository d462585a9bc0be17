// The hook through which the model shows user warnings: standard error by
// default, as a message window without a display; replaced and restored.
#include "model/user_messages.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(user_messages, default_hook_writes_the_text_and_a_line_end_on_standard_error) {
  CaptureStderr();
  show_user_warning("WARNING: one\n\ntwo");
  EXPECT_EQ(GetCapturedStderr(), "WARNING: one\n\ntwo\n");
}

TEST(user_messages, a_hook_replaces_the_default_until_restored) {
  list_String shown;
  const user_warning_handler previous =
      set_user_warning_handler([&shown](const String& text) { shown.push_back(text); });
  CaptureStderr();
  show_user_warning("a");
  show_user_warning("");
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(shown, (list_String{"a", ""}));

  // Setting the previous hook back, or an empty one, gives the default again.
  set_user_warning_handler(previous);
  CaptureStderr();
  show_user_warning("b");
  EXPECT_EQ(GetCapturedStderr(), "b\n");
  set_user_warning_handler([](const String&) {});
  set_user_warning_handler(nullptr);
  CaptureStderr();
  show_user_warning("c");
  EXPECT_EQ(GetCapturedStderr(), "c\n");
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace zel
