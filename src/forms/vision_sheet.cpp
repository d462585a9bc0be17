/*
 * Computes the points of zig-zags and arrows as plain integers and draws them, with rectangles,
 * circles and text, through FLTK. The sheet's methods work out their points first, then pass a
 * lambda to clipped, which sets the clip and the colour around it. The free figures do without the
 * sheet and leave their last colour set in FLTK. The segment test draws nothing and depends on no
 * sheet.
 */
#include "forms/vision_sheet.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "util/stringpp.h"

namespace zel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEpsilon = 1e-10;

// A product truncated toward zero, as the head points are.
int truncated(double value) { return static_cast<int>(value); }

// Both ends count as inside, and a and b may come in either order, so callers need not sort the
// ends of a segment.
bool between(double value, double a, double b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

}  // namespace

// ---------------------------------------------------------------- geometry

break_line_points break_line_of(int x1, int y1, int x2, int y2) {
  // The sideways shift is the line's own vector turned by a right angle and halved. From (0, 0) to
  // (8, 0), p is (2, 4) and q is (6, -4). The sums are divided by 4 once, at the end, so that only
  // one truncation occurs per coordinate.
  return {{x1, y1},
          {(3 * x1 + x2 + 2 * (y1 - y2)) / 4, (3 * y1 + y2 + 2 * (x2 - x1)) / 4},
          {(x1 + 3 * x2 + 2 * (y2 - y1)) / 4, (y1 + 3 * y2 + 2 * (x1 - x2)) / 4},
          {x2, y2}};
}

arrow_head_points arrow_head_of(int x1, int y1, int x2, int y2, int length, double angle) {
  const double l = length;
  // A vertical line is handled apart because the slope below would divide by zero. Coinciding ends
  // land here too and take the y2 + c branch.
  if (x2 == x1) {
    const int s = truncated(l * std::sin(angle));
    const int c = truncated(l * std::cos(angle));
    const int y = y1 < y2 ? y2 - c : y2 + c;
    return {{x2 - s, y}, {x2 + s, y}};
  }
  if (y2 == y1) {
    const int c = truncated(l * std::cos(angle));
    const int s = truncated(l * std::sin(angle));
    // From (0, 0) to (10, 0) with length 10 and angle 0.5, c is 8 and s is 4, giving (2, -4) and
    // (2, 4).
    const int x = x2 > x1 ? x2 - c : x2 + c;
    return {{x, y2 - s}, {x, y2 + s}};
  }
  // The arctangent of a slope is the same for both directions of a line, so back restores the
  // direction. From (0, 0) to (10, 10) with length 10 and angle 0.5, the points are (1, 8) and (8,
  // 1).
  const double t = std::atan(static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1));
  // The head opens back toward the start: away from (x2, y2) against the line.
  const int back = x2 > x1 ? -1 : 1;
  return {{x2 + back * truncated(l * std::cos(t - angle)),
           y2 + back * truncated(l * std::sin(t - angle))},
          {x2 + back * truncated(l * std::cos(t + angle)),
           y2 + back * truncated(l * std::sin(t + angle))}};
}

// FLTK counts angles counterclockwise while y grows downward, hence the minus sign before degrees.
// The wedge spans 40 degrees centred on the direction back to the start: a line running right
// gives 160 to 200. Coinciding ends give r = 0.
arrow_wedge arrow_wedge_of(int x1, int y1, int x2, int y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  const auto degrees = static_cast<float>(std::atan2(dy, dx) * 180.0 / kPi);
  return {static_cast<int>(2 * length), 160.0 - degrees, 200.0 - degrees};
}

bool point_dans_segment(double px, double py, double x1, double y1, double x2, double y2,
                        double tolerance) {
  // Upright and level segments are tested first because the box test further down would leave them
  // almost no width or height, refusing points that lie beside them within the tolerance.
  if (std::fabs(x1 - x2) <= kEpsilon) {
    return between(py, y1, y2) && std::fabs(px - x1) < tolerance;
  }
  if (std::fabs(y1 - y2) <= kEpsilon) {
    return between(px, x1, x2) && std::fabs(py - y1) < tolerance;
  }
  if (!between(px, x1, x2) || !between(py, y1, y2)) return false;
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  const double n = std::sqrt(dx * dx + dy * dy);
  // The cross product divided by the length is the distance to the line. For (0, 0) to (4, 3) and
  // the point (2, 2) it is 2 / 5 = 0.4. A distance equal to the tolerance is a miss.
  return n > kEpsilon && std::fabs(dy * (px - x1) - (py - y1) * dx) / n < tolerance;
}

// ---------------------------------------------------------------- the sheet

void OFL_vision_sheet::define(int x, int y, int w, int h, unsigned int new_colour) {
  resize(x, y, w, h);
  colour = new_colour;
}

void OFL_vision_sheet::resize(int x, int y, int w, int h) {
  left = x;
  top = y;
  right = x + w;
  bottom = y + h;
}

template <class Draw>
void OFL_vision_sheet::clipped(Fl_Color drawing_colour, Draw draw) const {
  // Kept in a local so that the pop matches the push; an unbalanced clip stack would affect
  // whatever is drawn next.
  const bool clip = active();
  if (clip) fl_push_clip(left, top, right - left, bottom - top);
  ::fl_color(drawing_colour);
  // The colour is already set here, so a figure that needs a second one changes it inside its own
  // lambda.
  draw();
  if (clip) fl_pop_clip();
}

void OFL_vision_sheet::ofl_line(int x1, int y1, int x2, int y2, Fl_Color c) const {
  clipped(c, [&] { ::fl_line(x1, y1, x2, y2); });
}

void OFL_vision_sheet::ofl_lines(const std::vector<sheet_point>& ends, Fl_Color c) const {
  clipped(c, [&] {
    // Comparing i + 1 keeps an empty list from wrapping around, as size() - 1 would. With five
    // ends, pairs 0-1 and 2-3 are drawn and end 4 is skipped.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
      ::fl_line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y);
  });
}

void OFL_vision_sheet::ofl_dash_line(int x1, int y1, int x2, int y2, Fl_Color c) const {
  clipped(c, [&] {
    // FLTK wants the line style set after the colour, which clipped has done by now. The style is
    // global to FLTK, so it must be reset before returning.
    fl_line_style(FL_DASH);
    ::fl_line(x1, y1, x2, y2);
    fl_line_style(FL_SOLID, 0);
  });
}

void OFL_vision_sheet::ofl_break_line(int x1, int y1, int x2, int y2, Fl_Color c) const {
  const break_line_points zig = break_line_of(x1, y1, x2, y2);
  clipped(c, [&] {
    ::fl_line(zig.start.x, zig.start.y, zig.p.x, zig.p.y);
    ::fl_line(zig.p.x, zig.p.y, zig.q.x, zig.q.y);
    ::fl_line(zig.q.x, zig.q.y, zig.end.x, zig.end.y);
  });
}

void OFL_vision_sheet::ofl_rect(int x, int y, int w, int h, Fl_Color c) const {
  clipped(c, [&] { ::fl_rect(x, y, w, h); });
}

void OFL_vision_sheet::ofl_rectf(int x, int y, int w, int h, Fl_Color c) const {
  clipped(c, [&] { ::fl_rectf(x, y, w, h); });
}

// The fill comes first; drawn second, it would cover the black outline, which lies within the same
// box.
void OFL_vision_sheet::ofl_rectbound(int x, int y, int w, int h, Fl_Color c) const {
  clipped(c, [&] {
    ::fl_rectf(x, y, w, h);
    ::fl_color(FL_BLACK);
    ::fl_rect(x, y, w, h);
  });
}

void OFL_vision_sheet::ofl_circ(int x, int y, int d, Fl_Color c) const {
  clipped(c, [&] { ::fl_arc(x, y, d, d, 0, 360); });
}

void OFL_vision_sheet::ofl_circf(int x, int y, int d, Fl_Color c) const {
  clipped(c, [&] { ::fl_pie(x, y, d, d, 0, 360); });
}

void OFL_vision_sheet::ofl_circbound(int x, int y, int d, Fl_Color c) const {
  clipped(c, [&] {
    ::fl_pie(x, y, d, d, 0, 360);
    ::fl_color(FL_BLACK);
    ::fl_arc(x, y, d, d, 0, 360);
  });
}

void OFL_vision_sheet::ofl_arrowbound(int x1, int y1, int x2, int y2, Fl_Color c) const {
  const arrow_wedge wedge = arrow_wedge_of(x1, y1, x2, y2);
  clipped(c, [&] {
    ::fl_pie(x2, y2, wedge.r, wedge.r, wedge.from, wedge.to);
    ::fl_color(FL_BLACK);
  });
}

void OFL_vision_sheet::ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int length, double angle,
                                          Fl_Color c) const {
  const arrow_head_points head = arrow_head_of(x1, y1, x2, y2, length, angle);
  clipped(c, [&] {
    ::fl_line(head.p1.x, head.p1.y, x2, y2);
    ::fl_line(head.p2.x, head.p2.y, x2, y2);
    ::fl_line(x1, y1, x2, y2);
  });
}

void OFL_vision_sheet::ofl_drw_text(Fl_Align alignment, int x, int y, int w, int h, Fl_Color c,
                                    int size, Fl_Font face, const char* text) const {
  // Tested before clipped, so an early return leaves the clip stack and the current colour
  // untouched.
  if (text == nullptr) {
    std::cerr << "ERROR in OFL_vision_sheet::ofl_drw_text: null text\n";
    return;
  }
  clipped(c, [&] {
    ::fl_font(face, size);
    ::fl_draw(text, x, y, w, h, alignment, nullptr, 1);
  });
}

void OFL_vision_sheet::ofl_drw_String(Fl_Align alignment, int x, int y, int w, int h, Fl_Color c,
                                      int size, Fl_Font face, const String& text) const {
  // The array from Stoa belongs to this method and must outlive the drawing call.
  char* copy = Stoa(text);
  ofl_drw_text(alignment, x, y, w, h, c, size, face, copy);
  delete[] copy;
}

// ---------------------------------------------------------------- free figures

void fl_line(int x1, int y1, int x2, int y2, Fl_Color colour) {
  ::fl_color(colour);
  ::fl_line(x1, y1, x2, y2);
}

void fl_line(int x1, int y1, int x2, int y2, const int& colour) {
  // The cast selects the Fl_Color overload; passing the int on unchanged would call this same
  // function without end.
  fl_line(x1, y1, x2, y2, static_cast<Fl_Color>(colour));
}

void fl_ovalf(int x, int y, int w, int h, unsigned int colour) {
  ::fl_color(colour);
  ::fl_pie(x, y, w, h, 0, 360);
}

void fl_ovalf(int x, int y, int w, int h, int colour) {
  // As with fl_line, the cast to unsigned keeps this overload from calling itself.
  fl_ovalf(x, y, w, h, static_cast<unsigned int>(colour));
}

void fl_circf(int x, int y, int d, Fl_Color colour) { fl_ovalf(x, y, d, d, colour); }

void fl_rectbound(int x, int y, int w, int h, Fl_Color colour) {
  ::fl_color(colour);
  ::fl_rectf(x, y, w, h);
  ::fl_color(FL_BLACK);
  ::fl_rect(x, y, w, h);
}

void fl_rectbound(const int& x, const int& y, const int& w, const int& h, const int& colour) {
  fl_rectbound(x, y, w, h, static_cast<Fl_Color>(colour));
}

}  // namespace zel
