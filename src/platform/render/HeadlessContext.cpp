/*
 * Brings up EGL without a window system and makes an OpenGL context current with no surface, so
 * drawing has to go to framebuffer objects. open() works through display, API, configuration and
 * context in that order and turns the first failure into an Error. From the moment the object owns
 * the display, its destructor undoes whatever was reached.
 */
#include "platform/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstring>

namespace esc {

namespace {

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  // Only a whole word counts: EGL_KHR_image must not match inside EGL_KHR_image_base, so the
  // search goes on past partial hits.
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

}  // namespace

Result<std::unique_ptr<HeadlessContext>> HeadlessContext::open() {
  // Without a display this asks for the client extensions; an EGL that cannot answer gives null,
  // which hasExtension() takes as absent.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    return Error{"no headless OpenGL: EGL has no surfaceless platform (install Mesa's EGL, libegl-mesa0)"};
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display =
      getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : nullptr;
  if (!display || !eglInitialize(display, nullptr, nullptr)) {
    return Error{"no headless OpenGL: EGL's surfaceless display does not start"};
  }
  // Created only after eglInitialize succeeds, so each later early return terminates the display
  // through the destructor.
  auto context = std::unique_ptr<HeadlessContext>(new HeadlessContext);
  context->display_ = display;
  // EGL's default API is OpenGL ES; without this call eglCreateContext would not make a desktop
  // context.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    return Error{"no headless OpenGL: EGL offers no desktop OpenGL"};
  }
  // The surfaceless platform's configurations are for off-screen buffers only.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    return Error{"no headless OpenGL: EGL has no configuration for desktop OpenGL"};
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  EGLContext made = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (made == EGL_NO_CONTEXT) {
    return Error{"no headless OpenGL: the driver gives no OpenGL 3.3 core context"};
  }
  // Stored before it is made current, so that a failure there still destroys it.
  context->context_ = made;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, made)) {
    return Error{"no headless OpenGL: the context cannot be made current without a surface"};
  }
  return context;
}

HeadlessContext::~HeadlessContext() {
  if (!display_) return;
  // Released first, since EGL puts off destroying a context that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  eglTerminate(display_);
}

}  // namespace esc
