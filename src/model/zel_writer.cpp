// The automaton file writer: zel_tpen_fichier::put_zel. Every entry is
// formatted into one text buffer, handed to the file in large blocks, so that
// writing hundreds of megabytes costs no per-line flush and no copy of the
// container's lists.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/container.h"
#include "model/number_format.h"

namespace zel {

namespace {

// Buffered text is handed to the file once it passes this size.
constexpr std::size_t kFlushThreshold = std::size_t{1} << 18;

const char* const kModelKeywords[] = {
    "basic_model:", "par_automata_model:", "light_esterel_model:", "synccharts_model:"};
constexpr int kModelCount = 4;

// A file written through one growing text buffer; remembers the first error.
class buffered_file {
 public:
  explicit buffered_file(std::FILE* file) : file_(file) { text_.reserve(kFlushThreshold * 2); }

  String& text() { return text_; }

  void flush_if_full() {
    if (text_.size() >= kFlushThreshold) flush();
  }

  void flush() {
    if (error_ == 0 && !text_.empty() &&
        std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) {
      error_ = errno != 0 ? errno : EIO;
    }
    text_.clear();
  }

  // Flushes and closes; returns 0 or the first error number.
  int close() {
    flush();
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return error_;
  }

 private:
  std::FILE* file_;
  String text_;
  int error_ = 0;
};

// Header model: its keyword; a number beyond the four models is written in the
// numeric header form, which reads back as that same number.
void append_model(String& out, int modele) {
  if (modele < kModelCount) {
    out += kModelKeywords[modele];
  } else {
    append_int(out, static_cast<long long>(modele) - 1);
  }
}

// Entries of a one-line-per-entry section: "e1,\ne2,\ne3\n".
template <typename Table, typename Append>
void write_entries(buffered_file& file, const Table& table, Append append_entry) {
  const std::size_t n = table.size();
  for (std::size_t i = 0; i < n; ++i) {
    append_entry(file.text(), table[i]);
    file.text() += i + 1 < n ? ",\n" : "\n";
    file.flush_if_full();
  }
}

void start_section(buffered_file& file, const char* keyword, bool first) {
  if (!first) file.text() += ";\n\n";
  file.text() += keyword;
  file.text() += '\n';
}

void set_reason(String* raison, int error) {
  if (raison != nullptr) *raison = std::strerror(error);
}

}  // namespace

bool zel_tpen_fichier::put_zel(const String& fichier, const String& nom_automate,
                               String* raison) const {
  // No model chosen: nothing to write, and an existing file stays untouched.
  if (modele_ < 0) return true;
  errno = 0;
  std::FILE* handle = std::fopen(fichier.c_str(), "w");
  if (handle == nullptr) {
    set_reason(raison, errno != 0 ? errno : EIO);
    return false;
  }
  buffered_file file(handle);
  String& out = file.text();

  out += "Name: ";
  out += nom_automate;
  out += " : ";
  append_model(out, modele_);
  out += ";\n\n";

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
  for (std::size_t i = 0; i < progs_.size(); ++i) {
    progs_[i].append_zel(out);
    out += i + 1 < progs_.size() ? ",\n" : "\n";
    file.flush_if_full();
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
  write_entries(file, etats_, [](String& o, const zel_tpen_etat& e) { e.append_zel(o); });
  start_section(file, "Transition:", false);
  const int modele = modele_;
  write_entries(file, transitions_,
                [modele](String& o, const zel_tpen_transition& t) { t.append_zel(o, modele); });
  out += ";\n";

  const int error = file.close();
  if (error != 0) {
    set_reason(raison, error);
    return false;
  }
  return true;
}

}  // namespace zel
