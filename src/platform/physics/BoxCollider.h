#pragma once

#include "platform/physics/Collider.h"

namespace esc {

// A box about the centre, along the object's own axes.
class BoxCollider : public Collider {
public:
  static constexpr std::string_view typeName = "BoxCollider";
  static void declare(Declaration<BoxCollider>& d);

  glm::vec3 size{1};
};

}  // namespace esc
