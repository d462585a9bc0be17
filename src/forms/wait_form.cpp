/*
 * Puts up a message window in the constructor and takes it down in the destructor, running FLTK's
 * event handling both times because the caller's work may not return to the event loop.
 */
#include "forms/wait_form.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include "forms/display.h"
#include "forms/message_boxes.h"
#include "util/g_time.h"

namespace zel {

OFD_wait_form::OFD_wait_form(const String& message) {
  if (!display_available()) {
    write_message_without_display(message);
    return;
  }
  Fl_Group* const enclosing = Fl_Group::current();
  form_ = new Fl_Window(600, 60);
  form_->box(FL_NO_BOX);
  new Fl_Box(FL_UP_BOX, 0, 0, 600, 60, "");
  text_ = new Fl_FormsText(FL_NO_BOX, 10, 10, 580, 40);
  text_->copy_label(literal_label(message).c_str());
  text_->align(FL_ALIGN_INSIDE);
  text_->labelsize(FL_NORMAL_SIZE);
  fl_end_form();
  // fl_end_form closes all open groups, so the caller's group is made current again.
  Fl_Group::current(enclosing);
  fl_show_form(form_, FL_PLACE_MOUSE, FL_TRANSIENT, "travail en cours ...");
  Fl::check();
  zel::usleep(1000);
}

OFD_wait_form::~OFD_wait_form() {
  if (form_ == nullptr) return;
  form_->hide();
  // Deleting the window also deletes its children, text_ included.
  delete form_;
  Fl::check();
}

}  // namespace zel
