// The automaton view, its window and the simulation window, drawn under X:
// pixels where the coordinates put a circle, a doubled circle and an arrow
// head; the view moved by the wheel, the keys and a drag; only what shows is
// drawn; nothing outside the widget; the viewer's buttons; the simulation
// window's panels, highlighted state and messages.
#include "forms/automaton_view.h"

// GoogleTest comes before the FLTK headers that bring in X11.
// clang-format off
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Double_Window.H>
// clang-format on

#include <cmath>
#include <cstring>

#include "forms/automaton_viewer.h"
#include "forms/dialog_driver.h"
#include "forms/event_driver.h"
#include "forms/screenshot.h"
#include "forms/simulation_window.h"
#include "forms/simulator_input.h"
#include "forms/simulator_output.h"

namespace zel {
namespace {

using testing::click;
using testing::rgb_picture;

class automaton_view_test : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEL_REQUIRE_DISPLAY();
    Fl_Group::current(nullptr);
  }
};

scene_state state_at(double x, double y, const char* name, bool final = false) {
  scene_state s;
  s.x = x;
  s.y = y;
  s.name = name;
  s.final = final;
  return s;
}

scene_transition arc(int from, int to, std::vector<double> points = {}, const char* label = "") {
  scene_transition t;
  t.from = from;
  t.to = to;
  t.points = std::move(points);
  t.label = label;
  return t;
}

// Two states on one line, the second final, a transition between them and an
// initial transition into the first.
std::shared_ptr<automaton_scene> two_states() {
  auto scene = std::make_shared<automaton_scene>();
  scene->states = {state_at(2, 2, "s0"), state_at(8, 2, "s1", true)};
  scene->transitions = {arc(-1, 0, {0.5, 2}), arc(0, 1, {}, "a / O")};
  scene->transitions[1].label_x = 5;
  scene->transitions[1].label_y = 3;
  return scene;
}

bool white(const rgb_picture& picture, int x, int y) {
  const unsigned char* p = picture.at(x, y);
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Dark enough to be a stroke, in the 3 by 3 pixels around (x, y): strokes are
// one pixel wide and their rounding may put them one pixel off.
bool stroke_near(const rgb_picture& picture, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const unsigned char* p = picture.at(x + dx, y + dy);
      if (p[0] + p[1] + p[2] < 3 * 200) return true;
    }
  return false;
}

TEST_F(automaton_view_test, circles_and_arrow_heads_where_the_coordinates_say) {
  Fl_Double_Window window(400, 200);
  OFL_automaton_view view(0, 0, 400, 200);
  window.end();
  view.scene(two_states());
  view.set_view(40, 0, 0);  // 40 pixels a unit: s0 at (80, 80), s1 at (320, 80), radius 20
  window.show();
  const rgb_picture picture = testing::save_screenshot(&window, "automaton_view_two_states");

  // s0: its border 20 pixels from the centre on every side, white inside.
  for (const auto& [x, y] : {std::pair{60, 80}, {100, 80}, {80, 60}, {80, 100}})
    EXPECT_TRUE(stroke_near(picture, x, y)) << x << "," << y;
  EXPECT_TRUE(white(picture, 80, 80));
  EXPECT_TRUE(white(picture, 70, 80));
  // s1 is final: a second circle inside, 5 pixels in.
  EXPECT_TRUE(stroke_near(picture, 300, 80));
  EXPECT_TRUE(stroke_near(picture, 305, 80));
  EXPECT_TRUE(white(picture, 312, 80));
  // The transition from s0's border to s1's, its head ending on s1's border:
  // strokes back from (300, 80) at 0.45 radians, 10 pixels long.
  EXPECT_TRUE(stroke_near(picture, 200, 80));
  EXPECT_TRUE(stroke_near(picture, 295, 78));
  EXPECT_TRUE(stroke_near(picture, 295, 82));
  EXPECT_TRUE(white(picture, 295, 73));
  EXPECT_TRUE(white(picture, 295, 87));
  // No head at the start of the line.
  EXPECT_TRUE(white(picture, 105, 76));
  EXPECT_TRUE(white(picture, 105, 84));
  // The initial transition comes from (20, 80) into s0's left border.
  EXPECT_TRUE(stroke_near(picture, 40, 80));
  EXPECT_TRUE(stroke_near(picture, 55, 78));
  EXPECT_EQ(view.last_drawn().states, 2);
  EXPECT_EQ(view.last_drawn().transitions, 2);
  EXPECT_TRUE(view.last_drawn().labels);
  window.hide();
}

TEST_F(automaton_view_test, highlight_fills_the_state) {
  Fl_Double_Window window(400, 200);
  OFL_automaton_view view(0, 0, 400, 200);
  window.end();
  view.scene(two_states());
  view.set_view(40, 0, 0);
  window.show();
  EXPECT_TRUE(white(testing::picture_of(&window), 80, 80));
  view.highlight(0);
  const rgb_picture picture = testing::picture_of(&window);
  EXPECT_FALSE(white(picture, 80, 80));
  EXPECT_TRUE(white(picture, 320, 80));
  EXPECT_EQ(view.highlighted(), 0);
  window.hide();
}

// An event as FLTK delivers it to the window, at a pixel of the window.
void send(Fl_Window& window, int event, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window.x_root() + x;
  Fl::e_y_root = window.y_root() + y;
  Fl::handle(event, &window);
}

void type_key(Fl_Window& window, int key, const char* text) {
  Fl::e_keysym = key;
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = static_cast<int>(std::strlen(text));
  Fl::e_state = 0;
  Fl::handle(FL_KEYBOARD, &window);
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
}

TEST_F(automaton_view_test, wheel_keys_and_drag_move_the_view) {
  Fl_Double_Window window(400, 200);
  OFL_automaton_view view(0, 0, 400, 200);
  window.end();
  view.scene(two_states());
  view.set_view(40, 0, 0);
  window.show();
  Fl::check();
  int changes = 0;
  view.callback([](Fl_Widget*, void* count) { ++*static_cast<int*>(count); }, &changes);

  // The wheel zooms in around the pointer: s0's centre stays under it.
  Fl::e_dx = 0;
  Fl::e_dy = -1;
  send(window, FL_MOUSEWHEEL, 80, 80);
  EXPECT_DOUBLE_EQ(view.scale(), 40 * OFL_automaton_view::kZoomStep);
  EXPECT_NEAR(view.to_pixels(2, 2).x, 80, 1e-9);
  EXPECT_NEAR(view.to_pixels(2, 2).y, 80, 1e-9);
  Fl::e_dy = 1;
  send(window, FL_MOUSEWHEEL, 80, 80);
  EXPECT_DOUBLE_EQ(view.scale(), 40);
  EXPECT_EQ(changes, 2);

  // The keys, once the view has the focus.
  send(window, FL_PUSH, 200, 100);
  send(window, FL_RELEASE, 200, 100);
  type_key(window, '+', "+");
  EXPECT_DOUBLE_EQ(view.scale(), 40 * OFL_automaton_view::kZoomStep);
  type_key(window, '-', "-");
  EXPECT_DOUBLE_EQ(view.scale(), 40);
  type_key(window, 'f', "f");
  // Fitted: the whole scene (the states and one diameter around them) shows.
  const scene_rect b = view.scene()->bounds();
  EXPECT_GE(view.to_pixels(b.left, b.top).x, 0);
  EXPECT_LE(view.to_pixels(b.right, b.bottom).x, 400);
  EXPECT_NEAR(view.to_pixels((b.left + b.right) / 2, 0).x, 200, 1e-6);
  const double fitted = view.scale();
  type_key(window, FL_Right, "");
  EXPECT_NEAR(view.origin_x(), b.left + (b.right - b.left) / 2 - 200 / fitted + 50 / fitted, 1e-9);

  // A drag moves the drawing with the pointer.
  const scene_point before = view.to_pixels(2, 2);
  send(window, FL_PUSH, 100, 100);
  send(window, FL_DRAG, 130, 90);
  send(window, FL_RELEASE, 130, 90);
  EXPECT_NEAR(view.to_pixels(2, 2).x, before.x + 30, 1e-6);
  EXPECT_NEAR(view.to_pixels(2, 2).y, before.y - 10, 1e-6);
  window.hide();
}

TEST_F(automaton_view_test, nothing_is_drawn_outside_the_widget) {
  Fl_Double_Window window(300, 200);
  Fl_Box background(FL_FLAT_BOX, 0, 0, 300, 200, nullptr);
  background.color(FL_BLACK);
  OFL_automaton_view view(50, 40, 200, 100);
  window.end();
  auto scene = std::make_shared<automaton_scene>();
  // States all over, well beyond the widget at this scale.
  for (int i = 0; i < 100; ++i)
    scene->states.push_back(state_at(2.0 * (i % 10), 2.0 * (i / 10), "state"));
  for (int i = 0; i + 1 < 100; ++i) scene->transitions.push_back(arc(i, i + 1, {}, "label"));
  view.scene(scene);
  view.set_view(30, 3, 3);
  window.show();
  const rgb_picture picture = testing::save_screenshot(&window, "automaton_view_clipped");
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (x >= 50 && x < 250 && y >= 40 && y < 140) continue;
      const unsigned char* p = picture.at(x, y);
      ASSERT_EQ(p[0] + p[1] + p[2], 0) << "drawn at " << x << "," << y;
    }
  }
  // And inside, both strokes and background.
  bool stroke = false, empty = false;
  for (int x = 50; x < 250; ++x) {
    const unsigned char* p = picture.at(x, 70);
    stroke = stroke || p[0] + p[1] + p[2] < 300;
    empty = empty || p[0] + p[1] + p[2] == 3 * 255;
  }
  EXPECT_TRUE(stroke && empty);
  window.hide();
}

TEST_F(automaton_view_test, a_large_automaton_is_drawn_a_window_at_a_time) {
  Fl_Double_Window window(800, 600);
  OFL_automaton_view view(0, 0, 800, 600);
  window.end();
  auto scene = std::make_shared<automaton_scene>();
  const int side = 100;  // 10,000 states, 5 units apart, as the generator lays them out
  for (int i = 0; i < side * side; ++i)
    scene->states.push_back(state_at(3 + 5.0 * (i % side), 2 + 5.0 * (i / side), "s"));
  for (int i = 0; i + 1 < side * side; ++i) scene->transitions.push_back(arc(i, i + 1));
  view.scene(scene);
  window.show();
  // Too large to fit readably: the first view is the top left corner.
  EXPECT_DOUBLE_EQ(view.scale(), OFL_automaton_view::kLargeStartScale);
  testing::save_screenshot(&window, "automaton_view_large_start");
  EXPECT_GT(view.last_drawn().states, 0);
  EXPECT_LT(view.last_drawn().states, 100);
  EXPECT_LT(view.last_drawn().transitions, 200);
  EXPECT_FALSE(OFL_automaton_view::fits_readably(*scene, 800, 600));
  view.fit();
  testing::save_screenshot(&window, "automaton_view_large_fitted");
  EXPECT_EQ(view.last_drawn().states, side * side);
  EXPECT_FALSE(view.last_drawn().labels);
  // Zoomed far in, segments that end thousands of pixels away are still clipped
  // and drawn: the line between two states crosses the view.
  view.set_view(2000, 5.4, 1.99);
  const rgb_picture picture = testing::picture_of(&window);
  EXPECT_EQ(view.last_drawn().transitions, 1);
  EXPECT_TRUE(stroke_near(picture, 400, 20));
  window.hide();
}

// Past the budget of a redraw, one transition in every few is drawn, and the
// view says how many.
TEST_F(automaton_view_test, a_view_too_dense_to_read_is_thinned) {
  Fl_Double_Window window(400, 200);
  OFL_automaton_view view(0, 0, 400, 200);
  window.end();
  auto scene = two_states();
  const int many = static_cast<int>(OFL_automaton_view::kMostTransitionsDrawn) + 10;
  for (int i = 0; i < many; ++i) scene->transitions.push_back(arc(0, 1, {5, 1.0 + i * 1e-5}));
  view.scene(scene);
  view.set_view(40, 0, 0);
  window.show();
  testing::picture_of(&window);
  EXPECT_EQ(view.last_drawn().in_view, many + 2);
  EXPECT_EQ(view.last_drawn().stride, 2);
  EXPECT_EQ(view.last_drawn().transitions, (many + 3) / 2);
  // Zoomed in on one end, the few that show are all drawn.
  view.set_view(400, 7.4, 1.9);
  testing::picture_of(&window);
  EXPECT_GE(view.last_drawn().in_view, 1);
  EXPECT_EQ(view.last_drawn().stride, 1);
  EXPECT_EQ(view.last_drawn().transitions, view.last_drawn().in_view);
  window.hide();
}

TEST_F(automaton_view_test, viewer_window) {
  OFD_automaton_viewer viewer(two_states(), "demo");
  ASSERT_NE(viewer.window(), nullptr);
  viewer.open();
  viewer.poll();
  EXPECT_STREQ(viewer.window()->label(), "demo");
  EXPECT_NE(String(viewer.status()->label()).find("2 states, 2 transitions"), String::npos);
  const double start = viewer.view()->scale();
  click(viewer.plus_button());
  EXPECT_FALSE(viewer.poll());
  EXPECT_DOUBLE_EQ(viewer.view()->scale(), start * OFL_automaton_view::kZoomStep);
  click(viewer.minus_button());
  click(viewer.minus_button());
  viewer.poll();
  EXPECT_DOUBLE_EQ(viewer.view()->scale(), start / OFL_automaton_view::kZoomStep);
  click(viewer.fit_button());
  viewer.poll();
  testing::save_screenshot(viewer.window(), "automaton_viewer");
  EXPECT_NE(viewer.view()->scale(), start / OFL_automaton_view::kZoomStep);
  EXPECT_NE(String(viewer.status()->label()).find("scale "), String::npos);
  click(viewer.close_button());
  EXPECT_TRUE(viewer.poll());
  viewer.close();
  EXPECT_FALSE(viewer.window()->shown());
}

TEST_F(automaton_view_test, simulation_window) {
  OFD_simulation_window window(two_states(), {"a", "b"}, {"O", "P"}, "simulate demo");
  ASSERT_NE(window.window(), nullptr);
  ASSERT_NE(window.view(), nullptr);
  EXPECT_EQ(window.inputs()->names(), (list_String{"a", "b"}));
  EXPECT_EQ(window.outputs()->names(), (list_String{"O", "P"}));
  // The panels sit right of the view, side by side.
  EXPECT_EQ(window.inputs()->go_button()->x(), window.view()->w() + 180);
  window.open();
  window.show_state(1, "state s1");
  window.show_outputs({1, 0});
  EXPECT_EQ(window.view()->highlighted(), 1);
  EXPECT_STREQ(window.status()->label(), "state s1");
  EXPECT_EQ(window.outputs()->states(), (list_int{1, 0}));

  // GO with "a" checked gives the values of a step.
  int init = -1, quit = -1;
  std::vector<int> values;
  {
    testing::scripted_session session({[&] {
      window.inputs()->signal_browser()->checked(1, 1);
      click(window.inputs()->go_button());
      return true;
    }});
    window.wait(init, quit, values);
  }
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(values, (std::vector<int>{1, 0}));
  testing::save_screenshot(window.window(), "simulation_window");

  String reported;
  window.set_notifier([&](const String& text) { reported = text; });
  window.report("state s0: incomplete: no transition holds");
  EXPECT_EQ(reported, "state s0: incomplete: no transition holds");
  // Closing the window reads as QUIT.
  window.close();
  window.wait(init, quit, values);
  EXPECT_EQ(quit, 1);

  // Without a scene there is no view, and the panels start at the left.
  OFD_simulation_window bare(nullptr, {"a"}, {"O"}, "simulate");
  EXPECT_EQ(bare.view(), nullptr);
  EXPECT_EQ(bare.inputs()->go_button()->x(), 180);
  EXPECT_TRUE(OFD_simulation_window::view_fits(*two_states()));
}

}  // namespace
}  // namespace zel
