#pragma once

#include <cstddef>

namespace esc::bench {

// Every operator new of this benchmark binary so far (the replaced operators count them).
std::size_t allocationsSoFar();

}  // namespace esc::bench
