// zel view and zel simulate under X, driven while their windows run: the
// view of a generated automaton kept as a screenshot, a state's circle and a
// transition's arrow head found where the automaton's coordinates put them,
// the scale changed by the mouse wheel; the simulation window stepped
// through its GO and INIT buttons until QUIT; the report in the paged viewer;
// files that are no automaton refused before any window opens.
#include <gtest/gtest.h>
// clang-format off
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>
// clang-format on
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/automaton_scene_of.h"
#include "cli/command_line.h"
#include "cli/simulate_window.h"
#include "cli/zel_in_process.h"
#include "forms/automaton_view.h"
#include "forms/dialog_driver.h"
#include "forms/event_driver.h"
#include "forms/screenshot.h"
#include "forms/simulation_window.h"
#include "forms/simulator_input.h"
#include "forms/simulator_output.h"
#include "generator/condition_check.h"
#include "model/container.h"
#include "reader/parse_zel.h"
#include "scratch_dir.h"

namespace zel::cli {
namespace {

using testing::click;
using testing::find_widget;
using testing::rgb_picture;

class zel_windows : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEL_REQUIRE_DISPLAY();
    char pattern[] = "/tmp/zel_windows_XXXXXX";
    directory_ = mkdtemp(pattern);
    String out, err;
    ASSERT_EQ(zel({"generate", "demo", "--states", "12", "--density", "25", "--inputs", "2",
                   "--outputs", "2", "--seed", "16", "--output-dir", directory_},
                  out, err),
              0)
        << err;
    file_ = directory_ + "/demo.zel";
    ::testing::internal::CaptureStdout();
    automaton_.reset(parse(file_));
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(automaton_, nullptr);
  }
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }

  String directory_;
  String file_;
  std::unique_ptr<zel_tpen_fichier> automaton_;
};

// Dark enough to be a stroke, within a pixel of (x, y).
bool stroke_near(const rgb_picture& picture, double x, double y) {
  const int px = static_cast<int>(std::lround(x));
  const int py = static_cast<int>(std::lround(y));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (px + dx < 0 || py + dy < 0 || px + dx >= picture.w || py + dy >= picture.h) continue;
      const unsigned char* p = picture.at(px + dx, py + dy);
      if (p[0] + p[1] + p[2] < 3 * 200) return true;
    }
  return false;
}

TEST_F(zel_windows, view_draws_where_the_coordinates_say) {
  const automaton_scene scene = scene_of(*automaton_);
  bool checked = false;
  testing::scripted_session session({
      // Once the view is on screen and drawn.
      [&] {
        Fl_Window* window = testing::top_window();
        return window != nullptr && find_widget<OFL_automaton_view>(window) != nullptr &&
               window->damage() == 0;
      },
      [&] {
        Fl_Window* window = testing::top_window();
        auto* view = find_widget<OFL_automaton_view>(window);
        const rgb_picture picture = testing::save_screenshot(window, "zel_view");
        // state0's circle: its border left and right of its centre.
        const zel_tpen_etat& state = automaton_->ma_table_etats()[0];
        const scene_point centre = view->to_pixels(state.ma_posx(), state.ma_posy());
        const double radius = state.mon_diametre() / 2 * view->scale();
        EXPECT_TRUE(stroke_near(picture, centre.x - radius, centre.y));
        EXPECT_TRUE(stroke_near(picture, centre.x + radius, centre.y));
        EXPECT_FALSE(stroke_near(picture, centre.x - radius / 2, centre.y + radius / 2));
        // The chain's transition from state0 to state1 ends on state1's border,
        // its head's strokes going back from there at 0.45 radians.
        const std::vector<scene_point> path = transition_path(scene, 1);
        EXPECT_EQ(scene.transitions[1].from, 0);
        EXPECT_EQ(scene.transitions[1].to, 1);
        const scene_point tip = view->to_pixels(path.back().x, path.back().y);
        const scene_point before =
            view->to_pixels(path[path.size() - 2].x, path[path.size() - 2].y);
        const double back = std::atan2(before.y - tip.y, before.x - tip.x);
        const double length = std::min(12.0, std::max(4.0, view->scale() / 4)) * 0.7;
        for (double side : {-0.45, 0.45}) {
          EXPECT_TRUE(stroke_near(picture, tip.x + length * std::cos(back + side),
                                  tip.y + length * std::sin(back + side)))
              << side;
        }
        // The wheel zooms around the pointer.
        const double scale = view->scale();
        Fl::e_x = static_cast<int>(centre.x);
        Fl::e_y = static_cast<int>(centre.y);
        Fl::e_x_root = window->x_root() + Fl::e_x;
        Fl::e_y_root = window->y_root() + Fl::e_y;
        Fl::e_dx = 0;
        Fl::e_dy = -2;
        Fl::handle(FL_MOUSEWHEEL, window);
        EXPECT_DOUBLE_EQ(view->scale(),
                         scale * OFL_automaton_view::kZoomStep * OFL_automaton_view::kZoomStep);
        checked = true;
        return true;
      },
      [&] {
        click(find_widget<Fl_Button>(testing::top_window(), "close"));
        return true;
      },
  });
  String out, err;
  EXPECT_EQ(zel({"view", file_}, out, err), 0) << err;
  EXPECT_TRUE(session.finished());
  EXPECT_TRUE(checked);
  EXPECT_EQ(out, "");
}

TEST_F(zel_windows, simulate_steps_with_go_and_init) {
  OFL_automaton_view* view = nullptr;
  std::vector<int> highlighted;
  auto go = [&] {
    click(find_widget<Fl_Button>(testing::top_window(), "GO"));
    return true;
  };
  // Waits for the loop to have run the step the click asked for.
  auto shown = [&](int state) {
    return [&, state] {
      if (view->highlighted() != state) return false;
      highlighted.push_back(state);
      return true;
    };
  };
  // Where state0 goes with every input absent: its one condition made of
  // negated inputs only.
  int expected = -1;
  for (int t = 0; t < automaton_->nbr_transitions(); ++t) {
    const zel_tpen_transition& tr = automaton_->ma_table_transitions()[t];
    if (tr.mon_ident_etat_amont() != 0) continue;
    const auto condition = testing_conditions::read_condition(tr.receptivite().str());
    ASSERT_TRUE(condition) << tr.receptivite();
    bool holds = true;
    for (const auto& literal : *condition) holds = holds && !literal.positive;
    if (holds) expected = tr.mon_ident_etat_aval();
  }
  ASSERT_NE(expected, -1);
  testing::scripted_session session({
      [&] {
        view = find_widget<OFL_automaton_view>(testing::top_window());
        return view != nullptr;
      },
      go,
      shown(0),
      go,
      shown(expected),
      [&] {
        testing::save_screenshot(testing::top_window(), "zel_simulate");
        click(find_widget<Fl_Button>(testing::top_window(), "INIT"));
        return true;
      },
      shown(-1),
      [&] {
        click(find_widget<Fl_Button>(testing::top_window(), "QUIT"));
        return true;
      },
  });
  String out, err;
  EXPECT_EQ(zel({"simulate", file_}, out, err), 0) << err;
  EXPECT_TRUE(session.finished());
  EXPECT_EQ(highlighted, (std::vector<int>{0, expected, -1}));
}

// The simulation window's loop on a small automaton with priorities and a
// state action (the one of zel_simulate.sh): the outputs emitted go blue, the
// others red; a step into a non-deterministic state is reported through the
// window's notifier, and the run stays where it was.
//
// s0 --a / O--> s1 (which emits O), s0 --b, priority 1--> s2, s0 --not a and
// not b--> s0, s1 --1--> s0, s2 --a and b / O--> s1, s2 --a--> s2.
// The fixture is tests/cli/data/small.zel, which zel_simulate.sh runs too.

TEST(zel_simulation_window, steps_outputs_and_a_non_deterministic_state) {
  ZEL_REQUIRE_DISPLAY();
  testing_support::scratch_dir directory("windows");
  const String file = directory / "small.zel";
  {
    std::ifstream in(ZEL_CLI_TEST_DATA "/small.zel", std::ios::binary);
    std::ofstream(file, std::ios::binary) << in.rdbuf();
  }
  ::testing::internal::CaptureStdout();
  std::unique_ptr<zel_tpen_fichier> automaton(parse(file));
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(automaton, nullptr);

  std::unique_ptr<OFD_simulation_window> window = simulation_window_for(*automaton, "small");
  ASSERT_NE(window->view(), nullptr) << "three states fit on the screen";
  list_String reported;
  window->set_notifier([&](const String& text) { reported.push_back(text); });
  OFD_simulation_window& w = *window;
  list_String statuses;
  std::vector<list_int> outputs;
  // A GO with the signals given checked (1: a, 2: b).
  auto go = [&](list_int lines) {
    return [&w, lines] {
      for (int line : lines) w.inputs()->signal_browser()->checked(line, 1);
      click(w.inputs()->go_button());
      return true;
    };
  };
  // Waits for step `number` to be shown, and keeps what it showed.
  auto shown = [&](int number, int state) {
    return [&, number, state] {
      const String status = w.status()->label() != nullptr ? w.status()->label() : "";
      if (status.rfind("step " + std::to_string(number) + ":", 0) != 0) return false;
      EXPECT_EQ(w.view()->highlighted(), state) << status;
      statuses.push_back(status);
      outputs.push_back(w.outputs()->states());
      return true;
    };
  };
  testing::scripted_session session({
      [&] { return testing::top_window() != nullptr; },
      go({}),
      shown(1, 0),
      go({1}),
      shown(2, 1),
      go({}),
      shown(3, 0),
      go({2}),
      shown(4, 2),
      go({1, 2}),
      shown(5, 2),
      [&] {
        click(w.inputs()->quit_button());
        return true;
      },
  });
  simulate_in_window(*automaton, w);
  EXPECT_TRUE(session.finished());
  EXPECT_EQ(statuses, (list_String{
                          "step 1: - -> s0 (transition 0) / -",
                          "step 2: s0 -> s1 (transition 1) / O, O",
                          "step 3: s1 -> s0 (transition 4) / -",
                          "step 4: s0 -> s2 (transition 2) / -",
                          "step 5: state s2: non-deterministic: transitions 5 and 6 hold",
                      }));
  // O: absent, present, absent, absent; the failed step leaves it as it was.
  EXPECT_EQ(outputs, (std::vector<list_int>{{0}, {1}, {0}, {0}, {0}}));
  EXPECT_EQ(reported, (list_String{"state s2: non-deterministic: transitions 5 and 6 hold"}));
}

// zel report with a display: the paged viewer opens on the report, its first
// page listing the states, and CANCEL ends the subcommand.
TEST_F(zel_windows, report_opens_the_paged_viewer) {
  bool listed = false;
  testing::scripted_session session({
      [&] { return find_widget<Fl_Hold_Browser>(testing::top_window()) != nullptr; },
      [&] {
        Fl_Window* window = testing::top_window();
        auto* browser = find_widget<Fl_Hold_Browser>(window);
        String shown;
        for (int line = 1; line <= browser->size(); ++line)
          shown += String(browser->text(line)) + "\n";
        listed = shown.find("automaton demo") != String::npos;
        for (int i = 0; i < automaton_->nbr_etats(); ++i)
          listed = listed && shown.find(automaton_->ma_table_etats()[i].mon_nom()) != String::npos;
        EXPECT_TRUE(listed) << shown;
        testing::save_screenshot(window, "zel_report");
        click(find_widget<Fl_Button>(window, "CANCEL"));
        return true;
      },
  });
  String out, err;
  EXPECT_EQ(zel({"report", file_}, out, err), 0) << err;
  EXPECT_TRUE(session.finished());
  EXPECT_TRUE(listed);
  EXPECT_EQ(out, "");
}

// With a display, a file that is no automaton is reported as by the other
// subcommands, status 2, and no window is left open.
TEST(zel_windows_refusals, files_that_are_no_automaton) {
  ZEL_REQUIRE_DISPLAY();
  char pattern[] = "/tmp/zel_windows_XXXXXX";
  const String directory = mkdtemp(pattern);
  const struct {
    String file, message;
  } cases[] = {
      {directory + "/missing.zel", "FILE NOT FOUND !"},
      {directory, "zel: error: " + directory + ": is a directory, not an automaton file"},
  };
  for (const auto& c : cases) {
    for (const char* subcommand : {"view", "simulate"}) {
      String out, err;
      ::testing::internal::CaptureStderr();  // the reader writes on std::cerr itself
      const int status = zel({subcommand, c.file}, out, err);
      const String reader = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, 2) << subcommand << " " << c.file;
      EXPECT_NE((err + reader).find(c.message), String::npos)
          << subcommand << ": " << err << reader;
      EXPECT_EQ(out, "");
      EXPECT_EQ(testing::top_window(), nullptr);
    }
  }
  std::system(("rm -rf '" + directory + "'").c_str());
}

}  // namespace
}  // namespace zel::cli
