/*
 * Builds the report as a list of text lines by running five sections in order: heading,
 * declarations, states, transitions and determinism test. A section does not format lines itself:
 * it hands headings, a row count and a row function to the table class, which measures the
 * columns, then wraps and writes the cells. The row functions read the automaton through
 * references, so a table is written in the same expression that creates it and the automaton must
 * not change meanwhile. The sections share no state but the growing list of lines. Identifiers
 * that lie outside their table are shown as text instead of being looked up.
 */
#include "model/automaton_report.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "model/container.h"
#include "model/number_format.h"

namespace zel {

namespace {

// A column may give way down to this width, never below.
constexpr int kNarrowestColumn = 8;

// Indexed by model number, 0 to 3; the range test in model_name must follow the length of this
// array.
const char* const kModelNames[] = {
    "basic_model:", "par_automata_model:", "light_esterel_model:", "synccharts_model:"};

// The cell's text as the notation can hold it.
String cell_text(const String& text) {
  // Characters are replaced one for one, so the length stays the same and the widths that measure
  // took from the raw cells still hold.
  String cell = text;
  // The test for control characters compares unsigned values: where char is signed, bytes from
  // 0x80 up would otherwise count as negative and turn into blanks.
  for (char& c : cell) {
    if (c == '#') {
      c = '?';
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      c = ' ';
    }
  }
  return cell;
}

// The pieces of text, each at most width characters: cut at the last blank
// that fits, or hard when a word is longer than the width. The blanks at a
// cut are dropped. At least one piece, empty for an empty text.
list_String wrapped(const String& text, std::size_t width) {
  // The width must be at least 1, or a cut would not advance. With width 5, "alpha beta" gives
  // "alpha" and "beta".
  list_String pieces;
  std::size_t at = 0;
  while (text.size() - at > width) {
    // The search starts one past the last character that fits: a blank at that place means the
    // word before it fills the width exactly.
    std::size_t cut = text.rfind(' ', at + width);
    // A blank at or before the start of the piece is no use: cutting there would give an empty
    // piece or go backwards, and the loop would not end.
    if (cut == String::npos || cut <= at) cut = at + width;
    pieces.push_back(text.substr(at, cut - at));
    at = cut;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  // Text that ended in blanks at the last cut leaves nothing here, so no empty piece is added for
  // it.
  if (at < text.size() || pieces.empty()) pieces.push_back(text.substr(at));
  return pieces;
}

// A table: its heading row and its rows, given one at a time by a function
// that is called twice for each row (once to measure, once to write), so that
// a table of a million rows is never held in memory.
class table {
 public:
  using row_source = std::function<void(long, list_String&)>;

  table(list_String headings, long rows, row_source source)
      : headings_(std::move(headings)), rows_(rows), source_(std::move(source)) {}

  // Measuring comes first because both the "#C" line and the wrapping in put_row depend on the
  // widths. Widths 11 and 6 give "#C T 11 T 6 T ".
  void write(list_String& lines) {
    measure();
    String columns = "#C T ";
    for (int w : widths_) columns += std::to_string(w) + " T ";
    lines.push_back(columns);
    put_row(headings_, lines);
    lines.push_back("#T");
    list_String cells;
    for (long i = 0; i < rows_; ++i) {
      // The same list serves each row, and a row function may append to it, so it has to be
      // emptied first.
      cells.clear();
      source_(i, cells);
      for (String& cell : cells) cell = cell_text(cell);
      put_row(cells, lines);
    }
    lines.push_back("#T");
  }

 private:
  // The room for text in column k: its width less the blank after its "#"
  // (all but the first) and the blank that keeps it off the next column.
  std::size_t room(std::size_t k) const {
    // This is at least 1 as long as the column's heading is not empty, which wrapped relies on.
    return static_cast<std::size_t>(widths_[k]) - (k > 0 ? 2 : 1);
  }

  // Finds the longest raw text in each column, headings included, and turns it into a width. Cells
  // beyond the number of headings are ignored, here and in put_row.
  void measure() {
    std::vector<std::size_t> longest(headings_.size(), 0);
    auto take = [&](const list_String& cells) {
      for (std::size_t k = 0; k < cells.size() && k < longest.size(); ++k)
        longest[k] = std::max(longest[k], cells[k].size());
    };
    take(headings_);
    list_String cells;
    for (long i = 0; i < rows_; ++i) {
      cells.clear();
      source_(i, cells);
      take(cells);
    }
    widths_.clear();
    long total = 0;
    for (std::size_t k = 0; k < longest.size(); ++k) {
      // A longest text of 10 characters asks for 11 in the first column and 12 in a later one.
      const std::size_t wanted = longest[k] + (k > 0 ? 2 : 1);
      // Capping before the conversion keeps a huge cell from overflowing the int and from making
      // the loop below shrink it step by step.
      widths_.push_back(static_cast<int>(std::min<std::size_t>(wanted, kReportWidth)));
      total += widths_.back();
    }
    // The widest column gives way, one character at a time, until the table fits.
    while (total > kReportWidth) {
      // Among equals the first is taken, so equally wide columns shrink in turn: 60, 60 and 10
      // become 50, 50 and 10.
      auto widest = std::max_element(widths_.begin(), widths_.end());
      // The largest table here has seven columns, 56 characters at this floor, so the total can
      // always come down to the report width.
      if (*widest <= kNarrowestColumn) break;
      --*widest;
      --total;
    }
  }

  // Writes one table row as as many lines as its tallest cell has pieces. Cells "a", "b" and "d",
  // where the second continues with "c", give "a# b# d" and then " # c".
  void put_row(const list_String& cells, list_String& lines) const {
    std::vector<list_String> pieces;
    std::size_t height = 1;
    for (std::size_t k = 0; k < cells.size() && k < widths_.size(); ++k) {
      pieces.push_back(wrapped(cells[k], room(k)));
      height = std::max(height, pieces.back().size());
    }
    for (std::size_t line = 0; line < height; ++line) {
      // The last cell with text on this line: the row ends there.
      std::size_t last = 0;
      // Scanning by line lets a continuation line stop early, without separators for the finished
      // cells to its right.
      for (std::size_t k = 0; k < pieces.size(); ++k)
        if (line < pieces[k].size() && !pieces[k][line].empty()) last = k;
      String row;
      for (std::size_t k = 0; k <= last && k < pieces.size(); ++k) {
        const String piece = line < pieces[k].size() ? pieces[k][line] : String();
        if (k > 0) row += "# ";
        // An empty first cell is a blank: the row must not start with "#".
        row += piece.empty() && (k == 0 || k < last) ? String(" ") : piece;
      }
      lines.push_back(row);
    }
  }

  list_String headings_;
  long rows_;
  row_source source_;
  // Empty until measure fills it, with one width per heading.
  std::vector<int> widths_;
};

// A table of one column: one row per text, each wrapped.
void put_text_table(const String& heading, const list_String& texts, list_String& lines) {
  // A single column is capped at the report width, so texts wrap at 109 characters, one being kept
  // for the blank.
  table({heading}, static_cast<long>(texts.size()), [&](long i, list_String& cells) {
    cells.push_back(texts[static_cast<std::size_t>(i)]);
  }).write(lines);
}

// Numbers other than -1 to 3 are shown as they are, so an unexpected model remains visible in the
// report.
String model_name(int model) {
  if (model >= 0 && model <= 3) return kModelNames[model];
  if (model == -1) return "undefined";
  return std::to_string(model);
}

String number(double value) {
  String text;
  append_double(text, value);
  return text;
}

// An identifier that names no state gives "-", so a transition lacking one of its ends still fills
// its cell; an unnamed state 4 gives "[4]".
String state_name(const zel_tpen_fichier& automaton, int i) {
  if (i < 0 || i >= automaton.nbr_etats()) return "-";
  const String name = automaton.ma_table_etats()[i].mon_nom();
  return name.empty() ? "[" + std::to_string(i) + "]" : name;
}

// Works on whatever list of action numbers a state or a transition holds. A number outside the
// action table is kept as "[9]", so a dangling reference shows.
template <typename List>
String action_names(const zel_tpen_fichier& automaton, const List& actions) {
  String text;
  for (int id : actions) {
    if (!text.empty()) text += ", ";
    text += id >= 0 && id < automaton.nbr_actions() ? automaton.ma_table_actions()[id]
                                                    : "[" + std::to_string(id) + "]";
  }
  return text;
}

// ---------------------------------------------------------------- sections

void put_heading(const zel_tpen_fichier& a, list_String& lines) {
  // Initial transitions are part of the transition total as well; this count is given beside it.
  int initial = 0;
  for (int t = 0; t < a.nbr_transitions(); ++t)
    if (a.ma_table_transitions()[t].est_initiale()) ++initial;
  put_text_table(
      automaton_report_title(a),
      {"model: " + model_name(a.mon_modele()),
       std::to_string(a.nbr_etats()) + " states, " + std::to_string(a.nbr_transitions()) +
           " transitions (" + std::to_string(initial) + " initial), " +
           std::to_string(a.nbr_inputs()) + " inputs, " + std::to_string(a.nbr_outputs()) +
           " outputs, " + std::to_string(a.nbr_actions()) + " actions"},
      lines);
}

void put_declarations(const zel_tpen_fichier& a, list_String& lines) {
  struct declaration {
    String kind, name, details;
  };
  // The rows come from many tables with different fields, so they are gathered first; the table
  // can then ask for row i directly, twice.
  std::vector<declaration> rows;
  for (int i = 0; i < a.nbr_types(); ++i) rows.push_back({"type", a.ma_table_types()[i], ""});
  auto signals = [&](const char* kind, const zel_declaration_variables* table, int count) {
    for (int i = 0; i < count; ++i) rows.push_back({kind, table[i].nom(), table[i].typev()});
  };
  signals("input", a.ma_table_inputs(), a.nbr_inputs());
  signals("sensor", a.ma_table_sensors(), a.nbr_sensors());
  signals("output", a.ma_table_outputs(), a.nbr_outputs());
  signals("local", a.ma_table_locals(), a.nbr_locals());
  signals("variable", a.ma_table_variables(), a.nbr_variables());
  for (int i = 0; i < a.nbr_constants(); ++i) {
    const zel_declaration_constants& c = a.ma_table_constants()[i];
    String details = c.typev();
    // Just the value at index 0 is shown, and the equals sign is left out when it is empty.
    if (!c.value(0).empty()) details += " = " + c.value(0);
    rows.push_back({"constant", c.name(), details});
  }
  for (int i = 0; i < a.nbr_functions(); ++i) {
    const zel_declaration_functions& f = a.ma_table_functions()[i];
    String arguments;
    // The separator goes in front of each type but the first: a result "int" with arguments "int"
    // and "bool" reads "int of (int, bool)".
    for (const String& type : f.arguments()) arguments += (arguments.empty() ? "" : ", ") + type;
    rows.push_back({"function", f.name(), f.result() + " of (" + arguments + ")"});
  }
  for (int i = 0; i < a.nbr_progs_externes(); ++i) {
    const zel_declaration_progs& p = a.ma_table_progs_externes()[i];
    rows.push_back({"program", p.nom_module(), "file " + p.nom_fichier() + " in " + p.chemin()});
  }
  for (int i = 0; i < a.nbr_pres(); ++i) {
    const zel_declaration_pres& p = a.ma_table_pres()[i];
    rows.push_back({"pre", p.prename(), "of " + p.actualname() + ", initially " + p.initialname()});
  }
  for (int i = 0; i < a.nbr_actions(); ++i) rows.push_back({"action", a.ma_table_actions()[i], ""});
  // An automaton without declarations still gets a row, so the table is not left with its headings
  // alone.
  if (rows.empty()) rows.push_back({"none", "", ""});
  table({"declaration", "name", "type"}, static_cast<long>(rows.size()),
        [&](long i, list_String& cells) {
          const declaration& d = rows[static_cast<std::size_t>(i)];
          cells = {d.kind, d.name, d.details};
        })
      .write(lines);
}

void put_states(const zel_tpen_fichier& a, list_String& lines) {
  // The headings must be settled before the table is made, so a first pass over the states decides
  // whether the run column is needed.
  bool runs = false;
  for (int i = 0; i < a.nbr_etats(); ++i)
    runs = runs || a.ma_table_etats()[i].mon_ident_run() != -1;
  list_String headings = {"state", "name", "kind", "x", "y", "actions"};
  if (runs) headings.push_back("run");
  table(headings, a.nbr_etats(), [&](long i, list_String& cells) {
    const zel_tpen_etat& s = a.ma_table_etats()[i];
    cells = {std::to_string(i),
             state_name(a, static_cast<int>(i)),
             s.mon_type() == zel_tpen_etat::kFinal ? "final" : "normal",
             number(s.ma_posx()),
             number(s.ma_posy()),
             action_names(a, s.actions())};
    // Stops at six cells to match the headings when there is no run column.
    if (!runs) return;
    // A valid index gives the program's module name, -1 leaves the text empty, and another number
    // is shown in brackets.
    const int run = s.mon_ident_run();
    String text;
    if (run >= 0 && run < a.nbr_progs_externes()) {
      text = a.ma_table_progs_externes()[run].nom_module();
    } else if (run != -1) {
      text = "[" + std::to_string(run) + "]";
    }
    if (!s.run().renaming_text().empty()) text += " with " + s.run().renaming_text();
    cells.push_back(text);
  }).write(lines);
}

void put_transitions(const zel_tpen_fichier& a, list_String& lines) {
  table({"transition", "from", "to", "priority", "receptivity", "actions"}, a.nbr_transitions(),
        [&](long i, list_String& cells) {
          const zel_tpen_transition& t = a.ma_table_transitions()[i];
          cells = {std::to_string(i),
                   state_name(a, t.mon_ident_etat_amont()),
                   state_name(a, t.mon_ident_etat_aval()),
                   std::to_string(t.ma_priorite()),
                   t.receptivite().str(),
                   action_names(a, t.actions())};
        })
      .write(lines);
}

void put_determinism(const zel_tpen_fichier& a, list_String& lines) {
  String report;
  // The test runs here, outside the row function, because the table calls that function twice per
  // row.
  const int result = a.test_determinisme(report);
  list_String texts;
  if (result == 1) {
    // Completeness is claimed for models 0 and 1 alone; for the others, passing the test is
    // reported as determinism and nothing more.
    const bool complete = a.mon_modele() == 0 || a.mon_modele() == 1;
    texts.push_back(complete ? "every state is deterministic and complete"
                             : "every state is deterministic");
  } else {
    texts.push_back("the test fails:");
    std::size_t at = 0;
    while (at < report.size()) {
      std::size_t end = report.find('\n', at);
      // The last finding may lack a newline and then runs to the end of the report. Empty lines
      // are dropped, so "a\n\nb" gives two rows.
      if (end == String::npos) end = report.size();
      const String line = report.substr(at, end - at);
      if (!line.empty()) texts.push_back(line);
      at = end + 1;
    }
  }
  put_text_table("determinism test", texts, lines);
}

}  // namespace

// Also serves as the heading of the report's first table; without a module name it is just
// "automaton", so that heading is not empty.
String automaton_report_title(const zel_tpen_fichier& automaton) {
  const String name = automaton.mon_nom_module();
  return name.empty() ? String("automaton") : "automaton " + name;
}

list_String automaton_report(const zel_tpen_fichier& automaton) {
  list_String lines;
  put_heading(automaton, lines);
  put_declarations(automaton, lines);
  put_states(automaton, lines);
  put_transitions(automaton, lines);
  put_determinism(automaton, lines);
  return lines;
}

}  // namespace zel
