#include "forms/automaton_view.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "forms/message_boxes.h"

namespace zel {

namespace {

// Room, in pixels, that a state's name or a transition's label may take
// beside its anchor: things that far outside the widget may still show.
constexpr double kTextRoom = 160;
// Pixels added around the widget when segments are clipped, so that no end
// cut by the clip shows on the widget's border.
constexpr double kClipMargin = 4;
// Texts: states' names from this circle size on, labels from this scale on
// and only when so few transitions are in view that they can be read.
constexpr int kNameDiameter = 8;
constexpr double kLabelScale = 8;
constexpr std::size_t kMostLabels = 2000;
// Past this many transitions in view, arrow heads are left out: each would
// be a few pixels on a picture where nothing can be told apart.
constexpr std::size_t kMostHeads = 50000;
// The open arrow head: its length between these (a quarter of a drawing unit
// in between) and its half-angle in radians.
constexpr double kShortestHead = 4;
constexpr double kLongestHead = 12;
constexpr double kHeadAngle = 0.45;
// Margin of a fitted scene, as a part of the widget.
constexpr double kFitMargin = 0.05;

const Fl_Color kBackground = FL_WHITE;
const Fl_Color kStateColour = FL_BLACK;
const Fl_Color kHighlight = fl_rgb_color(255, 220, 80);
const Fl_Color kTransitionColour = fl_rgb_color(20, 40, 160);
const Fl_Color kLabelColour = fl_rgb_color(150, 20, 20);
const Fl_Color kActionColour = fl_rgb_color(0, 110, 0);

int pixel(double value) {
  return static_cast<int>(std::lround(std::max(-1e9, std::min(1e9, value))));
}

// The scale that shows the whole scene in a w by h area, with a margin.
double fitting_scale(const scene_rect& b, int w, int h) {
  const double width = b.right - b.left;
  const double height = b.bottom - b.top;
  const double room_w = w * (1 - 2 * kFitMargin);
  const double room_h = h * (1 - 2 * kFitMargin);
  if (width <= 0 && height <= 0) return OFL_automaton_view::kLargestStartScale;
  if (width <= 0) return room_h / height;
  if (height <= 0) return room_w / width;
  return std::min(room_w / width, room_h / height);
}

}  // namespace

OFL_automaton_view::OFL_automaton_view(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label) {
  box(FL_NO_BOX);
}

OFL_automaton_view::~OFL_automaton_view() = default;

void OFL_automaton_view::scene(std::shared_ptr<const automaton_scene> scene) {
  scene_ = std::move(scene);
  highlighted_ = -1;
  if (scene_) {
    paths_ = scene_paths(*scene_);
    index_.reset(new scene_index(*scene_, paths_));
  } else {
    paths_ = scene_paths();
    index_.reset();
  }
  start_view();
}

// ---------------------------------------------------------------- the view

void OFL_automaton_view::set_view(double scale, double origin_x, double origin_y) {
  scale_ = std::min(kMaxScale, std::max(kMinScale, scale));
  origin_x_ = origin_x;
  origin_y_ = origin_y;
  changed();
}

void OFL_automaton_view::zoom(double factor, int px, int py) {
  const scene_point fixed = to_drawing(px, py);
  const double scale = std::min(kMaxScale, std::max(kMinScale, scale_ * factor));
  set_view(scale, fixed.x - (px - x()) / scale, fixed.y - (py - y()) / scale);
}

void OFL_automaton_view::zoom_in() { zoom(kZoomStep, x() + w() / 2, y() + h() / 2); }

void OFL_automaton_view::zoom_out() { zoom(1 / kZoomStep, x() + w() / 2, y() + h() / 2); }

void OFL_automaton_view::scroll(int dx, int dy) {
  set_view(scale_, origin_x_ + dx / scale_, origin_y_ + dy / scale_);
}

void OFL_automaton_view::fit() {
  if (!scene_) return;
  const scene_rect b = scene_->bounds();
  const double scale = std::min(kMaxScale, std::max(kMinScale, fitting_scale(b, w(), h())));
  set_view(scale, (b.left + b.right) / 2 - w() / (2 * scale),
           (b.top + b.bottom) / 2 - h() / (2 * scale));
}

void OFL_automaton_view::start_view() {
  if (!scene_) {
    set_view(kLargestStartScale, 0, 0);
    return;
  }
  const scene_rect b = scene_->bounds();
  const double fitting = fitting_scale(b, w(), h());
  if (fitting >= kReadableScale) {
    const double scale = std::min(fitting, kLargestStartScale);
    set_view(scale, (b.left + b.right) / 2 - w() / (2 * scale),
             (b.top + b.bottom) / 2 - h() / (2 * scale));
    return;
  }
  const double margin = kFitMargin * w() / kLargeStartScale;
  set_view(kLargeStartScale, b.left - margin, b.top - margin);
}

bool OFL_automaton_view::fits_readably(const automaton_scene& scene, int w, int h) {
  return fitting_scale(scene.bounds(), w, h) >= kReadableScale;
}

scene_point OFL_automaton_view::to_pixels(double dx, double dy) const {
  return {x() + (dx - origin_x_) * scale_, y() + (dy - origin_y_) * scale_};
}

scene_point OFL_automaton_view::to_drawing(double px, double py) const {
  return {origin_x_ + (px - x()) / scale_, origin_y_ + (py - y()) / scale_};
}

void OFL_automaton_view::highlight(int state) {
  if (state == highlighted_) return;
  highlighted_ = state;
  redraw();
}

void OFL_automaton_view::changed() {
  redraw();
  do_callback();
}

// ---------------------------------------------------------------- events

int OFL_automaton_view::handle(int event) {
  switch (event) {
    case FL_MOUSEWHEEL:
      if (Fl::event_dy() == 0) return 0;
      zoom(std::pow(kZoomStep, -Fl::event_dy()), Fl::event_x(), Fl::event_y());
      return 1;
    case FL_PUSH:
      take_focus();
      drag_x_ = Fl::event_x();
      drag_y_ = Fl::event_y();
      return 1;
    case FL_DRAG:
      scroll(drag_x_ - Fl::event_x(), drag_y_ - Fl::event_y());
      drag_x_ = Fl::event_x();
      drag_y_ = Fl::event_y();
      return 1;
    case FL_RELEASE:
    case FL_FOCUS:
    case FL_UNFOCUS:
    case FL_ENTER:
    case FL_LEAVE:
      return 1;
    case FL_KEYBOARD: {
      const char typed = Fl::event_length() > 0 ? Fl::event_text()[0] : '\0';
      const int key = Fl::event_key();
      if (typed == '+' || key == FL_KP + '+') {
        zoom_in();
      } else if (typed == '-' || key == FL_KP + '-') {
        zoom_out();
      } else if (typed == 'f' || typed == 'F') {
        fit();
      } else if (key == FL_Left) {
        scroll(-w() / 8, 0);
      } else if (key == FL_Right) {
        scroll(w() / 8, 0);
      } else if (key == FL_Up) {
        scroll(0, -h() / 8);
      } else if (key == FL_Down) {
        scroll(0, h() / 8);
      } else {
        return 0;
      }
      return 1;
    }
    default:
      return Fl_Widget::handle(event);
  }
}

// ---------------------------------------------------------------- drawing

void OFL_automaton_view::draw() {
  sheet_.define(x(), y(), w(), h(), kStateColour);
  sheet_.ofl_rectf(x(), y(), w(), h(), kBackground);
  drawn_ = drawn_counts();
  if (!scene_ || !index_) return;
  const double room = kTextRoom / scale_;
  const scene_rect query{origin_x_ - room, origin_y_ - room, origin_x_ + (w() + kTextRoom) / scale_,
                         origin_y_ + (h() + kTextRoom) / scale_};
  index_->query(query, visible_states_, visible_transitions_);
  const scene_rect pixels{x() - kClipMargin, y() - kClipMargin, x() + w() + kClipMargin,
                          y() + h() + kClipMargin};
  draw_transitions(visible_transitions_, pixels);
  draw_states(visible_states_);
}

void OFL_automaton_view::draw_transitions(const std::vector<int>& ids, const scene_rect& pixels) {
  // The index's answer may hold transitions that only come near: those that
  // do show come first, so that the budget counts nothing else.
  shown_transitions_.clear();
  for (int t : ids) {
    const scene_point* last = paths_.end(t);
    for (const scene_point* p = paths_.begin(t); p != last && p + 1 != last; ++p) {
      scene_point a = to_pixels(p[0].x, p[0].y);
      scene_point b = to_pixels(p[1].x, p[1].y);
      if (clip_segment(a, b, pixels)) {
        shown_transitions_.push_back(t);
        break;
      }
    }
  }
  drawn_.in_view = static_cast<int>(shown_transitions_.size());
  const bool heads = shown_transitions_.size() <= kMostHeads;
  // Past the budget, one transition in `stride`, spread evenly over the view.
  drawn_.stride = static_cast<int>(std::max<std::size_t>(
      1, (shown_transitions_.size() + kMostTransitionsDrawn - 1) / kMostTransitionsDrawn));
  const int head = static_cast<int>(std::min(kLongestHead, std::max(kShortestHead, scale_ / 4)));
  strokes_.clear();
  for (std::size_t k = 0; k < shown_transitions_.size();
       k += static_cast<std::size_t>(drawn_.stride)) {
    const int t = shown_transitions_[k];
    const scene_point* last = paths_.end(t);
    for (const scene_point* p = paths_.begin(t); p != last && p + 1 != last; ++p) {
      scene_point a = to_pixels(p[0].x, p[0].y);
      scene_point b = to_pixels(p[1].x, p[1].y);
      const scene_point end = b;
      if (!clip_segment(a, b, pixels)) continue;
      const sheet_point from{pixel(a.x), pixel(a.y)};
      const sheet_point to{pixel(b.x), pixel(b.y)};
      strokes_.push_back(from);
      strokes_.push_back(to);
      // The head on the transition's end, when that end is in view.
      if (heads && p + 2 == last && b == end && !(from == to)) {
        const arrow_head_points h = arrow_head_of(from.x, from.y, to.x, to.y, head, kHeadAngle);
        strokes_.insert(strokes_.end(), {h.p1, to, h.p2, to});
      }
    }
    ++drawn_.transitions;
  }
  sheet_.ofl_lines(strokes_, kTransitionColour);

  // Labels of the transitions near the view: a label may show when its
  // transition does not.
  if (scale_ < kLabelScale || ids.size() > kMostLabels) return;
  drawn_.labels = true;
  for (int t : ids) {
    const scene_transition& tr = scene_->transitions[static_cast<std::size_t>(t)];
    if (tr.label.empty()) continue;
    const scene_point at = to_pixels(tr.label_x, tr.label_y);
    if (at.x > x() + w() || at.y < y() - kTextRoom || at.y > y() + h() + kTextRoom ||
        at.x < x() - 2 * kTextRoom)
      continue;
    sheet_.ofl_drw_String(FL_ALIGN_LEFT | FL_ALIGN_INSIDE, pixel(at.x), pixel(at.y) - 8,
                          static_cast<int>(2 * kTextRoom), 16, kLabelColour, 11, FL_HELVETICA,
                          literal_label(tr.label));
  }
}

void OFL_automaton_view::draw_states(const std::vector<int>& ids) {
  for (int i : ids) {
    const scene_state& s = scene_->states[static_cast<std::size_t>(i)];
    const scene_point c = to_pixels(s.x, s.y);
    const double d = s.diameter * scale_;
    const int size = std::max(2, pixel(d));
    const int left = pixel(c.x - size / 2.0);
    const int top = pixel(c.y - size / 2.0);
    if (left > x() + w() + kTextRoom || top > y() + h() + kTextRoom ||
        left + size < x() - kTextRoom || top + size < y() - kTextRoom)
      continue;
    ++drawn_.states;
    sheet_.ofl_circbound(left, top, size, i == highlighted_ ? kHighlight : kBackground);
    if (s.final) {
      const int inset = std::max(2, size / 8);
      if (size - 2 * inset >= 2)
        sheet_.ofl_circ(left + inset, top + inset, size - 2 * inset, kStateColour);
    }
    if (size < kNameDiameter) continue;
    const int centre = pixel(c.x);
    if (!s.name.empty())
      sheet_.ofl_drw_String(FL_ALIGN_BOTTOM | FL_ALIGN_INSIDE, centre - static_cast<int>(kTextRoom),
                            top - 17, static_cast<int>(2 * kTextRoom), 16, kStateColour, 12,
                            FL_HELVETICA, literal_label(s.name));
    if (!s.actions.empty())
      sheet_.ofl_drw_String(FL_ALIGN_LEFT | FL_ALIGN_INSIDE, left + size + 4, pixel(c.y) - 8,
                            static_cast<int>(kTextRoom), 16, kActionColour, 11, FL_HELVETICA,
                            literal_label(s.actions));
  }
}

}  // namespace zel
