/*
 * Holds the parts of the codecs that need no template: references to live objects as index and
 * generation, float tidying, asset lookup by name, and mixer groups. The asset functions take an
 * unused pointer whose type alone picks the overload.
 */
#include "platform/reflect/Codec.h"

#include "platform/core/Format.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

Json encodeObject(const Object* object) {
  if (!object) return nullptr;
  return {{"$object", object->id().index}, {"$generation", object->id().generation}};
}

// The encoding may also come from a file: anything but two 32-bit counts names nothing.
bool isEncodedObject(const Json& j) {
  if (!j.is_object() || j.size() != 2) return false;
  auto isCount = [&](const char* key) {
    const auto it = j.find(key);
    // Negative and fractional numbers fail the unsigned test, which comes first; 4294967295 is the
    // largest count that passes.
    return it != j.end() && it->is_number_unsigned() && it->get<std::uint64_t>() <= 0xFFFFFFFFu;
  };
  return isCount("$object") && isCount("$generation");
}

// Null means either a wrong shape or an object that is gone; Codec<Ref<T>>::read tells them apart
// with isEncodedObject().
Object* decodeObject(const Json& j) {
  if (!isEncodedObject(j)) return nullptr;
  return Object::resolve({j["$object"].get<std::uint32_t>(), j["$generation"].get<std::uint32_t>()});
}

Json tidyFloats(Json value) {
  // Narrowed to float first, so that 0.30000001192092896 takes the short text 0.3 and comes back
  // as the double 0.3.
  if (value.is_number_float()) return std::stod(formatFloat(value.get<float>()));
  if (!value.is_structured()) return value;
  for (Json& element : value) element = tidyFloats(std::move(element));
  return value;
}

bool isReferenceText(const Json& j) {
  if (!j.is_string()) return false;
  const std::string& text = j.get_ref<const std::string&>();
  // A lone "@" is plain text, but "template:" with no name still counts as a reference.
  return (text.size() > 1 && text[0] == '@') || text.starts_with("template:");
}

GameObject* objectOf(Object* object) {
  if (!object) return nullptr;
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) return gameObject;
  if (auto* component = dynamic_cast<Component*>(object)) return &component->gameObject();
  return nullptr;
}

std::string_view assetPrefix(const Sprite*) { return "sprite:"; }
std::string_view assetPrefix(const AudioClip*) { return "clip:"; }
std::string_view assetPrefix(const FontRef*) { return "font:"; }

Sprite lookupAsset(Assets& assets, std::string_view name, const Sprite*) { return assets.sprite(name); }
AudioClip lookupAsset(Assets& assets, std::string_view name, const AudioClip*) { return assets.clip(name); }
FontRef lookupAsset(Assets& assets, std::string_view name, const FontRef*) { return assets.font(name); }

Status Codec<AudioMixerGroup>::read(const Json& j, AudioMixerGroup& out, ResolveContext& context) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  if (match(j) == noMatch) return Error{"expected \"mixer:Name/Group\" or null"};
  const std::string text = j.get<std::string>();
  // The prefix is six characters: "mixer:Main/Music" looks up "Main/Music".
  out = context.assets().group(std::string_view(text).substr(6));
  if (!out) return Error{"no mixer group \"" + text.substr(6) + "\" is declared"};
  return {};
}

Json Codec<AudioMixerGroup>::write(const AudioMixerGroup& v) {
  return v ? Json("mixer:" + v->mixer->name() + "/" + v->name) : Json(nullptr);
}

}  // namespace esc
