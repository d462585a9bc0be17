// The PDF of the report viewer, read back three ways: by a small reader of our
// own that follows the cross-reference table and the stream lengths byte for
// byte, by qpdf --check, and by pdftotext, which must give the cells back in
// order.
#include "forms/report_pdf.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "forms/report_lines.h"

namespace zel {
namespace {

using testing::operator+;
using testing::rows;

String pdf_of(const list_String& lines) {
  return OFD_afficheur_filtre_impression(lines.data(), static_cast<int>(lines.size())).pdf();
}

// What our reader finds in a document: the objects by number with their text
// between "obj" and "endobj", and the content streams by object number.
struct pdf_reading {
  std::map<int, String> objects;
  std::map<int, String> streams;
  list_String problems;
};

// Reads the document through its cross-reference table: every in-use entry
// must point at the line that opens its object, every stream must be exactly
// /Length bytes, and startxref must point at the table.
pdf_reading read_pdf(const String& pdf) {
  pdf_reading reading;
  auto problem = [&](const String& what) { reading.problems.push_back(what); };
  if (pdf.compare(0, 9, "%PDF-1.4\n") != 0) problem("no %PDF-1.4 header");
  const String tail = "\n%%EOF\n";
  if (pdf.size() < tail.size() || pdf.compare(pdf.size() - tail.size(), tail.size(), tail) != 0) {
    problem("no %%EOF at the end");
  }
  const std::size_t startxref = pdf.rfind("startxref\n");
  if (startxref == String::npos) {
    problem("no startxref");
    return reading;
  }
  const long xref = std::stol(pdf.substr(startxref + 10));
  if (pdf.compare(static_cast<std::size_t>(xref), 5, "xref\n") != 0) {
    problem("startxref does not point at the table");
    return reading;
  }
  std::istringstream table(pdf.substr(static_cast<std::size_t>(xref) + 5));
  int first = -1;
  int count = -1;
  table >> first >> count;
  table.get();  // the line break
  if (first != 0) problem("the table does not start at object 0");
  const std::size_t entries =
      static_cast<std::size_t>(xref) + 5 + pdf.substr(xref + 5).find('\n') + 1;
  for (int object = 0; object < count; ++object) {
    const String entry = pdf.substr(entries + 20 * static_cast<std::size_t>(object), 20);
    if (entry.size() != 20 || entry[10] != ' ' || entry[16] != ' ' || entry.substr(18) != " \n") {
      problem("entry " + std::to_string(object) + " is not 20 bytes: '" + entry + "'");
      continue;
    }
    if (entry[17] != 'n') continue;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    const String opening = std::to_string(object) + " 0 obj\n";
    if (pdf.compare(offset, opening.size(), opening) != 0 ||
        (offset > 0 && pdf[offset - 1] != '\n')) {
      problem("entry " + std::to_string(object) + " does not point at its object");
      continue;
    }
    const std::size_t body = offset + opening.size();
    const std::size_t end = pdf.find("endobj\n", body);
    reading.objects[object] = pdf.substr(body, end - body);
    const std::size_t length_at = pdf.find("/Length ", body);
    if (length_at != String::npos && length_at < end) {
      const std::size_t length = std::stoul(pdf.substr(length_at + 8));
      const std::size_t data = pdf.find(">>\nstream\n", length_at) + 10;
      if (pdf.compare(data + length, 10, "endstream\n") != 0) {
        problem("the stream of object " + std::to_string(object) + " is not /Length bytes");
      }
      reading.streams[object] = pdf.substr(data, length);
    }
  }
  const std::size_t trailer = entries + 20 * static_cast<std::size_t>(count);
  if (pdf.compare(trailer, 8, "trailer\n") != 0) problem("no trailer after the table");
  if (pdf.find("/Size " + std::to_string(count) + "\n", trailer) == String::npos) {
    problem("/Size is not the number of entries");
  }
  return reading;
}

// A file of the test's own in a fresh directory, removed afterwards.
class scratch_pdf {
 public:
  explicit scratch_pdf(const String& content) {
    char pattern[] = "/tmp/zel_pdf_XXXXXX";
    directory_ = mkdtemp(pattern);
    name_ = directory_ + "/report.pdf";
    std::ofstream(name_, std::ios::binary) << content;
  }
  ~scratch_pdf() {
    std::remove(name_.c_str());
    std::remove((name_ + ".txt").c_str());
    rmdir(directory_.c_str());
  }
  const String& name() const { return name_; }

 private:
  String directory_;
  String name_;
};

// Runs a command; its exit status and what it wrote on both streams.
int run(const String& command, String& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  output.clear();
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Checks the document with qpdf and gives back pdftotext's text of it.
String check_with_consumers(const String& pdf, const String& what) {
  scratch_pdf file(pdf);
  String output;
  EXPECT_EQ(run("qpdf --check '" + file.name() + "'", output), 0) << what << '\n' << output;
  EXPECT_EQ(output.find("WARNING"), String::npos) << what << '\n' << output;
  EXPECT_NE(output.find("No syntax or stream encoding errors found"), String::npos) << what << '\n'
                                                                                    << output;
  String text;
  EXPECT_EQ(run("pdftotext -layout '" + file.name() + "' -", text), 0) << what << '\n' << text;
  return text;
}

TEST(report_pdf, one_page_report_has_the_fixed_objects_and_one_page) {
  const list_String report = {"#C T 4 T 6 T ", "ab# cd", "#T"};
  const String pdf = pdf_of(report);
  const pdf_reading reading = read_pdf(pdf);
  EXPECT_EQ(reading.problems, list_String{});
  std::vector<int> numbers;
  for (const auto& object : reading.objects) numbers.push_back(object.first);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 10, 11}));
  const struct {
    int object;
    const char* body;
  } objects[] = {
      {1, "  << /Type /Catalog\n     /Outlines 2 0 R\n     /Pages 3 0 R\n  >>\n"},
      {2, "  << /Type /Outlines\n     /Count 0\n  >>\n"},
      {3, "  << /Type /Pages\n     /Kids [10 0 R\n         ]\n     /Count 1\n  >>\n"},
      {4, "   [/PDF /Text]\n"},
      {5,
       "  << /Type /Font\n     /Subtype /Type1\n     /Name /F1\n     /BaseFont /Times-Roman\n"
       "     /Encoding /WinAnsiEncoding\n  >>\n"},
      {10,
       "  << /Type /Page\n     /Parent 3 0 R\n     /MediaBox [0 0 612 792]\n"
       "     /Contents 11 0 R\n     /Resources << /ProcSet 4 0 R\n"
       "                   /Font << /F1 5 0 R >>\n                >>\n  >>\n"},
  };
  for (const auto& expected : objects) {
    EXPECT_EQ(reading.objects.at(expected.object), expected.body) << expected.object;
  }
  // Line 1 at y 770; the cells 5 points into their columns, the second cell
  // without the character after its "#"; the rule across 10 columns; the
  // section's three vertical rules from the top of line 1 down to line 3.
  EXPECT_EQ(reading.streams.at(11),
            "   BT\n     /F1 7 Tf\n     45 770 Td\n(ab) Tj\n   ET\n"
            "   BT\n     /F1 7 Tf\n     65 770 Td\n(cd) Tj\n   ET\n"
            "    40 760 m\n    90 760 l\n       S\n"
            "      40 760 m\n      40 780 l\n       S\n"
            "      60 760 m\n      60 780 l\n       S\n"
            "      90 760 m\n      90 780 l\n       S\n");
  // Objects 6 to 9 are free, chained from object 0.
  const std::size_t table = pdf.find("xref\n0 12\n");
  ASSERT_NE(table, String::npos);
  EXPECT_EQ(pdf.substr(table + 10, 20), "0000000006 65535 f \n");
  EXPECT_EQ(pdf.substr(table + 10 + 20 * 6, 80),
            "0000000007 00000 f \n0000000008 00000 f \n0000000009 00000 f \n"
            "0000000000 00000 f \n");
  EXPECT_NE(pdf.find("trailer\n  << /Size 12\n     /Root 1 0 R\n  >>\nstartxref\n"), String::npos);
}

TEST(report_pdf, cells_are_printed_with_brackets_escaped_and_single_blanks_are_skipped) {
  const struct {
    const char* cell;
    int k;
    int width;
    bool printed;
    const char* text;
  } cases[] = {
      {"(a)b", 0, 10, true, "\\(a\\)b"},
      {" (y)", 1, 10, true, "\\(y\\)"},  // the character after "#" is dropped
      {"  ", 1, 10, false, ""},          // one blank left: no text operator
      {" ", 0, 10, false, ""},
      {" ( )", 1, 10, true,
       "\\( \\)"},                    // brackets are kept: "(a or b) and c" is not "a or b and c"
      {" ", 1, 10, true, ""},         // nothing left: an empty text
      {"abcdef", 0, 3, true, "abc"},  // cut to the width
      {" abcdef", 1, 3, true, "abc"},
      {" a(b)cd", 1, 3, true, "a\\(b"},             // cut first, then escaped
      {"c:\\dir\\", 0, 10, true, "c:\\\\dir\\\\"},  // backslashes escaped
      {"abc", 0, 0, true, ""},                      // no column
  };
  for (const auto& c : cases) {
    String text = "stale";
    const bool printed = OFD_afficheur_filtre_impression::printed_cell(c.cell, c.k, c.width, text);
    EXPECT_EQ(printed, c.printed) << c.cell;
    if (c.printed) {
      EXPECT_EQ(text, c.text) << c.cell;
    }
  }
  const String pdf = pdf_of({"#C 10 10 10 ", "(paren)# (x)#  ", "a#  # b"});
  const pdf_reading reading = read_pdf(pdf);
  ASSERT_EQ(reading.problems, list_String{});
  const String& content = reading.streams.at(11);
  EXPECT_EQ(content,
            "   BT\n     /F1 7 Tf\n     45 770 Td\n(\\(paren\\)) Tj\n   ET\n"
            "   BT\n     /F1 7 Tf\n     95 770 Td\n(\\(x\\)) Tj\n   ET\n"
            "   BT\n     /F1 7 Tf\n     45 760 Td\n(a) Tj\n   ET\n"
            "   BT\n     /F1 7 Tf\n     145 760 Td\n(b) Tj\n   ET\n");
}

TEST(report_pdf, pages_follow_the_pagination_of_the_screen) {
  const list_String columns = {"#C T 8 T 8 T "};
  const struct {
    const char* report;
    list_String lines;
    int pages;
  } cases[] = {
      {"empty", {}, 1},
      {"77 rows", columns + rows(77, "cell# value"), 1},
      {"78 rows", columns + rows(78, "cell# value"), 2},
      {"500 rows", columns + rows(500, "cell# value"), 7},
  };
  for (const auto& c : cases) {
    const String pdf = pdf_of(c.lines);
    const pdf_reading reading = read_pdf(pdf);
    EXPECT_EQ(reading.problems, list_String{}) << c.report;
    EXPECT_EQ(OFD_afficheur_filtre_impression(c.lines.data(), static_cast<int>(c.lines.size()))
                      .nb_pages() +
                  1,
              c.pages)
        << c.report;
    String kids;
    for (int p = 0; p < c.pages; ++p) {
      kids += std::to_string(10 + 2 * p) + " 0 R\n         ";
      ASSERT_EQ(reading.objects.count(10 + 2 * p), 1u) << c.report << " page " << p;
      EXPECT_NE(reading.objects.at(10 + 2 * p).find("/Contents " + std::to_string(11 + 2 * p)),
                String::npos);
      ASSERT_EQ(reading.streams.count(11 + 2 * p), 1u) << c.report << " page " << p;
    }
    EXPECT_NE(reading.objects.at(3).find("/Kids [" + kids + "]\n     /Count " +
                                         std::to_string(c.pages) + "\n"),
              String::npos)
        << c.report;
    EXPECT_EQ(reading.objects.size(), 5u + 2u * static_cast<unsigned>(c.pages)) << c.report;
    // The first line of each page prints at y 770, the 77th at 10.
    if (!c.lines.empty()) {
      const String& first_page = reading.streams.at(11);
      EXPECT_NE(first_page.find(" 770 Td\n(cell) Tj"), String::npos) << c.report;
      const std::size_t rows_on_first = std::min<std::size_t>(c.lines.size() - 1, 77);
      EXPECT_NE(first_page.find(" " + std::to_string(780 - 10 * rows_on_first) + " Td\n(value" +
                                std::to_string(rows_on_first) + ") Tj"),
                String::npos)
          << c.report;
    }
  }
}

TEST(report_pdf, sections_close_their_vertical_rules_at_column_lines_and_page_breaks) {
  // Section 1: rules at the left and right of one column 8 wide, lines 1 and
  // 2; the "#C" line closes it at line 3 (from y 760 up to 780, the top of
  // line 1) and opens section 2, whose three rules span line 3 alone.
  const list_String report = {"#C T 8 T ", "a", "b", "#C T 4 T 4 T ", "c# d"};
  const pdf_reading reading = read_pdf(pdf_of(report));
  ASSERT_EQ(reading.problems, list_String{});
  const String& content = reading.streams.at(11);
  const String section1 =
      "    40 760 m\n    40 780 l\n       S\n"
      "    80 760 m\n    80 780 l\n       S\n";
  const String section2 =
      "      40 750 m\n      40 760 l\n       S\n"
      "      60 750 m\n      60 760 l\n       S\n"
      "      80 750 m\n      80 760 l\n       S\n";
  EXPECT_NE(content.find("(b) Tj\n   ET\n" + section1 + "   BT"), String::npos) << content;
  EXPECT_EQ(content.substr(content.size() - section2.size()), section2) << content;

  // A page break closes the section on the page (four blanks) and the next
  // page's rules start again from its top.
  const list_String long_report = list_String{"#C T 8 T "} + rows(78, "r");
  const pdf_reading pages = read_pdf(pdf_of(long_report));
  ASSERT_EQ(pages.problems, list_String{});
  const String first_end =
      "    40 10 m\n    40 780 l\n       S\n    80 10 m\n    80 780 l\n       S\n";
  const String& first = pages.streams.at(11);
  EXPECT_EQ(first.substr(first.size() - first_end.size()), first_end);
  EXPECT_EQ(pages.streams.at(13),
            "   BT\n     /F1 7 Tf\n     45 770 Td\n(r78) Tj\n   ET\n"
            "      40 770 m\n      40 780 l\n       S\n      80 770 m\n      80 780 l\n       S\n");

  // A page column line restarts the line count: the next line prints at 780.
  const pdf_reading restarted = read_pdf(pdf_of({"#C 8 ", "a", "#P 8 ", "b"}));
  ASSERT_EQ(restarted.problems, list_String{});
  EXPECT_NE(restarted.streams.at(11).find("45 780 Td\n(b) Tj"), String::npos);
}

TEST(report_pdf, the_stream_form_writes_the_same_document_block_by_block) {
  // Over a megabyte: the stream form hands the document over in blocks and
  // must count the offsets across them.
  const list_String report = list_String{"#C T 12 T 30 T "} + rows(20000, "signal# value ");
  const String whole = pdf_of(report);
  ASSERT_GT(whole.size(), 2u << 20);
  std::ostringstream streamed;
  OFD_afficheur_filtre_impression(report.data(), static_cast<int>(report.size()))
      .imprime_pdf(streamed);
  EXPECT_TRUE(streamed.str() == whole);
  EXPECT_EQ(read_pdf(whole).problems, list_String{});
}

TEST(report_pdf, qpdf_accepts_every_document_and_pdftotext_gives_the_cells_in_order) {
  const struct {
    const char* report;
    list_String lines;
    list_String cells;  // in reading order
  } cases[] = {
      {"one page",
       {"#C T 10 T 20 T ", "alpha# beta", "#T", "gamma# delta"},
       {"alpha", "beta", "gamma", "delta"}},
      {"exactly 77 rows",
       list_String{"#C T 10 T 10 T "} + rows(77, "name# value"),
       {"name", "value1", "value40", "value77"}},
      {"78 rows",
       list_String{"#C T 10 T 10 T "} + rows(78, "name# value"),
       {"name", "value1", "value77", "value78"}},
      {"many pages",
       list_String{"#C T 10 T 10 T "} + rows(800, "row# cell"),
       {"row", "cell1", "cell77", "cell78", "cell500", "cell800"}},
      {"column and page column lines",
       {"#P T 6 T 6 T ", "a1# b1", "#T", "#C T 12 T ", "wide", "#C T 5 T 5 T ", "c1# d1", "#C 4 ",
        "e1"},
       {"a1", "b1", "wide", "c1", "d1", "e1"}},
      {"brackets, single blanks and backslashes",
       {"#C 10 10 10 ", "(paren)# (x)#  ", "a#  # b", "c:\\dir\\# \\(end\\)"},
       {"(paren)", "(x)", "a", "b", "c:\\dir\\", "\\(end\\)"}},
  };
  for (const auto& c : cases) {
    const String pdf = pdf_of(c.lines);
    EXPECT_EQ(read_pdf(pdf).problems, list_String{}) << c.report;
    const String text = check_with_consumers(pdf, c.report);
    std::size_t at = 0;
    for (const String& cell : c.cells) {
      const std::size_t found = text.find(cell, at);
      EXPECT_NE(found, String::npos)
          << c.report << ": '" << cell << "' not found after " << at << " in\n"
          << text;
      if (found != String::npos) {
        at = found + cell.size();
      }
    }
  }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

String read_file(const String& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The filters' file forms write exactly what their stream forms write, and
// write it the safe way: never through a symbolic link, never half a file,
// never onto a directory.
TEST(report_files, written_at_the_path_given) {
  const list_String report = {"#C T 8 T 8 T ", "(a)# b", "#T"};
  const OFD_afficheur_filtre_texte text(report.data(), static_cast<int>(report.size()));
  const OFD_afficheur_filtre_impression print(report.data(), static_cast<int>(report.size()));
  char pattern[] = "/tmp/zel_report_XXXXXX";
  const String directory = mkdtemp(pattern);
  const String text_path = directory + "/out.txt";
  const String pdf_path = directory + "/out.pdf";
  String reason;
  ASSERT_TRUE(text.imprime(text_path, reason)) << reason;
  ASSERT_TRUE(print.imprime_pdf(pdf_path, reason)) << reason;
  EXPECT_EQ(read_file(text_path), text.texte());
  EXPECT_EQ(read_file(pdf_path), print.pdf());
  String output;
  EXPECT_EQ(run("qpdf --check '" + pdf_path + "'", output), 0) << output;

  // A symbolic link is replaced, not written through: what it named stays
  // as it was.
  const String target = directory + "/target";
  const String link = directory + "/link.pdf";
  std::ofstream(target) << "kept";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(print.imprime_pdf(link, reason)) << reason;
  EXPECT_EQ(read_file(link), print.pdf());
  EXPECT_EQ(read_file(target), "kept");
  // A directory in the way is refused.
  reason.clear();
  EXPECT_FALSE(text.imprime(directory, reason));
  EXPECT_FALSE(reason.empty());
  // A directory that does not exist: a reason, no file.
  reason.clear();
  EXPECT_FALSE(text.imprime(directory + "/missing/out.txt", reason));
  EXPECT_FALSE(reason.empty());

  for (const String& name : {text_path, pdf_path, link, target}) std::remove(name.c_str());
  rmdir(directory.c_str());
}

}  // namespace
}  // namespace zel
