#pragma once

// The desktop resolves OpenGL through libepoxy, desktop GL or GLES, whichever context is
// current; the browser's context is always WebGL 2, which is GLES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace esc {

inline bool isDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace esc
