/*
 * Opens a block writer, lets the caller's function fill its stream, and takes the result of close
 * alone as the verdict, so one check covers opening, writing and putting in place.
 */
#include "model/export_file.h"

#include <iostream>

#include "util/block_writer.h"

namespace zel {

bool write_export_file(const String& fichier, const char* operation, String* raison,
                       const std::function<void(std::ostream&)>& body) {
  block_writer file;
  String why;
  if (file.open(fichier, write_options::safe())) body(file.stream());
  // After a failed open, close gives that failure's reason.
  if (file.close(&why)) return true;
  std::cerr << "ERROR in " << operation << ": cannot write " << fichier << ": " << why << '\n';
  if (raison != nullptr) *raison = why;
  return false;
}

}  // namespace zel
