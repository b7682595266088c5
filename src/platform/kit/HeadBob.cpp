/*
 * Drives the bob by distance walked rather than by time, so a faster walk also steps faster.
 * start() keeps the resting local position, and update() sets the object to that plus `offset_`,
 * so nothing drifts over many frames.
 */
#include "platform/kit/HeadBob.h"

#include "platform/audio/AudioSource.h"
#include "platform/kit/PlayerController.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace esc {

namespace {
constexpr float settleRate = 8;  // of the remaining offset per second, standing still
}  // namespace

void HeadBob::declare(Declaration<HeadBob>& d) {
  d.field("player", &HeadBob::player)
      .field("bobHeight", &HeadBob::bobHeight)
      .field("stepLength", &HeadBob::stepLength)
      .field("footsteps", &HeadBob::footsteps)
      .field("footstepClip", &HeadBob::footstepClip)
      .readOnly("stepsTaken", &HeadBob::stepsTaken);
}

void HeadBob::start() { rest_ = transform().localPosition(); }

void HeadBob::update() {
  const float dt = time().deltaTime();
  const PlayerController* walker = player.get();
  // Written as a negated test so that a NaN `stepLength` is refused too; the divisions below need
  // it positive.
  if (!walker || dt <= 0 || !(stepLength > 0)) return;
  const float speed = walker->groundSpeed();
  if (speed > 0.1f) {
    walked_ += speed * dt;
    if (walked_ >= stepLength) {
      // The remainder carries over: 1.9 walked with a length of 1.8 leaves 0.1. A frame spanning
      // several lengths still counts one step.
      walked_ = std::fmod(walked_, stepLength);
      ++steps_;
      if (AudioSource* source = footsteps.get(); source && footstepClip && source->isActiveAndEnabled()) {
        source->PlayOneShot(footstepClip);
      }
    }
    // Down at each footstep, up between them.
    offset_ = -bobHeight * std::sin(walked_ / stepLength * glm::pi<float>());
  } else {
    // The cap keeps a long frame from overshooting: at 0.2 s the factor would be 1.6, so it
    // becomes 1 and the offset lands on zero.
    offset_ -= offset_ * std::min(settleRate * dt, 1.0f);
  }
  transform().setLocalPosition(rest_ + glm::vec3(0, offset_, 0));
}

}  // namespace esc
