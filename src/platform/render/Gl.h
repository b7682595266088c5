#pragma once

// OpenGL through libepoxy on the desktop (desktop GL or GLES, whichever context is current);
// in the browser, WebGL 2 through emscripten's OpenGL ES 3.0 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace esc {

// Whether the current context speaks OpenGL ES (and WebGL 2) rather than desktop OpenGL.
inline bool glContextIsEs() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return !epoxy_is_desktop_gl();
#endif
}

}  // namespace esc
