#include "forms/report_pdf.h"

#include <cstdio>
#include <ostream>

namespace zel {

namespace {

using printer = OFD_afficheur_filtre_impression;

constexpr int kFirstPageObject = 10;

int page_object(int p) { return kFirstPageObject + 2 * p; }

String number(long n) { return std::to_string(n); }

// Object 0 heads the list of free objects, which 6 to 9 continue.
constexpr int kFreeObjects[] = {6, 7, 8, 9};

String xref_entry(long offset_or_next, int generation, char kind) {
  char entry[48];
  const int size =
      std::snprintf(entry, sizeof entry, "%010ld %05d %c \n", offset_or_next, generation, kind);
  return String(entry, static_cast<std::size_t>(size));
}

// The content streams of the pages, drawn line by line. L is the current line
// of the page (its baseline at 780 - 10 L), S the first line of the current
// table section; closing a section draws its vertical rules from S to L.
class page_painter {
 public:
  explicit page_painter(const list_String& lines) : lines_(lines) {}

  // The content of page p, whose lines run from first to end.
  String page(long first, long end, bool last_page) {
    content_.clear();
    line_ = 1;
    section_start_ = 1;
    for (long i = first; i < end; ++i) paint(lines_[static_cast<std::size_t>(i)]);
    close_section(last_page ? "      " : "    ");
    return content_;
  }

 private:
  long x_of_column(int k) const {
    return printer::kLeftMargin + printer::kColumnStep * columns_.left_of(k);
  }
  long baseline() const { return printer::kPdfTop - printer::kLineStep * line_; }
  // The top of a line's cell, where a vertical rule starts or ends.
  long top_of(long line) const {
    return printer::kPdfTop + printer::kLineStep - printer::kLineStep * line;
  }

  void paint(const String& line) {
    switch (OFD_afficheur_filtre::typeligne(line)) {
      case kReportColumns:
        close_section("    ");
        section_start_ = line_;
        columns_ = report_columns::read(line);
        break;
      case kReportPageColumns:
        line_ = 0;
        columns_ = report_columns::read(line);
        break;
      case kReportRule: {
        const String y = number(baseline());
        content_ += "    " + number(printer::kLeftMargin) + ' ' + y + " m\n";
        content_ += "    " + number(x_of_column(report_columns::kMax)) + ' ' + y + " l\n";
        content_ += "       S\n";
        ++line_;
        break;
      }
      default:
        paint_row(line);
        ++line_;
        break;
    }
  }

  void paint_row(const String& row) {
    const list_String cells = report_cells(row);
    const String y = number(baseline());
    String text;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const int column = static_cast<int>(k);
      if (!printer::printed_cell(cells, k, columns_.width_of(column), text)) continue;
      content_ += "   BT\n     /F1 7 Tf\n     ";
      content_ += number(x_of_column(column) + printer::kColumnStep) + ' ' + y + " Td\n";
      content_ += '(' + text + ") Tj\n   ET\n";
    }
  }

  void close_section(const char* indent) {
    const String from = number(top_of(line_));
    const String to = number(top_of(section_start_));
    for (int k = 0; k < report_columns::kMax; ++k) {
      if (!columns_.rule[k]) continue;
      const String x = number(x_of_column(k));
      content_ += indent + x + ' ' + from + " m\n";
      content_ += indent + x + ' ' + to + " l\n";
      content_ += "       S\n";
    }
  }

  const list_String& lines_;
  String content_;
  report_columns columns_;
  long line_ = 1;
  long section_start_ = 1;
};

// The document with the byte offset of every object as it is appended.
class pdf_document {
 public:
  explicit pdf_document(int highest_object) : offsets_(highest_object + 1, -1) {}

  void add_object(int object, const String& body) {
    offsets_[static_cast<std::size_t>(object)] = static_cast<long>(text_.size());
    text_ += number(object) + " 0 obj\n" + body + "endobj\n\n";
  }
  void append(const String& text) { text_ += text; }

  String finish() {
    const long xref = static_cast<long>(text_.size());
    const std::size_t size = offsets_.size();
    text_ += "xref\n0 " + number(static_cast<long>(size)) + '\n';
    for (std::size_t object = 0; object < size; ++object) {
      if (offsets_[object] >= 0) {
        text_ += xref_entry(offsets_[object], 0, 'n');
      } else {
        text_ += xref_entry(next_free(object), object == 0 ? 65535 : 0, 'f');
      }
    }
    text_ +=
        "trailer\n  << /Size " + number(static_cast<long>(size)) + "\n     /Root 1 0 R\n  >>\n";
    text_ += "startxref\n" + number(xref) + "\n%%EOF\n";
    return std::move(text_);
  }

 private:
  long next_free(std::size_t object) const {
    for (std::size_t next = object + 1; next < offsets_.size(); ++next) {
      if (offsets_[next] < 0) return static_cast<long>(next);
    }
    return 0;
  }

  String text_;
  std::vector<long> offsets_;
};

}  // namespace

bool OFD_afficheur_filtre_impression::printed_cell(const list_String& cells, std::size_t k,
                                                   int width, String& text) {
  text.clear();
  const String& cell = cells[k];
  // On paper the cells after the first start two characters after their "#".
  const std::size_t start = k == 0 ? 0 : 1;
  if (start >= cell.size() || width <= 0) return true;
  for (char c : cell.substr(start, static_cast<std::size_t>(width))) {
    if (c == '(' || c == ')') continue;
    // A backslash would escape what follows it, the closing bracket included.
    if (c == '\\') text += '\\';
    text += c;
  }
  return text != " ";
}

int OFD_afficheur_filtre_impression::nb_pages() const {
  return report_pagination(*lines_).last_page();
}

String OFD_afficheur_filtre_impression::pdf() const {
  const report_pagination pages(*lines_);
  const int page_count = pages.last_page() + 1;
  pdf_document document(page_object(page_count - 1) + 1);
  document.append("%PDF-1.4\n");
  document.add_object(1, "  << /Type /Catalog\n     /Outlines 2 0 R\n     /Pages 3 0 R\n  >>\n");
  document.add_object(2, "  << /Type /Outlines\n     /Count 0\n  >>\n");
  String kids;
  for (int p = 0; p < page_count; ++p) kids += number(page_object(p)) + " 0 R\n         ";
  document.add_object(3, "  << /Type /Pages\n     /Kids [" + kids + "]\n     /Count " +
                             number(page_count) + "\n  >>\n");
  document.add_object(4, "   [/PDF /Text]\n");
  document.add_object(5,
                      "  << /Type /Font\n     /Subtype /Type1\n     /Name /F1\n"
                      "     /BaseFont /Times-Roman\n     /Encoding /WinAnsiEncoding\n  >>\n");
  page_painter painter(*lines_);
  for (int p = 0; p < page_count; ++p) {
    const int object = page_object(p);
    document.add_object(object,
                        "  << /Type /Page\n     /Parent 3 0 R\n"
                        "     /MediaBox [0 0 612 792]\n     /Contents " +
                            number(object + 1) +
                            " 0 R\n     /Resources << /ProcSet 4 0 R\n"
                            "                   /Font << /F1 5 0 R >>\n"
                            "                >>\n  >>\n");
    const String content = painter.page(pages.first_line[static_cast<std::size_t>(p)],
                                        pages.end_line(*lines_, p), p + 1 == page_count);
    document.add_object(object + 1, "  << /Length " + number(static_cast<long>(content.size())) +
                                        " >>\nstream\n" + content + "endstream\n");
  }
  return document.finish();
}

void OFD_afficheur_filtre_impression::imprime_pdf(std::ostream& out) const { out << pdf(); }

}  // namespace zel
