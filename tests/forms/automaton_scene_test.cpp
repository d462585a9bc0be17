// The geometry of an automaton view, as numbers: the paths transitions are
// drawn along, the clipping of segments, and the spatial index checked against
// a brute-force search of random scenes.
#include "forms/automaton_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zel {
namespace {

scene_state state_at(double x, double y, double diameter = 1) {
  scene_state s;
  s.x = x;
  s.y = y;
  s.diameter = diameter;
  return s;
}

scene_transition arc(int from, int to, std::vector<double> points = {}) {
  scene_transition t;
  t.from = from;
  t.to = to;
  t.points = std::move(points);
  return t;
}

::testing::AssertionResult near(const std::vector<scene_point>& got,
                                const std::vector<scene_point>& expected) {
  bool same = got.size() == expected.size();
  for (std::size_t i = 0; same && i < got.size(); ++i)
    same = std::fabs(got[i].x - expected[i].x) < 1e-9 && std::fabs(got[i].y - expected[i].y) < 1e-9;
  if (same) return ::testing::AssertionSuccess();
  auto text = [](const std::vector<scene_point>& path) {
    String s;
    for (const scene_point& p : path)
      s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
  };
  return ::testing::AssertionFailure() << "got " << text(got) << "expected " << text(expected);
}

TEST(automaton_scene, transition_paths) {
  automaton_scene scene;
  scene.states = {state_at(0, 0), state_at(4, 0), state_at(0, 0, 2), state_at(10, 10, 2)};
  const double s = std::sqrt(0.5) / 2;  // a radius of 0.5 along a diagonal
  // ... and along the direction (1, 2): the generator's self-loop points.
  const double u = 0.5 / std::sqrt(5.0);
  const struct {
    const char* name;
    scene_transition t;
    std::vector<scene_point> path;
  } cases[] = {
      {"border to border", arc(0, 1), {{0.5, 0}, {3.5, 0}}},
      {"through a point", arc(0, 1, {2, 2}), {{s, s}, {2, 2}, {4 - s, s}}},
      {"a point inside the upstream circle is passed",
       arc(0, 1, {0.1, 0, 2, 0}),
       {{0.5, 0}, {2, 0}, {3.5, 0}}},
      {"initial without points", arc(-1, 1), {{2.5, 0}, {3.5, 0}}},
      {"initial from its point", arc(-1, 1, {1, 0}), {{1, 0}, {3.5, 0}}},
      {"final without points", arc(1, -1), {{4.5, 0}, {5.5, 0}}},
      {"final to its point", arc(1, -1, {4, 3}), {{4, 0.5}, {4, 3}}},
      // The generator's self-loop: two points below the state.
      {"self-loop through its points",
       arc(1, 1, {3.5, 1, 4.5, 1}),
       {{4 - u, 2 * u}, {3.5, 1}, {4.5, 1}, {4 + u, 2 * u}}},
      {"one state over another", arc(0, 2), {}},
      {"no such state", arc(0, 4), {}},
  };
  for (const auto& c : cases) {
    scene.transitions = {c.t};
    EXPECT_TRUE(near(transition_path(scene, 0), c.path)) << c.name;
  }
}

TEST(automaton_scene, self_loops_without_points_go_around_their_state) {
  automaton_scene scene;
  scene.states = {state_at(10, 10, 2)};
  for (const std::vector<double>& points : {std::vector<double>{}, std::vector<double>{14, 10}}) {
    scene.transitions = {arc(0, 0, points)};
    const std::vector<scene_point> path = transition_path(scene, 0);
    ASSERT_EQ(path.size(), 4u);
    // On the border at both ends, outside the circle in between.
    EXPECT_NEAR(std::hypot(path.front().x - 10, path.front().y - 10), 1, 1e-9);
    EXPECT_NEAR(std::hypot(path.back().x - 10, path.back().y - 10), 1, 1e-9);
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
      EXPECT_GT(std::hypot(path[i].x - 10, path[i].y - 10), 1);
    // Upwards without a point, towards it with one.
    if (points.empty()) {
      EXPECT_LT(path[1].y, 9);
    } else {
      EXPECT_GT(path[1].x, 11);
    }
    EXPECT_NE(path.front(), path.back());
  }
}

TEST(automaton_scene, clip_segment) {
  const scene_rect r{0, 0, 10, 10};
  const struct {
    scene_point a, b;
    bool visible;
    scene_point a2, b2;
  } cases[] = {
      {{1, 1}, {9, 9}, true, {1, 1}, {9, 9}},
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
      {{5, -5}, {5, 5}, true, {5, 0}, {5, 5}},
      {{-5, -5}, {15, 15}, true, {0, 0}, {10, 10}},
      {{-5, 5}, {-1, 5}, false, {}, {}},
      {{-1, 22}, {22, -1}, false, {}, {}},  // passes by the corner
      {{3, 3}, {3, 3}, true, {3, 3}, {3, 3}},
      {{11, 3}, {11, 3}, false, {}, {}},
      // Far beyond what a window's integer coordinates can hold.
      {{-1e9, 5}, {1e9, 5}, true, {0, 5}, {10, 5}},
  };
  for (const auto& c : cases) {
    scene_point a = c.a, b = c.b;
    ASSERT_EQ(clip_segment(a, b, r), c.visible) << c.a.x << "," << c.a.y;
    if (!c.visible) continue;
    EXPECT_TRUE(near({a, b}, {c.a2, c.b2})) << c.a.x << "," << c.a.y;
  }
}

// Brute force: the states whose centre lies in r grown by the largest radius,
// and the transitions one of whose segments crosses r or whose label lies in r.
void brute_force(const automaton_scene& scene, const scene_rect& r, std::vector<int>& states,
                 std::vector<int>& transitions) {
  double radius = 0;
  for (const scene_state& s : scene.states) radius = std::max(radius, s.diameter / 2);
  const scene_rect grown{r.left - radius, r.top - radius, r.right + radius, r.bottom + radius};
  states.clear();
  transitions.clear();
  for (std::size_t i = 0; i < scene.states.size(); ++i)
    if (grown.contains({scene.states[i].x, scene.states[i].y}))
      states.push_back(static_cast<int>(i));
  for (std::size_t t = 0; t < scene.transitions.size(); ++t) {
    const std::vector<scene_point> path = transition_path(scene, static_cast<int>(t));
    bool shown = r.contains({scene.transitions[t].label_x, scene.transitions[t].label_y});
    for (std::size_t i = 0; !shown && i + 1 < path.size(); ++i) {
      scene_point a = path[i], b = path[i + 1];
      shown = clip_segment(a, b, r);
    }
    if (shown) transitions.push_back(static_cast<int>(t));
  }
}

TEST(automaton_scene, index_finds_what_a_rectangle_shows) {
  std::mt19937 random(16);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  for (int round = 0; round < 20; ++round) {
    automaton_scene scene;
    const int n = 1 + static_cast<int>(random() % 200);
    const double size = uniform(5, 500);
    for (int i = 0; i < n; ++i)
      scene.states.push_back(state_at(uniform(0, size), uniform(0, size), uniform(0.5, 3)));
    for (int t = 0; t < 3 * n; ++t) {
      scene_transition tr =
          arc(static_cast<int>(random() % (n + 1)) - 1, static_cast<int>(random() % n));
      for (int p = static_cast<int>(random() % 3); p > 0; --p) {
        tr.points.push_back(uniform(-10, size + 10));
        tr.points.push_back(uniform(-10, size + 10));
      }
      tr.label_x = uniform(0, size);
      tr.label_y = uniform(0, size);
      scene.transitions.push_back(tr);
    }
    const scene_index index(scene);
    std::vector<int> states, transitions, expected_states, expected_transitions;
    for (int q = 0; q < 30; ++q) {
      const double x = uniform(-0.2 * size, size), y = uniform(-0.2 * size, size);
      const double w = uniform(0, size / 3), h = uniform(0, size / 3);
      const scene_rect r{x, y, x + w, y + h};
      index.query(r, states, transitions);
      brute_force(scene, r, expected_states, expected_transitions);
      EXPECT_EQ(states, expected_states) << round << " " << q;
      // Every transition that shows is found, each once, in order.
      EXPECT_TRUE(std::includes(transitions.begin(), transitions.end(),
                                expected_transitions.begin(), expected_transitions.end()))
          << round << " " << q;
      EXPECT_TRUE(std::adjacent_find(transitions.begin(), transitions.end(),
                                     [](int a, int b) { return a >= b; }) == transitions.end());
    }
    // Far away from the scene: nothing.
    index.query({10 * size, 10 * size, 11 * size, 11 * size}, states, transitions);
    EXPECT_TRUE(states.empty() && transitions.empty());
  }
}

// What makes a large automaton quick to draw: a small window on a large
// grid of states reaches only the transitions near it, long transitions
// across the whole grid included only when they may cross it.
TEST(automaton_scene, index_answers_with_what_is_near) {
  automaton_scene scene;
  const int side = 100;
  for (int i = 0; i < side * side; ++i)
    scene.states.push_back(state_at(5.0 * (i % side), 5.0 * (i / side)));
  for (int i = 0; i + 1 < side * side; ++i) {
    scene_transition t = arc(i, i + 1);
    t.label_x = (scene.states[i].x + scene.states[i + 1].x) / 2;
    t.label_y = scene.states[i].y;
    scene.transitions.push_back(t);
  }
  // A few transitions across the grid, corner to corner.
  scene.transitions.push_back(arc(0, side * side - 1));
  scene.transitions.push_back(arc(side - 1, side * (side - 1)));
  const scene_index index(scene);
  std::vector<int> states, transitions;
  index.query({200, 200, 215, 215}, states, transitions);
  EXPECT_EQ(states.size(), 16u);
  EXPECT_LT(transitions.size(), 100u);  // out of 10,001
  // Both diagonals cross the middle of the grid.
  EXPECT_EQ(std::count(transitions.begin(), transitions.end(), side * side - 1), 1);
  EXPECT_EQ(std::count(transitions.begin(), transitions.end(), side * side), 1);
}

}  // namespace
}  // namespace zel
