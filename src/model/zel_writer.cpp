// The automaton file writer: zel_tpen_fichier::put_zel. Every entry is
// formatted into the block writer's block, handed to the file whenever it
// fills, so that writing hundreds of megabytes costs no per-line flush, no copy
// of the container's lists, and no intermediate text per state or transition.

#include "model/container.h"
#include "model/number_format.h"
#include "util/block_writer.h"

namespace zel {

namespace {

const char* const kModelKeywords[] = {
    "basic_model:", "par_automata_model:", "light_esterel_model:", "synccharts_model:"};
constexpr int kModelCount = 4;

// Header model: its keyword; a number beyond the four models is written in the
// numeric header form, which reads back as that same number.
void append_model(String& out, int modele) {
  if (modele < kModelCount) {
    out += kModelKeywords[modele];
  } else {
    append_int(out, static_cast<long long>(modele) - 1);
  }
}

// Entries of a one-line-per-entry section: "e1,\ne2,\ne3\n". Entries given
// as text.
template <typename Table, typename Append>
void write_entries(block_writer& file, const Table& table, Append append_entry) {
  const std::size_t n = table.size();
  String entry;
  for (std::size_t i = 0; i < n; ++i) {
    entry.clear();
    append_entry(entry, table[i]);
    entry += i + 1 < n ? ",\n" : "\n";
    file.append(entry);
  }
}

// The same for states and transitions, formatted straight into the block.
template <typename Table, typename Write>
void write_lines(block_writer& file, const Table& table, Write write_entry) {
  const std::size_t n = table.size();
  for (std::size_t i = 0; i < n; ++i) {
    char* out = file.room(table[i].zel_length_bound() + 2);
    out = write_entry(out, table[i]);
    if (i + 1 < n) *out++ = ',';
    *out++ = '\n';
    file.commit(out);
  }
}

void start_section(block_writer& file, const char* keyword, bool first) {
  if (!first) file.append(";\n\n");
  file.append(keyword);
  file.append("\n");
}

}  // namespace

bool zel_tpen_fichier::put_zel(const String& fichier, const String& nom_automate,
                               String* raison) const {
  // No model chosen: nothing to write, and an existing file stays untouched.
  if (modele_ < 0) return true;
  // The file holds exactly the new automaton, or stays as it was: written to a
  // temporary file beside it and renamed into place once whole. A symbolic
  // link of that name is replaced, never written through; a directory, pipe
  // or device of that name is refused. The reason of a failure is the
  // system's text or the refusal's.
  block_writer file;
  if (!file.open(fichier, write_options::safe(), raison)) return false;
  put_zel(file, nom_automate);
  return file.close(raison);
}

void zel_tpen_fichier::put_zel(block_writer& file, const String& nom_automate) const {
  if (modele_ < 0) return;
  String header = "Name: ";
  header += nom_automate;
  header += " : ";
  append_model(header, modele_);
  header += ";\n\n";
  file.append(header);

  auto variable = [](String& o, const zel_declaration_variables& v) { v.append_zel(o); };

  start_section(file, "Type:", true);
  write_entries(file, types_, [](String& o, const String& t) { o += t; });
  start_section(file, "Input:", false);
  write_entries(file, inputs_, variable);
  start_section(file, "Sensor:", false);
  write_entries(file, sensors_, variable);
  start_section(file, "Output:", false);
  write_entries(file, outputs_, variable);
  start_section(file, "Local:", false);
  write_entries(file, locals_, variable);
  start_section(file, "Variable:", false);
  write_entries(file, variables_, variable);

  // Program blocks end with their own newline; a "," line separates them and
  // an empty line follows the last one.
  start_section(file, "Run:", false);
  String block;
  for (std::size_t i = 0; i < progs_.size(); ++i) {
    block.clear();
    progs_[i].append_zel(block);
    block += i + 1 < progs_.size() ? ",\n" : "\n";
    file.append(block);
  }

  start_section(file, "Function:", false);
  write_entries(file, functions_,
                [](String& o, const zel_declaration_functions& f) { f.append_zel(o); });
  start_section(file, "Constant:", false);
  write_entries(file, constants_,
                [](String& o, const zel_declaration_constants& c) { c.append_zel(o); });
  start_section(file, "Pre:", false);
  write_entries(file, pres_, [](String& o, const zel_declaration_pres& p) { p.append_zel(o); });
  start_section(file, "Action:", false);
  write_entries(file, actions_, [](String& o, const String& a) {
    o += '"';
    o += a;
    o += '"';
  });
  start_section(file, "Star:", false);
  write_lines(file, etats_, [](char* out, const zel_tpen_etat& e) { return e.write_zel(out); });
  start_section(file, "Transition:", false);
  const int modele = modele_;
  write_lines(file, transitions_, [modele](char* out, const zel_tpen_transition& t) {
    return t.write_zel(out, modele);
  });
  file.append(";\n");
}

}  // namespace zel
