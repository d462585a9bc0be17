/*
 * Tests a message window that shows text line by line and can save it to a file, from the
 * splitting of the text up to complete sessions. Apart from the splitting test, they need a
 * display. Some build the form, fire widget callbacks directly and then call poll(), which reports
 * whether the window is finished. Others call the blocking fl_show_Sbigmessages, so whatever is to
 * press the buttons must be set up before that call. File tests write into a temporary directory
 * and compare the bytes read back.
 */
#include "forms/big_message.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Multi_Browser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "forms/dialog_driver.h"

namespace zel {
namespace {

// FLTK numbers browser lines from 1 to size(), so the loop includes its upper bound. A null line
// text is read as an empty string, because a String can't be built from null.
list_String browser_lines(const Fl_Browser* browser) {
  list_String lines;
  for (int i = 1; i <= browser->size(); ++i) {
    const char* line = browser->text(i);
    lines.emplace_back(line != nullptr ? line : "");
  }
  return lines;
}

// Binary mode keeps CR LF and NUL bytes as they are on disk. A file that can't be opened reads as
// empty, the same as an empty file.
String read_file(const String& name) {
  std::ifstream in(name, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file name in a fresh directory of the test's own, removed afterwards.
class scratch_file {
 public:
  scratch_file() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zel_forms_XXXXXX";
    directory_ = mkdtemp(pattern);
    name_ = directory_ + "/saved.txt";
  }
  ~scratch_file() {
    // The file goes first because rmdir removes only an empty directory. If no file was saved,
    // remove just fails and the result is ignored.
    std::remove(name_.c_str());
    rmdir(directory_.c_str());
  }
  const String& name() const { return name_; }
  const String& directory() const { return directory_; }

 private:
  String directory_;
  String name_;
};

// The arguments the window gave the file chooser, and the name it answers.
struct recording_chooser {
  String answer;
  int calls = 0;
  // The arguments of the latest call, in the order title, directory, pattern, default name.
  list_String last_call;

  save_file_chooser as_chooser() {
    // The returned function keeps a pointer to this recorder, so the recorder must outlive the
    // form that calls it. The tests declare it before the form, which is therefore destroyed
    // first.
    return [this](const String& title, const String& directory, const String& pattern,
                  const String& default_name) {
      ++calls;
      last_call = {title, directory, pattern, default_name};
      return answer;
    };
  }
};

// A line break ends a line instead of separating two: "a\nb\nc\n" and "a\nb\nc" both give three
// lines, and "\n\n" gives two empty ones. Empty text still gives one empty line.
TEST(big_message, lines_are_cut_at_each_line_break) {
  const struct {
    const char* text;
    list_String lines;
  } cases[] = {
      {"", {""}},
      {"one line", {"one line"}},
      {"a\nb\nc\n", {"a", "b", "c"}},
      {"a\nb\nc", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"\nfirst empty", {"", "first empty"}},
      {"tail blanks\n\n", {"tail blanks", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_message_lines(c.text), c.lines) << c.text;
}

// A character counts as 6 pixels, with 5 pixels left on both sides of the browser: 80 characters
// give a browser of 480 and a window of 490. Heights and button positions don't depend on the
// width, even for w = 1, where the window is 16 pixels wide.
TEST(big_message, window_geometry_follows_the_width) {
  ZEL_REQUIRE_DISPLAY();
  for (int w : {80, 100, 1}) {
    big_message_form form("text", w);
    Fl_Window* window = form.window();
    EXPECT_EQ(window->w(), 6 * w + 10) << w;
    EXPECT_EQ(window->h(), 570);
    EXPECT_STREQ(window->label(), "Messages");
    EXPECT_TRUE(window->modal());
    const struct {
      Fl_Widget* widget;
      int x, y, w, h;
      const char* label;
    } widgets[] = {
        {form.browser(), 5, 10, 6 * w, 500, nullptr},
        {form.quit_button(), 250, 530, 50, 30, "Quit"},
        {form.save_button(), 80, 530, 50, 30, "save"},
    };
    for (const auto& expected : widgets) {
      Fl_Widget* widget = expected.widget;
      EXPECT_EQ(widget->parent(), window);
      EXPECT_EQ(widget->x(), expected.x);
      EXPECT_EQ(widget->y(), expected.y);
      EXPECT_EQ(widget->w(), expected.w);
      EXPECT_EQ(widget->h(), expected.h);
      if (expected.label != nullptr) {
        EXPECT_STREQ(widget->label(), expected.label);
      }
    }
  }
  // The widths that the generator uses.
  EXPECT_EQ(big_message_form("", 80).window()->w(), 490);
  EXPECT_EQ(big_message_form("", 100).browser()->w(), 600);
}

TEST(big_message, unusable_width_falls_back_to_eighty_characters) {
  ZEL_REQUIRE_DISPLAY();
  // 1 << 29 is positive, but six times it is 3221225472, more than a 32-bit int holds. The
  // expected 490 is 6 * 80 + 10.
  for (int w : {0, -5, 1 << 29}) {
    ::testing::internal::CaptureStderr();
    big_message_form form("text", w);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(form.window()->w(), 490) << w;
    EXPECT_NE(err.find("ERROR in fl_show_Sbigmessages"), std::string::npos) << w;
  }
}

// FLTK browsers treat "@" at the start of a line as a format code. The texts with "@b" and "@C1"
// check that the stored lines keep those characters unchanged; how they are drawn isn't checked
// here.
TEST(big_message, browser_holds_exactly_the_lines_of_the_text) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    const char* text;
    list_String lines;
  } cases[] = {
      {"", {""}},
      {"one\ntwo\nthree\n", {"one", "two", "three"}},
      {"@b not bold\n\n@C1 100% @x", {"@b not bold", "", "@C1 100% @x"}},
  };
  for (const auto& c : cases) {
    big_message_form form(c.text, 80);
    EXPECT_EQ(browser_lines(form.browser()), c.lines) << c.text;
  }
}

TEST(big_message, save_writes_the_text_byte_for_byte) {
  ZEL_REQUIRE_DISPLAY();
  static const char kRawBytes[] = "no final line break, a NUL \0 and bytes \xff\xfe, CR LF\r\n";
  const String texts[] = {
      "one\ntwo\nthree\n",
      "",
      String(kRawBytes, sizeof kRawBytes - 1),
      "caf\xc3\xa9 100%s",
  };
  for (const String& text : texts) {
    scratch_file file;
    {
      // The inner scope closes this stream, so its content is flushed before the form saves over
      // it.
      std::ofstream previous(file.name(), std::ios::binary);
      previous << String(200, 'x');  // an older, longer content is replaced
    }
    recording_chooser chooser;
    chooser.answer = file.name();
    big_message_form form(text, 80);
    form.set_file_chooser(chooser.as_chooser());
    form.window()->show();
    form.save_button()->do_callback();
    EXPECT_FALSE(form.poll()) << "save must leave the window open";
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.last_call, (list_String{"save message", "", "*.txt", ""}));
    EXPECT_EQ(read_file(file.name()), text);
  }
}

TEST(big_message, save_without_a_chosen_name_or_a_writable_file_keeps_the_window) {
  ZEL_REQUIRE_DISPLAY();
  scratch_file file;
  const struct {
    String answer;
    bool reports;
  } cases[] = {
      {"", false},  // the user cancelled the chooser
      {file.directory() + "/no/such/dir/x.txt", true},
      {file.directory(), true},  // a directory, not a file
  };
  for (const auto& c : cases) {
    recording_chooser chooser;
    chooser.answer = c.answer;
    big_message_form form("kept", 80);
    form.set_file_chooser(chooser.as_chooser());
    form.window()->show();
    form.save_button()->do_callback();
    ::testing::internal::CaptureStderr();
    // Capture starts after the button's callback, so the "cannot write" message has to come out
    // during poll(). A cancelled chooser must produce none.
    EXPECT_FALSE(form.poll()) << c.answer;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_TRUE(form.window()->shown());
    EXPECT_EQ(err.find("cannot write") != std::string::npos, c.reports) << c.answer << err;
  }
}

TEST(big_message, quit_or_closing_the_window_ends_the_loop) {
  ZEL_REQUIRE_DISPLAY();
  const struct {
    const char* how;
    void (*act)(big_message_form&);
  } cases[] = {
      {"Quit", [](big_message_form& form) { form.quit_button()->do_callback(); }},
      // The window manager's close button and Escape reach the window's callback.
      {"window manager", [](big_message_form& form) { form.window()->do_callback(); }},
      {"hidden", [](big_message_form& form) { form.window()->hide(); }},
  };
  for (const auto& c : cases) {
    big_message_form form("text", 80);
    form.window()->show();
    // The first poll shows that the window doesn't count as finished before the action, so the
    // second result is due to the action.
    EXPECT_FALSE(form.poll()) << c.how;
    c.act(form);
    EXPECT_TRUE(form.poll()) << c.how;
  }
}

TEST(big_message, show_returns_when_quit_is_pressed_or_the_window_is_closed) {
  ZEL_REQUIRE_DISPLAY();
  for (bool by_window_manager : {false, true}) {
    list_String shown_lines;
    // The lambda runs while fl_show_Sbigmessages below is blocking, and has to close the window
    // for that call to return. The expected width 610 is 6 * 100 + 10.
    testing::dialog_driver driver([&](Fl_Window* window) {
      EXPECT_STREQ(window->label(), "Messages");
      EXPECT_EQ(window->w(), 610);
      auto* browser = testing::find_widget<Fl_Multi_Browser>(window);
      ASSERT_NE(browser, nullptr);
      shown_lines = browser_lines(browser);
      if (by_window_manager) {
        window->do_callback();
      } else {
        auto* quit = testing::find_widget<Fl_Button>(window, "Quit");
        ASSERT_NE(quit, nullptr);
        quit->do_callback();
      }
    });
    // Drawing an empty line and a line that starts with "@" must be safe.
    fl_show_Sbigmessages("\nfirst\n\n@second\n\n", 100);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(shown_lines, (list_String{"", "first", "", "@second", ""}));
    EXPECT_EQ(testing::top_window(), nullptr) << "the window must be gone";
  }
}

// The shown window titled title, or null.
Fl_Window* shown_window(const char* title) {
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    if (window->shown() && window->label() != nullptr && std::strcmp(window->label(), title) == 0) {
      return window;
    }
  }
  return nullptr;
}

// A person's session with the window: "save", a name typed into FLTK's file
// chooser and "OK", then "Quit". Each step waits for its window.
struct save_session {
  String file_name;
  // The next action: 0 presses save, 1 fills in the chooser, 2 presses Quit once the chooser is
  // gone, 3 means done.
  int step = 0;
  int ticks = 0;
  String failure;

  static void tick(void* self_pointer) {
    auto* self = static_cast<save_session*>(self_pointer);
    // At 0.02 seconds a tick, 500 ticks are about ten seconds. After that the open windows are
    // hidden so that the blocking call can return and the test fails instead of hanging.
    if (++self->ticks > 500) {
      self->failure = "stuck at step " + std::to_string(self->step);
      while (Fl_Window* open = testing::top_window()) open->hide();
      return;
    }
    Fl_Window* messages = shown_window("Messages");
    Fl_Window* chooser = shown_window("save message");
    if (self->step == 0 && messages != nullptr) {
      // The callback has to return before the chooser can be filled in, since the next tick is
      // scheduled only at the end of this function.
      testing::find_widget<Fl_Button>(messages, "save")->do_callback();
      self->step = 1;
    } else if (self->step == 1 && chooser != nullptr) {
      auto* name = testing::find_widget<Fl_File_Input>(chooser);
      auto* ok = testing::find_widget<Fl_Return_Button>(chooser, "OK");
      if (name == nullptr || ok == nullptr) {
        self->failure = "no name input or OK button in the file chooser";
        chooser->hide();
        messages->hide();
        return;
      }
      name->value(self->file_name.c_str());
      ok->do_callback();
      self->step = 2;
    } else if (self->step == 2 && chooser == nullptr && messages != nullptr) {
      testing::find_widget<Fl_Button>(messages, "Quit")->do_callback();
      self->step = 3;
      // Returning without repeating the timeout ends the session.
      return;
    }
    Fl::repeat_timeout(0.02, tick, self_pointer);
  }
};

TEST(big_message, save_through_the_toolkit_file_chooser) {
  ZEL_REQUIRE_DISPLAY();
  scratch_file file;
  const String text = "report line 1\nreport line 2 100%\n";
  save_session session;
  session.file_name = file.name();
  Fl::add_timeout(0.02, save_session::tick, &session);
  fl_show_Sbigmessages(text, 80);
  // The session lives on the stack, so a tick still pending, for example after the window closed
  // early, must not fire once it is gone.
  Fl::remove_timeout(save_session::tick, &session);
  EXPECT_EQ(session.failure, "");
  EXPECT_EQ(session.step, 3);
  EXPECT_EQ(read_file(file.name()), text);
}

}  // namespace
}  // namespace zel
