#pragma once

#include "play/WindowOptions.h"
#include "platform/core/Result.h"
#include "platform/core/Screen.h"

#include <SDL.h>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace esc {

// The SDL window with its OpenGL 3.3 core context (in the browser: the page's canvas with WebGL 2),
// current on this thread while it lives.
class GameWindow {
public:
  // Fails, with a one-line reason, when there is no display or no OpenGL 3.3; never null otherwise.
  static Result<std::unique_ptr<GameWindow>> open(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The size in pixels that is drawn to (larger than the window's on high-density screens).
  void drawableSize(int& width, int& height) const;
  // Pixels drawn per unit of SDL's window coordinates (mouse and touch come in those), x and y.
  glm::vec2 pixelsPerPoint() const;
  // The screen's safe area in drawn pixels: in the browser the page's env(safe-area-inset-*),
  // on the desktop none.
  SafeInsets safeInsets() const;
  void swap();
  // Between the window and the desktop's full screen, without reloading anything.
  void toggleFullscreen();
  void setVsync(bool on);
  // Locked, the pointer is hidden and only its motion counts, for turning the view.
  void setPointerLocked(bool locked);
  // For what draws into the same window beside the game (the inspector).
  SDL_Window* sdlWindow() const { return window_; }
  SDL_GLContext glContext() const { return context_; }

private:
  GameWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool pointerLocked_ = false;
};

}  // namespace esc
