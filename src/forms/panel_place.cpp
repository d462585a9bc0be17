#include "forms/panel_place.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

namespace zel {

panel_place::~panel_place() {
  if (window_ == nullptr) return;
  if (own_) {
    window_->hide();
    delete window_;
    return;
  }
  for (Fl_Widget* widget : widgets_) {
    window_->remove(widget);
    delete widget;
  }
}

void panel_place::open_own(int w, int h, const std::function<void()>& build) {
  Fl_Group* const enclosing = Fl_Group::current();
  window_ = new Fl_Window(w, h);
  own_ = true;
  window_->box(FL_NO_BOX);
  new Fl_Box(FL_FLAT_BOX, 0, 0, w, h, "");
  build();
  // The forms end turns the children upside down (XForms counts y from the
  // bottom of the form); the panels count y from the top, as FLTK does.
  const char flip = fl_flip;
  fl_flip = 0;
  fl_end_form();
  fl_flip = flip;
  Fl_Group::current(enclosing);
}

void panel_place::join(Fl_Window* window, const std::function<void()>& build) {
  window_ = window;
  Fl_Group* const enclosing = Fl_Group::current();
  const int before = window_->children();
  window_->begin();
  build();
  window_->end();
  Fl_Group::current(enclosing);
  for (int i = before; i < window_->children(); ++i) widgets_.push_back(window_->child(i));
}

}  // namespace zel
