#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Puts a circle marker under the boss at the arena's fixed height.
class MyBigCircleManager : public Component {
public:
  static constexpr std::string_view typeName = "MyBigCircleManager";
  static void declare(Declaration<MyBigCircleManager>& d);

  void SetNewPosition();

  Ref<GameObject> aiBigBoss;
  Ref<GameObject> bigCircle;
};

}  // namespace esc
