#pragma once

#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace esc {

// For what the code itself guarantees, never for bad input (that is an error line). A broken
// invariant stops a debug build where it is found; a release build gets false, and the caller
// returns safely:   if (!invariant(index < size)) return;
inline bool invariant(bool holds, std::source_location where = std::source_location::current()) {
#ifndef NDEBUG
  if (!holds) {
    std::fprintf(stderr, "%s:%u: broken invariant in %s\n", where.file_name(), static_cast<unsigned>(where.line()),
                 where.function_name());
    std::abort();
  }
#else
  (void)where;
#endif
  return holds;
}

}  // namespace esc
