// What an automaton view draws, as plain data: states (circles at their
// centres, final ones doubled, a name above and actions beside) and
// transitions (polylines from a state's border through their points to
// another's, an arrow head at the end, a label at its own position). The
// forms library does not know the automaton model: a front end that sees both
// turns a container into a scene. Coordinates are drawing units, y pointing
// down as on screen.
//
// Also here, apart from any drawing so that they can be checked as numbers:
// the path a transition is drawn along, the clipping of a segment to a
// rectangle, and scene_index, the spatial index that lets a view draw only
// what it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "util/lists.h"

namespace zel {

struct scene_point {
  double x;
  double y;
  bool operator==(const scene_point& other) const { return x == other.x && y == other.y; }
  bool operator!=(const scene_point& other) const { return !(*this == other); }
};

struct scene_rect {
  double left, top, right, bottom;
  bool contains(const scene_point& p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  bool overlaps(const scene_rect& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
};

struct scene_state {
  double x = 0;  // the centre
  double y = 0;
  double diameter = 1;
  bool final = false;
  String name;     // drawn above the circle
  String actions;  // drawn at its right
};

struct scene_transition {
  int from = -1;               // a state of the scene, -1 for none (an initial transition)
  int to = -1;                 // -1 for none (a final transition)
  std::vector<double> points;  // the polyline's intermediate points: x1, y1, x2, y2, ...
  double label_x = 0;
  double label_y = 0;
  String label;
};

struct automaton_scene {
  std::vector<scene_state> states;
  std::vector<scene_transition> transitions;

  // What the scene covers: the states with their circles, the transitions'
  // paths and label positions. A point at the origin for an empty scene.
  scene_rect bounds() const;
};

// The path a transition is drawn along, its arrow head at the last point.
//
// The polyline runs from the upstream state's centre through the points to
// the downstream state's centre, then loses its ends inside the two circles:
// it starts and ends on their borders (at the first and last points outside
// them). Without points, an initial transition comes from one diameter left of
// its state and a final one leaves to one diameter right of it. A self-loop
// with fewer than two points is drawn around its state: out of the circle
// towards its point (upwards without one) and back in beside it.
//
// Empty when a state the transition names is not in the scene, or when
// nothing is left outside the circles (two states drawn one over the other).
std::vector<scene_point> transition_path(const automaton_scene& scene, int t);

// The paths of every transition of a scene, computed once: what the index is
// built from and what a view draws.
class scene_paths {
 public:
  scene_paths() = default;
  explicit scene_paths(const automaton_scene& scene);

  // The points of transition t's path: [begin(t), end(t)).
  const scene_point* begin(int t) const { return points_.data() + start_[t]; }
  const scene_point* end(int t) const { return points_.data() + start_[t + 1]; }
  int size() const { return static_cast<int>(start_.size()) - 1; }

 private:
  std::vector<scene_point> points_;
  std::vector<std::size_t> start_ = {0};
};

// The segment from a to b clipped to the rectangle: false when none of it is
// inside, else a and b moved onto the rectangle's border where they were
// outside.
bool clip_segment(scene_point& a, scene_point& b, const scene_rect& r);

// A spatial index of a scene: which states and transitions may show in a
// rectangle, in time proportional to what is there rather than to the scene.
//
// The plane is cut into square cells on a few levels, each level's cells four
// times as wide as the level below. A state goes into the finest cell of its
// centre. Each segment of a transition's path, and its label position, goes
// into every cell its bounding box meets on the finest level where that is at
// most kMostCells cells: a short segment stays fine, a segment across the
// whole scene ends on a coarse level in a few cells. A query looks at the
// cells of every level that meet the rectangle. The answer may hold
// transitions that do not cross the rectangle (their box did): the view
// clips each segment anyway.
class scene_index {
 public:
  static constexpr int kMostCells = 4;

  scene_index() = default;
  scene_index(const automaton_scene& scene, const scene_paths& paths);
  explicit scene_index(const automaton_scene& scene) : scene_index(scene, scene_paths(scene)) {}

  // The states whose centre lies in r grown by the largest radius, and the
  // transitions that may cross r, each once, in increasing order.
  void query(const scene_rect& r, std::vector<int>& states, std::vector<int>& transitions) const;

  int levels() const { return static_cast<int>(levels_.size()); }

 private:
  // One level: its cells in rows, each cell's entries a slice of `entries`
  // (cell c holds entries[start[c] .. start[c + 1])).
  struct level {
    double cell = 1;
    int columns = 1;
    int rows = 1;
    std::vector<std::uint32_t> start;
    std::vector<int> entries;
  };
  struct cell_box {
    int c0, r0, c1, r1;
  };
  cell_box box_on(const level& l, const scene_rect& r) const;

  scene_rect bounds_{0, 0, 0, 0};
  double largest_radius_ = 0;
  std::vector<scene_point> centres_;  // of the states
  level states_;
  std::vector<level> levels_;  // the transitions
  int transition_count_ = 0;
  mutable std::vector<std::uint32_t> seen_;  // a stamp per transition, for one query
  mutable std::uint32_t stamp_ = 0;
};

}  // namespace zel
