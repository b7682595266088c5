#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

// A key's value at the property's whole width; what it leaves out is the property's neutral.
glm::vec4 widened(AnimatedProperty property, const AnimatedValue& value) {
  const glm::vec4& v = value.v;
  switch (property) {
    case AnimatedProperty::alpha: return {v.x, 0, 0, 0};
    case AnimatedProperty::scale:
      if (value.count == 1) return {v.x, v.x, v.x, 0};
      return {v.x, value.count > 1 ? v.y : 1, value.count > 2 ? v.z : 1, 0};
    case AnimatedProperty::position: return {v.x, value.count > 1 ? v.y : 0, 0, 0};
    case AnimatedProperty::color: return {v.x, v.y, v.z, value.count > 3 ? v.w : 1};
  }
  return v;
}

}  // namespace

float ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::linear: return t;
    case Easing::step: return t < 1 ? 0.0f : 1.0f;
    case Easing::inQuad: return t * t;
    case Easing::outQuad: return 1 - (1 - t) * (1 - t);
    case Easing::inOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::inCubic: return t * t * t;
    case Easing::outCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::inOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Easing::outBack: {
      // Overshoots by about a tenth, then settles: a panel that lands with a little bounce.
      constexpr float back = 1.70158f;
      const float u = t - 1;
      return 1 + (back + 1) * u * u * u + back * u * u;
    }
  }
  return t;
}

glm::vec4 AnimationTrack::sample(float time) const {
  if (keys.empty()) return widened(property, {});
  if (time <= keys.front().time) return widened(property, keys.front().value);
  // The first key later than `time`; keys written out of order still give a value.
  const auto next = std::find_if(keys.begin(), keys.end(), [time](const AnimationKey& key) { return key.time > time; });
  if (next == keys.end()) return widened(property, keys.back().value);
  const AnimationKey& from = *(next - 1);
  const float span = next->time - from.time;
  const float t = span > 0 ? ease(from.easing, (time - from.time) / span) : 1.0f;
  const glm::vec4 a = widened(property, from.value);
  const glm::vec4 b = widened(property, next->value);
  return a + (b - a) * t;
}

float AnimationClip::length() const {
  if (duration > 0) return duration;
  float last = 0;
  for (const AnimationTrack& track : tracks) {
    for (const AnimationKey& key : track.keys) last = std::max(last, key.time);
  }
  return last;
}

}  // namespace esc
