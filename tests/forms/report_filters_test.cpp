/*
 * Checks how report lines become pages of display text, a plain text file and browser lines. The
 * first two characters of a line give its kind: column lines set the widths to which later rows
 * are cut and padded, and rule lines draw dashes. Pages are broken by counting shown lines, and
 * display lines that are too long are split for the browser. The display filter remembers its
 * columns between calls, so the tests take a fresh one where earlier lines must not matter and
 * reuse one where they should.
 */
#include "forms/report_filters.h"

#include <gtest/gtest.h>

#include <sstream>

#include "forms/report_lines.h"

namespace zel {
namespace {

using testing::operator+;
using testing::rows;

// Copies the lines into a shared constant list, so the filter can outlive a temporary passed in
// here.
OFD_afficheur_filtre_affichage display_of(const list_String& lines) {
  return OFD_afficheur_filtre_affichage(std::make_shared<const list_String>(lines));
}

// Starts every row and rule of the display text, but not the empty line shown for a column line.
// It is 7 characters long, as the sizes in the last test show: 161 = 7 + 154.
const String kPrefix = OFD_afficheur_filtre_affichage::kPrefix;

TEST(report_filters, line_kind_comes_from_the_first_two_characters) {
  const struct {
    const char* line;
    int kind;
  } cases[] = {
      {"", kReportRow},
      {"#", kReportRow},
      {"C", kReportRow},
      {"#C", kReportColumns},
      {"#C T 10 ", kReportColumns},
      {"#P 5 ", kReportPageColumns},
      {"#T", kReportRule},
      {"#Txyz", kReportRule},
      {"#c 10 ", kReportRow},
      {"#X", kReportRow},
      {" #C", kReportRow},
      {"##C", kReportRow},
      {"a#b#c", kReportRow},
  };
  // Case and position count: "#Txyz" is a rule, while "#c" and " #C" are rows. A line shorter than
  // two characters is a row too.
  for (const auto& c : cases) {
    EXPECT_EQ(OFD_afficheur_filtre::typeligne(c.line), c.kind) << '"' << c.line << '"';
  }
}

TEST(report_filters, column_line_gives_widths_and_rule_marks) {
  const struct {
    const char* line;
    std::vector<int> widths;
    std::vector<int> rules;
  } cases[] = {
      {"#C T 10 T 20 T ", {10, 20}, {0, 1, 2}},
      {"#C 10 20", {10}, {}},                    // a number without a blank after it is not taken
      {"#C 0 5 ", {5}, {}},                      // nor is 0
      {"#C 1T0 ", {10}, {0}},                    // "T" marks before the column being read
      {"#C  10  x5 ", {10, 5}, {}},              // other characters are ignored, digits go on
      {"#P T 3 T", {3}, {0, 1}},                 // page column lines read the same way
      {"#C 99999999999999999999 ", {9999}, {}},  // widths are capped
      {"#C 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 T ",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {}},  // 15 columns at most, and no mark after the fifteenth
      {"#C T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T1 T ",
       std::vector<int>(15, 1),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"#C", {}, {}},
  };
  for (const auto& c : cases) {
    // A number becomes a width at the blank after it, and "T" marks the left edge of the column
    // being read. In "#C T 10 T 20 T " the marks fall on 0, 1 and 2, the last being the right edge
    // of column 1. In "#C 1T0 " no column has ended at the "T", so it marks 0 and the digits go on
    // to 10.
    const report_columns columns = report_columns::read(c.line);
    std::vector<int> widths(columns.width, columns.width + columns.count);
    std::vector<int> rules;
    // Runs past count because a mark may sit on the right edge of the last column: two columns can
    // have marks 0, 1 and 2.
    for (int k = 0; k < report_columns::kMax; ++k) {
      if (columns.rule[k]) rules.push_back(k);
    }
    EXPECT_EQ(widths, c.widths) << c.line;
    EXPECT_EQ(rules, c.rules) << c.line;
  }
  const report_columns two = report_columns::read("#C 4 6 ");
  EXPECT_EQ(two.left_of(0), 0);
  EXPECT_EQ(two.left_of(1), 4);
  // The index just past the last column gives the right edge, 4 + 6 = 10.
  EXPECT_EQ(two.left_of(2), 10);
  EXPECT_EQ(two.total_width(), 10);
  // A column that does not exist has width 0 rather than being an error; this is why surplus cells
  // of a row vanish.
  EXPECT_EQ(two.width_of(2), 0);
}

TEST(report_filters, cells_are_the_texts_between_hashes) {
  const struct {
    const char* row;
    list_String cells;
  } cases[] = {
      {"", {""}},
      {"abc", {"abc"}},
      {"a#b#c", {"a", "b", "c"}},
      {"#a#", {"", "a", ""}},
      {"name# value# ", {"name", " value", " "}},
  };
  // A row with n hashes has n + 1 cells, so even an empty row has one, and blanks around the
  // hashes are kept.
  for (const auto& c : cases) EXPECT_EQ(report_cells(c.row), c.cells) << c.row;
}

TEST(report_filters, pages_hold_77_shown_lines_and_column_lines_are_not_counted) {
  const list_String columns = {"#C 10 "};
  const struct {
    const char* report;
    list_String lines;
    int last_page;
    list_long first_lines;
  } cases[] = {
      {"empty", {}, 0, {0}},
      {"one row", rows(1, "r"), 0, {0}},
      {"77 rows", rows(77, "r"), 0, {0}},
      {"78 rows", rows(78, "r"), 1, {0, 77}},
      {"154 rows", rows(154, "r"), 1, {0, 77}},
      {"155 rows", rows(155, "r"), 2, {0, 77, 154}},
      {"column lines do not count", columns + rows(40, "r") + columns + rows(37, "r"), 0, {0}},
      {"rule lines count", rows(76, "r") + list_String{"#T"} + rows(1, "r"), 1, {0, 77}},
      // The break falls before the first line met after 77 shown lines,
      // whatever its kind.
      {"column line after 77 rows", rows(77, "r") + columns, 1, {0, 77}},
      {"page column line after 77 rows",
       rows(77, "r") + list_String{"#P 3 "} + rows(2, "r"),
       1,
       {0, 77}},
  };
  for (const auto& c : cases) {
    const report_pagination pages(c.lines);
    EXPECT_EQ(pages.last_page(), c.last_page) << c.report;
    // First lines are indexes into the whole report, column lines included. The case with two
    // column lines has 79 lines but only 77 shown ones, so it stays on one page.
    EXPECT_EQ(pages.first_line, c.first_lines) << c.report;
    // nb_pages gives the index of the last page, not how many there are: 155 rows fill three pages
    // and give 2.
    EXPECT_EQ(display_of(c.lines).nb_pages(), c.last_page) << c.report;
  }
}

TEST(report_filters, rows_are_cut_and_padded_to_their_columns) {
  const struct {
    const char* line;
    String shown;
  } cases[] = {
      {"abcdefg# xy# z", kPrefix + "abcde xy z"},           // cut to 5; " xy" fills 3
      {"ab#c#longer than four", kPrefix + "ab   c  long"},  // padded before "#", last one cut
      {"a#b#c#d", kPrefix + "a    b  c   "},                // no fourth column: width 0
      {"a#", kPrefix + "a    "},                            // an empty last cell
      {"ab", kPrefix + "ab"},                               // the last cell is not padded
      {"", kPrefix},
      {"@C1 x#@b", kPrefix + "@C1 x@b"},  // cell text is kept as it is
      {"#T", kPrefix + String(12, '-')},  // a rule as wide as the columns
      {"#Tanything", kPrefix + String(12, '-')},
  };
  for (const auto& c : cases) {
    OFD_afficheur_filtre_affichage display = display_of({});
    // Sets the widths 5, 3 and 4 for the line that follows; their sum is the 12 dashes of a rule.
    EXPECT_EQ(display.visu_ligne("#C 5 3 4 "), "");
    // Padding is added only when another cell follows. "a#b#c#d" gives "a" in 5, "b" in 3 and "c"
    // in 4 characters, then "d" cut to nothing, while "ab" alone keeps its length.
    EXPECT_EQ(display.visu_ligne(c.line), c.shown) << c.line;
  }
}

TEST(report_filters, column_lines_show_empty_and_replace_the_columns) {
  OFD_afficheur_filtre_affichage display = display_of({});
  EXPECT_EQ(display.visu_ligne("#T"), kPrefix) << "no columns: an empty rule";
  EXPECT_EQ(display.visu_ligne("abc#def"), kPrefix) << "no columns: every cell is cut to nothing";
  EXPECT_EQ(display.visu_ligne("#C 2 "), "");
  EXPECT_EQ(display.visu_ligne("abc#def"), kPrefix + "ab");
  // The new widths replace the old ones and are not appended: "abc#def" gave "ab" with the single
  // width 2 and gives "ad" with 1 and 1.
  EXPECT_EQ(display.visu_ligne("#P 1 1 "), "");
  EXPECT_EQ(display.visu_ligne("abc#def"), kPrefix + "ad");
}

TEST(report_filters, page_text_is_one_display_line_per_line_of_the_page) {
  // The 76 rows and the rule make 77 shown lines, so the page breaks before "#C 6 ", at index 78.
  const list_String report = list_String{"#C 3 2 "} + rows(76, "abcd#xyz") +
                             list_String{"#T", "#C 6 "} + rows(2, "abcdefgh#");
  OFD_afficheur_filtre_affichage display = display_of(report);
  ASSERT_EQ(display.nb_pages(), 1);
  String first;
  first += "\n";  // the column line
  for (int i = 1; i <= 76; ++i) first += kPrefix + "abc" + "xy" + "\n";
  // The rule is as wide as the columns in force, 3 + 2 = 5 dashes.
  first += kPrefix + "-----\n";
  EXPECT_EQ(display.visu_page(0), first);
  // Page 2 starts with the column line that follows the 77th shown line.
  EXPECT_EQ(display.visu_page(1), "\n" + kPrefix + "abcdef\n" + kPrefix + "abcdef\n");
  // A page number outside 0 to 1 gives an empty text, on either side.
  EXPECT_EQ(display.visu_page(2), "");
  EXPECT_EQ(display.visu_page(-1), "");
}

TEST(report_filters, a_page_uses_the_columns_in_force_where_it_starts) {
  // The columns of page 2 are set on page 1; page 3 changes them. Whatever
  // page was shown before, each page is cut with its own columns.
  const list_String report = list_String{"#C 2 "} + rows(77, "abcdef") + rows(77, "ghijkl") +
                             list_String{"#C 4 "} + rows(1, "mnopqr");
  // Reference texts from fresh filters, which no earlier page can have influenced. Page numbers in
  // the code start at 0, so these are the second and third pages.
  const String page1 = display_of(report).visu_page(1);
  const String page2 = display_of(report).visu_page(2);
  OFD_afficheur_filtre_affichage display = display_of(report);
  // Jumps back and forth on one filter. Going from page 2 to page 1 would cut the rows to 4
  // characters instead of 2 if the columns of the page shown before were kept.
  for (int p : {2, 0, 2, 1, 0, 1}) {
    const String text = display.visu_page(p);
    switch (p) {
      case 0:
        // Compares just the start of the page: the line break of the column line, the prefix, then
        // "ab" and its line break.
        EXPECT_EQ(text.substr(0, 1 + kPrefix.size() + 3), "\n" + kPrefix + "ab\n");
        break;
      case 1:
        EXPECT_EQ(text, page1);
        EXPECT_EQ(text.substr(0, kPrefix.size() + 3), kPrefix + "gh\n");
        break;
      case 2:
        EXPECT_EQ(text, page2);
        EXPECT_EQ(text, "\n" + kPrefix + "mnop\n");
        break;
    }
  }
}

TEST(report_filters, text_file_keeps_rows_and_draws_a_line_for_the_others) {
  const list_String report = {"#C T 10 ", "a#b", "#T", "#P 3 ", "", "row (x)", "#"};
  // The line has a fixed length of 55, whatever the widths. Column, page column and rule lines all
  // turn into it, while rows keep their hashes and are not cut.
  const String dashes(55, '-');
  OFD_afficheur_filtre_texte text(report.data(), static_cast<int>(report.size()));
  const String expected =
      dashes + "\n" + "a#b\n" + dashes + "\n" + dashes + "\n" + "\n" + "row (x)\n" + "#\n";
  EXPECT_EQ(text.texte(), expected);
  std::ostringstream out;
  text.imprime(out);
  EXPECT_EQ(out.str(), expected);
  // A null array gives an empty text even with a count of 3, as does a negative count with a valid
  // array.
  EXPECT_EQ(OFD_afficheur_filtre_texte(nullptr, 3).texte(), "");
  EXPECT_EQ(OFD_afficheur_filtre_texte(report.data(), -1).texte(), "");
}

TEST(report_filters, long_display_lines_are_continued_on_further_browser_lines) {
  const String body(400, 'x');
  const struct {
    const char* what;
    String line;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"161 characters", kPrefix + String(154, 'x'), {161}},
      {"162 characters", kPrefix + String(155, 'x'), {161, 8}},
      {"prefixed", kPrefix + body, {161, 161, 99}},
      {"no prefix", body, {161, 161, 78}},
      {"empty", "", {0}},
  };
  for (const auto& c : cases) {
    // A browser line holds at most 161 characters, and a continued one spends 7 of them on the
    // repeated prefix. With the prefix, 400 characters split into 154 + 154 + 92, giving sizes
    // 161, 161 and 99; without it they split into 161, 161 and 78.
    const list_String lines = browser_lines_of(c.line);
    std::vector<std::size_t> sizes;
    String rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      sizes.push_back(lines[i].size());
      // Only lines that began with the prefix get it again on their continuations. It is stripped
      // there before joining, so the result must equal the original line exactly.
      const bool continued = i > 0 && c.line.compare(0, kPrefix.size(), kPrefix) == 0;
      if (continued) {
        EXPECT_EQ(lines[i].compare(0, kPrefix.size(), kPrefix), 0) << c.what;
        rejoined += lines[i].substr(kPrefix.size());
      } else {
        rejoined += lines[i];
      }
    }
    EXPECT_EQ(sizes, c.sizes) << c.what;
    EXPECT_EQ(rejoined, c.line) << c.what;
  }
  // The final line break ends the last line and opens no further one, while an empty line in the
  // middle is kept.
  EXPECT_EQ(browser_lines_of_page("a\n\nb\n"), (list_String{"a", "", "b"}));
  // An empty page has no browser lines, unlike an empty display line, which gives one empty line.
  EXPECT_EQ(browser_lines_of_page(""), list_String{});
}

}  // namespace
}  // namespace zel
