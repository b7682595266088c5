/*
 * Swaps the crosshair on the panel and plays its effects through routines. Create clears the
 * parent, copies a template, keeps references to the copy's graphics and animator, and shows it;
 * colours and effects then act on that copy. Effects go through play and Playing, while Hide runs
 * Hiding and leaves its handle in hideRoutine so that a later effect can cancel it.
 */
#include "hud/CrossHairManager.h"

#include "hud/CrosshairGraphics.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace esc {

namespace {

// The time "Hide" is given to play before the panel is switched off.
constexpr double hideAnimationSeconds = 0.3;

}  // namespace

void CrossHairManager::declare(Declaration<CrossHairManager>& d) {
  using C = CrossHairManager;
  // Create is overloaded, so each registration casts to the exact signature; a bare &C::Create
  // would be ambiguous.
  d.field("CrossHairs", &C::CrossHairs)
      .field("CrossHairParent", &C::CrossHairParent)
      .field("crossHairAnim", &C::crossHairAnim)
      .field("crosshairGraphics", &C::crosshairGraphics)
      .op("Create", static_cast<void (C::*)(int)>(&C::Create))
      .op("Create", static_cast<void (C::*)(Ref<CrosshairGraphics>)>(&C::Create))
      .op("SetColor", &C::SetColor)
      .op("SetHitColor", &C::SetHitColor)
      .op("Show", &C::Show)
      .op("Idle", &C::Idle)
      .op("HitEffect", &C::HitEffect)
      .op("ShootEffect", &C::ShootEffect)
      .op("HighlightEffect", &C::HighlightEffect)
      .op("Hide", &C::Hide);
}

void CrossHairManager::Create(int type) {
  const int count = static_cast<int>(CrossHairs.size());
  if (count == 0) {
    log().info("No cross hair in array");
    return;
  }
  if (type < 0 || type >= count) {
    log().info("There are " + std::to_string(count) + " cross hairs." + std::to_string(type) +
               " is not in range so putting close on");
    // With three templates, 7 becomes 2 and -1 becomes 0. The empty list has already returned, so
    // the upper bound is never below 0.
    type = std::clamp(type, 0, count - 1);
  }
  Create(CrossHairs[static_cast<std::size_t>(type)]);
}

void CrossHairManager::Create(Ref<CrosshairGraphics> newCrosshair) {
  // Without a parent set, the crosshair lives on the panel itself.
  Transform& parent = CrossHairParent ? *CrossHairParent : transform();
  for (Transform* child : parent.children()) engine().destroy(child->gameObject());
  // The old references are dropped before the template is checked, so when none is given or the
  // copy fails, later calls find no crosshair rather than the destroyed one.
  crosshairGraphics.reset();
  crossHairAnim.reset();
  const CrosshairGraphics* original = newCrosshair.get();
  if (!original) return;
  // glm::quat takes w first, so this is the identity rotation.
  GameObject* copy = engine().instantiate(original->gameObject(), parent.position(), glm::quat(1, 0, 0, 0), &parent);
  if (!copy) return;
  crosshairGraphics = copy->getComponent<CrosshairGraphics>();
  crossHairAnim = copy->getComponent<Animator>();
  Show();
}

void CrossHairManager::SetColor(Color newColor) {
  if (CrosshairGraphics* current = crosshairGraphics.get()) current->SetColor(newColor);
}

void CrossHairManager::SetHitColor(Color newColor) {
  if (CrosshairGraphics* current = crosshairGraphics.get()) current->SetHitColor(newColor);
}

void CrossHairManager::Show() { play("Show"); }

void CrossHairManager::Idle() { play("Idle"); }

void CrossHairManager::HitEffect() { play("Hit"); }

void CrossHairManager::ShootEffect() { play("Shoot"); }

void CrossHairManager::HighlightEffect() { play("Highlight"); }

void CrossHairManager::Hide() {
  if (!gameObject().activeInHierarchy()) return;
  hideRoutine = startRoutine(Hiding());
}

// A hidden panel runs no routine, so its effects do nothing until the next Create.
void CrossHairManager::play(const char* state) {
  if (gameObject().activeInHierarchy()) startRoutine(Playing(state));
}

// The pointer is used again after the wait, so it must outlive the call; the effects pass string
// literals, which do.
Routine CrossHairManager::Playing(const char* state) {
  Animator* animator = crossHairAnim.get();
  if (!animator) {
    log().info("Please create a crosshair first");
    co_return;
  }
  // A pending hide would otherwise switch the panel off in the middle of the new effect.
  if (hideRoutine.isSet()) stopRoutine(hideRoutine);
  animator->setEnabled(false);
  co_await Wait::endOfFrame();
  // The crosshair may have been replaced or removed during the wait, so the reference is read
  // again.
  if (Animator* current = crossHairAnim.get()) {
    current->setEnabled(true);
    current->Play(state);
  }
}

// Without a crosshair there is nothing to play, but the panel still goes.
Routine CrossHairManager::Hiding() {
  co_await Wait::endOfFrame();
  if (Animator* animator = crossHairAnim.get()) animator->Play("Hide");
  co_await Wait::seconds(hideAnimationSeconds);
  gameObject().setActive(false);
}

}  // namespace esc
