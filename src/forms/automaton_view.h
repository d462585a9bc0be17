// OFL_automaton_view: an FLTK widget that draws an automaton scene
// (automaton_scene.h) through the drawing sheet (vision_sheet.h), clipped to
// the widget. States are circles at their centres, final states doubled, the
// name above and the actions at the right; transitions are polylines from
// border to border with an open arrow head at the end and their label at its
// position; one state may be highlighted (the current state of a simulation).
//
// The view maps drawing units to pixels: a pixel (px, py) of the window shows
// the drawing point (origin_x + (px - x()) / scale, origin_y + (py - y()) /
// scale). The user moves it: the mouse wheel zooms around the pointer, "+" and
// "-" around the middle, "f" fits the whole scene, a drag or the arrow keys
// scroll. Every change of the view calls the widget's callback.
//
// Only what the widget shows is drawn: a scene_index answers which states and
// transitions may lie in the view, and each segment is clipped in drawing
// units before it becomes integer pixels (X11 coordinates are 16 bits wide,
// a zoomed-in segment is not). Texts are left out where they could not be
// read: names below a few pixels of circle, labels and arrow heads when the
// transitions in view are too many or too small. Past kMostTransitionsDrawn
// transitions in view, one in every few is drawn.
#pragma once

#include <FL/Fl_Widget.H>

#include <memory>
#include <vector>

#include "forms/automaton_scene.h"
#include "forms/vision_sheet.h"

namespace zel {

class OFL_automaton_view : public Fl_Widget {
 public:
  static constexpr double kZoomStep = 1.25;
  static constexpr double kMinScale = 1e-3;
  static constexpr double kMaxScale = 1e4;
  // Pixels per drawing unit: the smallest scale at which a whole automaton
  // is worth showing fitted (with states of one unit, circles of 12 pixels),
  // the scale at which a larger one is first shown, and the most a small one
  // is enlarged to fill the view.
  static constexpr double kReadableScale = 12;
  static constexpr double kLargeStartScale = 24;
  static constexpr double kLargestStartScale = 60;
  // The most transitions one redraw draws. Past it, the view is too dense to
  // tell one from another, and one in every few, spread evenly, gives the
  // same picture in a fraction of the time: last_drawn() tells how many.
  static constexpr std::size_t kMostTransitionsDrawn = 100000;

  OFL_automaton_view(int x, int y, int w, int h, const char* label = nullptr);
  ~OFL_automaton_view() override;

  // The scene drawn; the view keeps it and indexes it. Then start_view().
  void scene(std::shared_ptr<const automaton_scene> scene);
  const automaton_scene* scene() const { return scene_.get(); }

  double scale() const { return scale_; }
  double origin_x() const { return origin_x_; }
  double origin_y() const { return origin_y_; }
  // Sets the view; the scale is kept within kMinScale .. kMaxScale.
  void set_view(double scale, double origin_x, double origin_y);
  // Multiplies the scale, keeping the drawing point under the pixel (px, py).
  void zoom(double factor, int px, int py);
  void zoom_in();
  void zoom_out();
  // Moves the view by (dx, dy) pixels: the drawing moves the other way.
  void scroll(int dx, int dy);
  // The whole scene in the widget, with a margin.
  void fit();
  // The first view of a scene: fitted when that is readable, at most
  // kLargestStartScale; otherwise kLargeStartScale on the scene's top left
  // corner.
  void start_view();
  // Whether the whole scene fits in a w by h area at a readable scale.
  static bool fits_readably(const automaton_scene& scene, int w, int h);

  // The pixel of the window where a drawing point is, and back.
  scene_point to_pixels(double x, double y) const;
  scene_point to_drawing(double px, double py) const;

  // A state drawn filled (the current state of a simulation); -1 for none.
  void highlight(int state);
  int highlighted() const { return highlighted_; }

  // What the last draw drew.
  struct drawn_counts {
    int states = 0;
    int transitions = 0;
    int in_view = 0;  // the transitions that show
    int stride = 1;   // one in `stride` of them drawn: 1 when all are
    bool labels = false;
  };
  const drawn_counts& last_drawn() const { return drawn_; }

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  void changed();
  void draw_transitions(const std::vector<int>& ids, const scene_rect& pixels);
  void draw_states(const std::vector<int>& ids);

  std::shared_ptr<const automaton_scene> scene_;
  scene_paths paths_;
  std::unique_ptr<scene_index> index_;
  double scale_ = kLargeStartScale;
  double origin_x_ = 0;
  double origin_y_ = 0;
  int highlighted_ = -1;
  int drag_x_ = 0;
  int drag_y_ = 0;
  OFL_vision_sheet sheet_;
  drawn_counts drawn_;
  // Kept between draws so that a redraw allocates nothing new.
  std::vector<int> visible_states_;
  std::vector<int> visible_transitions_;
  std::vector<int> shown_transitions_;
  std::vector<sheet_point> strokes_;
};

}  // namespace zel
