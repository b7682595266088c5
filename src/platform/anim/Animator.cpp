/*
 * Plays the clip stored under the current state's name by writing sampled track values onto scene
 * objects, once on enabling and then in each late update. Entering a state resets the clock and
 * the begun flag; begin then resolves every track's path to an object, and apply samples the
 * tracks and writes the values out. The bound objects run parallel to the clip's tracks, so begin
 * has to come before apply. Position is added as a difference, while alpha, scale and colour
 * overwrite what was there. Triggers are kept apart and do not affect playback here.
 */
#include "platform/anim/Animator.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

Color colorOf(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Alpha goes to the object's canvas group, else to its image's or label's colour.
void setAlpha(GameObject& object, float alpha) {
  if (auto* group = object.getComponent<CanvasGroup>()) {
    group->setAlpha(alpha);
  } else if (auto* image = object.getComponent<Image>()) {
    image->color.a = alpha;
  } else if (auto* label = object.getComponent<TextLabel>()) {
    label->color.a = alpha;
  }
}

// Replaces the alpha as well, so on an object without a canvas group the later of an alpha and a
// colour track in the clip decides the alpha.
void setColor(GameObject& object, Color color) {
  if (auto* image = object.getComponent<Image>()) {
    image->color = color;
  } else if (auto* label = object.getComponent<TextLabel>()) {
    label->color = color;
  }
}

}  // namespace

void Animator::declare(Declaration<Animator>& d) {
  d.field("defaultState", &Animator::defaultState)
      .field("clips", &Animator::clips)
      .field("unscaledTime", &Animator::unscaledTime)
      .readOnly("state", &Animator::state)
      .op("Play", &Animator::Play)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger);
}

// The state starts over, and its first pose shows at once: a panel switched on fades in from
// its first keys instead of flashing up for a frame as it last was.
void Animator::onEnable() {
  stateTime_ = 0;
  begun_ = false;
  const auto found = clips.find(state());
  if (found == clips.end()) return;
  begin(found->second);
  apply(found->second, 0);
}

// After the frame's updates and routines, so a state played this frame shows this frame; before
// layout, so layout groups still place what they arrange.
void Animator::lateUpdate() {
  const auto found = clips.find(state());
  if (found == clips.end()) return;
  const AnimationClip& clip = found->second;
  // Apply indexes the bound objects by track, so a clip whose number of tracks has changed since
  // binding must be bound again first.
  if (!begun_ || bound_.size() != clip.tracks.size()) begin(clip);
  const float length = clip.length();
  // A looping clip of length 2 at time 5 is sampled at 1. The length check keeps fmod from
  // dividing by zero, which would give NaN.
  const float at = clip.loop && length > 0 ? std::fmod(stateTime_, length) : stateTime_;
  apply(clip, at);
  // The clock advances after the pose is applied, so a newly played state shows its time 0 first.
  stateTime_ += unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
}

void Animator::Play(std::string stateName) {
  // Compared with the effective state, so playing the default state before any other Play changes
  // nothing either.
  if (stateName == state()) return;
  state_ = std::move(stateName);
  stateTime_ = 0;
  begun_ = false;
}

void Animator::begin(const AnimationClip& clip) {
  begun_ = true;
  // Only entries whose object is gone are dropped; the others must outlive the state, because
  // moveBy needs the offset already applied.
  std::erase_if(moved_, [](const Moved& m) { return !m.object; });
  bound_.resize(clip.tracks.size());
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const std::string& path = clip.tracks[i].path;
    // An empty path means the animator's own object; a path that finds nothing binds null, and
    // apply skips that track.
    Transform* target = path.empty() ? &transform() : transform().find(path);
    bound_[i] = target ? &target->gameObject() : nullptr;
  }
}

void Animator::apply(const AnimationClip& clip, float at) {
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    GameObject* object = bound_[i].get();
    if (!object) continue;
    const glm::vec4 value = track.sample(at);
    switch (track.property) {
      case AnimatedProperty::alpha: setAlpha(*object, value.x); break;
      case AnimatedProperty::scale: object->transform().setLocalScale(glm::vec3(value)); break;
      case AnimatedProperty::position: moveBy(*object, glm::vec2(value)); break;
      case AnimatedProperty::color: setColor(*object, colorOf(value)); break;
    }
  }
}

void Animator::moveBy(GameObject& object, glm::vec2 offset) {
  auto* rect = object.getComponent<RectTransform>();
  if (!rect) return;
  auto moved = std::find_if(moved_.begin(), moved_.end(), [&](const Moved& m) { return m.object.get() == &object; });
  if (moved == moved_.end()) moved = moved_.insert(moved_.end(), Moved{&object, glm::vec2(0)});
  // With an object placed at x 100, offsets 30 and then 50 add 30 and 20, giving 130 and 150. A
  // next state starting at offset 0 adds -50 and brings it back to 100. A new entry starts at
  // zero, so its first offset is added whole.
  rect->anchoredPosition += offset - moved->offset;
  moved->offset = offset;
}

void Animator::SetTrigger(std::string name) {
  // The first use of a name creates its entry. The count goes up even when the trigger is already
  // set, and ResetTrigger leaves it alone.
  Trigger& trigger = triggers_[std::move(name)];
  trigger.set = true;
  ++trigger.count;
}

void Animator::ResetTrigger(std::string name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second.set = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second.set;
}

int Animator::triggerCount(std::string_view name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second.count;
}

}  // namespace esc
