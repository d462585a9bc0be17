/*
 * Shows a report page by page in an FLTK window and writes it to a text or PDF file on request.
 * Opening copies the lines once and builds three filters on that copy, for display, text and PDF;
 * the loop then polls FLTK's widget queue and maps each clicked button to an action. Page moves
 * change one 0-based index and redraw from it. Closing hides the window and gives the calling
 * window back its input, so each opening needs a matching close.
 */
#include "forms/afficheur.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <iostream>

#include "forms/display.h"
#include "forms/message_boxes.h"
#include "forms/widget_helpers.h"
#include "util/file_ops.h"
#include "util/g_time.h"
#include "util/process.h"
#include "util/stringpp.h"

namespace zel {

namespace {

constexpr int kTitleLength = 81;
constexpr int kPageLabelLength = 25;
// More digits than this cannot name a page and would wrap when read.
constexpr std::size_t kMaxPageDigits = 9;

// Both tables below are filled by position, so a new field must go at the same place in each.
struct labels {
  const char* next;
  const char* previous;
  const char* cancel;
  const char* pdf;
  const char* text;
  const char* text_written;
  const char* pdf_written;
};

constexpr labels kEnglish = {"next page",
                             "previous page",
                             "CANCEL",
                             "pdf file",
                             "text file",
                             "generation of tmp.txt file",
                             "generation of tmp.pdf file"};
constexpr labels kFrench = {"page suivante",
                            "page precedente",
                            "ANNULER",
                            "fichier pdf",
                            "fichier texte",
                            "generation du fichier tmp.txt",
                            "generation du fichier tmp.pdf"};

// FLTK adds the new button to the current group, so this must be called before the window's end().
// The label pointer is stored, not copied, and must outlive the button.
Fl_Button* add_button(int x, int y, int w, int h, const char* label) {
  auto* button = new Fl_Button(x, y, w, h, label);
  button->labelfont(FL_TIMES);
  button->labelsize(14);
  return button;
}

}  // namespace

OFD_afficheur::OFD_afficheur(Fl_Window* calling_window, bool english)
    : calling_window_(calling_window),
      english_(english),
      display_(nullptr, 0),
      text_filter_(nullptr, 0),
      print_filter_(nullptr, 0),
      notify_(fl_show_Smessages) {
  // Without a display the widget pointers stay null, which is why the methods below test window_
  // first.
  if (display_available()) build_window();
}

// Deleting the window deletes its child widgets too; the calling window is not owned.
OFD_afficheur::~OFD_afficheur() { delete window_; }

void OFD_afficheur::build_window() {
  const labels& text = english_ ? kEnglish : kFrench;
  // Creating a top-level window and ending it leaves no current group, so the caller's is saved
  // here and restored at the end.
  Fl_Group* const enclosing = Fl_Group::current();
  window_ = new Fl_Window(920, 700);
  window_->box(FL_NO_BOX);
  // Closing through the window manager queues the window, which ends the loop
  // instead of leaving the viewer hidden while the loop waits.
  window_->callback(Fl_Widget::default_callback);
  new Fl_Box(FL_UP_BOX, 0, 0, 930, 700, "");
  browser_ = new Fl_Hold_Browser(10, 50, 910, 570);
  browser_->box(FL_DOWN_BOX);
  browser_->color(49);
  title_ = new Fl_FormsText(FL_NO_BOX, 280, 20, 310, 20);
  title_->labelsize(14);
  title_->labelfont(FL_BOLD);
  title_->align(FL_ALIGN_INSIDE);
  page_label_ = new Fl_FormsText(FL_NO_BOX, 80, 20, 120, 20);
  page_label_->align(FL_ALIGN_LEFT);
  // The buttons get no callback of their own: FLTK's default one queues the clicked widget, and
  // poll() reads it from there.
  next_ = add_button(300, 630, 120, 20, text.next);
  previous_ = add_button(300, 660, 120, 20, text.previous);
  cancel_ = add_button(40, 630, 90, 50, text.cancel);
  pdf_ = add_button(500, 630, 100, 50, text.pdf);
  text_ = add_button(750, 630, 100, 50, text.text);
  page_input_ = new Fl_Input(150, 645, 40, 20);
  go_ = new Fl_Button(190, 645, 20, 20);
  window_->end();
  Fl_Group::current(enclosing);
}

void OFD_afficheur::activation(const String* lines, int count, const String& title,
                               const String& viewer_command) {
  // Checked before open(), so the calling window is never deactivated on this path.
  if (window_ == nullptr) {
    std::cerr << "OFD_afficheur: a display is needed to show the report\n" << std::flush;
    return;
  }
  open(lines, count, title, viewer_command);
  while (!poll()) zel::usleep(1000);
  close();
}

void OFD_afficheur::activation(const list_String& lines, const String& title,
                               const String& viewer_command) {
  if (lines.empty()) {
    if (calling_window_ != nullptr) calling_window_->activate();
    return;
  }
  activation(lines.data(), static_cast<int>(lines.size()), title, viewer_command);
}

void OFD_afficheur::open(const String* lines, int count, const String& title,
                         const String& viewer_command) {
  // A bad count is reported and treated as an empty report: null lines with a count of 5 open the
  // viewer with no lines.
  if (count < 0 || (lines == nullptr && count > 0)) {
    std::cerr << "ERROR in OFD_afficheur::activation: " << count << " lines, none shown\n";
    count = 0;
  }
  if (calling_window_ != nullptr) calling_window_->deactivate();
  viewer_command_ = viewer_command;
  page_ = 0;
  finished_ = false;
  // One copy serves all three filters, so the caller's lines need not outlive this call.
  auto shared = std::make_shared<const list_String>(count > 0 ? list_String(lines, lines + count)
                                                              : list_String());
  display_ = OFD_afficheur_filtre_affichage(shared);
  text_filter_ = OFD_afficheur_filtre_texte(shared);
  print_filter_ = OFD_afficheur_filtre_impression(shared);
  // Needs the new display filter and the page reset above; run earlier, it would draw from the
  // previous report.
  visu_page();
  if (window_ == nullptr) return;
  title_->copy_label(literal_label(my_before(title, kTitleLength)).c_str());
  fl_show_form(window_, FL_PLACE_MOUSE, FL_TRANSIENT, "");
}

bool OFD_afficheur::poll() {
  if (window_ == nullptr) return true;
  Fl::check();
  // Empties the queue on each pass. A widget that matches none of the branches is taken out and
  // ignored.
  for (Fl_Widget* queued = Fl::readqueue(); queued != nullptr; queued = Fl::readqueue()) {
    if (queued == previous_) {
      page_precedente();
    } else if (queued == next_) {
      page_suivante();
    } else if (queued == pdf_) {
      fichier_pdf();
    } else if (queued == text_) {
      fichier_texte();
    } else if (queued == go_) {
      go_to_typed_page();
    } else if (queued == cancel_ || queued == window_) {
      finished_ = true;
    }
  }
  // Catches a window hidden by other means than its queued callback; otherwise the loop would wait
  // on a window nobody can see.
  if (!window_->shown()) finished_ = true;
  return finished_;
}

void OFD_afficheur::close() {
  if (window_ != nullptr) {
    window_->hide();
    // Lets FLTK process the hiding before control returns to the caller.
    Fl::check();
  }
  // Outside the window test because open() deactivates the calling window even when there is no
  // viewer window.
  if (calling_window_ != nullptr) calling_window_->activate();
}

void OFD_afficheur::visu_page() {
  if (window_ == nullptr) return;
  browser_->clear();
  for (const String& line : browser_lines_of_page(display_.visu_page(page_))) {
    browser_->add(line.c_str());
  }
  // Both numbers are 0-based indexes shown from 1: page_ 0 with nb_pages() 2 reads "page 1 / 3".
  const String label =
      "page " + std::to_string(page_ + 1) + " / " + std::to_string(nb_pages() + 1) + "    ";
  page_label_->copy_label(my_before(label, kPageLabelLength).c_str());
  fl_set_Sinput(page_input_, std::to_string(page_ + 1));
}

void OFD_afficheur::page_precedente() {
  if (page_ > 0) --page_;
  visu_page();
}

void OFD_afficheur::page_suivante() {
  // nb_pages() is the last index, not a count, so the strict comparison stops on the last page.
  if (page_ < nb_pages()) ++page_;
  visu_page();
}

void OFD_afficheur::page_numero(int n) {
  // An index out of range keeps the current page, but the redraw still replaces the rejected
  // number in the input field.
  if (n >= 0 && n <= nb_pages()) page_ = n;
  visu_page();
}

void OFD_afficheur::go_to_typed_page() {
  const String typed = page_input_->value();
  // Only digits name a page: anything else leaves the page as it is.
  if (!checkuint(typed) || typed.size() > kMaxPageDigits) {
    visu_page();
    return;
  }
  // Nine digits at most fit in a 32-bit int. Typing 3 gives index 2; typing 0 gives -1, which
  // page_numero refuses.
  page_numero(static_cast<int>(Stol(typed)) - 1);
}

void OFD_afficheur::notify(const String& message) const {
  // An empty function may have been set as the notifier, and calling one would throw.
  if (notify_) notify_(message);
}

void OFD_afficheur::fichier_texte() {
  String reason;
  if (!text_filter_.imprime(kTextFile, reason)) {
    notify(String("cannot write ") + kTextFile + ": " + reason);
    return;
  }
  notify((english_ ? kEnglish : kFrench).text_written);
}

void OFD_afficheur::fichier_pdf() {
  String reason;
  if (!print_filter_.imprime_pdf(kPdfFile, reason)) {
    notify(String("cannot write ") + kPdfFile + ": " + reason);
    return;
  }
  // The completion message appears only without a viewer command; with one, the viewer itself
  // shows the result.
  if (viewer_command_.empty()) {
    notify((english_ ? kEnglish : kFrench).pdf_written);
    return;
  }
  imprime_tmp_pdf();
}

void OFD_afficheur::imprime_tmp_pdf() {
  const process::run_result run = process::run_program(viewer_command_, {kPdfFile});
  // Only a failure to start keeps the file; once the viewer has run, the file is removed whatever
  // its exit status.
  if (!run.started) {
    notify("cannot run " + viewer_command_ + ": " + run.error);
    return;
  }
  String reason;
  if (!remove_file(kPdfFile, reason)) {
    std::cerr << "ERROR in OFD_afficheur::imprime_tmp_pdf: cannot remove " << kPdfFile << ": "
              << reason << '\n';
  }
}

}  // namespace zel
