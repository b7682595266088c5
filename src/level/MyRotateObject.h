#pragma once

#include "platform/scene/Component.h"

#include <glm/vec3.hpp>

namespace esc {

template <class T>
class Declaration;

// A constant spin in degrees per second of scaled time about the object's own axes.
class MyRotateObject : public Component {
public:
  static constexpr std::string_view typeName = "MyRotateObject";
  static void declare(Declaration<MyRotateObject>& d);

  void update() override;

  glm::vec3 _rotation{0};
};

}  // namespace esc
