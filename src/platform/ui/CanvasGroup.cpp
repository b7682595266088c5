#include "platform/ui/CanvasGroup.h"

#include "platform/reflect/Declaration.h"

#include <algorithm>

namespace esc {

void CanvasGroup::declare(Declaration<CanvasGroup>& d) { d.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha); }

// Written as max(min(...)) rather than std::clamp so that a NaN becomes 0 (clear).
void CanvasGroup::setAlpha(float alpha) { alpha_ = std::max(0.0f, std::min(alpha, 1.0f)); }

}  // namespace esc
