/*
 * Checks the sheet's figures in two stages. The geometry tests feed plain numbers to the functions
 * that work out zig-zag, arrow head and wedge points, and to the point-against-segment test, with
 * no drawing involved. The pixel tests pass a lambda to drawn(), which runs it on a white
 * offscreen image and returns a copy of the pixels; white(), of_colour() and marked() then read
 * that copy. expect_segments() calls point_dans_segment(), so the stray-pixel checks also depend
 * on that geometry being right.
 */
#include "forms/vision_sheet.h"

// GoogleTest comes before the FLTK headers that bring in X11.
// clang-format off
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
// clang-format on

#include <cmath>
#include <functional>

#include "forms/dialog_driver.h"
#include "forms/screenshot.h"

namespace zel {
namespace {

using testing::rgb_picture;

// ---------------------------------------------------------------- geometry

TEST(vision_sheet, zig_zag_points) {
  // The expected p lies a quarter of the way along the line and q three quarters, pushed half the
  // length to opposite sides. For (0, 0) to (8, 0) that is x = 8 / 4 = 2 and 24 / 4 = 6, with y =
  // 4 and -4. Swapping the ends swaps p and q, as the last row shows.
  const struct {
    int x1, y1, x2, y2;
    sheet_point p, q;
  } cases[] = {
      {0, 0, 8, 0, {2, 4}, {6, -4}},
      {0, 0, 0, 8, {-4, 2}, {4, 6}},
      {20, 20, 28, 20, {22, 24}, {26, 16}},
      {0, 0, 5, 0, {1, 2}, {3, -2}},  // -10 / 4 is -2: divisions truncate toward zero
      {8, 0, 0, 0, {6, -4}, {2, 4}},
  };
  for (const auto& c : cases) {
    const break_line_points zig = break_line_of(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(zig.start, (sheet_point{c.x1, c.y1}));
    EXPECT_EQ(zig.p, c.p) << c.x1 << ',' << c.y1 << " -> " << c.x2 << ',' << c.y2;
    EXPECT_EQ(zig.q, c.q) << c.x1 << ',' << c.y1 << " -> " << c.x2 << ',' << c.y2;
    EXPECT_EQ(zig.end, (sheet_point{c.x2, c.y2}));
  }
}

// The angle is in radians, between the shaft and one stroke. For "right", 5 * cos 0.5 = 4.39 and 5
// * sin 0.5 = 2.40 are cut to 4 and 2, then taken from the tip (10, 0), which gives x = 6 and y =
// -2 or 2. Truncating the final coordinate instead would turn 5.61 into 5, so the rows pin down
// where the rounding happens.
TEST(vision_sheet, arrow_head_points_in_every_direction) {
  const struct {
    const char* direction;
    int x1, y1, x2, y2, length;
    double angle;
    sheet_point p1, p2;
  } cases[] = {
      {"right", 0, 0, 10, 0, 5, 0.5, {6, -2}, {6, 2}},
      {"left", 10, 0, 0, 0, 5, 0.5, {4, -2}, {4, 2}},
      {"down", 0, 0, 0, 10, 5, 0.5, {-2, 6}, {2, 6}},
      {"up", 0, 10, 0, 0, 5, 0.5, {-2, 4}, {2, 4}},
      {"down right", 0, 0, 10, 10, 5, 0.5, {6, 9}, {9, 6}},
      {"up left", 10, 10, 0, 0, 5, 0.5, {4, 1}, {1, 4}},
      // Negative products are truncated toward zero too.
      {"up right", 0, 0, 10, -10, 5, 0.5, {9, -6}, {6, -9}},
      {"down left", 10, -10, 0, 0, 5, 0.5, {1, -4}, {4, -1}},
      {"shallow", 0, 0, 20, 5, 10, 0.4, {11, 6}, {13, -1}},
  };
  // In the shallow row the shaft leans by atan2(5, 20) = 0.245, so the strokes lie at -0.155 and
  // 0.645. Ten times their cosines and sines is cut to (9, -1) and (7, 6); the tip (20, 5) minus
  // these gives (11, 6) and (13, -1).
  for (const auto& c : cases) {
    const arrow_head_points head = arrow_head_of(c.x1, c.y1, c.x2, c.y2, c.length, c.angle);
    EXPECT_EQ(head.p1, c.p1) << c.direction;
    EXPECT_EQ(head.p2, c.p2) << c.direction;
  }
}

// r is twice the length of the line: (0, 0) to (3, 4) has length 5, so r is 10. The wedge spans 20
// degrees either side of 180 minus the atan2 angle, because screen y grows downward while FLTK's
// arc angles turn counter-clockwise. A line straight down gives 180 - 90 = 90, hence 70 to 110.
// With equal ends atan2(0, 0) is 0, so the angles stay 160 and 200 while r is 0.
TEST(vision_sheet, wedge_box_and_angles) {
  const struct {
    int x1, y1, x2, y2;
    int r;
    double from, to;
  } cases[] = {
      {0, 0, 10, 0, 20, 160, 200},
      {0, 0, 0, 10, 20, 70, 110},
      {10, 0, 0, 0, 20, -20, 20},
      // atan2 in degrees is held in single precision: 53.13010406494140625.
      {0, 0, 3, 4, 10, 106.86989593505859375, 146.86989593505859375},
      {5, 5, 5, 5, 0, 160, 200},
  };
  for (const auto& c : cases) {
    const arrow_wedge wedge = arrow_wedge_of(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(wedge.r, c.r);
    // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, so an angle kept in
    // double precision (53.130102...) would fail the (3, 4) row.
    EXPECT_DOUBLE_EQ(wedge.from, c.from) << c.x2 << ',' << c.y2;
    EXPECT_DOUBLE_EQ(wedge.to, c.to) << c.x2 << ',' << c.y2;
  }
}

TEST(vision_sheet, point_against_segment) {
  const struct {
    double px, py, x1, y1, x2, y2, tolerance;
    bool inside;
  } cases[] = {
      {5, 0.5, 0, 0, 10, 0, 1, true},
      {5, 0.5, 0, 0, 10, 0, 0.5, false},  // strictly nearer than the tolerance
      {11, 0, 0, 0, 10, 0, 1, false},
      {10, 0, 0, 0, 10, 0, 1, true},    // the ends belong to the segment
      {5, -0.5, 10, 0, 0, 0, 1, true},  // ends in either order
      {0.5, 5, 0, 0, 0, 10, 1, true},   // vertical
      {0, 11, 0, 0, 0, 10, 1, false},
      {-0.9, 0, 0, 0, 0, 10, 1, true},
      {5, 5.5, 0, 0, 10, 10, 1, true},  // oblique: 0.35 from the line
      {5, 5.5, 0, 0, 10, 10, 0.3, false},
      {11, 11, 0, 0, 10, 10, 5, false},    // on the line, past the end
      {10.5, 10, 0, 0, 10, 10, 5, false},  // near, but outside the box of the ends
      {3, 3, 3, 3, 3, 3, 1, true},         // a point: the vertical rule
      {3.5, 3, 3, 3, 3, 3, 1, true},
      {3, 3.5, 3, 3, 3, 3, 1, false},
  };
  // Two conditions must hold together: the distance to the line is below the tolerance, and the
  // point lies within the span of the ends. So (11, 11) is refused at tolerance 5 although it is
  // on the line. When both ends coincide, the x distance is held against the tolerance while y
  // must match: (3.5, 3) passes and (3, 3.5) does not.
  for (const auto& c : cases) {
    EXPECT_EQ(point_dans_segment(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.tolerance), c.inside)
        << '(' << c.px << ", " << c.py << ") against (" << c.x1 << ", " << c.y1 << ")-(" << c.x2
        << ", " << c.y2 << ") within " << c.tolerance;
  }
}

TEST(vision_sheet, define_and_resize) {
  OFL_vision_sheet sheet;
  EXPECT_EQ(sheet.left, 0);
  EXPECT_EQ(sheet.right, 0);
  EXPECT_EQ(sheet.colour, 56u);
  EXPECT_FALSE(sheet.active());
  sheet.define(10, 20, 100, 50, FL_RED);
  EXPECT_EQ(sheet.left, 10);
  EXPECT_EQ(sheet.top, 20);
  EXPECT_EQ(sheet.right, 110);
  EXPECT_EQ(sheet.bottom, 70);
  EXPECT_EQ(sheet.colour, FL_RED);
  EXPECT_TRUE(sheet.active());
  // resize() moves and sizes the sheet but keeps the colour given to define(). A zero width is
  // enough to make the sheet inactive, even with a height of 10.
  sheet.resize(5, 5, 0, 10);
  EXPECT_EQ(sheet.right, 5);
  EXPECT_EQ(sheet.bottom, 15);
  EXPECT_EQ(sheet.colour, FL_RED);
  EXPECT_FALSE(sheet.active());
  // The reverse case: a usable width of 10 does not make up for a negative height.
  sheet.resize(5, 5, 10, -1);
  EXPECT_FALSE(sheet.active());
}

// ---------------------------------------------------------------- drawn pixels

constexpr int kWidth = 150;
// The clipping tests depend on this size: a sheet from (10, 20) to (110, 70) leaves margins of 10,
// 20, 40 and 30 pixels where stray drawing can show.
constexpr int kHeight = 100;

// What the drawing leaves in an offscreen image of 150 by 100 pixels that
// starts white.
rgb_picture drawn(const std::function<void()>& draw) {
  // Between fl_begin_offscreen and fl_end_offscreen all drawing goes to the offscreen image. The
  // pixels must be read before the end call, which directs drawing and reading back to the
  // previous target.
  Fl_Offscreen offscreen = fl_create_offscreen(kWidth, kHeight);
  rgb_picture picture;
  {
    fl_begin_offscreen(offscreen);
    ::fl_color(FL_WHITE);
    ::fl_rectf(0, 0, kWidth, kHeight);
    draw();
    // A null buffer makes FLTK allocate one with new[], which the delete[] below releases after
    // the copy. No alpha is asked for, so a pixel takes 3 bytes and the image 3 * 150 * 100 =
    // 45000.
    unsigned char* data = fl_read_image(nullptr, 0, 0, kWidth, kHeight);
    fl_end_offscreen();
    picture.w = kWidth;
    picture.h = kHeight;
    picture.pixels.assign(data, data + 3 * kWidth * kHeight);
    delete[] data;
  }
  fl_delete_offscreen(offscreen);
  return picture;
}

// The match is exact, so a faintly tinted pixel at the edge of smoothed text counts as marked.
bool white(const rgb_picture& picture, int x, int y) {
  const unsigned char* p = picture.at(x, y);
  return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

bool of_colour(const rgb_picture& picture, int x, int y, Fl_Color colour) {
  unsigned char r = 0, g = 0, b = 0;
  // Turns an FLTK colour, which may be a palette index, into the red, green and blue values that
  // the image holds.
  Fl::get_color(colour, r, g, b);
  const unsigned char* p = picture.at(x, y);
  return p[0] == r && p[1] == g && p[2] == b;
}

// The pixels that are not white.
std::vector<sheet_point> marked(const rgb_picture& picture) {
  std::vector<sheet_point> points;
  for (int y = 0; y < picture.h; ++y) {
    for (int x = 0; x < picture.w; ++x) {
      if (!white(picture, x, y)) points.push_back({x, y});
    }
  }
  return points;
}

class sheet_drawing : public ::testing::Test {
 protected:
  // Runs before the body of each test in this fixture, because the offscreen drawing needs a
  // display. The geometry tests above are plain TESTs and do without it.
  void SetUp() override { ZEL_REQUIRE_DISPLAY(); }
};

TEST_F(sheet_drawing, every_figure_is_clipped_to_the_sheet) {
  OFL_vision_sheet sheet;
  sheet.define(10, 20, 100, 50, FL_GREEN);  // (10, 20) to (110, 70)
  const struct {
    const char* figure;
    std::function<void(const OFL_vision_sheet&)> draw;
  } figures[] = {
      {"line", [](const OFL_vision_sheet& s) { s.ofl_line(0, 0, 149, 99, FL_RED); }},
      {"dash line", [](const OFL_vision_sheet& s) { s.ofl_dash_line(0, 99, 149, 0, FL_RED); }},
      {"zig-zag", [](const OFL_vision_sheet& s) { s.ofl_break_line(0, 45, 149, 45, FL_RED); }},
      {"rectangle", [](const OFL_vision_sheet& s) { s.ofl_rect(0, 10, 80, 80, FL_RED); }},
      {"filled rectangle", [](const OFL_vision_sheet& s) { s.ofl_rectf(0, 0, 150, 100, FL_RED); }},
      {"bounded rectangle",
       [](const OFL_vision_sheet& s) { s.ofl_rectbound(60, 5, 89, 90, FL_RED); }},
      {"circle", [](const OFL_vision_sheet& s) { s.ofl_circ(0, 0, 100, FL_RED); }},
      {"filled circle", [](const OFL_vision_sheet& s) { s.ofl_circf(0, 0, 100, FL_RED); }},
      {"bounded circle", [](const OFL_vision_sheet& s) { s.ofl_circbound(50, 0, 100, FL_RED); }},
      {"wedge", [](const OFL_vision_sheet& s) { s.ofl_arrowbound(90, 0, 60, 0, FL_RED); }},
      {"arrow",
       [](const OFL_vision_sheet& s) { s.ofl_drw_arrow_line(0, 5, 140, 95, 40, 0.6, FL_RED); }},
      {"text",
       [](const OFL_vision_sheet& s) {
         s.ofl_drw_String(FL_ALIGN_CENTER, 0, 0, 150, 100, FL_RED, 60, FL_HELVETICA_BOLD, "WWW");
       }},
  };
  for (const auto& figure : figures) {
    const rgb_picture picture = drawn([&] { figure.draw(sheet); });
    int inside = 0;
    int outside = 0;
    for (const sheet_point& p : marked(picture)) {
      // The right and bottom edges are exclusive: column 109 and row 69 are the last ones inside
      // the sheet.
      if (p.x >= 10 && p.x < 110 && p.y >= 20 && p.y < 70) {
        ++inside;
      } else {
        ++outside;
      }
    }
    EXPECT_GT(inside, 0) << figure.figure;
    EXPECT_EQ(outside, 0) << figure.figure;
    // Without a sheet of its own size, the same figure reaches outside.
    const rgb_picture unclipped = drawn([&] { figure.draw(OFL_vision_sheet()); });
    // This is the control for the check above. A figure that fitted inside the sheet by itself
    // would pass even if clipping did nothing, so it has to reach outside when drawn by a sheet
    // without a size.
    int reach = 0;
    for (const sheet_point& p : marked(unclipped)) {
      if (!(p.x >= 10 && p.x < 110 && p.y >= 20 && p.y < 70)) ++reach;
    }
    EXPECT_GT(reach, 0) << figure.figure << " drawn by a sheet of no size";
  }
}

// Two pictures are needed. In the first, blue painted after the figure must fill the widget's clip
// exactly: a sheet clip left on the stack would shrink the blue area, and one pop too many would
// let it spread. In the second, the red alone shows which area the figure itself was given.
TEST_F(sheet_drawing, the_sheet_clip_joins_the_clip_stack_and_leaves_it_as_it_was) {
  OFL_vision_sheet sheet;
  sheet.define(10, 20, 100, 50, FL_BLACK);
  const rgb_picture picture = drawn([&] {
    fl_push_clip(0, 0, 50, 50);  // the clip of a widget being drawn
    sheet.ofl_rectf(0, 0, 150, 100, FL_RED);
    ::fl_color(FL_BLUE);
    ::fl_rectf(0, 0, 150, 100);  // after the figure: the widget's clip again
    fl_pop_clip();
  });
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool in_widget = x < 50 && y < 50;
      if (!in_widget) {
        EXPECT_TRUE(white(picture, x, y)) << x << ',' << y;
      } else {
        EXPECT_TRUE(of_colour(picture, x, y, FL_BLUE)) << x << ',' << y;
      }
    }
  }
  const rgb_picture stacked = drawn([&] {
    fl_push_clip(0, 0, 50, 50);
    sheet.ofl_rectf(0, 0, 150, 100, FL_RED);
    fl_pop_clip();
  });
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The overlap of both clips is x 10 to 49 and y 20 to 49, or 40 * 30 = 1200 red pixels.
      // Comparing with in_both also fails on a pixel that is red outside it.
      const bool in_both = x >= 10 && x < 50 && y >= 20 && y < 50;
      EXPECT_EQ(of_colour(stacked, x, y, FL_RED), in_both) << x << ',' << y;
    }
  }
}

// Every marked pixel lies within a pixel of one of the segments, and every
// listed point is marked in the colour.
void expect_segments(const rgb_picture& picture, const std::vector<sheet_point>& path,
                     const std::vector<std::pair<sheet_point, sheet_point>>& segments,
                     Fl_Color colour, const char* what) {
  for (const sheet_point& p : path) {
    EXPECT_TRUE(of_colour(picture, p.x, p.y, colour)) << what << " at " << p.x << ',' << p.y;
  }
  for (const sheet_point& p : marked(picture)) {
    // The tolerance of 1.5 leaves room for the way a slanted line is rounded to pixels.
    // point_dans_segment() also rejects points beyond the ends, so a line drawn too long shows up
    // as stray pixels.
    bool near = false;
    for (const auto& s : segments) {
      near =
          near || point_dans_segment(p.x, p.y, s.first.x, s.first.y, s.second.x, s.second.y, 1.5);
    }
    EXPECT_TRUE(near) << what << ": stray pixel " << p.x << ',' << p.y;
  }
}

TEST_F(sheet_drawing, zig_zag_and_arrow_land_on_their_points) {
  const OFL_vision_sheet sheet;
  // The zig-zag from (0, 0) to (8, 0) through (2, 4) and (6, -4), moved by (20, 20).
  const rgb_picture zig = drawn([&] { sheet.ofl_break_line(20, 20, 28, 20, FL_BLACK); });
  // After the four corners come the midpoints of the three strokes, such as (21, 22) between (20,
  // 20) and (22, 24), so a missing stroke is noticed even when its ends are covered by its
  // neighbours.
  expect_segments(zig, {{20, 20}, {22, 24}, {26, 16}, {28, 20}, {21, 22}, {24, 20}, {27, 18}},
                  {{{20, 20}, {22, 24}}, {{22, 24}, {26, 16}}, {{26, 16}, {28, 20}}}, FL_BLACK,
                  "zig-zag");
  // The arrow from (0, 0) to (10, 0), length 5 and angle 0.5, moved by (20, 20):
  // strokes from (6, -2) and (6, 2) to the tip.
  const rgb_picture arrow =
      drawn([&] { sheet.ofl_drw_arrow_line(20, 20, 30, 20, 5, 0.5, FL_RED); });
  expect_segments(arrow, {{20, 20}, {25, 20}, {30, 20}, {26, 18}, {26, 22}, {28, 19}, {28, 21}},
                  {{{26, 18}, {30, 20}}, {{26, 22}, {30, 20}}, {{20, 20}, {30, 20}}}, FL_RED,
                  "arrow");
  EXPECT_TRUE(white(arrow, 26, 20 - 3) && white(arrow, 24, 18)) << "the head is open";
}

TEST_F(sheet_drawing, circles_rectangles_and_wedges) {
  const OFL_vision_sheet sheet;
  // d = 20 at (0, 0): the circle of radius 10 centred at (10, 10), moved by (30, 30).
  const rgb_picture circle = drawn([&] { sheet.ofl_circ(30, 30, 20, FL_BLUE); });
  const std::vector<sheet_point> ring = marked(circle);
  // Stops the test if little was drawn, since the loop below would pass on an empty list.
  ASSERT_GT(ring.size(), 40u);
  for (const sheet_point& p : ring) {
    // A box of 20 pixels from 30 covers 30 to 49, so the middle in pixel positions is 39.5 and the
    // outermost pixels are 9.5 away. For (39, 30) the distance is hypot(0.5, 9.5) = 9.51.
    const double r = std::hypot(p.x - 39.5, p.y - 39.5);
    EXPECT_NEAR(r, 9.5, 1.0) << p.x << ',' << p.y;
  }
  EXPECT_TRUE(white(circle, 40, 40));
  for (const sheet_point& top : {sheet_point{39, 30}, sheet_point{30, 39}}) {
    EXPECT_TRUE(of_colour(circle, top.x, top.y, FL_BLUE)) << top.x << ',' << top.y;
  }

  // The bounded figures are filled in the given colour and outlined in black, so one pixel in the
  // middle and some on the edge are checked.
  const rgb_picture bounded = drawn([&] { sheet.ofl_circbound(30, 30, 20, FL_RED); });
  EXPECT_TRUE(of_colour(bounded, 40, 40, FL_RED));
  EXPECT_TRUE(of_colour(bounded, 39, 30, FL_BLACK));

  const rgb_picture box = drawn([&] { sheet.ofl_rectbound(10, 10, 20, 10, FL_YELLOW); });
  EXPECT_TRUE(of_colour(box, 20, 15, FL_YELLOW));
  for (const sheet_point& edge : {sheet_point{10, 10}, sheet_point{29, 19}, sheet_point{20, 10}}) {
    EXPECT_TRUE(of_colour(box, edge.x, edge.y, FL_BLACK)) << edge.x << ',' << edge.y;
  }
  // The box covers x 10 to 29 and y 10 to 19, so x = 30 and y = 20 are the first positions outside
  // it.
  EXPECT_TRUE(white(box, 30, 15));
  EXPECT_TRUE(white(box, 20, 20));

  // The wedge at the end of (20, 20)-(30, 20): a pie of the box (30, 20, 20, 20)
  // from 160 to 200 degrees, around (40, 30), toward the start of the line.
  Fl_Color after = FL_WHITE;
  const rgb_picture wedge = drawn([&] {
    sheet.ofl_arrowbound(20, 20, 30, 20, FL_RED);
    // Read inside the callback, straight after the figure, to catch the current colour that the
    // wedge leaves behind. The initial white differs from the expected black, so the check cannot
    // pass by default.
    after = ::fl_color();
  });
  EXPECT_EQ(after, FL_BLACK);
  EXPECT_TRUE(of_colour(wedge, 33, 30, FL_RED));
  EXPECT_TRUE(of_colour(wedge, 38, 30, FL_RED));
  EXPECT_TRUE(white(wedge, 45, 30));
  // (36, 24) is about 7.2 from the centre (40, 30), within the radius of 10, but at about 124
  // degrees, outside the 160 to 200 span. It is white only because of the angles, not the
  // distance.
  EXPECT_TRUE(white(wedge, 36, 24));
}

TEST_F(sheet_drawing, dash_line_has_gaps_and_leaves_the_line_solid) {
  const OFL_vision_sheet sheet;
  const rgb_picture picture = drawn([&] {
    sheet.ofl_dash_line(10, 10, 140, 10, FL_BLACK);
    // Drawn after the dashes on purpose: a dash style left set would open gaps in this line.
    sheet.ofl_line(10, 30, 140, 30, FL_BLACK);
  });
  int dashed = 0;
  int solid = 0;
  for (int x = 10; x <= 140; ++x) {
    dashed += !white(picture, x, 10);
    solid += !white(picture, x, 30);
  }
  // The bounds are loose so that the exact dash pattern does not matter. The solid line must mark
  // all 140 - 10 + 1 = 131 columns.
  EXPECT_GT(dashed, 30);
  EXPECT_LT(dashed, 120);
  EXPECT_EQ(solid, 131);
}

TEST_F(sheet_drawing, free_figures_set_their_colour_and_do_not_clip) {
  const rgb_picture picture = drawn([&] {
    // A clip pushed and popped beforehand must leave no trace: the red line is checked at x = 149,
    // far outside this 10 by 10 area.
    fl_push_clip(0, 0, 10, 10);
    fl_pop_clip();
    const int red = FL_RED;
    zel::fl_line(0, 5, 149, 5, red);  // the colour by reference
    zel::fl_line(0, 7, 149, 7, FL_BLUE);
    zel::fl_rectbound(10, 20, 30, 20, FL_YELLOW);
    const int x = 50, y = 20, w = 30, h = 20, green = FL_GREEN;
    zel::fl_rectbound(x, y, w, h, green);
    zel::fl_ovalf(90, 20, 40, 20, static_cast<int>(FL_MAGENTA));
    zel::fl_ovalf(10, 50, 40, 20, FL_CYAN);
    zel::fl_circf(90, 50, 30, FL_DARK_RED);
  });
  const struct {
    int x, y;
    Fl_Color colour;
  } pixels[] = {
      {0, 5, FL_RED},        {149, 5, FL_RED},   {75, 7, FL_BLUE},       {25, 30, FL_YELLOW},
      {10, 20, FL_BLACK},    {39, 39, FL_BLACK}, {65, 30, FL_GREEN},     {50, 30, FL_BLACK},
      {110, 30, FL_MAGENTA}, {30, 60, FL_CYAN},  {105, 65, FL_DARK_RED},
  };
  for (const auto& p : pixels) {
    EXPECT_TRUE(of_colour(picture, p.x, p.y, p.colour)) << p.x << ',' << p.y;
  }
  // Measured from the centre (110, 30), (19 / 20)^2 + (9 / 10)^2 = 1.71, which is more than 1 and
  // so outside the ellipse.
  EXPECT_TRUE(white(picture, 91, 21)) << "an ellipse leaves the corners of its box";
}

TEST_F(sheet_drawing, text_is_drawn_in_its_box_and_colour) {
  OFL_vision_sheet sheet;
  const rgb_picture picture = drawn([&] {
    sheet.ofl_drw_text(FL_ALIGN_CENTER, 75, 0, 75, 100, FL_RED, 40, FL_HELVETICA_BOLD, "W");
  });
  int red_right = 0;
  for (const sheet_point& p : marked(picture)) {
    EXPECT_GE(p.x, 75) << "text outside its box";
    // Adds 1 for an exact red pixel. Blended pixels on the edge of the letter must stay inside the
    // box but are not counted.
    red_right += of_colour(picture, p.x, p.y, FL_RED);
  }
  EXPECT_GT(red_right, 20);
  ::testing::internal::CaptureStderr();
  // The picture is thrown away; this call is made for the message that the null text writes to
  // standard error.
  drawn([&] {
    sheet.ofl_drw_text(FL_ALIGN_CENTER, 0, 0, 10, 10, FL_RED, 10, FL_HELVETICA, nullptr);
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR in OFL_vision_sheet::ofl_drw_text: null text\n");
}

}  // namespace
}  // namespace zel
