#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;
class Animator;

// Plays a panel's named animator states. The animator beside it is disabled as soon as this
// component is created, so the panel keeps its pose until the first Play.
class AnimationController : public Component {
public:
  static constexpr std::string_view typeName = "AnimationController";
  static void declare(Declaration<AnimationController>& d);

  void Play(std::string name);
  void SetTrigger(std::string name);
  void StopAnimator();

  void awake() override;

  Ref<Animator> animCont;
};

}  // namespace esc
