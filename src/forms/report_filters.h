// The report notation of the paged viewer and the filters that turn a report
// into screen pages and into a plain text file. A report is an array of lines:
// "#C..." and "#P..." lines set the column widths and vertical rules, "#T..."
// lines draw a horizontal rule, and every other line is a table row whose
// cells are separated by "#". The PDF filter is in report_pdf.h. Nothing here
// touches FLTK: the filters are plain text functions that tests call directly.
//
// Invariants shared by every filter:
// - a page holds 77 shown lines (rows and rule lines); column lines belong to
//   the page on which they occur and are not counted;
// - a page break falls before the first line met after 77 shown lines, so the
//   page of a line never depends on what follows it;
// - the filters share one read-only copy of the lines.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>

#include "util/lists.h"

namespace zel {

// Kinds of report lines, as typeligne answers them.
enum report_line_kind {
  kReportRow = 0,
  kReportColumns = 1,      // "#C": new columns; on paper, closes the rules above
  kReportPageColumns = 2,  // "#P": new columns; on paper, restarts the line count
  kReportRule = 3,         // "#T": a horizontal rule across all columns
};

// The columns of a table section: widths in characters and the vertical rule
// marks (mark 0 is the left edge, mark k the boundary before column k, mark
// `count` the right edge after the last column).
struct report_columns {
  static constexpr int kMax = 15;
  // A width read beyond this counts as this: a wider column would make the
  // viewer pad each of its cells with millions of blanks.
  static constexpr int kMaxWidth = 9999;

  int count = 0;
  int width[kMax] = {};
  bool rule[kMax] = {};

  // Reads a column line: digits make a number, a blank ends it (a non-zero
  // number becomes the width of the next column), "T" sets the rule mark before
  // the column that the next number will describe, any other character is
  // ignored. A number without a blank after it is not taken; columns beyond
  // the 15th and rule marks beyond index 14 are dropped.
  static report_columns read(const String& line);

  // Width of column k, 0 beyond the defined columns.
  int width_of(int k) const { return k >= 0 && k < count ? width[k] : 0; }
  // Sum of the widths of the columns before column k (all of them for k >= count).
  long left_of(int k) const;
  long total_width() const { return left_of(kMax); }

  bool operator==(const report_columns& other) const;
};

// The cells of a row: the texts between "#" characters, the text before the
// first "#" being cell 0. A row without "#" is one cell.
list_String report_cells(const String& row);

// Where the pages of a report start and which columns are in force there.
struct report_pagination {
  static constexpr int kShownLinesPerPage = 77;

  list_long first_line;                          // index of the first line of each page
  std::vector<report_columns> columns_at_start;  // columns in force before that line

  explicit report_pagination(const list_String& lines);
  // Index of the last page: 0 for a report of one page or none.
  int last_page() const { return static_cast<int>(first_line.size()) - 1; }
  // One past the index of the last line of page p.
  long end_line(const list_String& lines, int p) const;
};

// What every filter shares: the lines and their classification.
class OFD_afficheur_filtre {
 public:
  using shared_lines = std::shared_ptr<const list_String>;

  explicit OFD_afficheur_filtre(shared_lines lines);
  // Copies count lines of the array (none for a negative count or a null array).
  OFD_afficheur_filtre(const String* lines, int count);

  // The kind of a line from its first two characters (report_line_kind); a
  // line shorter than two characters is a row.
  static int typeligne(const String& line);

  const list_String& lines() const { return *lines_; }
  int nb_lignes() const { return static_cast<int>(lines_->size()); }

 protected:
  shared_lines lines_;
};

// Screen pages. Each shown line becomes one display line prefixed with
// "@f@S14 " (the browser's fixed-pitch font at size 14); a column line sets the
// columns and becomes an empty display line.
class OFD_afficheur_filtre_affichage : public OFD_afficheur_filtre {
 public:
  explicit OFD_afficheur_filtre_affichage(shared_lines lines);
  OFD_afficheur_filtre_affichage(const String* lines, int count);

  // Index of the last page (0 for a report of one page or none).
  int nb_pages() const { return pagination_.last_page(); }

  // The display lines of page p, each followed by a line break; the columns
  // are those in force at the start of the page, wherever they were set. The
  // empty text for a page out of range.
  String visu_page(int p);

  // The display text of one line, with the current columns: a column line
  // replaces them and gives the empty text; a rule line gives as many "-" as
  // the columns are wide; in a row each cell is cut to the width of its column
  // and, when a "#" follows it, padded with blanks to that width.
  String visu_ligne(const String& line);

  const report_columns& columns() const { return columns_; }

  static constexpr const char* kPrefix = "@f@S14 ";

 private:
  report_pagination pagination_;
  report_columns columns_;
};

// The plain text file: each line as it stands, column and rule lines replaced
// by 55 "-", every line followed by a line break.
class OFD_afficheur_filtre_texte : public OFD_afficheur_filtre {
 public:
  using OFD_afficheur_filtre::OFD_afficheur_filtre;

  void imprime(std::ostream& out) const;
  // The same into the file at path, written by util's block writer in safe
  // mode: a new file renamed into place (a symbolic link at that name is
  // replaced, not written through), never onto anything but a regular file.
  // False with the reason when the file is not written whole (the previous
  // file, if any, is then left as it was).
  bool imprime(const String& path, String& reason) const;
  String texte() const;
};

// Writes what write puts on its stream into the file at path, by util's
// block writer in safe mode (see OFD_afficheur_filtre_texte::imprime). False
// with the reason when the file is not written whole.
bool write_report_file(const String& path, const std::function<void(std::ostream&)>& write,
                       String& reason);

// The browser lines of one display line: a line longer than 161 characters is
// continued on further lines of at most 161 characters, each continuation
// starting with the display prefix again when the line had it (so that it
// stays in the fixed-pitch font and a leading "@" is not read as a format).
list_String browser_lines_of(const String& display_line);

// The browser lines of a page text: its lines cut at each line break (no line
// after a final break), each continued as browser_lines_of does.
list_String browser_lines_of_page(const String& page_text);

}  // namespace zel
