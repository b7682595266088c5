/*
 * Gives each C++ type the word people read for it, and puts that word on the type's JSON schema as
 * its title. The choice is made at compile time by one chain of tests in which the first match
 * wins, so a type's word depends on the order of the branches. Traits recognise containers,
 * references and shared pointers and hand over the inner type, which either names itself or goes
 * through the chain again.
 */
#pragma once

#include "platform/reflect/Codec.h"

#include <string>
#include <type_traits>

namespace esc {

// The declaration is enough, since comparing types with std::is_same_v needs no complete type.
struct SceneEvent;

// How a value of T is written, in the words messages and the catalogue use: "int", "float",
// "Vector3", "TextLabel" (a reference), "sprite", "TaskData[]" and so on.
template <class T>
std::string kindName();

namespace detail {

// The general form has no Element, so that name may be used only in a branch already guarded by
// value. The traits below follow the same pattern.
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsStringMap : std::false_type {};
template <class V>
struct IsStringMap<std::map<std::string, V>> : std::true_type {
  using Value = V;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};

}  // namespace detail

template <class T>
std::string kindName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<T, int>) {
    return "int";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, double>) {
    return "double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return "Vector2";
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return "Vector3";
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return "Vector4";
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return "Quaternion";
  } else if constexpr (std::is_same_v<T, Color>) {
    return "Color";
  } else if constexpr (std::is_enum_v<T>) {
    std::string names;
    // The separator is added only once something has been written: names A and B give "enum(A|B)".
    for (auto name : EnumNames<T>::names) names += (names.empty() ? "" : "|") + std::string(name);
    return "enum(" + names + ")";
  } else if constexpr (detail::IsRef<T>::value) {
    return std::string(detail::IsRef<T>::Target::typeName);
  } else if constexpr (std::is_pointer_v<T>) {
    return std::string(std::remove_pointer_t<T>::typeName);
  } else if constexpr (std::is_same_v<T, Sprite>) {
    return "sprite";
  } else if constexpr (std::is_same_v<T, AudioClip>) {
    return "clip";
  } else if constexpr (std::is_same_v<T, FontRef>) {
    return "font";
  } else if constexpr (std::is_same_v<T, AudioMixerGroup>) {
    return "mixer group";
  } else if constexpr (detail::IsVector<T>::value) {
    // Nesting adds up from the inside: a vector of vectors of int gives "int[][]".
    return kindName<typename detail::IsVector<T>::Element>() + "[]";
  } else if constexpr (detail::IsStringMap<T>::value) {
    return "{string: " + kindName<typename detail::IsStringMap<T>::Value>() + "}";
  } else if constexpr (detail::IsShared<T>::value) {
    // Sharing does not show in the word: a shared pointer reads as the type it holds.
    return kindName<typename detail::IsShared<T>::Target>();
  } else if constexpr (std::is_same_v<T, SceneEvent>) {
    return "scene event";
  } else if constexpr (requires { T::typeName; }) {
    return std::string(T::typeName);  // a record that names itself
  } else if constexpr (requires { Codec<T>::kind; }) {
    return std::string(Codec<T>::kind);
  } else {
    return "record";
  }
}

// A codec without a schema of its own takes any JSON value as far as the schema goes; the
// loader still checks it.
template <class T>
Json schemaOf(Json& defs) {
  Json schema = Json::object();
  if constexpr (requires { Codec<T>::schema(defs); }) schema = Codec<T>::schema(defs);
  // Set after the codec's schema is taken, because that assignment replaces the whole object and
  // would drop an earlier title.
  schema["title"] = kindName<T>();
  return schema;
}

}  // namespace esc
