#pragma once

#include "platform/core/Result.h"
#include "platform/host/Host.h"
#include "platform/render/GlProgram.h"

#include <memory>

namespace esc {

class GameWindow;
class Renderer;
class ServiceScreens;
class SoundPlayer;
class WindowPresenter;

// What a played game holds, made in its order and gone in the reverse: the window with its
// context, the renderer, the sound, the host with the engine and its services, and the
// services' screens, with each frame drawn into the window as the engine presents it.
class PlaySession {
public:
  // Fails, with one line, when the renderer cannot draw in the window (`report` heard why).
  static Result<std::unique_ptr<PlaySession>> open(std::unique_ptr<GameWindow> window, HostSettings settings,
                                                   RenderReport report);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // The main menu, as the game starts; the log's echo is best set up before.
  Status loadMenu();

  Host& host() { return *host_; }
  Engine& engine() { return host_->engine(); }
  GameWindow& window() { return *window_; }
  SoundPlayer& sound() { return *sound_; }
  ServiceScreens& screens() { return *screens_; }

private:
  PlaySession() = default;

  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SoundPlayer> sound_;
  std::unique_ptr<WindowPresenter> presenter_;
  std::unique_ptr<ServiceScreens> screens_;
  // Last, so that it goes first: its objects and services before what draws and sounds them.
  std::unique_ptr<Host> host_;
};

}  // namespace esc
