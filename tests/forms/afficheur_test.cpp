/*
 * Drives the report viewer's real window with FLTK events and checks the rows it shows, the files
 * it writes and the messages it gives. Through recorded_viewer a test opens a report, then each
 * press sends one click and runs one poll, so an effect can be checked before the next action. The
 * activation test lets the viewer run its own loop instead, with a scripted session clicking from
 * inside it. The viewer writes tmp.txt and tmp.pdf under relative names, so tests that press the
 * file buttons first enter a scratch directory. The working directory and FLTK's current group are
 * shared by the whole process, which is why one is restored and the other cleared.
 */
#include "forms/afficheur.h"

// GoogleTest comes before the FLTK headers that bring in X11.
// clang-format off
#include <gtest/gtest.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>
// clang-format on

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "forms/dialog_driver.h"
#include "forms/event_driver.h"
#include "forms/report_lines.h"
#include "forms/screenshot.h"

namespace zel {
namespace {

using testing::operator+;
using testing::rows;

using testing::click;
using testing::type_into;

list_String browser_lines(const Fl_Browser* browser) {
  list_String lines;
  for (int i = 1; i <= browser->size(); ++i) lines.emplace_back(browser->text(i));
  return lines;
}

// Reads the bytes unchanged, which the comparison with a PDF needs. A file that cannot be opened
// gives an empty string, so comparing with non-empty text also fails when the file is absent.
String read_file(const String& name) {
  std::ifstream in(name, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat looks at the name itself and does not follow it, so a symbolic link whose target is gone
// still counts as existing.
bool exists(const String& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// The test runs in a fresh directory of its own, where the viewer writes
// tmp.txt and tmp.pdf; the directory is removed afterwards.
class in_scratch_directory {
 public:
  // Changes the working directory of the whole process, so two of these must not overlap unless
  // they are nested.
  in_scratch_directory() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/zel_viewer_XXXXXX";
    path_ = mkdtemp(pattern);
    // With a null buffer getcwd allocates the result itself; it is copied into previous_ and then
    // freed here.
    char* previous = getcwd(nullptr, 0);
    previous_ = previous;
    free(previous);
    EXPECT_EQ(chdir(path_.c_str()), 0);
  }
  // Leaves the directory before removing it. Write permission is given back first, since a test
  // may have taken it away and entries cannot be removed from a read-only directory.
  ~in_scratch_directory() {
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    EXPECT_EQ(std::system(("chmod -R u+w '" + path_ + "'; rm -rf '" + path_ + "'").c_str()), 0);
  }
  const String& path() const { return path_; }
  // The names in the directory, sorted.
  list_String files() const {
    // ls sorts the names, and -A adds hidden files without "." and "..", so an unexpected leftover
    // shows up in the comparison whatever its name.
    list_String names;
    FILE* listing = popen(("ls -A '" + path_ + "'").c_str(), "r");
    char line[512];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
      // fgets keeps the newline at the end of each name; the length minus one drops it.
      names.emplace_back(line, std::strlen(line) - 1);
    }
    pclose(listing);
    return names;
  }

 private:
  // Absolute path of the scratch directory, and below it the directory to return to.
  String path_;
  String previous_;
};

// A viewer with its messages recorded instead of shown.
struct recorded_viewer {
  OFD_afficheur viewer;
  list_String messages;

  // The notifier keeps a pointer to this object, so a recorded_viewer must stay where it was built
  // and not be copied or moved.
  recorded_viewer(Fl_Window* caller, bool english) : viewer(caller, english) {
    viewer.set_notifier([this](const String& message) { messages.push_back(message); });
  }
  void open(const list_String& lines, const String& title = "report", const String& command = "") {
    viewer.open(lines.data(), static_cast<int>(lines.size()), title, command);
  }
  // Presses the button as a click would, and lets the viewer's loop act on it.
  bool press(Fl_Widget* button) {
    // The click alone does not finish the action: poll acts on it. The result is true when the
    // viewer is to end, as after cancel, and false while it stays open.
    click(button);
    return viewer.poll();
  }
};

class afficheur : public ::testing::Test {
 protected:
  // A new FLTK widget joins the current group. Clearing it keeps a window left open for children
  // by an earlier test from adopting this test's windows.
  void SetUp() override {
    ZEL_REQUIRE_DISPLAY();
    Fl_Group::current(nullptr);
  }
};

TEST_F(afficheur, window_and_widgets_are_laid_out_with_their_labels_in_both_languages) {
  const struct {
    bool english;
    const char* next;
    const char* previous;
    const char* cancel;
    const char* pdf;
    const char* text;
  } languages[] = {
      {true, "next page", "previous page", "CANCEL", "pdf file", "text file"},
      {false, "page suivante", "page precedente", "ANNULER", "fichier pdf", "fichier texte"},
  };
  for (const auto& language : languages) {
    OFD_afficheur viewer(nullptr, language.english);
    Fl_Window* window = viewer.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->w(), 920);
    EXPECT_EQ(window->h(), 700);
    EXPECT_EQ(window->box(), FL_NO_BOX);
    // Building the viewer must not show it; that is left to open.
    EXPECT_FALSE(window->shown());
    // The first child is drawn first and so lies beneath the others. It serves as the background,
    // 930 wide in a window of 920, so its right edge falls outside.
    Fl_Widget* back = window->child(0);
    EXPECT_EQ(back->box(), FL_UP_BOX);
    EXPECT_EQ(back->w(), 930);
    EXPECT_EQ(back->h(), 700);
    // Positions are relative to the window, the parent of all these widgets. A null label means
    // that neither the label nor its font is checked in the loop.
    const struct {
      Fl_Widget* widget;
      int x, y, w, h;
      const char* label;
    } widgets[] = {
        {viewer.browser(), 10, 50, 910, 570, nullptr},
        {viewer.title_text(), 280, 20, 310, 20, nullptr},
        {viewer.page_text(), 80, 20, 120, 20, nullptr},
        {viewer.next_button(), 300, 630, 120, 20, language.next},
        {viewer.previous_button(), 300, 660, 120, 20, language.previous},
        {viewer.cancel_button(), 40, 630, 90, 50, language.cancel},
        {viewer.pdf_button(), 500, 630, 100, 50, language.pdf},
        {viewer.text_button(), 750, 630, 100, 50, language.text},
        {viewer.page_input(), 150, 645, 40, 20, nullptr},
        {viewer.go_button(), 190, 645, 20, 20, nullptr},
    };
    for (const auto& expected : widgets) {
      Fl_Widget* widget = expected.widget;
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->parent(), window);
      EXPECT_EQ(widget->x(), expected.x);
      EXPECT_EQ(widget->y(), expected.y);
      EXPECT_EQ(widget->w(), expected.w);
      EXPECT_EQ(widget->h(), expected.h);
      if (expected.label != nullptr) {
        EXPECT_STREQ(widget->label(), expected.label);
        EXPECT_EQ(widget->labelfont(), 8);
        EXPECT_EQ(widget->labelsize(), 14);
      }
    }
    EXPECT_EQ(viewer.go_button()->label(), nullptr);
    EXPECT_EQ(viewer.browser()->type(), FL_HOLD_BROWSER);
    EXPECT_EQ(viewer.browser()->box(), FL_DOWN_BOX);
    EXPECT_EQ(viewer.browser()->color(), 49u);
    EXPECT_EQ(viewer.title_text()->box(), FL_NO_BOX);
    EXPECT_EQ(viewer.title_text()->labelsize(), 14);
    EXPECT_EQ(viewer.title_text()->labelfont(), FL_BOLD);
    // The alignment is a set of bits, so only the inside bit is tested and others may be set with
    // it.
    EXPECT_TRUE(viewer.title_text()->align() & FL_ALIGN_INSIDE);
    EXPECT_EQ(viewer.page_text()->align(), FL_ALIGN_LEFT);
  }
}

TEST_F(afficheur, first_page_label_title_and_calling_window) {
  Fl_Window caller(100, 100);
  caller.end();
  recorded_viewer shown(&caller, true);
  // With the "@" added in front below, the title is 1 + 90 + 2 = 93 characters. The cut at 81
  // leaves "@" and 80 T, and the label doubles the "@" because FLTK takes a single one as the
  // start of a symbol.
  const String title = String(90, 'T') + "@x";
  shown.open(rows(78, "row"), "@" + title);
  OFD_afficheur& viewer = shown.viewer;
  EXPECT_TRUE(viewer.window()->shown());
  EXPECT_FALSE(caller.active()) << "the calling window waits while the viewer is open";
  EXPECT_STREQ(viewer.page_text()->label(), "page 1 / 2    ");
  EXPECT_STREQ(viewer.page_input()->value(), "1");
  // Cut to 81 characters, shown literally.
  EXPECT_EQ(String(viewer.title_text()->label()), "@@" + String(80, 'T'));
  // A page takes 77 rows, so 78 rows are the smallest report of this kind that needs a second
  // page.
  EXPECT_EQ(viewer.browser()->size(), 77);
  // Nothing has been clicked yet, so the loop has no reason to end.
  EXPECT_FALSE(viewer.poll());
  EXPECT_TRUE(shown.press(viewer.cancel_button()));
  viewer.close();
  EXPECT_FALSE(viewer.window()->shown());
  EXPECT_TRUE(caller.active());
  EXPECT_EQ(shown.messages, list_String{});
}

TEST_F(afficheur, page_buttons_and_the_go_field_move_through_the_pages) {
  // Three pages; each row shows its number in a column of 8.
  const list_String report = list_String{"#C 8 "} + rows(200, "row");
  recorded_viewer shown(nullptr, true);
  shown.open(report);
  OFD_afficheur& viewer = shown.viewer;
  // Pages count from 0 here, so this is the index of the last page: 2 for the three pages that the
  // label gives as "/ 3".
  ASSERT_EQ(viewer.nb_pages(), 2);
  // The prefix stands in front of each shown row and has to be part of the expected text.
  const String prefix = OFD_afficheur_filtre_affichage::kPrefix;
  // The first row of each page, and what it takes to get there.
  const String first_row[] = {prefix + "row1", prefix + "row78", prefix + "row155"};
  // The order matters, as each step starts from the page the previous one left. A refused number
  // keeps that page. The last value is 2^64 + 1: wrapped to 64 bits it would become 1 and show
  // page index 0, whereas the expected index stays 1.
  const struct {
    const char* action;
    Fl_Widget* button;
    const char* typed;  // typed into the page field before "go"
    int page;
  } steps[] = {
      {"next", viewer.next_button(), nullptr, 1},
      {"next", viewer.next_button(), nullptr, 2},
      {"next on the last page", viewer.next_button(), nullptr, 2},
      {"previous", viewer.previous_button(), nullptr, 1},
      {"go 1", viewer.go_button(), "1", 0},
      {"previous on the first page", viewer.previous_button(), nullptr, 0},
      {"go 3", viewer.go_button(), "3", 2},
      {"go 0", viewer.go_button(), "0", 2},
      {"go 4", viewer.go_button(), "4", 2},
      {"go -1", viewer.go_button(), "-1", 2},
      {"go 2", viewer.go_button(), "2", 1},
      {"go with letters", viewer.go_button(), "2a", 1},
      {"go with nothing", viewer.go_button(), "", 1},
      {"go beyond long", viewer.go_button(), "18446744073709551617", 1},
  };
  for (const auto& step : steps) {
    // Null leaves the field alone, while "" is a typed value: the emptied field of "go with
    // nothing".
    if (step.typed != nullptr) type_into(viewer.page_input(), step.typed);
    EXPECT_FALSE(shown.press(step.button)) << step.action;
    EXPECT_EQ(viewer.page(), step.page) << step.action;
    const list_String lines = browser_lines(viewer.browser());
    ASSERT_FALSE(lines.empty()) << step.action;
    EXPECT_EQ(lines.front(), step.page == 0 ? "" : first_row[step.page]) << step.action;
    // The first page holds an empty line for the "#C" row and then rows 1 to 77, 78 lines in all.
    // The second holds rows 78 to 154, 77 lines, and the third rows 155 to 200, 46 lines.
    EXPECT_EQ(lines.size(), step.page == 0 ? 78u : step.page == 1 ? 77u : 46u) << step.action;
    if (step.page == 0) {
      EXPECT_EQ(lines[1], first_row[0]);
    }
    const String label = "page " + std::to_string(step.page + 1) + " / 3    ";
    EXPECT_STREQ(viewer.page_text()->label(), label.c_str()) << step.action;
    // The field always shows the page shown, also after a refused number.
    EXPECT_STREQ(viewer.page_input()->value(), std::to_string(step.page + 1).c_str())
        << step.action;
  }
  EXPECT_TRUE(shown.press(viewer.cancel_button()));
  viewer.close();
}

TEST_F(afficheur, long_rows_are_continued_on_the_next_browser_line) {
  recorded_viewer shown(nullptr, true);
  // The column of 400 is wider than the 300 characters, so the break comes from the length of a
  // browser line and not from the column.
  shown.open({"#C 400 ", String(300, 'x')});
  const list_String lines = browser_lines(shown.viewer.browser());
  const String prefix = OFD_afficheur_filtre_affichage::kPrefix;
  ASSERT_EQ(lines.size(), 3u);
  // 154 characters fit on the first line and the other 146 go to the next one, which gets the
  // prefix again; lines[0] is the empty line of the "#C" row.
  EXPECT_EQ(lines[1], prefix + String(154, 'x'));
  EXPECT_EQ(lines[2], prefix + String(146, 'x'));
  shown.viewer.close();
}

TEST_F(afficheur, text_and_pdf_files_are_written_and_reported) {
  const list_String report = {"#C T 6 T 6 T ", "name# value", "#T", "(a)# b"};
  const struct {
    bool english;
    const char* text_message;
    const char* pdf_message;
  } languages[] = {
      {true, "generation of tmp.txt file", "generation of tmp.pdf file"},
      {false, "generation du fichier tmp.txt", "generation du fichier tmp.pdf"},
  };
  for (const auto& language : languages) {
    in_scratch_directory directory;
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the viewer writes.
    std::ofstream("tmp.txt") << String(5000, 'o');  // an older, longer file is replaced
    recorded_viewer shown(nullptr, language.english);
    shown.open(report);
    EXPECT_FALSE(shown.press(shown.viewer.text_button()));
    const String dashes(55, '-');
    // In the text file the "#C" row and the "#T" row of this report each become a rule of 55
    // dashes, and the "#" between columns is kept as it is.
    EXPECT_EQ(read_file("tmp.txt"), dashes + "\nname# value\n" + dashes + "\n(a)# b\n");
    EXPECT_FALSE(shown.press(shown.viewer.pdf_button()));
    // The expected bytes come from a second, separate conversion of the same rows, so the
    // comparison needs a conversion that gives the same output each time.
    EXPECT_EQ(
        read_file("tmp.pdf"),
        OFD_afficheur_filtre_impression(report.data(), static_cast<int>(report.size())).pdf());
    EXPECT_EQ(shown.messages, (list_String{language.text_message, language.pdf_message}));
    EXPECT_EQ(directory.files(), (list_String{"tmp.pdf", "tmp.txt"}));
    shown.viewer.close();
  }
}

TEST_F(afficheur, the_viewer_command_is_run_as_a_program_on_tmp_pdf) {
  in_scratch_directory directory;
  // A viewer that records its arguments and what it was given to read, in a
  // directory whose name holds blanks and quotes.
  const String bin = directory.path() + "/viewer's bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
  const String command = bin + "/show pdf";
  // The script writes its argument count and then each argument, all followed by "|". It copies
  // the PDF because the original is gone by the time the test can look.
  std::ofstream(command)
      << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > args.seen\ncp \"$1\" pdf.seen\n";
  ASSERT_EQ(chmod(command.c_str(), 0700), 0);
  const list_String report = {"#C 8 ", "shown"};
  recorded_viewer shown(nullptr, true);
  shown.open(report, "report", command);
  EXPECT_FALSE(shown.press(shown.viewer.pdf_button()));
  // One argument, the relative name tmp.pdf. The file is read right after the press, so the press
  // must last until the program has ended.
  EXPECT_EQ(read_file("args.seen"), "1|tmp.pdf|");
  EXPECT_EQ(read_file("pdf.seen"),
            OFD_afficheur_filtre_impression(report.data(), static_cast<int>(report.size())).pdf());
  EXPECT_FALSE(exists("tmp.pdf")) << "tmp.pdf is removed once the viewer is done";
  // With a viewer command that runs, no message about a generated file is given.
  EXPECT_EQ(shown.messages, list_String{});
  shown.viewer.close();
}

TEST_F(afficheur, a_viewer_command_that_cannot_run_is_reported_and_tmp_pdf_kept) {
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"no-such-viewer", "cannot run no-such-viewer: No such file or directory"},
      // Shell text is a program name like any other: nothing of it is run.
      {"true\"; touch pwned; \"", "cannot run true\"; touch pwned; \": No such file or directory"},
      {"sh -c 'touch pwned'", "cannot run sh -c 'touch pwned': No such file or directory"},
  };
  for (const auto& c : cases) {
    in_scratch_directory directory;
    recorded_viewer shown(nullptr, true);
    shown.open({"#C 8 ", "kept"}, "report", c.command);
    EXPECT_FALSE(shown.press(shown.viewer.pdf_button()));
    EXPECT_EQ(shown.messages, list_String{c.message});
    // Had any part of the command been run by a shell, a file named pwned would be listed here
    // too.
    EXPECT_EQ(directory.files(), list_String{"tmp.pdf"}) << c.command;
    shown.viewer.close();
  }
}

TEST_F(afficheur, links_in_place_of_the_files_are_replaced_never_written_through) {
  const struct {
    const char* what;
    // symlink and link have the same signature, so one pointer type serves both kinds of link.
    int (*make)(const char* target, const char* name);
  } cases[] = {
      {"symbolic links", symlink},
      {"second names of another file", link},
  };
  for (const auto& c : cases) {
    in_scratch_directory directory;
    std::ofstream("target") << "precious";
    ASSERT_EQ(c.make("target", "tmp.txt"), 0);
    ASSERT_EQ(c.make("target", "tmp.pdf"), 0);
    recorded_viewer shown(nullptr, false);
    // "true" is a program that does nothing and succeeds, so tmp.pdf is written, handed over and
    // removed again, and only tmp.txt remains beside the target.
    shown.open({"#C 8 ", "row"}, "report", "true");
    EXPECT_FALSE(shown.press(shown.viewer.text_button()));
    EXPECT_FALSE(shown.press(shown.viewer.pdf_button()));
    EXPECT_EQ(shown.messages, list_String{"generation du fichier tmp.txt"}) << c.what;
    EXPECT_EQ(read_file("target"), "precious") << c.what;
    // lstat is needed here: stat would follow a symbolic link and report the regular file behind
    // it.
    struct stat info {};
    ASSERT_EQ(lstat("tmp.txt", &info), 0) << c.what;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what << ": tmp.txt is a file of its own";
    // A second name of the target is a regular file as well, so only the count tells it apart: it
    // would be 2, for target and tmp.txt.
    EXPECT_EQ(info.st_nlink, 1u) << c.what;
    EXPECT_EQ(directory.files(), (list_String{"target", "tmp.txt"})) << c.what;
    shown.viewer.close();
  }
}

TEST_F(afficheur, files_that_cannot_be_written_are_reported_instead_of_the_success) {
  // Permission bits do not stop root, so the read-only case cannot fail as expected there; its
  // reason is then null and the loop skips it.
  const bool root = geteuid() == 0;  // root writes into read-only directories
  const struct {
    const char* what;
    // Runs once the scratch directory is the current one, so relative names land inside it.
    std::function<void(const String& directory)> prepare;
    const char* reason;  // after "cannot write tmp.txt: " and "cannot write tmp.pdf: "
    list_String files;   // left in the directory
  } cases[] = {
      {"directories",
       [](const String&) {
         ASSERT_EQ(mkdir("tmp.txt", 0700), 0);
         ASSERT_EQ(mkdir("tmp.pdf", 0700), 0);
       },
       "Is a directory",
       {"tmp.pdf", "tmp.txt"}},
      {"a read-only directory",
       [](const String& directory) { ASSERT_EQ(chmod(directory.c_str(), 0500), 0); },
       root ? nullptr : "Permission denied",
       {}},
  };
  for (const auto& c : cases) {
    if (c.reason == nullptr) continue;
    in_scratch_directory directory;
    c.prepare(directory.path());
    recorded_viewer shown(nullptr, false);
    shown.open({"#C 8 ", "row"}, "report", "true");
    EXPECT_FALSE(shown.press(shown.viewer.text_button()));
    EXPECT_FALSE(shown.press(shown.viewer.pdf_button()));
    EXPECT_EQ(shown.messages, (list_String{String("cannot write tmp.txt: ") + c.reason,
                                           String("cannot write tmp.pdf: ") + c.reason}))
        << c.what;
    EXPECT_EQ(directory.files(), c.files) << c.what << ": nothing written, nothing removed";
    shown.viewer.close();
  }
}

TEST_F(afficheur, cancel_or_closing_the_window_ends_the_loop) {
  const struct {
    const char* how;
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    void (*act)(OFD_afficheur&);
  } cases[] = {
      {"cancel", [](OFD_afficheur& viewer) { click(viewer.cancel_button()); }},
      {"window manager", [](OFD_afficheur& viewer) { viewer.window()->do_callback(); }},
      {"hidden", [](OFD_afficheur& viewer) { viewer.window()->hide(); }},
  };
  for (const auto& c : cases) {
    recorded_viewer shown(nullptr, true);
    shown.open({"row"});
    // A first poll returning false shows that the true below comes from the action and not from
    // opening the viewer.
    EXPECT_FALSE(shown.viewer.poll()) << c.how;
    c.act(shown.viewer);
    EXPECT_TRUE(shown.viewer.poll()) << c.how;
    shown.viewer.close();
  }
}

// activation returns only once the viewer has ended, so the clicks have to come from session steps
// that run inside its loop.
TEST_F(afficheur, activation_shows_the_report_until_cancel_and_keeps_a_screenshot) {
  Fl_Window caller(200, 100, "caller");
  caller.end();
  const list_String report =
      list_String{"#C T 12 T 40 T ", "signal# value", "#T"} + rows(120, "I# present in step ");
  // Both overloads, the pointer with a count and the list, must behave alike; one screenshot is
  // enough for the two.
  for (bool list_form : {false, true}) {
    OFD_afficheur viewer(&caller, true);
    // The steps hold these variables by reference, so they are declared before the session and
    // outlive it.
    list_String seen_on_page_2;
    bool caller_was_inactive = false;
    testing::scripted_session session({
        [&] {
          caller_was_inactive = !caller.active();
          EXPECT_TRUE(viewer.window()->shown());
          if (!list_form) testing::save_screenshot(viewer.window(), "report-viewer");
          click(viewer.next_button());
          return true;
        },
        [&] {
          // The click on the next button takes effect in the viewer's loop, so this step returns
          // false until the page has changed.
          if (viewer.page() != 1) return false;
          seen_on_page_2 = browser_lines(viewer.browser());
          click(viewer.cancel_button());
          return true;
        },
    });
    if (list_form) {
      viewer.activation(report, "test report", "");
    } else {
      viewer.activation(report.data(), static_cast<int>(report.size()), "test report", "");
    }
    EXPECT_TRUE(session.finished());
    EXPECT_TRUE(caller_was_inactive);
    EXPECT_TRUE(caller.active());
    EXPECT_FALSE(viewer.window()->shown());
    ASSERT_FALSE(seen_on_page_2.empty());
    // Page 1 holds the heading, the rule and rows 1 to 75.
    EXPECT_EQ(seen_on_page_2.front(), OFD_afficheur_filtre_affichage::kPrefix +
                                          ("I" + String(11, ' ')) + " present in step 76");
  }
}

TEST_F(afficheur, an_empty_list_shows_nothing_and_reactivates_the_caller) {
  Fl_Window caller(100, 100);
  caller.end();
  // Starting from an inactive caller is what makes the reactivation visible. There is no session
  // here, so the call has to return without waiting for a cancel.
  caller.deactivate();
  OFD_afficheur viewer(&caller, true);
  viewer.activation(list_String{}, "nothing", "");
  EXPECT_TRUE(caller.active());
  EXPECT_FALSE(viewer.window()->shown());
}

TEST_F(afficheur, the_screenshot_shows_the_report_text) {
  recorded_viewer shown(nullptr, true);
  shown.open(list_String{"#C 20 "} + rows(100, "line "), "picture");
  // Lets FLTK handle pending events and draw the window before its pixels are read.
  Fl::check();
  const testing::rgb_picture picture = testing::picture_of(shown.viewer.window());
  ASSERT_EQ(picture.w, 920);
  ASSERT_EQ(picture.h, 700);
  // Dark text pixels inside the browser, none in the empty right half of it.
  int dark_left = 0;
  int dark_right = 0;
  // The scan stays inside the browser, which covers x 10 to 920 and y 50 to 620, and leaves a
  // margin so that its border is not counted.
  for (int y = 60; y < 600; ++y) {
    for (int x = 20; x < 900; ++x) {
      const unsigned char* p = picture.at(x, y);
      // A pixel counts as text when all three colour values are below 80. The conditional picks
      // which counter to increment: x from 20 to 199 on the left, the rest on the right. The short
      // rows in a column of 20 are expected to end before x = 200.
      if (p[0] < 80 && p[1] < 80 && p[2] < 80) ++(x < 200 ? dark_left : dark_right);
    }
  }
  EXPECT_GT(dark_left, 1000);
  EXPECT_EQ(dark_right, 0);
  shown.viewer.close();
}

}  // namespace
}  // namespace zel
