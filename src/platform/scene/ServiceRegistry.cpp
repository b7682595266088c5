/*
 * Holds the registry's teardown and the abort taken when a required service is absent.
 */
#include "platform/scene/ServiceRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace esc {

void ServiceRegistry::clear() {
  // Providers go first, since those made by keep() refer to objects in kept_.
  entries_.clear();
  while (!kept_.empty()) kept_.pop_back();
}

void ServiceRegistry::missing(std::string_view type) {
  std::fprintf(stderr, "no service of type %s is installed: the engine runs without a host\n", std::string(type).c_str());
  std::abort();
}

}  // namespace esc
