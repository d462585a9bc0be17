// The automaton view on a large scene laid out as the generator lays out its
// automata (states on a square grid 5 units apart, a chain through them, and
// `extra` transitions from each state to random others, each through its
// midpoint): the time to index the scene, and the time of one redraw, server
// included, at the first view (the top left corner), fitted (everything in
// view) and zoomed in. Needs a display (run under xvfb-run). Nothing is
// asserted.

// clang-format off
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>
// clang-format on

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "forms/automaton_view.h"
#include "forms/display.h"
#include "measure.h"

using bench::peak_rss_mb;
using bench::stopwatch;

namespace {

std::shared_ptr<zel::automaton_scene> generated_layout(int states, int extra) {
  auto scene = std::make_shared<zel::automaton_scene>();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(states))));
  for (int i = 0; i < states; ++i) {
    zel::scene_state s;
    s.x = 3 + 5.0 * (i % side);
    s.y = 2 + 5.0 * (i / side);
    s.name = "state" + std::to_string(i);
    scene->states.push_back(s);
  }
  std::mt19937 random(1);
  auto add = [&](int from, int to) {
    zel::scene_transition t;
    t.from = from;
    t.to = to;
    t.label_x = (scene->states[from].x + scene->states[to].x) / 2;
    t.label_y = (scene->states[from].y + scene->states[to].y) / 2;
    t.points = {t.label_x, t.label_y};
    t.label = "not I0 and I1 / O0";
    scene->transitions.push_back(t);
  };
  for (int i = 0; i + 1 < states; ++i) add(i, i + 1);
  for (int i = 0; i < states; ++i)
    for (int k = 0; k < extra; ++k) add(i, static_cast<int>(random() % states));
  return scene;
}

// One redraw of the window, until the server has drawn it.
double redraw(zel::OFL_automaton_view& view) {
  stopwatch watch;
  view.redraw();
  Fl::flush();
  XSync(fl_display, False);
  return watch.wall();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <states> <random transitions per state>\n", argv[0]);
    return 2;
  }
  if (!zel::display_available()) {
    std::fprintf(stderr, "bench_view: a display is needed (xvfb-run)\n");
    return 2;
  }
  const int states = std::atoi(argv[1]);
  const int extra = std::atoi(argv[2]);
  const auto scene = generated_layout(states, extra);

  Fl_Double_Window window(1000, 720);
  auto* view = new zel::OFL_automaton_view(0, 0, 1000, 720);
  window.end();
  stopwatch watch;
  view->scene(scene);
  const double index = watch.wall();
  window.show();
  // Until the window is on screen and drawn once.
  for (int i = 0; i < 50 && (!window.visible() || window.damage()); ++i) Fl::wait(0.05);
  XSync(fl_display, False);
  stopwatch paths_watch;
  const zel::scene_paths paths(*scene);
  const double paths_time = paths_watch.wall();

  const double start = redraw(*view);
  const int start_drawn = view->last_drawn().transitions;
  view->fit();
  const double fitted = redraw(*view);
  const int fitted_drawn = view->last_drawn().transitions;
  view->set_view(60, scene->states[states / 2].x - 8, scene->states[states / 2].y - 6);
  const double zoomed = redraw(*view);
  const int zoomed_drawn = view->last_drawn().transitions;

  std::printf(
      "view: %d states, %zu transitions: paths %.3f s, index %.3f s; redraw at the start %.3f s "
      "(%d "
      "transitions drawn), fitted %.3f s (%d), zoomed in %.3f s (%d); peak %ld MB\n",
      states, scene->transitions.size(), paths_time, index, start, start_drawn, fitted,
      fitted_drawn, zoomed, zoomed_drawn, peak_rss_mb());
  return 0;
}
