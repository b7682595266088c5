#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;
class AudioSource;
class PlayerController;

// The walking look of the first-person camera: while `player` moves on the ground its object
// bobs up and down by `bobHeight`, one dip per `stepLength` metres, and each dip plays
// `footstepClip` once through `footsteps` (a source on the footsteps mixer group). Standing or
// in the air, it settles back where it was placed.
class HeadBob : public Component {
public:
  static constexpr std::string_view typeName = "HeadBob";
  static void declare(Declaration<HeadBob>& d);

  int stepsTaken() const { return steps_; }

  void start() override;
  void update() override;

  Ref<PlayerController> player;
  float bobHeight = 0.05f;
  float stepLength = 1.8f;
  Ref<AudioSource> footsteps;
  AudioClip footstepClip;

private:
  glm::vec3 rest_{0};
  float walked_ = 0;  // metres along the ground since the last footstep
  float offset_ = 0;
  int steps_ = 0;
};

}  // namespace esc
