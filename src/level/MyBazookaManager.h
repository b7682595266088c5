#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Launches one bullet per press of Space along the spawn point's forward direction.
class MyBazookaManager : public Component {
public:
  static constexpr std::string_view typeName = "MyBazookaManager";
  static void declare(Declaration<MyBazookaManager>& d);

  void update() override;

  Ref<Transform> bulletSpawnPoint;
  Ref<GameObject> bulletTemplate;
  float bulletSpeed = 10;

private:
  void launch();
};

}  // namespace esc
