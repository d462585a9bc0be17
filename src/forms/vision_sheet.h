// Drawing primitives of an automaton view: OFL_vision_sheet, a rectangle of
// the window being drawn that clips every figure drawn through it (through
// FLTK's clip stack, so that it combines with the clip of the widget being
// drawn), a few free figure functions that do not clip, and the hit test of a
// point against a segment. Coordinates are pixels of the window, colours FLTK
// colour indexes (56 is black). The figure functions are valid only while FLTK
// draws (in a draw method or into an offscreen image).
//
// The points of the zig-zag and of the open arrow head are computed by plain
// functions, apart from the drawing, so that they can be checked as numbers.
#pragma once

#include <FL/Enumerations.H>

#include "util/lists.h"

namespace zel {

struct sheet_point {
  int x;
  int y;
  bool operator==(const sheet_point& other) const { return x == other.x && y == other.y; }
};

// The zig-zag from (x1, y1) to (x2, y2): the start, a point a quarter of the way
// moved sideways by half the length, a point three quarters of the way moved
// to the other side, the end (integer divisions truncated toward zero).
struct break_line_points {
  sheet_point start, p, q, end;
};
break_line_points break_line_of(int x1, int y1, int x2, int y2);

// The two points from which the strokes of an open arrow head of the length
// and angle (radians) run to (x2, y2), each product truncated toward zero.
struct arrow_head_points {
  sheet_point p1, p2;
};
arrow_head_points arrow_head_of(int x1, int y1, int x2, int y2, int length, double angle);

// The filled wedge at the end of a line: its box (x2, y2, r, r) with r twice
// the length of the line, and the angles from and to in degrees.
struct arrow_wedge {
  int r;
  double from, to;
};
arrow_wedge arrow_wedge_of(int x1, int y1, int x2, int y2);

class OFL_vision_sheet {
 public:
  OFL_vision_sheet() = default;

  // The sheet's rectangle (x, y, w, h) and its colour.
  void define(int x, int y, int w, int h, unsigned int colour);
  // The rectangle only; the colour stays.
  void resize(int x, int y, int w, int h);

  // A sheet of zero or negative size clips nothing.
  bool active() const { return left < right && top < bottom; }

  void ofl_line(int x1, int y1, int x2, int y2, Fl_Color colour) const;
  // Many lines in one colour, the clip pushed once: ends[2i] to ends[2i + 1]
  // (a last end without a pair is left out). What a view draws its many
  // transitions with.
  void ofl_lines(const std::vector<sheet_point>& ends, Fl_Color colour) const;
  // Dashed; the line style is solid again afterwards.
  void ofl_dash_line(int x1, int y1, int x2, int y2, Fl_Color colour) const;
  // The zig-zag of break_line_of.
  void ofl_break_line(int x1, int y1, int x2, int y2, Fl_Color colour) const;
  void ofl_rect(int x, int y, int w, int h, Fl_Color colour) const;
  void ofl_rectf(int x, int y, int w, int h, Fl_Color colour) const;
  // Filled, then outlined in black.
  void ofl_rectbound(int x, int y, int w, int h, Fl_Color colour) const;
  // The circle inscribed in the square (x, y, d, d): outline, filled, filled
  // and outlined in black.
  void ofl_circ(int x, int y, int d, Fl_Color colour) const;
  void ofl_circf(int x, int y, int d, Fl_Color colour) const;
  void ofl_circbound(int x, int y, int d, Fl_Color colour) const;
  // The filled wedge of arrow_wedge_of; the colour is black afterwards.
  void ofl_arrowbound(int x1, int y1, int x2, int y2, Fl_Color colour) const;
  // The line with an open arrow head at (x2, y2): the strokes from the points
  // of arrow_head_of, then the line itself.
  void ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int length, double angle,
                          Fl_Color colour) const;
  // The text in the box (x, y, w, h) with the alignment, in the font face and
  // size and the colour, FLTK symbols enabled. A null text draws nothing.
  void ofl_drw_text(Fl_Align alignment, int x, int y, int w, int h, Fl_Color colour, int size,
                    Fl_Font face, const char* text) const;
  void ofl_drw_String(Fl_Align alignment, int x, int y, int w, int h, Fl_Color colour, int size,
                      Fl_Font face, const String& text) const;

  int left = 0;
  int top = 0;
  int right = 0;                   // left + width
  int bottom = 0;                  // top + height
  unsigned int colour = FL_BLACK;  // kept for the sheet's user; figures take their own

 private:
  // Draws with the sheet's clip pushed (when active) and popped afterwards.
  template <class Draw>
  void clipped(Fl_Color colour, Draw draw) const;
};

// ---------------------------------------------------------------- free figures
// They set the colour and draw, without clipping. They live in namespace zel:
// FLTK has an fl_line of its own.

void fl_line(int x1, int y1, int x2, int y2, Fl_Color colour);
void fl_line(int x1, int y1, int x2, int y2, const int& colour);
// The filled ellipse of the box (x, y, w, h).
void fl_ovalf(int x, int y, int w, int h, int colour);
void fl_ovalf(int x, int y, int w, int h, unsigned int colour);
// The filled circle of the square (x, y, d, d).
void fl_circf(int x, int y, int d, Fl_Color colour);
// The filled rectangle outlined in black.
void fl_rectbound(int x, int y, int w, int h, Fl_Color colour);
void fl_rectbound(const int& x, const int& y, const int& w, const int& h, const int& colour);

// True when (px, py) lies within the tolerance of the segment from (x1, y1) to
// (x2, y2): for a vertical or horizontal segment, within its extent and nearer
// than the tolerance to its line; otherwise within the box of its ends and
// nearer than the tolerance to the line through them.
bool point_dans_segment(double px, double py, double x1, double y1, double x2, double y2,
                        double tolerance);

}  // namespace zel
