#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Sends its object to a fixed spot in the world and back to where it started.
class MyPoliceChangeTransfor : public Component {
public:
  static constexpr std::string_view typeName = "MyPoliceChangeTransfor";
  static void declare(Declaration<MyPoliceChangeTransfor>& d);

  void ChangeTransform();
  void SetInitialTransform();

  Ref<Transform> inititalTransform;
};

}  // namespace esc
