/*
 * Callbacks join one list, built on first use so that static constructors in other files can
 * register, and run in registration order.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace esc {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void Statics::registerReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void Statics::resetAll() {
  for (auto& reset : resets()) reset();
}

}  // namespace esc
