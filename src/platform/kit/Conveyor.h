#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// A moving surface: the kit's player standing on one of its object's colliders is carried at
// `speed` metres per second along the object's own forward axis.
class Conveyor : public Component {
public:
  static constexpr std::string_view typeName = "Conveyor";
  static void declare(Declaration<Conveyor>& d);

  float speed = 2;
};

}  // namespace esc
