// The print filter of the paged viewer: a report (report_filters.h) as a PDF
// 1.4 document of letter-sized pages, the text in Times-Roman at 7 points, the
// pages cut as on screen (77 shown lines). Object numbers are fixed: 1 the
// catalogue, 2 the outlines, 3 the page tree, 4 the procedure set, 5 the font,
// then page p as object 10 + 2p with its content stream as object 11 + 2p;
// 6 to 9 are free. The document is assembled in memory so that every /Length
// and every cross-reference offset is the exact byte count of what is written.
#pragma once

#include <iosfwd>
#include <string_view>

#include "forms/report_filters.h"

namespace zel {

class OFD_afficheur_filtre_impression : public OFD_afficheur_filtre {
 public:
  // Points: left margin, baseline of line 0 on a PDF page, one character
  // column, one line.
  static constexpr long kLeftMargin = 40;
  static constexpr long kPdfTop = 780;
  static constexpr long kColumnStep = 5;
  static constexpr long kLineStep = 10;

  using OFD_afficheur_filtre::OFD_afficheur_filtre;

  // Writes the whole document.
  void imprime_pdf(std::ostream& out) const;
  // The same into the file at path, as OFD_afficheur_filtre_texte::imprime
  // writes one: safe mode, false with the reason when it is not written whole.
  bool imprime_pdf(const String& path, String& reason) const;
  String pdf() const;

  // Index of the last page (0 for a report of one page or none).
  int nb_pages() const;

  // The text that cell k of a row prints (the cell as report_cells cuts it):
  // the character after its "#" dropped (all cells but the first), cut to the
  // column's width, each "(", ")" and backslash escaped for a PDF string.
  // False when nothing is printed for it: it comes out as exactly one blank.
  static bool printed_cell(std::string_view cell, int k, int width, String& text);
};

}  // namespace zel
