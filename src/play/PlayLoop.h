#pragma once

#include "play/PlayScript.h"
#include "play/WindowOptions.h"

#include <SDL.h>
#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace esc {

class Engine;
class GameWindow;
class PlaySession;
class ServiceScreens;
class SoundPlayer;
struct UiRect;

// What draws over the game in the same window and may take events before the game sees them
// (the desktop's inspector).
class FrameOverlay {
public:
  virtual ~FrameOverlay() = default;
  // True when the event was the overlay's own and the game must not see it.
  virtual bool handle(const SDL_Event& event) = 0;
  // Over what the frame drew, before the window shows it.
  virtual void draw(Engine& engine, double frameSeconds) = 0;
};

// The played game's frame step, the same in a desktop window and in a browser's canvas: the
// script's and SDL's events into the engine's input, the frame run, drawn and shown, the pointer
// lock following the engine's flag. Whoever owns the loop calls step() once per turn and paces it.
class PlayLoop {
public:
  enum class Step { Drawn, Paused, Stopped };

  PlayLoop(PlaySession& session, const WindowOptions& options, std::vector<PlayAction> script,
           FrameOverlay* overlay = nullptr);

  // One turn: events first; then, unless the game ended or waits for the window's focus, a frame
  // advanced by the real time since the last one (at most a quarter second).
  Step step();
  // 0, or what a script's failure asks the command to exit with.
  int status() const { return status_; }

private:
  bool paused() const;
  void handle(const SDL_Event& event);
  glm::vec2 screenPoint(float x, float y) const;
  void pressAt(glm::vec2 at);
  bool pressesServiceClose(glm::vec2 at);
  void pressButtonsFor(SDL_Keycode key);
  void releaseEverything();
  void followPointerLock();
  bool menuShown() const;
  void pushScriptedEvents();
  std::array<int, 2> windowPointOf(const std::string& path);
  void captureIfAsked(int width, int height);

  Engine& engine_;
  ServiceScreens& screens_;
  GameWindow& window_;
  SoundPlayer& sound_;
  const WindowOptions& options_;
  std::vector<PlayAction> script_;
  FrameOverlay* overlay_;
  std::size_t next_ = 0;
  std::vector<std::pair<long, SDL_Keycode>> taps_;
  std::vector<std::string> captures_;
  long frame_ = 0;
  Uint64 last_ = 0;  // the performance counter when the last frame ran
  bool running_ = true;
  bool focused_ = true;
  bool pointerReleased_ = false;
  bool usingTouch_ = false;  // the last press or motion came from a finger
  int status_ = 0;
  std::array<int, 2> scriptedPointer_{0, 0};  // where the script has put the mouse
};

}  // namespace esc
