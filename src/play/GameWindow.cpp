/*
 * Brings up SDL video, a window and its GL context as one owned object, and answers the frame
 * loop's questions about sizes and insets. Opening runs in a fixed order: subsystems, GL
 * attributes, window, context, then the swap interval, which needs a current context. A failure at
 * any stage returns SDL's reason or a fixed text, and what was already set up is undone. Size
 * queries ask SDL again on each call, so a resize or a move to another screen needs no bookkeeping
 * here.
 */
#include "play/GameWindow.h"


#include <cstdlib>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace esc {

#ifdef __EMSCRIPTEN__
namespace {

// The page's #safe element sits at the safe-area insets; its offsets, in device pixels, go to
// `out` as left, bottom, right, top.
// clang-format off
EM_JS(void, readSafeInsets, (float* out), {
  const safe = document.getElementById("safe");
  if (!safe) return;
  const style = getComputedStyle(safe);
  const ratio = window.devicePixelRatio || 1;
  ["left", "bottom", "right", "top"].forEach((edge, i) => {
    HEAPF32[(out >> 2) + i] = (parseFloat(style[edge]) || 0) * ratio;
  });
});
// clang-format on

}  // namespace
#endif

Result<std::unique_ptr<GameWindow>> GameWindow::open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Error{std::string("no display: ") + SDL_GetError()};
  }
#ifdef __EMSCRIPTEN__
  // The page's canvas, with WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* const contextName = "WebGL 2";
#else
  // Unless the player chose a driver, SDL's fallbacks (offscreen, a console) would play unseen
  // when the named display cannot be reached.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // A driver named in SDL_VIDEODRIVER skips this check, so offscreen runs stay possible; an empty
  // value counts as unset.
  if (!(chosen && *chosen) && driver != "x11" && driver != "wayland") {
    // No GameWindow exists yet whose destructor would do this, so the init above is balanced by
    // hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Error{"no display: the display named in $DISPLAY or $WAYLAND_DISPLAY cannot be reached"};
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* const contextName = "OpenGL 3.3 core";
#endif
  // From here the destructor balances the init: every early return below destroys `made`, which
  // frees only the handles that were set. The error text is built before that cleanup runs.
  auto made = std::unique_ptr<GameWindow>(new GameWindow);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers first
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  made->window_ = SDL_CreateWindow("Escapade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!made->window_) {
    return Error{std::string("no window: ") + SDL_GetError()};
  }
  made->context_ = SDL_GL_CreateContext(made->window_);
  if (!made->context_) {
    return Error{std::string("no ") + contextName + " context: " + SDL_GetError()};
  }
  SDL_GL_MakeCurrent(made->window_, made->context_);
  made->setVsync(options.vsync);
  return made;
}

GameWindow::~GameWindow() {
  if (pointerLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
  // The context goes before the window it was created for, and the subsystems last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

glm::vec2 GameWindow::pixelsPerPoint() const {
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  int width = 0;
  int height = 0;
  drawableSize(width, height);
  // A window without area would divide by zero, so the scale falls back to one. Otherwise 2560
  // pixels over 1280 points gives 2.
  if (pointsWide <= 0 || pointsHigh <= 0) return {1, 1};
  return {static_cast<float>(width) / static_cast<float>(pointsWide),
          static_cast<float>(height) / static_cast<float>(pointsHigh)};
}

SafeInsets GameWindow::safeInsets() const {
#ifdef __EMSCRIPTEN__
  // Stays all zero, meaning no insets, when the page has no such element.
  float edges[4] = {0, 0, 0, 0};
  readSafeInsets(edges);
  return {edges[0], edges[1], edges[2], edges[3]};
#else
  return {};
#endif
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

void GameWindow::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::setVsync(bool on) {
  // Adaptive sync first where the driver has it, then plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GameWindow::setPointerLocked(bool locked) {
  // The frame loop calls this after every drawn frame; SDL hears only of changes.
  if (locked == pointerLocked_) return;
  pointerLocked_ = locked;
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace esc
