#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// An in-world button that the example player presses by looking at it and clicking. Each kind
// plays its own animator's "Press" state as part of its press.
class ExampleButtonInterface : public Component {
public:
  static constexpr std::string_view typeName = "ExampleButtonInterface";
  static void declare(Declaration<ExampleButtonInterface>& d);

  virtual void OnButtonPress() = 0;

  void start() override;

  Ref<Animator> anim;  // the animator on the button's own object, fetched when it starts

protected:
  ExampleButtonInterface() = default;

  void playPress();
};

// Each kind of button declares the shared parts through this, ahead of its own.
template <class T>
void declareButtonParts(Declaration<T>& d) {
  d.field("anim", &ExampleButtonInterface::anim).op("OnButtonPress", &ExampleButtonInterface::OnButtonPress);
}

}  // namespace esc
