#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace esc {

template <class T>
class Declaration;
class Animator;
class CrosshairGraphics;
class Transform;

// The crosshair panel: one crosshair at a time, made from a template, whose own animator
// plays the effects. Each effect switches the animator off for the rest of the frame, so that
// asking for the state already playing starts it again from its beginning.
class CrossHairManager : public Component {
public:
  static constexpr std::string_view typeName = "CrossHairManager";
  static void declare(Declaration<CrossHairManager>& d);

  // An index out of range is logged and the nearest template is used.
  void Create(int type);
  // Replaces whatever is under CrossHairParent; no template leaves it empty.
  void Create(Ref<CrosshairGraphics> newCrosshair);
  void SetColor(Color newColor);
  void SetHitColor(Color newColor);
  void Show();
  void Idle();
  void HitEffect();
  void ShootEffect();
  void HighlightEffect();
  // Plays "Hide" and switches the panel off 0.3 s later, unless an effect comes first.
  void Hide();

  std::vector<Ref<CrosshairGraphics>> CrossHairs;  // templates
  Ref<Transform> CrossHairParent;
  Ref<Animator> crossHairAnim;
  Ref<CrosshairGraphics> crosshairGraphics;
  RoutineHandle hideRoutine;  // kept after the hide ends

private:
  void play(const char* state);
  Routine Playing(const char* state);
  Routine Hiding();
};

}  // namespace esc
