#include "forms/automaton_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zel {

namespace {

// Sizes of the figures drawn in place of missing points, in diameters of the
// state: how far out of its circle a self-loop reaches and how wide it is,
// and how far from the circle an initial or final transition starts or ends.
constexpr double kLoopReach = 0.6;
constexpr double kLoopHalfWidth = 0.4;
constexpr double kStubLength = 1.0;

// A level's cells are this many times as wide as the level's below.
constexpr int kLevelRatio = 4;

double distance(const scene_point& a, const scene_point& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Where the segment from p to q crosses the circle (c, r): t in [0, 1] along
// it, the larger root when leaving the circle and the smaller when entering.
scene_point circle_crossing(const scene_point& p, const scene_point& q, const scene_point& c,
                            double r, bool leaving) {
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  const double fx = p.x - c.x;
  const double fy = p.y - c.y;
  const double a = dx * dx + dy * dy;
  if (a == 0) return p;
  const double b = 2 * (fx * dx + fy * dy);
  const double k = fx * fx + fy * fy - r * r;
  const double root = std::sqrt(std::max(0.0, b * b - 4 * a * k));
  double t = leaving ? (-b + root) / (2 * a) : (-b - root) / (2 * a);
  t = std::min(1.0, std::max(0.0, t));
  return {p.x + t * dx, p.y + t * dy};
}

scene_point centre_of(const scene_state& s) { return {s.x, s.y}; }

void extend(scene_rect& r, double x, double y, bool& first) {
  if (first) {
    r = {x, y, x, y};
    first = false;
    return;
  }
  r.left = std::min(r.left, x);
  r.right = std::max(r.right, x);
  r.top = std::min(r.top, y);
  r.bottom = std::max(r.bottom, y);
}

}  // namespace

// ---------------------------------------------------------------- geometry

scene_rect automaton_scene::bounds() const {
  scene_rect r{0, 0, 0, 0};
  bool first = true;
  for (const scene_state& s : states) {
    // A state's figures (its stubs and loops drawn without points) stay
    // within one diameter around its circle.
    const double reach = s.diameter / 2 + s.diameter * kStubLength;
    extend(r, s.x - reach, s.y - reach, first);
    extend(r, s.x + reach, s.y + reach, first);
  }
  for (const scene_transition& t : transitions) {
    for (std::size_t i = 0; i + 1 < t.points.size(); i += 2)
      extend(r, t.points[i], t.points[i + 1], first);
    extend(r, t.label_x, t.label_y, first);
  }
  return r;
}

std::vector<scene_point> transition_path(const automaton_scene& scene, int t) {
  std::vector<scene_point> path;
  if (t < 0 || t >= static_cast<int>(scene.transitions.size())) return path;
  const scene_transition& tr = scene.transitions[static_cast<std::size_t>(t)];
  const int n = static_cast<int>(scene.states.size());
  if (tr.from < -1 || tr.from >= n || tr.to < -1 || tr.to >= n) return path;
  std::vector<scene_point> points;
  for (std::size_t i = 0; i + 1 < tr.points.size(); i += 2)
    points.push_back({tr.points[i], tr.points[i + 1]});

  const scene_state* from =
      tr.from >= 0 ? &scene.states[static_cast<std::size_t>(tr.from)] : nullptr;
  const scene_state* to = tr.to >= 0 ? &scene.states[static_cast<std::size_t>(tr.to)] : nullptr;
  if (from != nullptr && from == to && points.size() < 2) {
    const scene_point c = centre_of(*from);
    scene_point direction{0, -1};
    if (points.size() == 1) {
      const double length = distance(points[0], c);
      if (length > 0) direction = {(points[0].x - c.x) / length, (points[0].y - c.y) / length};
    }
    const scene_point across{-direction.y, direction.x};
    const double reach = from->diameter / 2 + from->diameter * kLoopReach;
    const double half = from->diameter * kLoopHalfWidth;
    const scene_point tip{c.x + direction.x * reach, c.y + direction.y * reach};
    points = {{tip.x - across.x * half, tip.y - across.y * half},
              {tip.x + across.x * half, tip.y + across.y * half}};
  }

  if (from != nullptr) {
    path.push_back(centre_of(*from));
  } else if (points.empty() && to != nullptr) {
    path.push_back({to->x - to->diameter / 2 - to->diameter * kStubLength, to->y});
  }
  path.insert(path.end(), points.begin(), points.end());
  if (to != nullptr) {
    path.push_back(centre_of(*to));
  } else if (points.empty() && from != nullptr) {
    path.push_back({from->x + from->diameter / 2 + from->diameter * kStubLength, from->y});
  }

  // The start leaves the upstream circle at the first point outside it.
  if (from != nullptr) {
    const scene_point c = centre_of(*from);
    const double r = from->diameter / 2;
    std::size_t out = 1;
    while (out < path.size() && distance(path[out], c) <= r) ++out;
    if (out == path.size()) return {};
    const scene_point border = circle_crossing(path[out - 1], path[out], c, r, true);
    path.erase(path.begin(), path.begin() + static_cast<long>(out));
    path.insert(path.begin(), border);
  }
  // The end enters the downstream circle after the last point outside it.
  if (to != nullptr) {
    const scene_point c = centre_of(*to);
    const double r = to->diameter / 2;
    std::size_t out = path.size() - 1;
    while (out > 0 && distance(path[out - 1], c) <= r) --out;
    if (out == 0) return {};
    const scene_point border = circle_crossing(path[out - 1], path[out], c, r, false);
    path.erase(path.begin() + static_cast<long>(out), path.end());
    path.push_back(border);
  }
  if (path.size() < 2) return {};
  return path;
}

bool clip_segment(scene_point& a, scene_point& b, const scene_rect& r) {
  // Liang-Barsky: the part of a + t (b - a), t in [0, 1], inside each of the
  // four half-planes (left, right, top, bottom).
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0;
  double t1 = 1;
  int edge0 = -1;  // the edge that moved a, if any
  int edge1 = -1;  // the edge that moved b
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0 && t > t0) {
      t0 = t;
      edge0 = i;
    } else if (p[i] > 0 && t < t1) {
      t1 = t;
      edge1 = i;
    }
    if (t0 > t1) return false;
  }
  // A moved end lies exactly on its edge, and within the rectangle along
  // it: with ends far away, t times a long distance is a little off.
  const double edges[4] = {r.left, r.right, r.top, r.bottom};
  auto onto = [&](double t, int edge) {
    scene_point m{a.x + t * dx, a.y + t * dy};
    if (edge < 2) {
      m.x = edges[edge];
    } else {
      m.y = edges[edge];
    }
    return scene_point{std::min(r.right, std::max(r.left, m.x)),
                       std::min(r.bottom, std::max(r.top, m.y))};
  };
  const scene_point moved_b = edge1 >= 0 ? onto(t1, edge1) : b;
  if (edge0 >= 0) a = onto(t0, edge0);
  b = moved_b;
  return true;
}

scene_paths::scene_paths(const automaton_scene& scene) {
  start_.reserve(scene.transitions.size() + 1);
  for (int t = 0; t < static_cast<int>(scene.transitions.size()); ++t) {
    const std::vector<scene_point> path = transition_path(scene, t);
    points_.insert(points_.end(), path.begin(), path.end());
    start_.push_back(points_.size());
  }
}

// ---------------------------------------------------------------- the index

namespace {

struct pending_entry {
  std::uint32_t cell;
  int id;
};

}  // namespace

scene_index::cell_box scene_index::box_on(const level& l, const scene_rect& r) const {
  auto column = [&](double x) {
    const double c = std::floor((x - bounds_.left) / l.cell);
    return static_cast<int>(std::min<double>(l.columns - 1, std::max(0.0, c)));
  };
  auto row = [&](double y) {
    const double c = std::floor((y - bounds_.top) / l.cell);
    return static_cast<int>(std::min<double>(l.rows - 1, std::max(0.0, c)));
  };
  return {column(r.left), row(r.top), column(r.right), row(r.bottom)};
}

scene_index::scene_index(const automaton_scene& scene, const scene_paths& paths) {
  bounds_ = scene.bounds();
  transition_count_ = static_cast<int>(scene.transitions.size());
  seen_.assign(scene.transitions.size(), 0);
  const double width = std::max(bounds_.right - bounds_.left, bounds_.bottom - bounds_.top);
  const double count = static_cast<double>(std::max<std::size_t>(scene.states.size(), 1));
  // About one state to a cell of the finest level.
  const double finest = std::max(width / std::ceil(std::sqrt(count)), 1e-9);
  auto make_level = [&](double cell) {
    level l;
    l.cell = cell;
    l.columns = static_cast<int>(std::floor((bounds_.right - bounds_.left) / cell)) + 1;
    l.rows = static_cast<int>(std::floor((bounds_.bottom - bounds_.top) / cell)) + 1;
    return l;
  };
  // Fills the level's cells from its entries, grouped by cell in one pass.
  auto fill = [](level& l, const std::vector<pending_entry>& pending) {
    l.start.assign(static_cast<std::size_t>(l.columns) * l.rows + 1, 0);
    for (const pending_entry& e : pending) ++l.start[e.cell + 1];
    for (std::size_t c = 1; c < l.start.size(); ++c) l.start[c] += l.start[c - 1];
    l.entries.resize(pending.size());
    std::vector<std::uint32_t> next(l.start.begin(), l.start.end() - 1);
    for (const pending_entry& e : pending) l.entries[next[e.cell]++] = e.id;
  };

  states_ = make_level(finest);
  std::vector<pending_entry> pending;
  for (std::size_t i = 0; i < scene.states.size(); ++i) {
    const scene_state& s = scene.states[i];
    largest_radius_ = std::max(largest_radius_, s.diameter / 2);
    centres_.push_back({s.x, s.y});
    const cell_box box = box_on(states_, {s.x, s.y, s.x, s.y});
    pending.push_back(
        {static_cast<std::uint32_t>(box.r0) * states_.columns + static_cast<std::uint32_t>(box.c0),
         static_cast<int>(i)});
  }
  fill(states_, pending);

  for (double cell = finest;; cell *= kLevelRatio) {
    levels_.push_back(make_level(cell));
    if (levels_.back().columns == 1 && levels_.back().rows == 1) break;
  }
  std::vector<std::vector<pending_entry>> by_level(levels_.size());
  auto add = [&](const scene_rect& r, int id) {
    for (std::size_t k = 0; k < levels_.size(); ++k) {
      const level& l = levels_[k];
      const cell_box box = box_on(l, r);
      const long cells = static_cast<long>(box.c1 - box.c0 + 1) * (box.r1 - box.r0 + 1);
      if (cells > kMostCells && k + 1 < levels_.size()) continue;
      for (int row = box.r0; row <= box.r1; ++row)
        for (int column = box.c0; column <= box.c1; ++column)
          by_level[k].push_back(
              {static_cast<std::uint32_t>(row) * l.columns + static_cast<std::uint32_t>(column),
               id});
      return;
    }
  };
  for (int t = 0; t < transition_count_; ++t) {
    for (const scene_point* p = paths.begin(t); p != paths.end(t) && p + 1 != paths.end(t); ++p) {
      const scene_point& a = p[0];
      const scene_point& b = p[1];
      add({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, t);
    }
    const scene_transition& tr = scene.transitions[static_cast<std::size_t>(t)];
    add({tr.label_x, tr.label_y, tr.label_x, tr.label_y}, t);
  }
  for (std::size_t k = 0; k < levels_.size(); ++k) fill(levels_[k], by_level[k]);
}

void scene_index::query(const scene_rect& r, std::vector<int>& states,
                        std::vector<int>& transitions) const {
  states.clear();
  transitions.clear();
  if (states_.start.empty()) return;
  const scene_rect grown{r.left - largest_radius_, r.top - largest_radius_,
                         r.right + largest_radius_, r.bottom + largest_radius_};
  // Cells at the edge also hold what lies beyond it: nothing is there when
  // the rectangle misses the scene.
  if (!grown.overlaps(bounds_)) return;
  const cell_box box = box_on(states_, grown);
  for (int row = box.r0; row <= box.r1; ++row) {
    for (int column = box.c0; column <= box.c1; ++column) {
      const std::size_t c = static_cast<std::size_t>(row) * states_.columns + column;
      for (std::uint32_t e = states_.start[c]; e < states_.start[c + 1]; ++e) {
        const int id = states_.entries[e];
        if (grown.contains(centres_[static_cast<std::size_t>(id)])) states.push_back(id);
      }
    }
  }
  std::sort(states.begin(), states.end());
  if (!r.overlaps(bounds_)) return;

  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  for (const level& l : levels_) {
    const cell_box lbox = box_on(l, r);
    for (int row = lbox.r0; row <= lbox.r1; ++row) {
      for (int column = lbox.c0; column <= lbox.c1; ++column) {
        const std::size_t c = static_cast<std::size_t>(row) * l.columns + column;
        for (std::uint32_t e = l.start[c]; e < l.start[c + 1]; ++e) {
          const int id = l.entries[e];
          if (seen_[static_cast<std::size_t>(id)] == stamp_) continue;
          seen_[static_cast<std::size_t>(id)] = stamp_;
          transitions.push_back(id);
        }
      }
    }
  }
  std::sort(transitions.begin(), transitions.end());
}

}  // namespace zel
