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

namespace {

// The path of transition t appended to out; raw is room for the untrimmed
// polyline, reused from one transition to the next so that building the paths
// of a million transitions allocates next to nothing.
void append_path(const automaton_scene& scene, int t, std::vector<scene_point>& raw,
                 std::vector<scene_point>& out) {
  raw.clear();
  if (t < 0 || t >= static_cast<int>(scene.transitions.size())) return;
  const scene_transition& tr = scene.transitions[static_cast<std::size_t>(t)];
  const int n = static_cast<int>(scene.states.size());
  if (tr.from < -1 || tr.from >= n || tr.to < -1 || tr.to >= n) return;
  const scene_state* from =
      tr.from >= 0 ? &scene.states[static_cast<std::size_t>(tr.from)] : nullptr;
  const scene_state* to = tr.to >= 0 ? &scene.states[static_cast<std::size_t>(tr.to)] : nullptr;
  const std::size_t given = tr.points.size() / 2;

  if (from != nullptr) {
    raw.push_back(centre_of(*from));
  } else if (given == 0 && to != nullptr) {
    raw.push_back({to->x - to->diameter / 2 - to->diameter * kStubLength, to->y});
  }
  if (from != nullptr && from == to && given < 2) {
    const scene_point c = centre_of(*from);
    scene_point direction{0, -1};
    if (given == 1) {
      const scene_point p{tr.points[0], tr.points[1]};
      const double length = distance(p, c);
      if (length > 0) direction = {(p.x - c.x) / length, (p.y - c.y) / length};
    }
    const scene_point across{-direction.y, direction.x};
    const double reach = from->diameter / 2 + from->diameter * kLoopReach;
    const double half = from->diameter * kLoopHalfWidth;
    const scene_point tip{c.x + direction.x * reach, c.y + direction.y * reach};
    raw.push_back({tip.x - across.x * half, tip.y - across.y * half});
    raw.push_back({tip.x + across.x * half, tip.y + across.y * half});
  } else {
    for (std::size_t i = 0; i < given; ++i) raw.push_back({tr.points[2 * i], tr.points[2 * i + 1]});
  }
  if (to != nullptr) {
    raw.push_back(centre_of(*to));
  } else if (given == 0 && from != nullptr) {
    raw.push_back({from->x + from->diameter / 2 + from->diameter * kStubLength, from->y});
  }

  // The path runs from raw[first] to raw[last], its ends moved onto the
  // borders: it leaves the upstream circle at the first point outside it and
  // enters the downstream one after the last point outside it.
  if (raw.size() < 2) return;
  std::size_t first = 0;
  std::size_t last = raw.size() - 1;
  scene_point start = raw[first];
  scene_point end = raw[last];
  if (from != nullptr) {
    const scene_point c = centre_of(*from);
    const double r = from->diameter / 2;
    std::size_t out_of = 1;
    while (out_of < raw.size() && distance(raw[out_of], c) <= r) ++out_of;
    if (out_of == raw.size()) return;
    start = circle_crossing(raw[out_of - 1], raw[out_of], c, r, true);
    first = out_of - 1;
  }
  if (to != nullptr) {
    const scene_point c = centre_of(*to);
    const double r = to->diameter / 2;
    std::size_t out_of = raw.size() - 1;
    while (out_of > first + 1 && distance(raw[out_of - 1], c) <= r) --out_of;
    // The segment that enters the circle starts at the path's own start when
    // it is the first one left.
    const scene_point before = out_of - 1 == first ? start : raw[out_of - 1];
    if (distance(before, c) <= r) return;
    end = circle_crossing(before, raw[out_of], c, r, false);
    last = out_of;
  }
  out.push_back(start);
  for (std::size_t i = first + 1; i < last; ++i) out.push_back(raw[i]);
  out.push_back(end);
}

}  // namespace

std::vector<scene_point> transition_path(const automaton_scene& scene, int t) {
  std::vector<scene_point> raw;
  std::vector<scene_point> path;
  append_path(scene, t, raw, path);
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
  // Room for every path: its given points, its two ends, two more for a loop.
  std::size_t room = 0;
  for (const scene_transition& t : scene.transitions) room += t.points.size() / 2 + 4;
  points_.reserve(room);
  std::vector<scene_point> raw;
  for (int t = 0; t < static_cast<int>(scene.transitions.size()); ++t) {
    append_path(scene, t, raw, points_);
    start_.push_back(points_.size());
  }
}

// ---------------------------------------------------------------- the index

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
    l.start.assign(static_cast<std::size_t>(l.columns) * l.rows + 1, 0);
    return l;
  };

  // The states: one cell each, counted, then placed.
  states_ = make_level(finest);
  std::vector<std::uint32_t> cell_of_state;
  cell_of_state.reserve(scene.states.size());
  for (const scene_state& s : scene.states) {
    largest_radius_ = std::max(largest_radius_, s.diameter / 2);
    centres_.push_back({s.x, s.y});
    const cell_box box = box_on(states_, {s.x, s.y, s.x, s.y});
    cell_of_state.push_back(static_cast<std::uint32_t>(box.r0) * states_.columns +
                            static_cast<std::uint32_t>(box.c0));
    ++states_.start[cell_of_state.back() + 1];
  }
  for (std::size_t c = 1; c < states_.start.size(); ++c) states_.start[c] += states_.start[c - 1];
  states_.entries.resize(scene.states.size());
  {
    std::vector<std::uint32_t> next(states_.start.begin(), states_.start.end() - 1);
    for (std::size_t i = 0; i < scene.states.size(); ++i)
      states_.entries[next[cell_of_state[i]]++] = static_cast<int>(i);
  }

  // The transitions, in two passes over their boxes (each segment's, and the
  // label's point): one that counts the entries of each cell, one that places
  // them, so that no list of pending entries is ever held.
  for (double cell = finest;; cell *= kLevelRatio) {
    levels_.push_back(make_level(cell));
    if (levels_.back().columns == 1 && levels_.back().rows == 1) break;
  }
  auto each_box = [&](auto visit) {
    for (int t = 0; t < transition_count_; ++t) {
      const scene_point* end = paths.end(t);
      for (const scene_point* p = paths.begin(t); p != end && p + 1 != end; ++p) {
        visit(scene_rect{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y),
                         std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)},
              t);
      }
      const scene_transition& tr = scene.transitions[static_cast<std::size_t>(t)];
      visit(scene_rect{tr.label_x, tr.label_y, tr.label_x, tr.label_y}, t);
    }
  };
  // The finest level where the box takes at most kMostCells cells, and its cells.
  auto place = [&](const scene_rect& r, auto on_cell) {
    for (std::size_t k = 0; k < levels_.size(); ++k) {
      level& l = levels_[k];
      const cell_box box = box_on(l, r);
      const long cells = static_cast<long>(box.c1 - box.c0 + 1) * (box.r1 - box.r0 + 1);
      if (cells > kMostCells && k + 1 < levels_.size()) continue;
      for (int row = box.r0; row <= box.r1; ++row)
        for (int column = box.c0; column <= box.c1; ++column)
          on_cell(l, static_cast<std::size_t>(row) * l.columns + static_cast<std::size_t>(column));
      return;
    }
  };
  each_box([&](const scene_rect& r, int) {
    place(r, [](level& l, std::size_t c) { ++l.start[c + 1]; });
  });
  std::vector<std::vector<std::uint32_t>> next(levels_.size());
  for (std::size_t k = 0; k < levels_.size(); ++k) {
    level& l = levels_[k];
    for (std::size_t c = 1; c < l.start.size(); ++c) l.start[c] += l.start[c - 1];
    l.entries.resize(l.start.back());
    next[k].assign(l.start.begin(), l.start.end() - 1);
  }
  each_box([&](const scene_rect& r, int t) {
    place(r, [&](level& l, std::size_t c) {
      l.entries[next[static_cast<std::size_t>(&l - levels_.data())][c]++] = t;
    });
  });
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
