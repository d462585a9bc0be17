// The report viewer's filters on a long report: pagination, one screen page,
// the text file and the PDF document (streamed, and held whole as the viewer
// writes it). Prints the time of each, the sizes and the peak resident memory.
// Nothing is asserted.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "forms/report_filters.h"
#include "forms/report_pdf.h"
#include "measure.h"

using bench::peak_rss_mb;
using bench::stopwatch;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <rows>\n", argv[0]);
    return 2;
  }
  const long rows = std::atol(argv[1]);
  auto lines = std::make_shared<zel::list_String>();
  lines->reserve(static_cast<std::size_t>(rows) + rows / 50 + 2);
  lines->push_back("#C T 12 T 30 T 10 T ");
  for (long i = 0; i < rows; ++i) {
    if (i % 50 == 49) lines->push_back("#T");
    lines->push_back("signal" + std::to_string(i) + "# value (of) the signal# " +
                     std::to_string(i % 7));
  }
  const zel::OFD_afficheur_filtre::shared_lines shared = lines;

  stopwatch watch;
  zel::OFD_afficheur_filtre_affichage display(shared);
  const double paginate = watch.wall();

  watch = stopwatch();
  const std::string page = display.visu_page(display.nb_pages() / 2);
  const double one_page = watch.wall();

  watch = stopwatch();
  const std::string text = zel::OFD_afficheur_filtre_texte(shared).texte();
  const double text_file = watch.wall();

  const zel::OFD_afficheur_filtre_impression printer(shared);
  watch = stopwatch();
  std::ofstream sink("/dev/null", std::ios::binary);
  printer.imprime_pdf(sink);
  const double pdf_streamed = watch.wall();

  watch = stopwatch();
  const std::string pdf = printer.pdf();
  const double pdf_whole = watch.wall();

  std::printf(
      "rows %ld: %d pages; paginate %.3f s, one page %.6f s, text %.3f s (%zu bytes), "
      "pdf streamed %.3f s, pdf whole %.3f s (%zu bytes); peak %ld MB\n",
      rows, display.nb_pages() + 1, paginate, one_page, text_file, text.size(), pdf_streamed,
      pdf_whole, pdf.size(), peak_rss_mb());
  return 0;
}
