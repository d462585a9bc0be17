// The automaton file writer: zel_tpen_fichier::put_zel. Every entry is
// formatted into one block of memory, handed to the file whenever it fills, so
// that writing hundreds of megabytes costs no per-line flush, no copy of the
// container's lists, and no intermediate text per state or transition.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/container.h"
#include "model/number_format.h"

namespace zel {

namespace {

// Buffered text is handed to the file in blocks of this size.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;

const char* const kModelKeywords[] = {
    "basic_model:", "par_automata_model:", "light_esterel_model:", "synccharts_model:"};
constexpr int kModelCount = 4;

// A file written through one block of memory that entries are formatted into
// directly; remembers the first error. An entry longer than the block gets a
// block of its own size.
class buffered_file {
 public:
  explicit buffered_file(std::FILE* file)
      : file_(file), block_(new char[kBlockSize]), capacity_(kBlockSize) {
    // The blocks are large already: the stream's own buffer would only copy them.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }

  // Room for n more bytes at the returned position; commit says how many of
  // them were written.
  char* room(std::size_t n) {
    if (capacity_ - used_ < n) {
      flush();
      if (capacity_ < n) {
        block_.reset(new char[n]);
        capacity_ = n;
      }
    }
    return block_.get() + used_;
  }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  void append(const char* text, std::size_t length) {
    commit(put_text(room(length), text, length));
  }
  void append(const String& text) { append(text.data(), text.size()); }
  template <std::size_t Length>
  void append(const char (&text)[Length]) {
    append(text, Length - 1);
  }

  void flush() {
    if (error_ == 0 && used_ != 0 && std::fwrite(block_.get(), 1, used_, file_) != used_) {
      error_ = errno != 0 ? errno : EIO;
    }
    used_ = 0;
  }

  // Flushes and closes; returns 0 or the first error number.
  int close() {
    flush();
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
    return error_;
  }

 private:
  std::FILE* file_;
  std::unique_ptr<char[]> block_;
  std::size_t capacity_;
  std::size_t used_ = 0;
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

// Entries of a one-line-per-entry section: "e1,\ne2,\ne3\n". Entries given
// as text.
template <typename Table, typename Append>
void write_entries(buffered_file& file, const Table& table, Append append_entry) {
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
void write_lines(buffered_file& file, const Table& table, Write write_entry) {
  const std::size_t n = table.size();
  for (std::size_t i = 0; i < n; ++i) {
    char* out = file.room(table[i].zel_length_bound() + 2);
    out = write_entry(out, table[i]);
    if (i + 1 < n) *out++ = ',';
    *out++ = '\n';
    file.commit(out);
  }
}

void start_section(buffered_file& file, const char* keyword, bool first) {
  if (!first) file.append(";\n\n");
  file.append(keyword, std::strlen(keyword));
  file.append("\n");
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

  const int error = file.close();
  if (error != 0) {
    set_reason(raison, error);
    return false;
  }
  return true;
}

}  // namespace zel
