/*
 * Draws generated names for states, edits their action and run identifiers, resolves signal
 * renamings and writes a state as one line of text. Output goes from put_zel through append_zel to
 * write_zel, which writes into memory without checking for room, so zel_length_bound must cover
 * the longest line write_zel can produce.
 */
#include "model/state.h"

#include <algorithm>
#include <iostream>

#include "model/number_format.h"
#include "util/random_source.h"
#include "util/stringpp.h"

namespace zel {

namespace {

// Scaling by 26/32768 and truncating keeps draws from 0 to 32767 within 'A' to 'Z': 1260 gives
// 0.9998, so 'A'; 1261 gives 1.0005, so 'B'; 32767 gives 25.999, so 'Z'.
char generated_letter() {
  const int draw = rand15();
  return static_cast<char>('A' + static_cast<int>(static_cast<double>(draw) * 26.0 / 32768.0));
}

// Characters of fixed text in a state line: ": \"", "\" ", the blanks, the
// two " : " and the quotes around a renaming.
constexpr std::size_t kFixedLineChars = 24;

// Renumbering rebuilds the list from its back, so the list comes out reversed.
template <typename Map>
void rebuild_reversed(list_int& list, Map map) {
  // Identifiers 1, 2, 3 shifted by 10 become 13, 12, 11; a second rebuild restores the order.
  std::reverse(list.begin(), list.end());
  for (int& id : list) id = map(id);
}

}  // namespace

String zel_norm_genere_nom() {
  String name(kGeneratedNameLength, ' ');
  for (char& letter : name) letter = generated_letter();
  return name;
}

// ---------------------------------------------------------------- run instance

String zel_run_instance::renaming_signal(const String& signal) const {
  const String::size_type found = frame_words(renaming_).find(frame_words(signal));
  // The blank before the framed signal sits where the signal starts in the
  // unframed renaming; at 0 the signal is a replacement, not a renamed name.
  if (found == String::npos || found == 0) return signal;
  String::size_type slash = std::min(found, renaming_.size() - 1);
  while (slash > 0 && renaming_[slash] != '\\') --slash;
  // The scan also ends at 0 on a leading backslash, so an empty replacement there leaves the
  // signal unchanged.
  if (slash == 0) return signal;
  String::size_type comma = slash;
  while (comma > 0 && renaming_[comma] != ',') --comma;
  // With "A\B,C\D" and signal D, the signal is at 6, the backslash at 5 and the comma at 3, so the
  // name is the one character at 4, C. For B no comma precedes the entry: the scan ends at 0 on
  // the letter A and the name starts there.
  const String::size_type start = renaming_[comma] == ',' ? comma + 1 : 0;
  return renaming_.substr(start, slash - start);
}

// ---------------------------------------------------------------- state

// The same draws, in the same order, as zel_norm_genere_nom.
void zel_tpen_etat::draw_generated_name() {
  for (char& letter : nom_genere_) letter = generated_letter();
}

// Each construction takes sixteen draws from the shared random source, so building one more state
// changes the names of those built later.
zel_tpen_etat::zel_tpen_etat() { draw_generated_name(); }

zel_tpen_etat::zel_tpen_etat(int type, const String& nom, double x, double y,
                             const zel_run_instance& run, const list_int& actions)
    : type_(type), posx_(x), posy_(y), nom_(nom), run_(run), actions_(actions) {
  draw_generated_name();
}

zel_tpen_etat::zel_tpen_etat(int type, const String& nom, const double* x, const double* y,
                             const zel_run_instance* run, const list_int& actions)
    : type_(type),
      posx_(x != nullptr ? *x : 0.0),
      posy_(y != nullptr ? *y : 0.0),
      nom_(nom),
      run_(run != nullptr ? *run : zel_run_instance()),
      actions_(actions) {
  draw_generated_name();
}

String zel_tpen_etat::convert_type() const {
  if (type_ == kNormal) return "NS";
  if (type_ == kFinal) return "FS";
  return String();
}

bool zel_tpen_etat::existe_action(int id) const {
  return std::find(actions_.begin(), actions_.end(), id) != actions_.end();
}

bool zel_tpen_etat::existe_action(const String* table_actions, int nbr_actions,
                                  const String& action) const {
  if (table_actions == nullptr) return false;
  for (int id : actions_) {
    if (id < 0 || id >= nbr_actions) continue;
    std::cerr << "ident= " << id << '\n' << table_actions[id] << std::endl;
    // The first match ends the search, so the matching identifier is the last one traced.
    if (table_actions[id] == action) return true;
  }
  return false;
}

void zel_tpen_etat::replace_action(int old_id, int new_id) {
  rebuild_reversed(actions_, [=](int id) { return id == old_id ? new_id : id; });
}

void zel_tpen_etat::translate_ident_actions(int n) {
  rebuild_reversed(actions_, [=](int id) { return id + n; });
}

void zel_tpen_etat::translate_ident_run(int n) {
  // -1 means no program and must survive the shift: adding 5 to it would name program 4.
  if (run_.ident() != -1) run_.ident(run_.ident() + n);
}

String zel_tpen_etat::renaming_signal_run_instance(const String& signal) const {
  if (run_.ident() == -1) return signal;
  return run_.renaming_signal(signal);
}

void zel_tpen_etat::sup_post_transition(int id) { transitions_post_.erase_value(id); }

void zel_tpen_etat::sup_pre_transition(int id) { transitions_pre_.erase_value(id); }

void zel_tpen_etat::clear_pre_post_transitions() {
  transitions_post_.clear();
  transitions_pre_.clear();
}

bool zel_tpen_etat::operator!=(const zel_tpen_etat& other) const {
  // Coordinates are compared exactly, with no tolerance, and a NaN position makes a state unequal
  // even to itself.
  return !(type_ == other.type_ && posx_ == other.posx_ && posy_ == other.posy_ &&
           nom_ == other.nom_ && run_ == other.run_ && actions_ == other.actions_);
}

// An upper bound, not the exact length: the renaming is counted even when it is not written, and
// the fixed text takes at most 18 of its 24 characters. Each action needs its digits and one
// blank. Anything added to write_zel must be added here too.
std::size_t zel_tpen_etat::zel_length_bound() const {
  return kFixedLineChars + nom_.size() + 2 * kMaxDoubleChars + kMaxIntChars +
         run_.renaming_text().size() + actions_.size() * (kMaxIntChars + 1);
}

char* zel_tpen_etat::write_zel(char* out) const {
  // Only the two types have a text; any other writes nothing before ": ".
  if (type_ == kNormal) out = put_literal(out, "NS");
  if (type_ == kFinal) out = put_literal(out, "FS");
  out = put_literal(out, ": \"");
  out = put_text(out, nom_.data(), nom_.size());
  out = put_literal(out, "\" ");
  out = write_double(out, posx_);
  *out++ = ' ';
  out = write_double(out, posy_);
  out = put_literal(out, " : ");
  out = write_int(out, run_.ident());
  const String& renaming = run_.renaming_text();
  // A renaming stored without a program is left out of the line, and an empty one gets no quotes.
  if (run_.ident() != -1 && !renaming.empty()) {
    out = put_literal(out, " \"");
    out = put_text(out, renaming.data(), renaming.size());
    *out++ = '"';
  }
  out = put_literal(out, " : ");
  for (int id : actions_) {
    out = write_int(out, id);
    *out++ = ' ';
  }
  *out++ = ' ';
  // The line ends in two blanks with or without actions: the last action, or the " : " before the
  // list, leaves one and this step adds the other.
  return out;
}

void zel_tpen_etat::append_zel(String& out) const {
  const std::size_t start = out.size();
  out.resize(start + zel_length_bound());
  // The address is taken after the resize, which may move the text. What was already in the string
  // stays in front of the line.
  char* end = write_zel(&out[start]);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

void zel_tpen_etat::put_zel(std::ostream& os, const zel_tpen_fichier* /*container*/) const {
  String line;
  append_zel(line);
  os.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace zel
