#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace esc {

template <class T>
class Declaration;
class AudioSource;

// A door on a hinge: while its auto-open switch is on it swings open as soon as the `player`
// transform is within `openDistance` of it, and it closes again when the player walks away or
// the switch goes off; without a player it stays shut. The swing is a turn of `openAngle`
// degrees about the door's own vertical axis, made at once. Each swing plays `swingClip` once
// through `sound`, when both are set.
class Door : public Component {
public:
  static constexpr std::string_view typeName = "Door";
  static void declare(Declaration<Door>& d);

  bool isOpen() const { return open_; }

  void awake() override;
  void update() override;

  bool autoOpen = false;
  Ref<Transform> player;
  float openDistance = 3;
  float openAngle = 90;
  Ref<AudioSource> sound;
  AudioClip swingClip;

private:
  glm::quat closedRotation_{1, 0, 0, 0};
  bool open_ = false;
};

}  // namespace esc
