#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Lets the player ride moving objects, and places the player at a given spot.
class MySetPlayerParent : public Component {
public:
  static constexpr std::string_view typeName = "MySetPlayerParent";
  static void declare(Declaration<MySetPlayerParent>& d);

  void SetPlayerChildOf(Transform* objectTransfor);
  void SetPlayerNull();
  void ChangePlayerTransform(Transform* newTransform);

  Ref<GameObject> mainPlayer;

private:
  Transform* playerTransform();
};

}  // namespace esc
