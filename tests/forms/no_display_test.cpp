// The message windows without a display: this process starts with DISPLAY
// unset, so every window writes its text and a line break on standard error,
// nothing on standard output, and returns as if closed at once.
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "forms/formspp.h"

namespace zel {
namespace {

// Runs before any test can probe the display.
const bool kDisplayUnset = [] { return unsetenv("DISPLAY") == 0; }();

// What one call wrote on each of the two standard streams.
struct streams {
  std::string out;
  std::string err;
};

// Runs call with both streams redirected and hands back what was written. GoogleTest allows one
// capture per stream at a time, so these calls must not be nested. A failing EXPECT inside call
// prints its message on standard output, so that message ends up in out.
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
  // If the variable could not be unset, real windows might open and wait for a person, so the test
  // stops here.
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
         // The text is written although no form exists; form() stays null, so callers must be
         // ready for that.
         OFD_wait_form wait("working");
         EXPECT_EQ(wait.form(), nullptr);
       },
       "working\n"},
      {"viewer",
       [] {
         OFD_afficheur viewer(nullptr, true);
         EXPECT_EQ(viewer.window(), nullptr);
         const list_String report = {"#C 8 ", "row"};
         viewer.activation(report.data(), 2, "report", "");
         viewer.activation(report, "report", "true");
         // An empty report writes nothing: three activations, but only two lines are expected. The
         // first two show that the pointer form and the list form behave alike.
         viewer.activation(list_String{}, "nothing to show", "");
       },
       "OFD_afficheur: a display is needed to show the report\n"
       "OFD_afficheur: a display is needed to show the report\n"},
      {"input panel",
       [] {
         OFD_simulator_input panel(300);
         EXPECT_EQ(panel.window(), nullptr);
         panel.add("I0");
         int init = 4, quit = 0, value = -1;
         // With no panel to click on, check sets quit so that a loop polling it ends, and leaves
         // init at 4 and value at -1.
         panel.check(&init, &quit, &value);
         EXPECT_EQ(quit, 1);
         EXPECT_EQ(init, 4);
         EXPECT_EQ(value, -1);
         // Cleared so that the 1 read after eval must come from eval itself.
         quit = 0;
         panel.eval(&quit, &value);
         EXPECT_EQ(quit, 1);
         // Never shown, so it needs no display. The embedded panel must add no child to it. Each
         // of the two panels writes one line, however often check and eval are called.
         Fl_Window caller(400, 300);
         OFD_simulator_input embedded(&caller, 10, 300);
         EXPECT_EQ(caller.children(), 0);
         embedded.check(&init, &quit, &value);
         EXPECT_EQ(quit, 1);
       },
       "OFD_simulator_input: a display is needed to show the panel\n"
       "OFD_simulator_input: a display is needed to show the panel\n"},
      {"output panel",
       [] {
         // The panel draws nothing but keeps its signals, states and pages.
         OFD_simulator_output panel(245, "Outputs");
         EXPECT_EQ(panel.window(), nullptr);
         // Paging must work without widgets: 25 signals leave the panel on page 2, and one step
         // back gives page 1.
         for (int k = 0; k < 25; ++k) panel.add("O" + std::to_string(k));
         EXPECT_EQ(panel.current_page(), 2);
         panel.previous_page();
         EXPECT_EQ(panel.current_page(), 1);
         // eval receives a bare pointer, so the array needs one value for each of the 25 signals
         // added.
         std::vector<int> values(25, 1);
         panel.eval(values.data());
         EXPECT_EQ(panel.states(), list_int(25, 1));
         panel.internal_colorise(0);
         Fl_Window caller(400, 300);
         OFD_simulator_output embedded(&caller, 10, 300, "outputs");
         EXPECT_EQ(caller.children(), 0);
       },
       "OFD_simulator_output: a display is needed to show the panel\n"
       "OFD_simulator_output: a display is needed to show the panel\n"},
      {"automaton viewer",
       [] {
         auto scene = std::make_shared<automaton_scene>();
         scene->states.resize(2);
         OFD_automaton_viewer viewer(scene, "demo");
         EXPECT_EQ(viewer.window(), nullptr);
         EXPECT_EQ(viewer.view(), nullptr);
         // Construction, activation and poll together write a single line, and poll answers true
         // although there is no window.
         viewer.activation();
         EXPECT_TRUE(viewer.poll());
         EXPECT_FALSE(OFD_simulation_window::view_fits(*scene));
       },
       "OFD_automaton_viewer: a display is needed to show the automaton\n"},
      {"simulation window",
       [] {
         OFD_simulation_window window(nullptr, {"a"}, {"O"}, "simulate");
         EXPECT_EQ(window.window(), nullptr);
         EXPECT_EQ(window.inputs(), nullptr);
         window.open();
         window.show_state(0, "state s0");
         window.show_outputs({1});
         int init = 0, quit = 0;
         std::vector<int> values;
         // Must return at once with quit set, since nobody could end the wait. The calls from
         // construction to close share one line of output.
         window.wait(init, quit, values);
         EXPECT_EQ(quit, 1);
         window.close();
       },
       "OFD_simulation_window: a display is needed to show the simulation\n"},
  };
  for (const auto& c : cases) {
    const streams written = captured(c.call);
    // Both streams are compared in full, so a repeated or stray message fails the case as surely
    // as a missing one.
    EXPECT_EQ(written.err, c.err) << c.window;
    EXPECT_EQ(written.out, "") << c.window;
  }
}

TEST(no_display, the_report_viewer_writes_no_file) {
  ASSERT_TRUE(kDisplayUnset);
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/zel_no_display_XXXXXX";
  const String directory = mkdtemp(pattern);
  // With a null buffer getcwd allocates the result, which is freed below once the old directory is
  // restored.
  char* previous = getcwd(nullptr, 0);
  // A file written under a relative name would land in this directory and make the rmdir at the
  // end fail.
  ASSERT_EQ(chdir(directory.c_str()), 0);
  const list_String report = {"#C 8 ", "row"};
  captured([&] {
    OFD_afficheur viewer(nullptr, false);
    viewer.activation(report, "report", "");
  });
  // Left empty, the directory can be removed: nothing was written into it.
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
  EXPECT_EQ(rmdir(directory.c_str()), 0);
}

TEST(no_display, question_answers_no_and_inputs_give_their_default) {
  ASSERT_TRUE(kDisplayUnset);
  // Starts at a value the question never gives, so the 0 below must come from the call. The
  // variables for the other inputs likewise start away from their expected defaults.
  int answer = -1;
  streams written = captured([&] { answer = fl_show_Squestion("delete?", 1); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(written.err, "delete?\n");

  String typed;
  written = captured([&] { typed = fl_show_Sinput("name:", "demo"); });
  // Without a display the initial text comes back, whereas cancelling the real box gives an empty
  // one.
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
