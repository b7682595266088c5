/*
 * Answers text queries about the running game with JSON. queryGame sends a query that starts with
 * a colon to engineJson, which reads the scene name, screen, stores or a UI rectangle; any other
 * query is looked up as an object path through SceneDriver and answered by objectJson or
 * fieldJson. Lookups that fail come back as an error object built by failure, so callers get JSON
 * either way.
 */
#include "app/GameQuery.h"

#include "app/driver/SceneDriver.h"
#include "platform/host/Host.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/UiLayout.h"

#include <map>
#include <string>

namespace esc {

namespace {

Json failure(std::string why) { return Json{{"error", std::move(why)}}; }

// `step` is the name a path reaches the object by among its siblings (with its index after the first).
Json objectJson(const GameObject& object, const std::string& step) {
  // Works depth first: each child is converted by this same function, so the result nests as
  // deeply as the hierarchy below the object.
  Json components = Json::array();
  for (const auto& component : object.components()) {
    Json fields = Json::object();
    for (const FieldInfo& field : component->type().fields) fields[field.name] = field.get(*component);
    components.push_back({{"type", component->type().name}, {"fields", std::move(fields)}});
  }
  Json children = Json::array();
  std::map<std::string_view, int> seen;
  for (const Transform* child : object.transform().children()) {
    const std::string& name = child->gameObject().name();
    // The post-increment yields how many earlier siblings had this name: three children called
    // Coin get the steps Coin, Coin[1] and Coin[2].
    const int index = seen[name]++;
    children.push_back(objectJson(child->gameObject(), index == 0 ? name : name + "[" + std::to_string(index) + "]"));
  }
  return {{"name", step},
          {"path", object.path()},
          {"active", object.activeSelf()},
          {"shown", object.activeInHierarchy()},
          {"tag", object.tag()},
          {"layer", std::string(Layers::layerToName(object.layer()))},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

Json fieldJson(const SceneDriver& driver, const GameObject& object, std::string_view member) {
  // Splits at the first dot, so "Type.a.b" asks Type for "a.b". A missing dot, or nothing before
  // or after it, is refused.
  const std::size_t dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
    return failure("expected Type.field, not \"" + std::string(member) + "\"");
  }
  const std::string_view typeName = member.substr(0, dot);
  Result<const TypeInfo&> type = driver.componentType(typeName);
  if (!type) return failure(type.error());
  Result<Component&> component = driver.component(object, *type);
  if (!component) return failure(component.error());
  Result<Json> value = driver.read(*component, typeName, member.substr(dot + 1));
  if (!value) return failure(value.error());
  return *value;
}

Json storeJson(Host& host, std::string_view store, std::string_view key) {
  if (key.empty()) return failure(":" + std::string(store) + " needs a key");
  if (store == "pref") return host.prefs().hasKey(key) ? Json(host.prefs().getInt(key, 0)) : Json();
  SaveStore& saves = host.saves();
  // The kind is asked first because the load calls take a default, and a default of 0 could not be
  // told from a saved 0. A key without a value ends as null.
  switch (saves.kindOf(key)) {
    case SaveStore::StoredKind::Int: return saves.loadInt(key, 0);
    case SaveStore::StoredKind::Float: return saves.loadFloat(key, 0);
    case SaveStore::StoredKind::None: break;
  }
  return Json();
}

// Where a UI object is on screen, in pixels from the screen's top-left corner, y down, as a
// page's touches and clicks count them.
Json rectJson(Engine& engine, std::string_view path) {
  const SceneDriver driver(engine);
  Result<GameObject&> object = driver.find(path);
  if (!object) return failure(object.error());
  const std::optional<UiRect> rect = screenRect(*object, engine.screen());
  if (!rect) return failure("\"" + object->path() + "\" lies in no canvas");
  const glm::vec2 centre = rect->center();
  const glm::vec2 size = rect->pixelSize();
  // The layout's y grows upwards, so it is subtracted from the screen height: a centre at y 700 on
  // a screen 720 pixels high is reported as 20. The size needs no such change.
  return {{"center", {centre.x, static_cast<float>(engine.screen().height) - centre.y}}, {"size", {size.x, size.y}}};
}

Json engineJson(Host& host, std::string_view query) {
  const std::size_t blank = query.find(' ');
  // Skips the colon: in ":rect A B" the blank is at 5, so word is the 4 characters "rect" and rest
  // is "A B", its own blank included.
  const std::string_view word = query.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : query.substr(blank + 1);
  Engine& engine = host.engine();
  // With text after :scene or :screen these tests fail, and the query ends in the unknown-query
  // answer below.
  if (word == "scene" && rest.empty()) return engine.activeScene().name();
  if (word == "screen" && rest.empty()) return Json::array({engine.screen().width, engine.screen().height});
  if (word == "store" || word == "pref") return storeJson(host, word, rest);
  if (word == "rect") return rectJson(engine, rest);
  return failure("unknown query \"" + std::string(query) + "\"; the queries are PATH, PATH Type.field, :scene, "
                 ":screen, :rect PATH, :store KEY and :pref KEY");
}

}  // namespace

Json queryGame(Host& host, std::string_view query) {
  if (query.starts_with(':')) return engineJson(host, query);
  const SceneDriver driver(host.engine());
  Result<GameObject&> whole = driver.find(query);
  if (whole) return objectJson(*whole, whole->name());
  // A path with blanks in it is an object's before it is one with a member after it.
  const std::size_t blank = query.rfind(' ');
  // Without a blank there is no member to split off, so the error of the first lookup stands.
  if (blank == std::string_view::npos) return failure(whole.error());
  // "Big Door Door.open" splits at its last blank into the object "Big Door" and the member
  // "Door.open".
  Result<GameObject&> object = driver.find(query.substr(0, blank));
  if (!object) return failure(object.error());
  return fieldJson(driver, *object, query.substr(blank + 1));
}

}  // namespace esc
