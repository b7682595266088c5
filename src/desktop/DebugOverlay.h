#pragma once

#include "play/PlayLoop.h"
#include "platform/core/Ref.h"

#include <SDL.h>
#include <string>

namespace esc {

class Component;
class Engine;
class GameObject;
struct FieldInfo;

// The level builder's overlay, shown and hidden with F1: the object tree of the loaded scenes,
// the chosen object's components with their declared fields, read and edited live through the
// same declarations the scene files use, and the frame time. Drawn over the game with Dear
// ImGui; while it is shown, what it is pointed at or typed into does not reach the game.
class DebugOverlay final : public FrameOverlay {
public:
  DebugOverlay(SDL_Window* window, SDL_GLContext context);
  ~DebugOverlay() override;
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  // True when the event was the inspector's own and the game must not see it.
  bool handle(const SDL_Event& event) override;
  bool shown() const { return shown_; }
  // Over what the frame drew, before the window shows it; nothing while hidden.
  void draw(Engine& engine, double frameSeconds) override;

private:
  void drawTree(GameObject& object);
  void drawObject(Engine& engine, GameObject& object);
  void drawField(Engine& engine, Component& component, const FieldInfo& field);

  bool shown_ = false;
  Ref<GameObject> selected_;
  // The field being typed into, and its text until Enter sets it.
  std::string editing_;
  std::string editText_;
  std::string lastError_;
  double smoothedFrame_ = 0;
};

}  // namespace esc
