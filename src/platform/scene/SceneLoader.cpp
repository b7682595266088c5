/*
 * Builds the mixers, templates and objects that a scene file describes, and can also check a file
 * by building it and throwing the result away. The work has two passes: the first makes objects
 * and components and queues their field lists, the second sets the fields, so that a reference may
 * name something described later. Between the passes the builder's scope must be set to the roots
 * that paths start from. Trees made by a build that fails are destroyed before the error is
 * returned. A separate search lists clip names that the assets do not know.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Rotation.h"
#include "platform/core/Suggest.h"
#include "platform/json/JsonLocate.h"
#include "platform/json/JsonPrint.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace esc {

namespace {

// Enough of a path to find the object; names from a file may be of any length.
constexpr std::size_t kObjectPathChars = 400;

// Works on one file and is itself the ResolveContext handed to field setters, so a reference met
// while a field is read comes back to findObject or findTemplate here.
class SceneBuilder final : public ResolveContext {
public:
  SceneBuilder(Engine& engine, SceneFile& file) : engine_(engine), file_(file) {}

  Status declareMixers();
  Status buildTemplates();
  Status buildObjects(std::vector<GameObject*>& roots);

  GameObject* findObject(std::string_view path) override;
  GameObject* findTemplate(std::string_view name) override;
  Assets& assets() override { return engine_.assets(); }

private:
  // Holds plain pointers to a component already made and to a value inside the file's document, so
  // neither may go away or move before setFields has run.
  struct PendingFields {
    Component* component;
    const Json* fields;
    std::string objectPath;
    std::string pointer;  // of `fields` in the file
  };

  // `made` is the tree's root, also when it fails part way (so that the caller can throw it away).
  // `pointer` is the description's JSON pointer in the file, for the line and column of an error.
  Status createTree(const Json& description, const std::string& pointer, Transform* parent,
                    const std::string& parentPath, GameObject*& made, int depth = 1);
  Status setFields();
  Error fail(const std::string& pointer, const std::string& objectPath, const std::string& detail) const {
    return Error{file_.where(pointer) + ": " + where_ + "object \"" + shortenedForMessage(objectPath, kObjectPathChars) +
                 "\": " + detail};
  }
  // For parts of the file that belong to no object, such as the mixers, where an object path would
  // mean nothing.
  Error failAt(const std::string& pointer, const std::string& detail) const {
    return Error{file_.where(pointer) + ": " + detail};
  }

  Engine& engine_;
  SceneFile& file_;
  std::string where_;                  // "template \"Row\", " while building templates
  std::vector<GameObject*> scope_;     // the roots "@Path" starts from
  std::vector<PendingFields> pending_;
};

Status SceneBuilder::declareMixers() {
  if (!file_.document.contains("mixers")) return {};
  const Json& mixers = file_.document["mixers"];
  if (!mixers.is_object()) return failAt("/mixers", "mixers: expected an object of mixers");
  for (const auto& [name, mixer] : mixers.items()) {
    // A '/' in a name would read as two steps of the pointer, so the name goes in as a token; the
    // message text keeps it as written.
    const std::string pointer = "/mixers/" + jsonPointerToken(name);
    const std::string where = "mixers." + name;
    if (!mixer.is_object()) return failAt(pointer, where + ": expected {\"groups\": [...], \"params\": {...}}");
    for (const auto& [key, value] : mixer.items()) {
      if (key != "groups" && key != "params") {
        return failAt(pointer + "/" + jsonPointerToken(key),
                      where + ": unknown field " + quotedForMessage(key) + didYouMean(key, {"groups", "params"}));
      }
    }
    AudioMixer& declared = engine_.assets().declareMixer(name);
    for (const Json& group : mixer.value("groups", Json::array())) {
      if (!group.is_string()) return failAt(pointer + "/groups", where + ".groups: expected group names");
      engine_.assets().declareGroup(declared, group.get<std::string>());
    }
    // Kept in a named value because items() refers to the object it is called on, and a temporary
    // could be gone before the loop's first step.
    const Json params = mixer.value("params", Json::object());
    for (const auto& [param, value] : params.items()) {
      const std::string paramPointer = pointer + "/params/" + jsonPointerToken(param);
      if (!value.is_number()) return failAt(paramPointer, where + ".params." + param + ": expected a number");
      // The range is tested on the double, before narrowing: 1e39 is a valid JSON number but above
      // the largest float, about 3.4e38.
      if (!fitsIn<float>(value.get<double>())) {
        return failAt(paramPointer, where + ".params." + param + ": " + outOfRangeText<float>());
      }
      float current;
      // A parameter the mixer already has keeps its present value, so building a scene again does
      // not reset it. `current` is needed only for the call.
      if (!declared.getFloat(param, current)) declared.expose(param, value.get<float>());
    }
  }
  return {};
}

Status SceneBuilder::createTree(const Json& description, const std::string& pointer, Transform* parent,
                                const std::string& parentPath, GameObject*& made, int depth) {
  // Cleared first, so that a failure before the object exists leaves the caller nothing to
  // destroy.
  made = nullptr;
  // The walk recurses once per level, so the file's nesting is refused before it can grow the stack.
  if (depth > kMaxObjectDepth) {
    // A root has depth 1, so the hundredth level is accepted and the next one refused.
    return fail(pointer, parentPath, "field \"children\": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  }
  if (!description.is_object()) return fail(pointer, parentPath + "/?", "expected an object description");
  if (!description.contains("name") || !description["name"].is_string()) {
    return fail(pointer + "/name", parentPath.empty() ? "?" : parentPath + "/?", "field \"name\": every object needs a name");
  }
  const std::string name = description["name"].get<std::string>();
  // This path serves error messages. Two siblings with one name share it, for example "Menu/Row",
  // and it is the JSON pointer that tells them apart.
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

  GameObject& object = engine_.createDetached(name);
  // Handed out at once, so each later error return leaves the caller holding the half-made tree.
  made = &object;
  // The child is attached before the rest of its description is read. If it then fails, it already
  // belongs to the tree, and the caller needs only the root to clean up.
  if (parent) engine_.attachDetached(object.transform(), *parent);

  Transform& transform = object.transform();
  for (const auto& item : description.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    const std::string at = pointer + "/" + jsonPointerToken(key);
    // Checks the shape before the range, so that a wrong count and a number too large for a float
    // get different messages. `out` is written only when both are fine.
    auto vec3 = [&](glm::vec3& out) -> Status {
      if (!isNumberArray(value, 3, 3)) return fail(at, path, "field \"" + key + "\": expected [x, y, z]");
      float xyz[3];
      if (!readFloats(value, xyz, 3)) return fail(at, path, "field \"" + key + "\": " + outOfRangeText<float>());
      out = {xyz[0], xyz[1], xyz[2]};
      return {};
    };
    glm::vec3 v;
    Status status;
    if (key == "name" || key == "components" || key == "children") {
      continue;
    } else if (key == "active") {
      if (!value.is_boolean()) return fail(at, path, "field \"active\": expected true or false");
      object.setActive(value.get<bool>());
    } else if (key == "tag") {
      if (!value.is_string()) return fail(at, path, "field \"tag\": expected a string");
      object.setTag(value.get<std::string>());
    } else if (key == "layer") {
      // A value that is not a string becomes -1 like an unknown name, so a layer given by number
      // is refused.
      const int layer = value.is_string() ? Layers::nameToLayer(value.get<std::string>()) : -1;
      if (layer < 0) return fail(at, path, "field \"layer\": unknown layer " + valueForMessage(value));
      object.setLayer(layer);
    } else if (key == "position") {
      // A failed vec3 leaves its error in `status`, which is returned after the chain; the
      // transform is not touched.
      if (status = vec3(v); status) transform.setLocalPosition(v);
    } else if (key == "rotation") {
      if (status = vec3(v); status) transform.setLocalRotation(quatFromEuler(v));
    } else if (key == "scale") {
      if (status = vec3(v); status) transform.setLocalScale(v);
    } else {
      static const std::vector<std::string_view> keys = {"name",     "active", "tag",        "layer",
                                                         "position", "rotation", "scale", "components", "children"};
      return fail(at, path, "unknown field " + quotedForMessage(key) + didYouMean(key, keys));
    }
    if (!status) return status;
  }

  // A reference into the document: pending field lists point into it until they are set.
  static const Json none = Json::array();
  const Json& components = description.contains("components") ? description["components"] : none;
  if (!components.is_array()) return fail(pointer + "/components", path, "field \"components\": expected an array");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Json& entry = components[i];
    const std::string entryPointer = pointer + "/components/" + std::to_string(i);
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      return fail(entryPointer, path, "components[" + std::to_string(i) + "]: expected {\"type\": ..., \"fields\": {...}}");
    }
    const std::string typeName = entry["type"].get<std::string>();
    for (const auto& [key, value] : entry.items()) {
      if (key != "type" && key != "enabled" && key != "fields") {
        return fail(entryPointer + "/" + jsonPointerToken(key), path,
                    "component " + typeName + ": unknown field " + quotedForMessage(key) +
                        didYouMean(key, {"type", "enabled", "fields"}));
      }
    }
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    // Transform is let through although it may have no `create`, because the object brings its own
    // and none has to be made.
    if (!type || !type->isComponent || (!type->create && typeName != Transform::typeName)) {
      // Only the types a file can add: not the abstract ones.
      std::vector<std::string_view> known = TypeRegistry::global().componentNames();
      std::erase_if(known, [](std::string_view candidate) {
        return !TypeRegistry::global().find(candidate)->create && candidate != Transform::typeName;
      });
      return fail(entryPointer + "/type", path, "component " + typeName + ": unknown component type" + didYouMean(typeName, known));
    }
    // A Transform entry sets up the transform the object already has; other types add a new
    // component.
    Component* component = typeName == Transform::typeName ? &transform : &object.addComponent(*type);
    if (entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) return fail(entryPointer + "/enabled", path, "component " + typeName + ", field \"enabled\": expected true or false");
      component->setEnabled(entry["enabled"].get<bool>());
    }
    if (entry.contains("fields")) {
      if (!entry["fields"].is_object()) return fail(entryPointer + "/fields", path, "component " + typeName + ", field \"fields\": expected an object");
      // Fields wait here until the whole tree exists. The queue keeps a parent's components ahead
      // of its children's, and setFields works through it in that order.
      pending_.push_back({component, &entry["fields"], path, entryPointer + "/fields"});
    }
  }

  const Json& children = description.contains("children") ? description["children"] : none;
  if (!children.is_array()) return fail(pointer + "/children", path, "field \"children\": expected an array");
  for (std::size_t i = 0; i < children.size(); ++i) {
    GameObject* madeChild = nullptr;
    const std::string childPointer = pointer + "/children/" + std::to_string(i);
    // madeChild is not looked at: the child hangs from this object, so the tree's root covers it
    // when cleaning up.
    if (Status status = createTree(children[i], childPointer, &transform, path, madeChild, depth + 1); !status) {
      return status;
    }
  }
  return {};
}

Status SceneBuilder::setFields() {
  for (const PendingFields& entry : pending_) {
    const TypeInfo& type = entry.component->type();
    auto where = [&](const std::string& name) { return "component " + type.name + ", field \"" + name + "\": "; };
    auto at = [&](const std::string& name) { return entry.pointer + "/" + jsonPointerToken(name); };
    // All names of a component's list are checked before its first setter runs. The loop after
    // this one walks the declared fields and would pass over an unknown name without a word.
    for (const auto& [name, value] : entry.fields->items()) {
      const FieldInfo* field = type.field(name);
      if (!field) return fail(at(name), entry.objectPath, where(name) + "unknown field" + didYouMean(name, type.fieldNames()));
      if (!field->set) return fail(at(name), entry.objectPath, where(name) + "the field is read only");
    }
    // In the declared order, not the file's: setters may depend on earlier fields (a slider's
    // range before its value).
    for (const FieldInfo& field : type.fields) {
      auto value = entry.fields->find(field.name);
      // A field the file leaves out keeps the value the component was made with.
      if (value == entry.fields->end()) continue;
      if (Status status = field.set(*entry.component, *value, *this); !status) {
        return fail(at(field.name), entry.objectPath, where(field.name) + status.error());
      }
    }
  }
  // Reached only on success. After a failure the entries remain, and buildTemplates clears them
  // itself.
  pending_.clear();
  return {};
}

// Finds nothing while scope_ is empty; both build methods fill it just before they call setFields.
GameObject* SceneBuilder::findObject(std::string_view path) { return Scene::findByPath(scope_, path); }

GameObject* SceneBuilder::findTemplate(std::string_view name) {
  // Looks only among this file's own templates, unlike SceneFiles::findTemplate, which goes
  // through all registered files.
  auto it = file_.templates.find(name);
  return it == file_.templates.end() ? nullptr : it->second;
}

// Templates first, each on its own: a reference inside one starts at that template's root.
// Every template's objects are made before any fields are set, so that templates may name
// each other whatever their order.
Status SceneBuilder::buildTemplates() {
  // Templates are built once for a file; later loads of the scene use the same ones.
  if (file_.templatesBuilt) return {};
  static const Json noTemplates = Json::object();
  const Json& templates = file_.document.contains("templates") ? file_.document["templates"] : noTemplates;
  if (!templates.is_object()) return failAt("/templates", "field \"templates\": expected an object");
  // Keeps each template's field list with its root, because each list must be set with a different
  // scope.
  struct Built {
    std::string name;
    GameObject* root;
    std::vector<PendingFields> fields;
  };
  std::vector<Built> built;
  Status status;
  for (const auto& [name, description] : templates.items()) {
    where_ = "template \"" + name + "\", ";
    GameObject* root = nullptr;
    status = createTree(description, "/templates/" + jsonPointerToken(name), nullptr, "", root);
    // Stored before the status is looked at, so that a half-made tree is destroyed with the others
    // below. The exchange also empties pending_ for the next template.
    if (root) built.push_back({name, root, std::exchange(pending_, {})});
    if (!status) break;
    file_.templates[name] = root;
  }
  for (Built& t : built) {
    if (!status) break;
    where_ = "template \"" + t.name + "\", ";
    // A path's first step is matched against the root object's own name, not the template's key:
    // in a template "row" whose root is named "Row", the label is "@Row/Label".
    scope_ = {t.root};
    pending_ = std::move(t.fields);
    status = setFields();
  }
  // Reset on success as well, or errors in the scene's objects would name the last template.
  where_.clear();
  scope_.clear();
  pending_.clear();
  if (!status) {
    // One bad template takes all of them down, including those already finished, since their
    // fields may refer to one another.
    for (const Built& t : built) engine_.destroyDetached(*t.root);
    file_.templates.clear();
    return status;
  }
  file_.templatesBuilt = true;
  return {};
}

Status SceneBuilder::buildObjects(std::vector<GameObject*>& roots) {
  static const Json noObjects = Json::array();
  const Json& objects = file_.document.contains("objects") ? file_.document["objects"] : noObjects;
  if (!objects.is_array()) return failAt("/objects", "field \"objects\": expected an array");
  Status status;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    GameObject* root = nullptr;
    status = createTree(objects[i], "/objects/" + std::to_string(i), nullptr, "", root);
    // Added even when createTree failed, so that the clean-up below also gets the unfinished tree.
    if (root) roots.push_back(root);
    if (!status) break;
  }
  if (status) {
    // The scope holds all the roots before the first field is set, so an object may name one
    // listed after it.
    scope_ = roots;
    status = setFields();
  }
  if (!status) {
    for (GameObject* root : roots) engine_.destroyDetached(*root);
    // The caller sees either the full list or an empty one, with no pointer to a destroyed root.
    roots.clear();
  }
  return status;
}

}  // namespace

Result<std::vector<GameObject*>> buildScene(Engine& engine, SceneFile& file) {
  SceneBuilder builder(engine, file);
  // Mixers go straight into the engine's assets and stay declared even if a later step refuses the
  // file.
  if (Status status = builder.declareMixers(); !status) return Error{status.error()};
  // Noted before building, because templates from an earlier load may already have copies that
  // refer to them and must outlive a failure now.
  const bool templatesWereBuilt = file.templatesBuilt;
  if (Status status = builder.buildTemplates(); !status) return Error{status.error()};
  std::vector<GameObject*> roots;
  if (Status status = builder.buildObjects(roots); !status) {
    // Templates built for a file that is then refused go with it.
    if (!templatesWereBuilt) {
      // The map and the flag are reset along with the objects, so the next attempt builds the
      // templates anew and finds no dead pointers.
      for (const auto& [name, root] : file.templates) engine.destroyDetached(*root);
      file.templates.clear();
      file.templatesBuilt = false;
    }
    return Error{status.error()};
  }
  // The roots are still detached; the caller must attach or destroy them.
  return roots;
}

// A full build, so it finds the same errors a load would. The objects are destroyed again, but
// after success the file's templates stay built and its mixers declared.
Status checkScene(Engine& engine, SceneFile& file) {
  Result<std::vector<GameObject*>> built = buildScene(engine, file);
  if (!built) return built.status();
  for (GameObject* root : *built) engine.destroyDetached(*root);
  return {};
}

namespace {

// Walks the whole document and tests each string value, whatever field it is in; object keys are
// not tested. "clip:Jump" is looked up as "Jump". The pointer grows with each level, so that a
// find can be given its line and column.
void findUnknownClips(const Json& value, const std::string& pointer, const SceneFile& file,
                      const std::vector<std::string_view>& known, std::vector<std::string>& found) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    constexpr std::string_view prefix = "clip:";
    if (!text.starts_with(prefix)) return;
    const std::string_view name = std::string_view(text).substr(prefix.size());
    if (std::find(known.begin(), known.end(), name) != known.end()) return;
    found.push_back(file.where(pointer) + ": unknown clip " + quotedForMessage(name) + didYouMean(name, known) +
                    ": the assets have no sound of that name");
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) findUnknownClips(value[i], pointer + "/" + std::to_string(i), file, known, found);
  } else if (value.is_object()) {
    for (const auto& [key, element] : value.items()) {
      findUnknownClips(element, pointer + "/" + jsonPointerToken(key), file, known, found);
    }
  }
}

}  // namespace

std::vector<std::string> unknownClipNames(const SceneFile& file, const Assets& assets) {
  std::vector<std::string> found;
  // With no known clips there is nothing to compare with, and each clip name in the file would be
  // reported.
  if (assets.knownClips().empty()) return found;
  // These views point into the assets' own list, which must stay unchanged during the search.
  const std::vector<std::string_view> known(assets.knownClips().begin(), assets.knownClips().end());
  findUnknownClips(file.document, "", file, known, found);
  return found;
}

}  // namespace esc
