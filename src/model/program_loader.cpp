/*
 * Keeps the one process-wide loader in a function-local static, which starts out empty and is
 * created on first use.
 */
#include "model/program_loader.h"

#include <utility>

namespace zel {

namespace {

program_loader& installed_loader() {
  static program_loader loader;
  return loader;
}

}  // namespace

void def_program_loader(program_loader loader) { installed_loader() = std::move(loader); }

const program_loader& mon_program_loader() { return installed_loader(); }

}  // namespace zel
