// The paged report viewer: a window of 920 by 700 pixels that shows a report
// (report_filters.h) 77 lines a page in a browser, with buttons for the next
// and previous pages, a page number field with a go button, and buttons that
// write the report to tmp.txt or tmp.pdf in the current directory. Labels are
// English or French. While it is open the calling window is deactivated.
//
// Building the window (the constructor) is kept apart from its loop (open,
// poll, close) so that tests can read its widgets and press its buttons; the
// message shown after writing a file can be replaced for the same reason.
// Files are written without following a symbolic link; a file that cannot be
// written is reported instead of the completion message. The PDF viewer
// command is run as a program with tmp.pdf as its argument, never through a
// command interpreter.
//
// Without a display the constructor builds nothing and activation writes one
// line on standard error and returns at once, as if the window had been closed:
// no file is written.
#pragma once

#include <functional>
#include <memory>

#include "forms/report_filters.h"
#include "forms/report_pdf.h"

class Fl_Button;
class Fl_FormsText;
class Fl_Hold_Browser;
class Fl_Input;
class Fl_Window;

namespace zel {

class OFD_afficheur {
 public:
  // Builds the window, not shown yet. english: English labels, else French.
  OFD_afficheur(Fl_Window* calling_window, bool english);
  ~OFD_afficheur();
  OFD_afficheur(const OFD_afficheur&) = delete;
  OFD_afficheur& operator=(const OFD_afficheur&) = delete;

  // Shows the count lines of the report on page 1 with the title (cut to 81
  // characters) and runs the window until "cancel" or until it is closed. An
  // empty viewer command leaves tmp.pdf in place after "pdf file"; otherwise
  // the command is run on it and the file removed.
  void activation(const String* lines, int count, const String& title,
                  const String& viewer_command);
  // The same for a list; an empty list shows nothing (the calling window is
  // only reactivated).
  void activation(const list_String& lines, const String& title, const String& viewer_command);

  // Redisplays the current page, the page label and the page number field.
  void visu_page();
  // Previous, next or given page (0-based) when there is one; redisplays.
  void page_precedente();
  void page_suivante();
  void page_numero(int n);

  // Writes tmp.txt and shows the completion message (or why it failed).
  void fichier_texte();
  // Writes tmp.pdf; then, with an empty viewer command, shows the completion
  // message, otherwise opens the file with the command (imprime_tmp_pdf).
  void fichier_pdf();
  // Runs the viewer command with tmp.pdf as its argument, waits for it and
  // removes tmp.pdf. A command that cannot be run is reported and the file kept.
  void imprime_tmp_pdf();

  // ---- activation in steps, for tests
  // Everything before the loop: the calling window deactivated, the filters
  // built on the lines, page 0 shown, the title set, the window shown.
  void open(const String* lines, int count, const String& title, const String& viewer_command);
  // One pass of the loop: lets FLTK handle pending events and acts on the
  // widgets it queued. True once the loop is over ("cancel", or the window
  // closed or no longer shown).
  bool poll();
  // Everything after the loop: the window hidden, the calling window active.
  void close();

  // Replaces the message window that reports a file written (or not).
  void set_notifier(std::function<void(const String&)> notify) { notify_ = std::move(notify); }

  int page() const { return page_; }
  // Index of the last page.
  int nb_pages() const { return display_.nb_pages(); }
  bool english() const { return english_; }
  const String& viewer_command() const { return viewer_command_; }

  // The widgets; null without a display.
  Fl_Window* window() const { return window_; }
  Fl_Hold_Browser* browser() const { return browser_; }
  Fl_FormsText* title_text() const { return title_; }
  Fl_FormsText* page_text() const { return page_label_; }
  Fl_Button* next_button() const { return next_; }
  Fl_Button* previous_button() const { return previous_; }
  Fl_Button* cancel_button() const { return cancel_; }
  Fl_Button* pdf_button() const { return pdf_; }
  Fl_Button* text_button() const { return text_; }
  Fl_Input* page_input() const { return page_input_; }
  Fl_Button* go_button() const { return go_; }

  // The files written, in the current directory.
  static constexpr const char* kTextFile = "tmp.txt";
  static constexpr const char* kPdfFile = "tmp.pdf";

 private:
  void build_window();
  void go_to_typed_page();
  void notify(const String& message) const;

  Fl_Window* calling_window_;
  bool english_;
  int page_ = 0;
  String viewer_command_;
  OFD_afficheur_filtre_affichage display_;
  OFD_afficheur_filtre_texte text_filter_;
  OFD_afficheur_filtre_impression print_filter_;
  std::function<void(const String&)> notify_;
  bool finished_ = false;

  Fl_Window* window_ = nullptr;
  Fl_Hold_Browser* browser_ = nullptr;
  Fl_FormsText* title_ = nullptr;
  Fl_FormsText* page_label_ = nullptr;
  Fl_Button* next_ = nullptr;
  Fl_Button* previous_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  Fl_Button* pdf_ = nullptr;
  Fl_Button* text_ = nullptr;
  Fl_Input* page_input_ = nullptr;
  Fl_Button* go_ = nullptr;
};

}  // namespace zel
