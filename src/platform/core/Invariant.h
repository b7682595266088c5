#pragma once

#include <cstdio>
#include <cstdlib>

namespace esc {

// For what the code itself guarantees, never for bad input (that is an error line). A broken
// invariant stops a debug build where it is found; a release build gets false, and the caller
// returns safely:   if (!invariant(index < size)) return;
// The caller's place comes from the compiler's builtins rather than std::source_location, which
// the fuzz build's clang 14 cannot provide with this standard library.
inline bool invariant(bool holds, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                      const char* function = __builtin_FUNCTION()) {
#ifndef NDEBUG
  if (!holds) {
    std::fprintf(stderr, "%s:%u: broken invariant in %s\n", file, line, function);
    std::abort();
  }
#else
  (void)file;
  (void)line;
  (void)function;
#endif
  return holds;
}

}  // namespace esc
