/*
 * Declares the component that ties one slider to one MeleeAI.
 */
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;
class MeleeAI;
class Slider;

// A slider that shows an enemy's health.
class MyEnemyHealthUi : public Component {
public:
  static constexpr std::string_view typeName = "MyEnemyHealthUi";
  static void declare(Declaration<MyEnemyHealthUi>& d);

  void UpdateHealthUi();

  void start() override;

  // Becomes the slider's maximum in start only.
  int maxHealth = 0;
  // May stay unset when the slider is on the same object.
  Ref<Slider> mainSlider;
  Ref<MeleeAI> aiMelee;
};

}  // namespace esc
