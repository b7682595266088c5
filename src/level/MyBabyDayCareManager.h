/*
 * Holds the references for two independent resets, which declare() also registers as operations.
 */
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// Puts two characters back at set places.
class MyBabyDayCareManager : public Component {
public:
  static constexpr std::string_view typeName = "MyBabyDayCareManager";
  static void declare(Declaration<MyBabyDayCareManager>& d);

  void ResteBabyPosition();
  // The place comes from the caller, so babyInitialTransform plays no part here.
  void ResteObbyPosition(Transform* newTrans);

  Ref<Transform> babyInitialTransform;
  Ref<Transform> baby;
  Ref<Transform> baby2;
};

}  // namespace esc
