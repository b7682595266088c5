#include "play/PlayLoop.h"

#include "app/ServiceScreens.h"
#include "play/GameWindow.h"
#include "play/PlaySession.h"
#include "play/SdlKeys.h"
#include "play/SoundPlayer.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/Gl.h"
#include "platform/render/Picture.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace esc {

namespace {

constexpr double longestFrame = 0.25;  // after a stall the game goes on, it does not race

bool writePicture(const Texture& picture, const std::string& file) {
  const auto png = encodePng(picture);
  std::ofstream out(file, std::ios::binary);
  if (png) out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  return png && out.good();
}

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

void pushButton(Uint32 type, Uint8 button, std::array<int, 2> at) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = at[0];
  event.button.y = at[1];
  SDL_PushEvent(&event);
}

// A scripted finger (numbered from 1): "down", "move" or "up" at fractions of the window's
// width and height.
void pushFinger(const std::string& phase, float x, float y, const std::string& finger) {
  SDL_Event event{};
  event.type = phase == "down" ? SDL_FINGERDOWN : phase == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger.empty() ? 1 : std::atoi(finger.c_str());
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.pressure = 1;
  SDL_PushEvent(&event);
}

}  // namespace

PlayLoop::PlayLoop(PlaySession& session, const WindowOptions& options, std::vector<PlayAction> script,
                   FrameOverlay* overlay)
    : engine_(session.engine()),
      screens_(session.screens()),
      window_(session.window()),
      sound_(session.sound()),
      options_(options),
      script_(std::move(script)),
      overlay_(overlay),
      last_(SDL_GetPerformanceCounter()) {}

PlayLoop::Step PlayLoop::step() {
  pushScriptedEvents();
  for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
  if (!running_) return Step::Stopped;
  sound_.pause(paused());
  if (paused()) {
    last_ = SDL_GetPerformanceCounter();
    return Step::Paused;
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  const double delta = std::min(static_cast<double>(now - last_) / ticks, longestFrame);
  last_ = now;
  int width = 0;
  int height = 0;
  window_.drawableSize(width, height);
  engine_.screen() = {width, height, window_.safeInsets()};
  screens_.update();
  engine_.runFrame(delta);
  if (overlay_) overlay_->draw(engine_, delta);
  captureIfAsked(width, height);
  window_.swap();
  followPointerLock();
  ++frame_;
  return Step::Drawn;
}

bool PlayLoop::paused() const { return options_.pauseOnFocusLoss && !focused_ && script_.empty(); }

void PlayLoop::handle(const SDL_Event& event) {
  if (event.type != SDL_QUIT && overlay_ && overlay_->handle(event)) return;
  Input& input = engine_.input();
  switch (event.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        releaseEverything();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
      if (down && (key == SDLK_F11 || (key == SDLK_RETURN && alt))) {
        if (!event.key.repeat) window_.toggleFullscreen();
        break;
      }
      if (event.key.repeat) break;
      // Escape closes a service's screen first; the game does not see that press.
      if (down && key == SDLK_ESCAPE && screens_.close()) break;
      if (down && key == SDLK_ESCAPE) pointerReleased_ = true;
      if (down) pressButtonsFor(key);
      const auto bound = options_.keyBindings.find(key);
      const int code = bound != options_.keyBindings.end() ? bound->second : engineKeyFor(key);
      if (code) input.setKey(code, down);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger itself is handled below
      usingTouch_ = false;
      // Pointer motion up is positive, as the engine's axes count it.
      const glm::vec2 motion(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel));
      input.moveMouse(screenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                      motion * options_.mouseScale);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      usingTouch_ = false;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 at = screenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (down && pressesServiceClose(at)) break;
      input.moveMouse(at, glm::vec2(0));
      if (down) pressAt(at);
      if (const int code = engineButtonFor(event.button.button)) input.setKey(code, down);
      break;
    }
    // Every finger goes to the engine's touches; one landing on the close button of a
    // service's screen only closes it.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      usingTouch_ = true;
      int width = 0;
      int height = 0;
      window_.drawableSize(width, height);
      const FingerEvent finger = engineFingerFor(event.tfinger, width, height);
      if (finger.phase == TouchPhase::Began && pressesServiceClose(finger.position)) break;
      input.feedTouch(finger.fingerId, finger.phase, finger.position);
      break;
    }
    default: break;
  }
}

// SDL's window coordinates (from the top-left) in the engine's screen pixels (from the
// bottom-left, y up), on high-density screens too.
glm::vec2 PlayLoop::screenPoint(float x, float y) const {
  int width = 0;
  int height = 0;
  window_.drawableSize(width, height);
  const glm::vec2 scale = window_.pixelsPerPoint();
  return {x * scale.x, static_cast<float>(height) - y * scale.y};
}

// A press on a button or a slider works the menu; anywhere else in the level it takes the
// pointer back for turning the view.
void PlayLoop::pressAt(glm::vec2 at) {
  if (!UiPointer::of(engine_).overControl(at)) pointerReleased_ = false;
}

// A press on the close button of a house ad or the leaderboards screen closes it.
bool PlayLoop::pressesServiceClose(glm::vec2 at) {
  const std::optional<UiRect> close = screens_.closeButton(engine_.screen());
  return close && close->contains(at) && screens_.close();
}

void PlayLoop::pressButtonsFor(SDL_Keycode key) {
  // Enter presses the button the keyboard's focus is on, not the key's shortcut.
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && UiPointer::of(engine_).focused()) return;
  const auto found = options_.buttonKeys.find(key);
  if (found == options_.buttonKeys.end()) return;
  for (const std::string& path : found->second) {
    GameObject* object = engine_.find(path);
    Button* button = object && object->activeInHierarchy() ? object->getComponent<Button>() : nullptr;
    if (button && button->interactable) {
      button->Click();
      return;
    }
  }
}

// Keys held when the focus went would otherwise stay down for good.
void PlayLoop::releaseEverything() {
  for (int code = 1; code <= KeyCode::Last; ++code) engine_.input().setKey(code, false);
  engine_.input().cancelTouches();
  pointerReleased_ = true;
}

// The pointer is locked in the level and the HUD showcase while the window has focus and no
// menu that frees it is shown; Escape frees it until the next click on no button or slider.
// Fingers have no pointer to lock (a phone's browser refuses to).
void PlayLoop::followPointerLock() {
  const std::string& scene = engine_.activeScene().name();
  const bool inLevel = scene == "TheGame" || scene == "HudShowcase";
  engine_.input().setPointerLocked(inLevel && focused_ && !pointerReleased_ && !menuShown() && !usingTouch_);
  window_.setPointerLocked(engine_.input().pointerLocked());
}

// A menu that frees the pointer (the retry menu, say) is on screen.
bool PlayLoop::menuShown() const {
  for (const std::string& path : options_.pointerMenus) {
    const GameObject* menu = engine_.find(path);
    if (menu && menu->activeInHierarchy()) return true;
  }
  return false;
}

void PlayLoop::pushScriptedEvents() {
  while (next_ < script_.size() && script_[next_].frame <= frame_) {
    const PlayAction& action = script_[next_];
    const auto word = [&](std::size_t i) { return i < action.words.size() ? action.words[i] : std::string(); };
    if (action.verb == "key") {
      const SDL_Keycode key = SDL_GetKeyFromName(word(1).c_str());
      if (word(0) == "down" || word(0) == "tap") pushKey(SDL_KEYDOWN, key);
      if (word(0) == "up") pushKey(SDL_KEYUP, key);
      if (word(0) == "tap") taps_.push_back({frame_ + 1, key});
    } else if (action.verb == "mouse" && (word(0) == "move" || word(0) == "at" || word(0) == "on")) {
      const std::array<int, 2> to = word(0) == "on" ? windowPointOf(word(1))
                                                    : std::array{std::atoi(word(1).c_str()), std::atoi(word(2).c_str())};
      const int dx = word(0) == "move" ? to[0] : to[0] - scriptedPointer_[0];
      const int dy = word(0) == "move" ? to[1] : to[1] - scriptedPointer_[1];
      scriptedPointer_ = {scriptedPointer_[0] + dx, scriptedPointer_[1] + dy};
      SDL_Event event{};
      event.type = SDL_MOUSEMOTION;
      event.motion.x = scriptedPointer_[0];
      event.motion.y = scriptedPointer_[1];
      event.motion.xrel = dx;
      event.motion.yrel = dy;
      SDL_PushEvent(&event);
    } else if (action.verb == "mouse") {
      const Uint8 button = word(1) == "Right" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
      pushButton(word(0) == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, button, scriptedPointer_);
    } else if (action.verb == "touch" && word(1) == "on") {
      const std::array<int, 2> at = windowPointOf(word(2));
      int pointsWide = 0;
      int pointsHigh = 0;
      SDL_GetWindowSize(window_.sdlWindow(), &pointsWide, &pointsHigh);
      pushFinger(word(0), static_cast<float>(at[0]) / static_cast<float>(std::max(pointsWide, 1)),
                 static_cast<float>(at[1]) / static_cast<float>(std::max(pointsHigh, 1)), word(3));
    } else if (action.verb == "touch") {
      pushFinger(word(0), static_cast<float>(std::atof(word(1).c_str())), static_cast<float>(std::atof(word(2).c_str())),
                 word(3));
    } else if (action.verb == "capture") {
      captures_.push_back(word(0));
    } else if (action.verb == "quit") {
      SDL_Event event{};
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);
    }
    ++next_;
  }
  for (auto tap = taps_.begin(); tap != taps_.end();) {
    if (tap->first <= frame_) {
      pushKey(SDL_KEYUP, tap->second);
      tap = taps_.erase(tap);
    } else {
      ++tap;
    }
  }
}

// The centre of a UI object's rectangle in SDL's window coordinates; where the pointer is
// when the object is missing or in no canvas, with a line saying so.
std::array<int, 2> PlayLoop::windowPointOf(const std::string& path) {
  const GameObject* object = engine_.find(path);
  const std::optional<UiRect> rect = object ? screenRect(*object, engine_.screen()) : std::nullopt;
  if (!rect) {
    std::cerr << "escapade play: the script's \"" << path << "\" is no UI object on screen\n";
    status_ = 2;
    return scriptedPointer_;
  }
  int width = 0;
  int height = 0;
  window_.drawableSize(width, height);
  const glm::vec2 scale = window_.pixelsPerPoint();
  const glm::vec2 centre = rect->center();
  return {static_cast<int>(std::lround(centre.x / scale.x)),
          static_cast<int>(std::lround((static_cast<float>(height) - centre.y) / scale.y))};
}

void PlayLoop::captureIfAsked(int width, int height) {
  for (const std::string& file : captures_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    if (!writePicture(readPixels(width, height), file)) {
      std::cerr << "escapade play: cannot write " << file << "\n";
      status_ = 3;
    }
  }
  captures_.clear();
}

}  // namespace esc
