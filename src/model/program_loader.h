// The hook through which the model loads the automaton file of an external
// program, for the run check (test_external_progs_io, container_checks.cpp).
//
// Why a hook: loading a file is the reader's work (src/reader), and the reader
// is built on the model, so the model may neither call nor link it. The model
// calls whatever loader is installed here instead. The reader library offers
// the loader that does it (reader/program_loading.h); a program that links the
// reader installs it once, and a test may pass a loader of its own.
#pragma once

#include <functional>
#include <memory>

#include "util/lists.h"

namespace zel {

class zel_tpen_fichier;

// Loads the named file into a new container, owned by the caller; null when
// the file cannot be loaded, the loader having written why on the error
// stream. The run check hands it names of regular files and names that
// designate nothing, never a directory, a FIFO or a device.
using program_loader = std::function<std::unique_ptr<zel_tpen_fichier>(const String& file_name)>;

// Installs the process-wide loader; an empty one removes it.
void def_program_loader(program_loader loader);

// The installed loader, empty when there is none.
const program_loader& mon_program_loader();

}  // namespace zel
