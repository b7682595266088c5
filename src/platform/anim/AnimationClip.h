#pragma once

#include "platform/reflect/Record.h"

#include <array>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// What a track drives on its object.
enum class AnimatedProperty { alpha, scale, position, color };

// How a key's value runs to the next key's.
enum class Easing { linear, step, inQuad, outQuad, inOutQuad, inCubic, outCubic, inOutCubic, outBack };

template <>
struct EnumNames<AnimatedProperty> {
  static constexpr std::array names{"alpha", "scale", "position", "color"};
};

template <>
struct EnumNames<Easing> {
  static constexpr std::array names{"linear",  "step",     "inQuad",     "outQuad", "inOutQuad",
                                    "inCubic", "outCubic", "inOutCubic", "outBack"};
};

// The fraction of the way from one key to the next after `t` of it (0 to 1) has passed.
float ease(Easing easing, float t);

// A key's value, written as a number or an array of one to four numbers: an alpha is one
// number, a scale one (the same on every axis) or three, a position offset two, a colour three
// (opaque) or four.
struct AnimatedValue {
  glm::vec4 v{0};
  int count = 0;

  friend bool operator==(const AnimatedValue&, const AnimatedValue&) = default;
};

template <>
struct Codec<AnimatedValue> {
  static constexpr std::string_view kind = "float or float[1..4]";
  static int match(const Json& j) {
    return (j.is_number() || isNumberArray(j, 1, 4)) ? int(ArgMatch::Exact) : noMatch;
  }
  static Status read(const Json& j, AnimatedValue& out, ResolveContext&) {
    if (match(j) == noMatch) return Error{"expected a number or an array of 1 to 4 numbers"};
    const Json values = j.is_number() ? Json::array({j}) : j;
    float read[4] = {0, 0, 0, 0};
    if (!readFloats(values, read, values.size())) return Error{outOfRangeText<float>()};
    out.count = static_cast<int>(values.size());
    out.v = glm::vec4(read[0], read[1], read[2], read[3]);
    return {};
  }
  static Json schema(Json& defs) { return {{"anyOf", {Codec<float>::schema(defs), numberArraySchema(1, 4)}}}; }
  static Json write(const AnimatedValue& value) {
    Json out = Json::array();
    for (int i = 0; i < value.count; ++i) out.push_back(static_cast<double>(value.v[i]));
    return out;
  }
  static bool equals(const AnimatedValue& value, const Json& expected, ResolveContext& context) {
    AnimatedValue other;
    if (!read(expected, other, context) || other.count != value.count) return false;
    for (int i = 0; i < value.count; ++i) {
      if (!approxEqual(value.v[i], other.v[i])) return false;
    }
    return true;
  }
};

// A value at a moment, and how it runs on to the next key's.
struct AnimationKey {
  float time = 0;
  AnimatedValue value;
  Easing easing = Easing::linear;

  static constexpr std::string_view typeName = "AnimationKey";
  static void declare(Record<AnimationKey>& r) {
    r.field("time", &AnimationKey::time).field("value", &AnimationKey::value).field("easing", &AnimationKey::easing);
  }
};

struct AnimationTrack {
  // Below the animator's object ("Lines/Left"); empty for the object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::alpha;
  std::vector<AnimationKey> keys;  // in time order

  static constexpr std::string_view typeName = "AnimationTrack";
  static void declare(Record<AnimationTrack>& r) {
    r.field("path", &AnimationTrack::path).field("property", &AnimationTrack::property).field("keys", &AnimationTrack::keys);
  }

  // The value at `time`, the property's whole width (scale xyz, position xy, colour rgba);
  // before the first key the first key's value, after the last the last's.
  glm::vec4 sample(float time) const;
};

// One state's motion: tracks over `duration` seconds of scaled game time.
struct AnimationClip {
  // 0: the last key's time.
  float duration = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  static constexpr std::string_view typeName = "AnimationClip";
  static void declare(Record<AnimationClip>& r) {
    r.field("duration", &AnimationClip::duration).field("loop", &AnimationClip::loop).field("tracks", &AnimationClip::tracks);
  }

  float length() const;
};

}  // namespace esc
