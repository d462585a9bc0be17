/*
 * Wraps the raw pointer from parse() in a unique_ptr, so a failed load yields an empty one.
 */
#include "reader/program_loading.h"

#include "model/program_loader.h"
#include "reader/parse_zel.h"

namespace zel {

std::unique_ptr<zel_tpen_fichier> load_program_file(const String& file_name) {
  return std::unique_ptr<zel_tpen_fichier>(parse(file_name));
}

void install_program_loader() { def_program_loader(load_program_file); }

}  // namespace zel
