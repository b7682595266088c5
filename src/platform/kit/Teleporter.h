#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class Transform;

// Moves its object to the target point: once each time a target is set, in the next frame.
class Teleporter : public Component {
public:
  static constexpr std::string_view typeName = "Teleporter";
  static void declare(Declaration<Teleporter>& d);

  void setTarget(Transform* point);
  bool pending() const { return pending_; }
  void update() override;

  Ref<Transform> target;

private:
  bool pending_ = false;
};

}  // namespace esc
