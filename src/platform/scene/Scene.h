#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace esc {

class GameObject;

// A loaded scene: its name, build index and root objects in order.
class Scene {
public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

  // "Root/Child/Grandchild" by names among `roots`, the first match in sibling order at each
  // step ("Row[2]" is the third sibling named "Row"); nullptr when it names nothing.
  static GameObject* findByPath(const std::vector<GameObject*>& roots, std::string_view path);

private:
  friend class Engine;
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace esc
