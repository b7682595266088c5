#pragma once

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

class Engine;
class Component;
class Transform;
class Scene;
struct TypeInfo;

// A scene object: a name, an own active flag, a tag, a layer, a transform (always its first
// component) and the components added to it.
class GameObject final : public Object {
public:
  static constexpr std::string_view typeName = "GameObject";
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // It and every parent are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  // The scene it belongs to; nullptr for a template.
  Scene* scene() const { return scene_; }
  bool isTemplate() const { return scene_ == nullptr; }
  bool isDestroyPending() const { return destroyPending_; }

  const ComponentList& components() const { return components_; }
  Component& addComponent(const TypeInfo& type);
  template <class T>
  T& addComponent();

  template <class T>
  T* getComponent() const;
  // This object's first, then its children's depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  Component* getComponent(const TypeInfo& type) const;

  // "Root/Child/Grandchild" from this object's root.
  std::string path() const;

private:
  friend class Engine;
  // Room for `components` components, the transform among them.
  GameObject(Engine& engine, std::string&& name, Scene* scene, std::size_t components = 1);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool doomed_ = false;  // taken by the destruction in progress
  Scene* scene_;
  Transform* transform_ = nullptr;
  ComponentList components_;
  std::size_t worldIndex_ = 0;  // place in the engine's object list, for constant-time removal
};

}  // namespace esc

#include "platform/scene/GameObject.inl"
