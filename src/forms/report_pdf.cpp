#include "forms/report_pdf.h"

#include <charconv>
#include <functional>
#include <ostream>

namespace zel {

namespace {

using printer = OFD_afficheur_filtre_impression;

constexpr int kFirstPageObject = 10;

int page_object(int p) { return kFirstPageObject + 2 * p; }

// Appends the decimal text of n: reports of a million lines write millions of
// numbers, which must not cost a string each.
void append_number(String& out, long n) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, end.ptr);
}

// Appends n in width digits, zeros first (the cross-reference table's form).
void append_padded(String& out, long n, std::size_t width) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  const auto size = static_cast<std::size_t>(end.ptr - digits);
  if (size < width) out.append(width - size, '0');
  out.append(digits, end.ptr);
}

// The content streams of the pages, drawn line by line. L is the current line
// of the page (its baseline at 780 - 10 L), S the first line of the current
// table section; closing a section draws its vertical rules from S to L. The
// columns and the section carry over from one page to the next.
class page_painter {
 public:
  explicit page_painter(const list_String& lines) : lines_(lines) {}

  // The content of the page whose lines run from first to end.
  const String& page(long first, long end, bool last_page) {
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
      case kReportRule:
        stroke("    ", printer::kLeftMargin, baseline(), x_of_column(report_columns::kMax),
               baseline());
        ++line_;
        break;
      default:
        paint_row(line);
        ++line_;
        break;
    }
  }

  // "x1 y1 m", "x2 y2 l", "S": a line from (x1, y1) to (x2, y2).
  void stroke(const char* indent, long x1, long y1, long x2, long y2) {
    content_ += indent;
    append_number(content_, x1);
    content_ += ' ';
    append_number(content_, y1);
    content_ += " m\n";
    content_ += indent;
    append_number(content_, x2);
    content_ += ' ';
    append_number(content_, y2);
    content_ += " l\n       S\n";
  }

  void paint_row(const String& row) {
    const long y = baseline();
    std::size_t start = 0;
    for (int k = 0;; ++k) {
      const std::size_t hash = row.find('#', start);
      const std::size_t end = hash == String::npos ? row.size() : hash;
      const std::string_view cell(row.data() + start, end - start);
      if (printer::printed_cell(cell, k, columns_.width_of(k), text_)) {
        content_ += "   BT\n     /F1 7 Tf\n     ";
        append_number(content_, x_of_column(k) + printer::kColumnStep);
        content_ += ' ';
        append_number(content_, y);
        content_ += " Td\n(";
        content_ += text_;
        content_ += ") Tj\n   ET\n";
      }
      if (hash == String::npos) return;
      start = hash + 1;
    }
  }

  void close_section(const char* indent) {
    for (int k = 0; k < report_columns::kMax; ++k) {
      if (!columns_.rule[k]) continue;
      stroke(indent, x_of_column(k), top_of(line_), x_of_column(k), top_of(section_start_));
    }
  }

  const list_String& lines_;
  String content_;
  String text_;  // the text of the cell being printed
  report_columns columns_;
  long line_ = 1;
  long section_start_ = 1;
};

// The document, handed to its sink a block at a time (so that a long report is
// never held whole when it goes to a stream), with the byte offset of every
// object counted as it is appended.
class pdf_document {
 public:
  using sink = std::function<void(const String&)>;

  pdf_document(int highest_object, sink out)
      : offsets_(static_cast<std::size_t>(highest_object) + 1, -1), out_(std::move(out)) {}

  void add_object(int object, const char* body) {
    open(object);
    text_ += body;
    text_ += "endobj\n\n";
    flush_when_full();
  }
  void add_object(int object, const String& body) { add_object(object, body.c_str()); }

  void add_stream(int object, const String& content) {
    open(object);
    text_ += "  << /Length ";
    append_number(text_, static_cast<long>(content.size()));
    text_ += " >>\nstream\n";
    text_ += content;
    text_ += "endstream\nendobj\n\n";
    flush_when_full();
  }

  void append(const char* text) { text_ += text; }

  // The cross-reference table, the trailer and the end; everything is handed
  // to the sink.
  void finish() {
    const long xref = offset();
    const auto size = static_cast<long>(offsets_.size());
    text_ += "xref\n0 ";
    append_number(text_, size);
    text_ += '\n';
    // Object 0 heads the chain of free objects, which 6 to 9 continue.
    for (std::size_t object = 0; object < offsets_.size(); ++object) {
      const bool used = offsets_[object] >= 0;
      append_padded(text_, used ? offsets_[object] : next_free(object), 10);
      text_ += object == 0 ? " 65535 " : " 00000 ";
      text_ += used ? "n \n" : "f \n";
      flush_when_full();
    }
    text_ += "trailer\n  << /Size ";
    append_number(text_, size);
    text_ += "\n     /Root 1 0 R\n  >>\nstartxref\n";
    append_number(text_, xref);
    text_ += "\n%%EOF\n";
    flush();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;

  long offset() const { return handed_ + static_cast<long>(text_.size()); }

  void open(int object) {
    offsets_[static_cast<std::size_t>(object)] = offset();
    append_number(text_, object);
    text_ += " 0 obj\n";
  }

  void flush_when_full() {
    if (text_.size() >= kBlock) flush();
  }
  void flush() {
    out_(text_);
    handed_ += static_cast<long>(text_.size());
    text_.clear();
  }

  long next_free(std::size_t object) const {
    for (std::size_t next = object + 1; next < offsets_.size(); ++next) {
      if (offsets_[next] < 0) return static_cast<long>(next);
    }
    return 0;
  }

  std::vector<long> offsets_;
  sink out_;
  String text_;  // what is not handed to the sink yet
  long handed_ = 0;
};

void write_pdf(const list_String& lines, const pdf_document::sink& out) {
  const report_pagination pages(lines);
  const int page_count = pages.last_page() + 1;
  pdf_document document(page_object(page_count - 1) + 1, out);
  document.append("%PDF-1.4\n");
  document.add_object(1, "  << /Type /Catalog\n     /Outlines 2 0 R\n     /Pages 3 0 R\n  >>\n");
  document.add_object(2, "  << /Type /Outlines\n     /Count 0\n  >>\n");
  String tree = "  << /Type /Pages\n     /Kids [";
  for (int p = 0; p < page_count; ++p) {
    append_number(tree, page_object(p));
    tree += " 0 R\n         ";
  }
  tree += "]\n     /Count ";
  append_number(tree, page_count);
  tree += "\n  >>\n";
  document.add_object(3, tree);
  document.add_object(4, "   [/PDF /Text]\n");
  document.add_object(5,
                      "  << /Type /Font\n     /Subtype /Type1\n     /Name /F1\n"
                      "     /BaseFont /Times-Roman\n     /Encoding /WinAnsiEncoding\n  >>\n");
  page_painter painter(lines);
  String page;
  for (int p = 0; p < page_count; ++p) {
    const int object = page_object(p);
    page = "  << /Type /Page\n     /Parent 3 0 R\n     /MediaBox [0 0 612 792]\n     /Contents ";
    append_number(page, object + 1);
    page +=
        " 0 R\n     /Resources << /ProcSet 4 0 R\n                   /Font << /F1 5 0 R >>\n"
        "                >>\n  >>\n";
    document.add_object(object, page);
    document.add_stream(object + 1, painter.page(pages.first_line[static_cast<std::size_t>(p)],
                                                 pages.end_line(lines, p), p + 1 == page_count));
  }
  document.finish();
}

}  // namespace

bool OFD_afficheur_filtre_impression::printed_cell(std::string_view cell, int k, int width,
                                                   String& text) {
  text.clear();
  // On paper the cells after the first start two characters after their "#".
  const std::size_t start = k == 0 ? 0 : 1;
  if (start >= cell.size() || width <= 0) return true;
  for (char c : cell.substr(start, static_cast<std::size_t>(width))) {
    // Brackets and backslashes are escaped: a bare one would end the string
    // early or escape what follows it, and dropping brackets would change
    // what a receptivity such as "(a or b) and c" says.
    if (c == '(' || c == ')' || c == '\\') text += '\\';
    text += c;
  }
  return text != " ";
}

int OFD_afficheur_filtre_impression::nb_pages() const {
  return report_pagination(*lines_).last_page();
}

bool OFD_afficheur_filtre_impression::imprime_pdf(const String& path, String& reason) const {
  return write_report_file(
      path, [this](std::ostream& out) { imprime_pdf(out); }, reason);
}

String OFD_afficheur_filtre_impression::pdf() const {
  String document;
  write_pdf(*lines_, [&](const String& block) { document += block; });
  return document;
}

void OFD_afficheur_filtre_impression::imprime_pdf(std::ostream& out) const {
  write_pdf(*lines_, [&](const String& block) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  });
}

}  // namespace zel
