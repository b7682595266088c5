#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Removes its bullet `life` seconds after the bullet was made.
class MyBulletManager : public Component {
public:
  static constexpr std::string_view typeName = "MyBulletManager";
  static void declare(Declaration<MyBulletManager>& d);

  void awake() override;

  float life = 3;
};

}  // namespace esc
