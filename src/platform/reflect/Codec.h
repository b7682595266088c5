#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonPrint.h"
#include "platform/core/Result.h"
#include "platform/reflect/Json.h"
#include "platform/reflect/ResolveContext.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace esc {

// How a value of one type is read from scene files and scenarios, written back (for printing
// and results), compared with an expected value, and carried into a copy of a hierarchy.
// Every field and parameter type has one; each provides
//   static int match(const Json&)                                 ArgMatch as int, or noMatch
//   static Status read(const Json&, T&, ResolveContext&)          why the value does not fit
//   static Json write(const T&)
//   static Json schema(Json& defs)   the JSON Schema of the value; shared parts go into `defs`
// and optionally equals, remap (references into a copy) and duplicate (deep copies).
template <class T, class = void>
struct Codec;

// The JSON Schema of a field's type, for the scene-file schema, titled with its kind (KindName.h).
template <class T>
Json schemaOf(Json& defs);

// Floats held as doubles print with every binary digit (0.30000001192092896): defaults in the
// catalogue and the schema show as the engine prints floats.
Json tidyFloats(Json value);

// A string or null, the string starting as `pattern` says.
inline Json namedStringSchema(std::string pattern) { return {{"type", {"string", "null"}}, {"pattern", std::move(pattern)}}; }

// Enums are read by name or number once their names are listed:
//   template <> struct EnumNames<TaskProgressType> { static constexpr std::array names{"a", "b"}; };
template <class E>
struct EnumNames;

// Within 1e-4 absolute or 1e-5 relative, whichever is larger. An infinity or a NaN is equal
// only to the same non-finite value: with either side infinite the relative tolerance would
// be infinite too, and every number would pass.
inline bool approxEqual(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return a == b || (std::isnan(a) && std::isnan(b));
  if (a == b) return true;
  const double tolerance = std::max(1e-4, 1e-5 * std::max(std::abs(a), std::abs(b)));
  return std::abs(a - b) <= tolerance;
}

template <class T>
bool valueEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return approxEqual(static_cast<double>(a), static_cast<double>(b));
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
    for (int i = 0; i < T::length(); ++i) {
      if (!approxEqual(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    // q and -q are the same rotation.
    const float d = std::abs(glm::dot(a, b));
    return approxEqual(d, 1.0f);
  } else if constexpr (std::is_same_v<T, Color>) {
    return approxEqual(a.r, b.r) && approxEqual(a.g, b.g) && approxEqual(a.b, b.b) && approxEqual(a.a, b.a);
  } else {
    return a == b;
  }
}

template <class T>
bool codecEquals(const T& value, const Json& expected, ResolveContext& context) {
  if constexpr (requires { Codec<T>::equals(value, expected, context); }) {
    return Codec<T>::equals(value, expected, context);
  } else {
    T other{};
    if (!Codec<T>::read(expected, other, context)) return false;
    return valueEquals(value, other);
  }
}

template <class T>
void codecRemap(T& value, const CloneMap& map) {
  if constexpr (requires { Codec<T>::remap(value, map); }) Codec<T>::remap(value, map);
}

template <class T>
T codecDuplicate(const T& value) {
  if constexpr (requires { Codec<T>::duplicate(value); }) {
    return Codec<T>::duplicate(value);
  } else {
    return value;
  }
}

// ---- plain values

// A number converts only when the type can hold it: 1e300 is no float, and a cast would be
// undefined behaviour, not infinity.
template <class F>
bool fitsIn(double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<F>::max());
}

template <class F>
std::string outOfRangeText() {
  return std::is_same_v<F, float> ? "number out of the float range" : "number out of the double range";
}

// Every element of a number array as a float; false when one is past the float range.
inline bool readFloats(const Json& j, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double v = j[i].get<double>();
    if (!fitsIn<float>(v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

template <>
struct Codec<bool> {
  static int match(const Json& j) { return j.is_boolean() ? int(ArgMatch::Exact) : noMatch; }
  static Status read(const Json& j, bool& out, ResolveContext&) {
    if (!j.is_boolean()) return Error{"expected true or false"};
    out = j.get<bool>();
    return {};
  }
  static Json write(const bool& v) { return v; }
  static Json schema(Json&) { return {{"type", "boolean"}}; }
};

template <>
struct Codec<int> {
  static int match(const Json& j) {
    if (j.is_number_integer()) return int(ArgMatch::Exact);
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) return int(ArgMatch::Converts);
    return noMatch;
  }
  static Status read(const Json& j, int& out, ResolveContext&) {
    if (match(j) == noMatch) return Error{"expected a whole number"};
    const double v = j.get<double>();
    if (v < -2147483648.0 || v > 2147483647.0) return Error{"number out of the 32-bit range"};
    out = static_cast<int>(v);
    return {};
  }
  static Json write(const int& v) { return v; }
  static Json schema(Json&) {
    return {{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 2147483647LL}};
  }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static int match(const Json& j) {
    if (j.is_number_float()) return int(ArgMatch::Exact);
    return j.is_number() ? int(ArgMatch::Converts) : noMatch;
  }
  static Status read(const Json& j, F& out, ResolveContext&) {
    if (!j.is_number()) return Error{"expected a number"};
    const double v = j.get<double>();
    if (!fitsIn<F>(v)) return Error{outOfRangeText<F>()};
    out = static_cast<F>(v);
    return {};
  }
  static Json write(const F& v) { return static_cast<double>(v); }
  static Json schema(Json&) {
    const double limit = static_cast<double>(std::numeric_limits<F>::max());
    return {{"type", "number"}, {"minimum", -limit}, {"maximum", limit}};
  }
};

// "@Path" and "template:Name".
bool isReferenceText(const Json& j);

template <>
struct Codec<std::string> {
  // Reference text fits a text parameter less well than a reference one, so that an overload
  // taking a reference wins.
  static int match(const Json& j) {
    if (!j.is_string()) return noMatch;
    return isReferenceText(j) ? int(ArgMatch::Converts) : int(ArgMatch::Exact);
  }
  static Status read(const Json& j, std::string& out, ResolveContext&) {
    if (!j.is_string()) return Error{"expected a string"};
    out = j.get<std::string>();
    return {};
  }
  static Json write(const std::string& v) { return v; }
  static Json schema(Json&) { return {{"type", "string"}}; }
};

// Vectors are [x, y, ...]; colours [r, g, b, a] (alpha 1 when left out); quaternions [x, y, z, w].
inline Json numberArraySchema(std::size_t minSize, std::size_t maxSize) {
  Json unused;
  return {{"type", "array"}, {"items", Codec<float>::schema(unused)}, {"minItems", minSize}, {"maxItems", maxSize}};
}

inline bool isNumberArray(const Json& j, std::size_t minSize, std::size_t maxSize) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
  for (const Json& e : j) {
    if (!e.is_number()) return false;
  }
  return true;
}

template <class V>
struct Codec<V, std::enable_if_t<std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4>>> {
  static constexpr std::size_t size = V::length();
  static int match(const Json& j) {
    return isNumberArray(j, size, size) ? int(ArgMatch::Exact) : noMatch;
  }
  static Status read(const Json& j, V& out, ResolveContext&) {
    if (match(j) == noMatch) return Error{"expected an array of " + std::to_string(size) + " numbers"};
    float values[size];
    if (!readFloats(j, values, size)) return Error{outOfRangeText<float>()};
    for (std::size_t i = 0; i < size; ++i) out[static_cast<int>(i)] = values[i];
    return {};
  }
  static Json write(const V& v) {
    Json out = Json::array();
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<double>(v[static_cast<int>(i)]));
    return out;
  }
  static Json schema(Json&) { return numberArraySchema(size, size); }
};

template <>
struct Codec<glm::quat> {
  static int match(const Json& j) { return isNumberArray(j, 4, 4) ? int(ArgMatch::Exact) : noMatch; }
  static Status read(const Json& j, glm::quat& out, ResolveContext&) {
    if (match(j) == noMatch) return Error{"expected a quaternion [x, y, z, w]"};
    float q[4];
    if (!readFloats(j, q, 4)) return Error{outOfRangeText<float>()};
    out = glm::quat(q[3], q[0], q[1], q[2]);
    return {};
  }
  static Json write(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
  static Json schema(Json&) { return numberArraySchema(4, 4); }
};

template <>
struct Codec<Color> {
  static int match(const Json& j) { return isNumberArray(j, 3, 4) ? int(ArgMatch::Exact) : noMatch; }
  static Status read(const Json& j, Color& out, ResolveContext&) {
    if (match(j) == noMatch) return Error{"expected a colour [r, g, b, a]"};
    float c[4] = {0, 0, 0, 1};
    if (!readFloats(j, c, j.size())) return Error{outOfRangeText<float>()};
    out = {c[0], c[1], c[2], c[3]};
    return {};
  }
  static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static Json schema(Json&) { return numberArraySchema(3, 4); }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr auto& names = EnumNames<E>::names;
  static int indexOf(const Json& j) {
    if (!j.is_string()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (j.get<std::string>() == names[i]) return static_cast<int>(i);
    }
    return -1;
  }
  static int match(const Json& j) {
    if (indexOf(j) >= 0) return int(ArgMatch::Exact);
    return j.is_number_integer() ? int(ArgMatch::Converts) : noMatch;
  }
  static Status read(const Json& j, E& out, ResolveContext& context) {
    if (int i = indexOf(j); i >= 0) {
      out = static_cast<E>(i);
      return {};
    }
    if (j.is_number_integer()) {
      // Numbers past the listed names are kept, as the game's own code may, but never cut short.
      int number = 0;
      if (!Codec<int>::read(j, number, context)) return Error{"number out of the 32-bit range"};
      out = static_cast<E>(number);
      return {};
    }
    std::string known;
    for (auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    return Error{"expected one of " + known};
  }
  static Json write(const E& v) {
    const auto i = static_cast<std::size_t>(v);
    return i < names.size() ? Json(std::string(names[i])) : Json(static_cast<int>(v));
  }
  // Listed by name; a number is accepted as well.
  static Json schema(Json& defs) {
    Json listed = Json::array();
    for (auto name : names) listed.push_back(name);
    return {{"anyOf", {{{"enum", listed}}, Codec<int>::schema(defs)}}};
  }
};

// ---- references to scene objects, their transforms and components

// A reference already resolved while a file was loaded is kept as {"$object": index, "$generation": g}.
Json encodeObject(const Object* object);
Object* decodeObject(const Json& j);
// Whether `j` has the shape encodeObject() gives, whatever it names.
bool isEncodedObject(const Json& j);

template <class T>
T* pickFrom(GameObject* object) {
  if (!object) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return object;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return &object->transform();
  } else {
    return object->getComponent<T>();
  }
}

GameObject* objectOf(Object* object);

template <class T>
struct Codec<Ref<T>> {
  static int match(const Json& j) {
    return (j.is_null() || isReferenceText(j) || j.contains("$object")) ? int(ArgMatch::Exact) : noMatch;
  }
  static Status read(const Json& j, Ref<T>& out, ResolveContext& context) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    GameObject* object = nullptr;
    if (j.is_object() && j.contains("$object")) {
      // Only a reference resolved earlier decodes; one written so in a file never does.
      Object* decoded = decodeObject(j);
      if (!decoded && !isEncodedObject(j)) return Error{"a reference is written as a string (\"@Path\"), not an object"};
      object = objectOf(decoded);
      if (!object) return Error{"the referenced object no longer exists"};
    } else if (isReferenceText(j)) {
      const std::string text = j.get<std::string>();
      object = text[0] == '@' ? context.findObject(std::string_view(text).substr(1))
                              : context.findTemplate(std::string_view(text).substr(9));
      if (!object) return Error{"unresolved reference " + quotedForMessage(text)};
    } else {
      return Error{"expected a reference (\"@Path\", \"template:Name\" or null)"};
    }
    T* picked = pickFrom<T>(object);
    if (!picked) return Error{"\"" + object->path() + "\" has no " + std::string(T::typeName)};
    out = Ref<T>(picked);
    return {};
  }
  static Json write(const Ref<T>& v) {
    T* p = v.get();
    if (!p) return nullptr;
    GameObject* object = objectOf(p);
    return object ? Json("@" + object->path()) : Json(nullptr);
  }
  static Json schema(Json&) { return namedStringSchema("^(@.|template:)"); }
  static bool equals(const Ref<T>& v, const Json& expected, ResolveContext& context) {
    Ref<T> other;
    if (!read(expected, other, context)) return false;
    return v.get() == other.get();
  }
  static void remap(Ref<T>& v, const CloneMap& map) {
    if (Object* copy = map.find(v.id())) v = Ref<T>(static_cast<T*>(copy));
  }
};

template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static int match(const Json& j) { return Codec<Ref<T>>::match(j); }
  static Status read(const Json& j, T*& out, ResolveContext& context) {
    Ref<T> ref;
    Status status = Codec<Ref<T>>::read(j, ref, context);
    out = ref.get();
    return status;
  }
  static Json write(T* const& v) { return Codec<Ref<T>>::write(Ref<T>(v)); }
  static Json schema(Json& defs) { return Codec<Ref<T>>::schema(defs); }
  static void remap(T*& v, const CloneMap& map) {
    if (Object* copy = v ? map.find(v->id()) : nullptr) v = static_cast<T*>(copy);
  }
};

// ---- assets by name

std::string_view assetPrefix(const Sprite*);
std::string_view assetPrefix(const AudioClip*);
std::string_view assetPrefix(const FontRef*);
Sprite lookupAsset(Assets& assets, std::string_view name, const Sprite*);
AudioClip lookupAsset(Assets& assets, std::string_view name, const AudioClip*);
FontRef lookupAsset(Assets& assets, std::string_view name, const FontRef*);

template <class H>
struct Codec<H, std::enable_if_t<std::is_same_v<H, Sprite> || std::is_same_v<H, AudioClip> || std::is_same_v<H, FontRef>>> {
  static std::string_view prefix() { return assetPrefix(static_cast<const H*>(nullptr)); }
  static bool hasPrefix(const Json& j) { return j.is_string() && j.get<std::string>().starts_with(prefix()); }
  static int match(const Json& j) {
    if (hasPrefix(j)) return int(ArgMatch::Exact);
    return j.is_null() ? int(ArgMatch::Converts) : noMatch;
  }
  static Status read(const Json& j, H& out, ResolveContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    if (!hasPrefix(j)) return Error{"expected \"" + std::string(prefix()) + "Name\" or null"};
    out = lookupAsset(context.assets(), std::string_view(j.get_ref<const std::string&>()).substr(prefix().size()),
                      static_cast<const H*>(nullptr));
    return {};
  }
  static Json write(const H& v) { return v ? Json(std::string(prefix()) + v->name) : Json(nullptr); }
  static Json schema(Json&) { return namedStringSchema("^" + std::string(prefix())); }
  static bool equals(const H& v, const Json& expected, ResolveContext& context) {
    H other;
    if (!read(expected, other, context)) return false;
    return v == other;
  }
};

template <>
struct Codec<AudioMixerGroup> {
  static int match(const Json& j) {
    return (j.is_null() || (j.is_string() && j.get<std::string>().starts_with("mixer:"))) ? int(ArgMatch::Exact) : noMatch;
  }
  static Status read(const Json& j, AudioMixerGroup& out, ResolveContext& context);
  static Json write(const AudioMixerGroup& v);
  static Json schema(Json&) { return namedStringSchema("^mixer:[^/]+/."); }
  static bool equals(const AudioMixerGroup& v, const Json& expected, ResolveContext& context) {
    AudioMixerGroup other;
    return read(expected, other, context) && v == other;
  }
};

// ---- arrays

template <class E>
struct Codec<std::vector<E>> {
  static int match(const Json& j) {
    if (!j.is_array()) return noMatch;
    for (const Json& e : j) {
      if (Codec<E>::match(e) == noMatch) return noMatch;
    }
    return int(ArgMatch::Exact);
  }
  static Status read(const Json& j, std::vector<E>& out, ResolveContext& context) {
    if (!j.is_array()) return Error{"expected an array"};
    std::vector<E> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (Status status = Codec<E>::read(j[i], values[i], context); !status) {
        return Error{"[" + std::to_string(i) + "]: " + status.error()};
      }
    }
    out = std::move(values);
    return {};
  }
  static Json write(const std::vector<E>& v) {
    Json out = Json::array();
    for (const E& e : v) out.push_back(Codec<E>::write(e));
    return out;
  }
  static Json schema(Json& defs) { return {{"type", "array"}, {"items", schemaOf<E>(defs)}}; }
  static bool equals(const std::vector<E>& v, const Json& expected, ResolveContext& context) {
    if (!expected.is_array() || expected.size() != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!codecEquals(v[i], expected[i], context)) return false;
    }
    return true;
  }
  static void remap(std::vector<E>& v, const CloneMap& map) {
    for (E& e : v) codecRemap(e, map);
  }
  static std::vector<E> duplicate(const std::vector<E>& v) {
    std::vector<E> out;
    out.reserve(v.size());
    for (const E& e : v) out.push_back(codecDuplicate(e));
    return out;
  }
};

// ---- tables by text key, written as a JSON object

template <class V>
struct Codec<std::map<std::string, V>> {
  static int match(const Json& j) {
    if (!j.is_object()) return noMatch;
    for (const auto& [key, value] : j.items()) {
      if (Codec<V>::match(value) == noMatch) return noMatch;
    }
    return int(ArgMatch::Exact);
  }
  static Status read(const Json& j, std::map<std::string, V>& out, ResolveContext& context) {
    if (!j.is_object()) return Error{"expected an object"};
    std::map<std::string, V> values;
    for (const auto& [key, value] : j.items()) {
      if (Status status = Codec<V>::read(value, values[key], context); !status) {
        return Error{"\"" + key + "\": " + status.error()};
      }
    }
    out = std::move(values);
    return {};
  }
  static Json write(const std::map<std::string, V>& v) {
    Json out = Json::object();
    for (const auto& [key, value] : v) out[key] = Codec<V>::write(value);
    return out;
  }
  static Json schema(Json& defs) { return {{"type", "object"}, {"additionalProperties", schemaOf<V>(defs)}}; }
  // The same keys, each value compared as its own type compares.
  static bool equals(const std::map<std::string, V>& v, const Json& expected, ResolveContext& context) {
    if (!expected.is_object() || expected.size() != v.size()) return false;
    for (const auto& [key, value] : v) {
      auto other = expected.find(key);
      if (other == expected.end() || !codecEquals(value, *other, context)) return false;
    }
    return true;
  }
  static void remap(std::map<std::string, V>& v, const CloneMap& map) {
    for (auto& entry : v) codecRemap(entry.second, map);
  }
  static std::map<std::string, V> duplicate(const std::map<std::string, V>& v) {
    std::map<std::string, V> out;
    for (const auto& [key, value] : v) out.emplace(key, codecDuplicate(value));
    return out;
  }
};

}  // namespace esc
