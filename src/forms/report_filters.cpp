/*
 * Turns report lines into screen pages, a plain text file and lines for the browser. One pass over
 * the report notes where each page begins and which columns hold there, so a page can later be
 * drawn without reading those before it. Drawing a page loads that snapshot into the filter's
 * current columns, then renders line by line, with column lines changing them on the way. The text
 * filter needs neither pages nor columns and streams the shared lines straight out. Browser
 * splitting works on page text already rendered, prefix included.
 */
#include "forms/report_filters.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "util/block_writer.h"

namespace zel {

namespace {

constexpr std::size_t kBrowserLineLength = 161;
constexpr std::size_t kTextRuleLength = 55;

bool is_shown(int kind) { return kind == kReportRow || kind == kReportRule; }

}  // namespace

// ---------------------------------------------------------------- columns

report_columns report_columns::read(const String& line) {
  // For "#C10 T20 " the first blank stores width 10, "T" then marks rule[1] because one column is
  // complete, and the next blank stores 20, giving two columns.
  report_columns columns;
  long number = 0;
  for (char c : line) {
    if (c >= '0' && c <= '9') {
      // Capping at every digit, not at the end, keeps a long run of digits from overflowing the
      // number.
      number = std::min<long>(number * 10 + (c - '0'), kMaxWidth);
    } else if (c == ' ') {
      if (number != 0 && columns.count < kMax) columns.width[columns.count++] = number;
      number = 0;
    } else if (c == 'T') {
      if (columns.count < kMax) columns.rule[columns.count] = true;
    }
  }
  return columns;
}

long report_columns::left_of(int k) const {
  long left = 0;
  for (int i = 0; i < k && i < count; ++i) left += width[i];
  return left;
}

// All slots are compared, not just the first count, because the right edge's rule mark sits at
// index count.
bool report_columns::operator==(const report_columns& other) const {
  return count == other.count && std::equal(width, width + kMax, other.width) &&
         std::equal(rule, rule + kMax, other.rule);
}

list_String report_cells(const String& row) {
  list_String cells;
  String::size_type start = 0;
  for (;;) {
    const String::size_type hash = row.find('#', start);
    if (hash == String::npos) {
      // The rest is pushed even when empty, so "a##" gives "a" and two empty cells, and an empty
      // row gives one.
      cells.push_back(row.substr(start));
      return cells;
    }
    cells.push_back(row.substr(start, hash - start));
    start = hash + 1;
  }
}

// ---------------------------------------------------------------- pagination

report_pagination::report_pagination(const list_String& lines) {
  report_columns columns;
  // Page 0 is recorded before any line is read, so even an empty report has a valid entry.
  first_line.push_back(0);
  columns_at_start.push_back(columns);
  int shown = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int kind = OFD_afficheur_filtre::typeligne(lines[i]);
    // The test comes before the line is counted or its columns read. A column line after 77 rows
    // thus opens the next page, whose snapshot holds the older columns until drawing reads that
    // line again. A report of exactly 77 rows gets no second page.
    if (shown == kShownLinesPerPage) {
      first_line.push_back(static_cast<long>(i));
      columns_at_start.push_back(columns);
      shown = 0;
    }
    if (is_shown(kind)) {
      ++shown;
    } else {
      columns = report_columns::read(lines[i]);
    }
  }
}

long report_pagination::end_line(const list_String& lines, int p) const {
  if (p + 1 < static_cast<int>(first_line.size())) return first_line[p + 1];
  return static_cast<long>(lines.size());
}

// ---------------------------------------------------------------- filters

OFD_afficheur_filtre::OFD_afficheur_filtre(shared_lines lines)
    : lines_(lines ? std::move(lines) : std::make_shared<const list_String>()) {}

OFD_afficheur_filtre::OFD_afficheur_filtre(const String* lines, int count)
    : lines_(std::make_shared<const list_String>(
          lines != nullptr && count > 0 ? list_String(lines, lines + count) : list_String())) {}

int OFD_afficheur_filtre::typeligne(const String& line) {
  if (line.size() < 2 || line[0] != '#') return kReportRow;
  switch (line[1]) {
    case 'C':
      return kReportColumns;
    case 'P':
      return kReportPageColumns;
    case 'T':
      return kReportRule;
    default:
      return kReportRow;
  }
}

// The base is built first, so the pagination must read lines_, as the argument has been moved from
// by then.
OFD_afficheur_filtre_affichage::OFD_afficheur_filtre_affichage(shared_lines lines)
    : OFD_afficheur_filtre(std::move(lines)), pagination_(*lines_) {}

OFD_afficheur_filtre_affichage::OFD_afficheur_filtre_affichage(const String* lines, int count)
    : OFD_afficheur_filtre(lines, count), pagination_(*lines_) {}

// The result depends on the column line last passed in or the page last drawn, so lines must come
// in report order.
String OFD_afficheur_filtre_affichage::visu_ligne(const String& line) {
  switch (typeligne(line)) {
    case kReportColumns:
    case kReportPageColumns:
      columns_ = report_columns::read(line);
      return String();
    case kReportRule:
      return kPrefix + String(static_cast<std::size_t>(columns_.total_width()), '-');
    default:
      break;
  }
  String shown = kPrefix;
  const list_String cells = report_cells(line);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const auto width = static_cast<std::size_t>(columns_.width_of(static_cast<int>(k)));
    const String& cell = cells[k];
    // With widths 5 and 3, "ab#cdefg" gives "ab", three blanks, then "cde". A cell beyond the
    // defined columns has width 0 and vanishes.
    shown.append(cell, 0, width);
    const bool followed_by_hash = k + 1 < cells.size();
    if (followed_by_hash && cell.size() < width) shown.append(width - cell.size(), ' ');
  }
  return shown;
}

String OFD_afficheur_filtre_affichage::visu_page(int p) {
  // The last page's own index is valid, hence ">" and not ">=".
  if (p < 0 || p > nb_pages()) return String();
  columns_ = pagination_.columns_at_start[static_cast<std::size_t>(p)];
  String text;
  const long end = pagination_.end_line(*lines_, p);
  for (long i = pagination_.first_line[static_cast<std::size_t>(p)]; i < end; ++i) {
    text += visu_ligne((*lines_)[static_cast<std::size_t>(i)]);
    text += '\n';
  }
  return text;
}

void OFD_afficheur_filtre_texte::imprime(std::ostream& out) const {
  const String rule(kTextRuleLength, '-');
  for (const String& line : *lines_) {
    const String& shown = typeligne(line) == kReportRow ? line : rule;
    out.write(shown.data(), static_cast<std::streamsize>(shown.size()));
    out.put('\n');
  }
}

bool OFD_afficheur_filtre_texte::imprime(const String& path, String& reason) const {
  return write_report_file(
      path, [this](std::ostream& out) { imprime(out); }, reason);
}

bool write_report_file(const String& path, const std::function<void(std::ostream&)>& write,
                       String& reason) {
  block_writer file;
  if (!file.open(path, write_options::safe(), &reason)) return false;
  write(file.stream());
  return file.close(&reason);
}

String OFD_afficheur_filtre_texte::texte() const {
  std::ostringstream text;
  imprime(text);
  return text.str();
}

// ---------------------------------------------------------------- browser lines

list_String browser_lines_of(const String& display_line) {
  if (display_line.size() <= kBrowserLineLength) return {display_line};
  const String prefix = OFD_afficheur_filtre_affichage::kPrefix;
  const bool prefixed = display_line.compare(0, prefix.size(), prefix) == 0;
  const String continuation = prefixed ? prefix : String();
  // The repeated prefix counts towards the limit: its 7 characters leave 154 for text, so a
  // prefixed line of 400 characters becomes lines of 161, 161 and 92.
  const std::size_t piece = kBrowserLineLength - continuation.size();
  list_String lines{display_line.substr(0, kBrowserLineLength)};
  for (std::size_t start = kBrowserLineLength; start < display_line.size(); start += piece) {
    lines.push_back(continuation + display_line.substr(start, piece));
  }
  return lines;
}

list_String browser_lines_of_page(const String& page_text) {
  list_String lines;
  String::size_type start = 0;
  while (start < page_text.size()) {
    String::size_type end = page_text.find('\n', start);
    if (end == String::npos) end = page_text.size();
    // An empty line still yields one browser line, which keeps the blank lines left by column
    // lines.
    for (String& line : browser_lines_of(page_text.substr(start, end - start))) {
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace zel
