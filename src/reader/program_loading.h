// The reader's side of the model's program loader hook (model/program_loader.h):
// the loader the run check of external programs needs, made of parse().
// A program that links the reader and runs that check installs it once.
#pragma once

#include <memory>

#include "model/container.h"
#include "util/lists.h"

namespace zel {

// parse(file_name) with the container handed over as an owner: the messages,
// the "reading " line and the log file are parse()'s own.
std::unique_ptr<zel_tpen_fichier> load_program_file(const String& file_name);

// Makes load_program_file the model's program loader.
void install_program_loader();

}  // namespace zel
