/*
 * Loads an automaton, turns it into report lines and a title, and sends them either to the viewer
 * or to the text and PDF filters. The viewer is used only when neither output is named. The two
 * outputs are independent: each goes through write_one, which picks the stream or the file form
 * and reports its own failure, and one failure is enough to make the status 1.
 */
#include "cli/report.h"

#include <ostream>

#include "cli/loading.h"
#include "forms/afficheur.h"
#include "forms/display.h"
#include "forms/report_filters.h"
#include "forms/report_pdf.h"
#include "model/automaton_report.h"

namespace zel::cli {

namespace {

constexpr const char* kStandardOutputName = "-";

// Writes one output through its filter: the stream form for "-", the file
// form otherwise. False after telling why on err.
template <class ToStream, class ToFile>
bool write_one(const String& path, std::ostream& out, std::ostream& err, ToStream to_stream,
               ToFile to_file) {
  if (path == kStandardOutputName) {
    to_stream(out);
    // Flushing first brings out a write error still hidden in the buffer, so the test of the
    // stream covers the whole report.
    out.flush();
    if (out) return true;
    err << "zel: error: cannot write the report on standard output\n";
    return false;
  }
  String reason;
  if (to_file(path, reason)) return true;
  err << "zel: error: cannot write " << path << ": " << reason << '\n';
  return false;
}

}  // namespace

int run_report(const String& file, const String& pdf, const String& text, std::ostream& out,
               std::ostream& err) {
  const bool window = pdf.empty() && text.empty();
  // Tested before the load, so a run that could show nothing does not read the file first.
  if (window && !display_available()) {
    err << "zel: error: report needs a display (set DISPLAY) to show the report; --text OUT or "
           "--pdf OUT write it without one\n";
    return 2;
  }
  loaded_automaton loaded = load_automaton_quietly(file, err);
  if (!loaded.automaton) return 2;
  // One list of lines serves the viewer and both filters, so the outputs have the same content.
  const list_String lines = automaton_report(*loaded.automaton);
  const String title = automaton_report_title(*loaded.automaton);
  if (window) {
    OFD_afficheur viewer(nullptr, true);
    viewer.activation(lines, title, "");
    return 0;
  }
  const int count = static_cast<int>(lines.size());
  bool written = true;
  if (!text.empty()) {
    const OFD_afficheur_filtre_texte filter(lines.data(), count);
    // write_one stands to the left of &&, so the output is attempted whatever written already
    // holds.
    written = write_one(
                  text, out, err, [&](std::ostream& o) { filter.imprime(o); },
                  [&](const String& p, String& r) { return filter.imprime(p, r); }) &&
              written;
  }
  if (!pdf.empty()) {
    const OFD_afficheur_filtre_impression filter(lines.data(), count);
    // Put after written in the &&, this call would be skipped once the text output had failed.
    written = write_one(
                  pdf, out, err, [&](std::ostream& o) { filter.imprime_pdf(o); },
                  [&](const String& p, String& r) { return filter.imprime_pdf(p, r); }) &&
              written;
  }
  return written ? 0 : 1;
}

}  // namespace zel::cli
