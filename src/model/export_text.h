// Helpers shared by the exporters (le_export.cpp, esterel_export.cpp,
// xfig_export.cpp): the text is formatted into one buffer, handed to the
// stream in blocks, and never goes through the stream's formatting, so
// numbers come out the same in every locale (number_format.h); names are
// looked up by identifier without ever reading outside a table.
#pragma once

#include <cstddef>
#include <ostream>

#include "model/container.h"
#include "model/declarations.h"
#include "model/number_format.h"
#include "util/lists.h"

namespace zel::export_detail {

// Text formatted for a stream: append to text(), call item_done() after each
// element; the text goes out whenever a block has filled, and at the end.
class export_text {
 public:
  explicit export_text(std::ostream& os) : os_(os) {}
  ~export_text() { flush(); }
  export_text(const export_text&) = delete;
  export_text& operator=(const export_text&) = delete;

  String& text() { return text_; }
  export_text& operator<<(const String& s) {
    text_ += s;
    return *this;
  }
  export_text& operator<<(const char* s) {
    text_ += s;
    return *this;
  }
  export_text& operator<<(char c) {
    text_ += c;
    return *this;
  }
  void item_done() {
    if (text_.size() >= kBlock) flush();
  }
  void flush() {
    if (text_.empty()) return;
    os_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::ostream& os_;
  String text_;
};

// Entry id of a table of n entries, or "?" when id names none.
inline const String& entry_or_unknown(const String* table, int n, int id) {
  static const String unknown(kUnknownName);
  return table != nullptr && id >= 0 && id < n ? table[id] : unknown;
}

// The names of the given action identifiers joined by separator.
template <typename Ids>
void append_action_names(String& out, const Ids& ids, const String* actions, int nbr_actions,
                         const char* separator) {
  bool first = true;
  for (int id : ids) {
    if (!first) out += separator;
    first = false;
    out += entry_or_unknown(actions, nbr_actions, id);
  }
}

// The component of every state (its position in the component list), -1 for
// a state in no component. A state listed twice keeps its first component.
inline list_int component_of_states(const zel_tpen_fichier& a) {
  list_int component(static_cast<std::size_t>(a.nbr_etats()), -1);
  const list_composantes& components = a.mes_composantes();
  for (std::size_t j = 0; j < components.size(); ++j) {
    for (int s : components[j]) {
      if (s >= 0 && s < a.nbr_etats() && component[s] < 0) component[s] = static_cast<int>(j);
    }
  }
  return component;
}

}  // namespace zel::export_detail
