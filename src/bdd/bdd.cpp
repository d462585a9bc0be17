/*
 * Prints a handle's raw addresses, which can differ between runs; the null test keeps an empty
 * handle from being dereferenced.
 */
#include "bdd/bdd.h"

#include <ostream>

namespace zel {

std::ostream& operator<<(std::ostream& out, const bdd& f) {
  out << "adr manager= " << static_cast<const void*>(f.manager_ref())
      << ", link type =" << f.link_type() << ", adr node= " << static_cast<const void*>(f.node())
      << ", ";
  if (f.node()) out << "node signature: " << f.node()->signature();
  return out;
}

}  // namespace zel
