/*
 * Finds the button or slider that the mouse, a finger or the keyboard acts on, and clicks, drags
 * or focuses it. step() runs in the Update phase and handles touches first, then the mouse, then
 * the keys. Questions about a point go through hit(), which walks the loaded scenes for the
 * topmost object, and owning(), which climbs from that object to its control. The mouse's press,
 * drag and hover, the fingers' holds and the keyboard focus are kept apart, so each can be on a
 * different control.
 */
#include "platform/ui/UiPointer.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace esc {

namespace {

constexpr int keypadEnter = 271;
// How far beside a control a finger still works it, as a fraction of the screen's shorter side.
constexpr float fingerReach = 0.03f;

// An image takes the pointer where it is drawn at all; a button or slider takes it over its
// whole rectangle.
bool takesPointer(const GameObject& object, float alpha) {
  if (const auto* image = object.getComponent<Image>(); image && image->enabled() && image->color.a * alpha > 0) {
    return true;
  }
  const auto* button = object.getComponent<Button>();
  const auto* slider = object.getComponent<Slider>();
  return (button && button->enabled()) || (slider && slider->enabled());
}

// Walks the UI in drawing order, each rectangle placed in its parent's, keeping the last object
// under the point.
class HitWalk {
public:
  HitWalk(glm::vec2 point, const Screen& screen) : point_(point), screen_(screen) {}

  void visit(const GameObject& object, const UiRect* parent, float alpha) {
    if (!object.activeSelf()) return;
    if (const auto* group = object.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    // Group alphas multiply on the way down, and a product of zero takes the whole branch out, its
    // buttons and sliders included.
    if (alpha <= 0) return;
    std::optional<UiRect> rect;
    if (parent) {
      rect = placeInParent(object, *parent);
    } else if (object.getComponent<RectTransform>()) {
      // The first RectTransform met on a branch is its canvas; objects above it have no rectangle
      // and cannot be hit.
      rect = canvasRect(object, screen_);
    }
    // Later visits overwrite earlier ones, so a child wins over its parent and a later sibling
    // over an earlier one. Children are visited even when the parent was missed, since they may
    // reach outside it.
    if (rect && takesPointer(object, alpha) && rect->contains(point_)) top_ = &object;
    for (const Transform* child : object.transform().children()) visit(child->gameObject(), rect ? &*rect : nullptr, alpha);
  }

  GameObject* top() const { return const_cast<GameObject*>(top_); }

private:
  glm::vec2 point_;
  const Screen& screen_;
  const GameObject* top_ = nullptr;
};

// The button or slider that an object under the pointer belongs to: itself or its nearest
// ancestor with one.
template <class T>
T* owning(GameObject* object) {
  // The climb stops at the first object with either control, even when it is disabled or of the
  // other type. A slider inside a button therefore does not press the button, and a disabled
  // button does not pass the press on to one above it.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    if (t->gameObject().getComponent<Button>() || t->gameObject().getComponent<Slider>()) {
      T* found = t->gameObject().getComponent<T>();
      return found && found->enabled() ? found : nullptr;
    }
  }
  return nullptr;
}

std::optional<glm::vec2> centreOf(const Button& button, const Screen& screen) {
  const std::optional<UiRect> rect = screenRect(button.gameObject(), screen);
  if (!rect) return std::nullopt;
  return rect->center();
}

}  // namespace

// Creating the pointer also adds its frame handler, so repeated calls must find the existing one
// or each frame would be stepped twice.
UiPointer& UiPointer::of(Engine& engine) {
  if (UiPointer* pointer = engine.services().find<UiPointer>()) return *pointer;
  UiPointer& pointer = engine.services().keep(std::make_unique<UiPointer>(engine));
  engine.addPhaseHandler(FramePhase::Update, [&pointer] { pointer.step(); });
  return pointer;
}

// One walk covers all loaded scenes, so an object in a later scene wins over one in an earlier
// scene.
GameObject* UiPointer::hit(glm::vec2 screen) const {
  HitWalk walk(screen, engine_.screen());
  for (const Scene* scene : engine_.loadedScenes()) {
    if (!scene) continue;
    for (const GameObject* root : scene->roots()) walk.visit(*root, nullptr, 1);
  }
  return walk.top();
}

// Null while the pointer has slid off the button; pressed_ itself is kept, so sliding back shows
// it pressed again.
Button* UiPointer::pressed() const { return pressedOver_ ? pressed_.get() : nullptr; }

bool UiPointer::isPressed(const Button& button) const {
  if (pressed() == &button) return true;
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&button](const FingerHold& hold) { return hold.over && hold.button.get() == &button; });
}
Button* UiPointer::hovered() const { return hovered_.get(); }
Button* UiPointer::focused() const { return focused_.get(); }
Slider* UiPointer::dragged() const { return dragged_.get(); }

bool UiPointer::overControl(glm::vec2 screen) const {
  GameObject* top = hit(screen);
  return owning<Button>(top) || owning<Slider>(top);
}

// Tries the exact point first, then one reach above, below, left and right; on a 1280 by 720
// screen the reach is 21.6 pixels. The result is the object hit, which may be a child of the
// control.
GameObject* UiPointer::fingerTarget(glm::vec2 screen) const {
  const Screen& size = engine_.screen();
  const float reach = fingerReach * static_cast<float>(std::min(size.width, size.height));
  const glm::vec2 probes[] = {{0, 0}, {0, reach}, {0, -reach}, {-reach, 0}, {reach, 0}};
  for (const glm::vec2 probe : probes) {
    GameObject* top = hit(screen + probe);
    if (owning<Button>(top) || owning<Slider>(top)) return top;
  }
  return nullptr;
}

void UiPointer::step() {
  Input& input = engine_.input();
  // Comes before the keys are read, so Return cannot click a button that has been hidden or made
  // non-interactable.
  dropStaleFocus();
  followTouches();
  if (input.pointerLocked()) {
    // A locked pointer drops the mouse's press without a click. Touches have been handled by now,
    // but the keys below are skipped.
    pressed_.reset();
    dragged_.reset();
    hovered_.reset();
    return;
  }
  const glm::vec2 at = input.mousePosition();
  // Down, held and up are handled in this order so that a press and release within one frame still
  // makes a click.
  if (input.pointerWentDown()) press(at);
  if (dragged_ && input.pointerHeld()) drag(at);
  if (pressed_ && input.pointerHeld()) pressedOver_ = owning<Button>(hit(at)) == pressed_.get();
  if (input.pointerWentUp()) release(at);
  // Hover is looked up only after the pointer moves, so a still mouse keeps its last answer.
  if (at != lastPointer_) {
    hovered_ = owning<Button>(hit(at));
    lastPointer_ = at;
  }

  if (input.getKeyDown(KeyCode::UpArrow)) navigate({0, 1});
  if (input.getKeyDown(KeyCode::DownArrow)) navigate({0, -1});
  if (input.getKeyDown(KeyCode::LeftArrow)) navigate({-1, 0});
  if (input.getKeyDown(KeyCode::RightArrow)) navigate({1, 0});
  // The focus is read after the arrow keys, so Return in the same frame clicks the newly focused
  // button.
  if (Button* button = focused_.get(); button && (input.getKeyDown(KeyCode::Return) || input.getKeyDown(keypadEnter))) {
    button->Click();
  }
}

void UiPointer::press(glm::vec2 at) {
  GameObject* top = hit(at);
  if (Button* button = owning<Button>(top); button && button->interactable) {
    pressed_ = button;
    pressedOver_ = true;
  }
  if (Slider* slider = owning<Slider>(top)) {
    // The slider jumps to the pressed point at once, without waiting for the pointer to move.
    dragged_ = slider;
    drag(at);
  }
}

// Each finger keeps the control it landed on until it ends, whatever it slides over meanwhile.
void UiPointer::followTouches() {
  for (const Touch& touch : engine_.input().touches()) {
    auto held = std::find_if(fingers_.begin(), fingers_.end(), [&touch](const FingerHold& h) { return h.fingerId == touch.fingerId; });
    if (touch.phase == TouchPhase::Began && held == fingers_.end()) {
      GameObject* top = fingerTarget(touch.position);
      Button* button = owning<Button>(top);
      Slider* slider = owning<Slider>(top);
      if (button && !button->interactable) button = nullptr;
      // A finger that begins elsewhere gets no hold, so sliding onto a button later does not press
      // it.
      if (!button && !slider) continue;
      // A negative fingerId marks a free slot; when none is free the finger is ignored.
      held = std::find_if(fingers_.begin(), fingers_.end(), [](const FingerHold& h) { return h.fingerId < 0; });
      if (held == fingers_.end()) continue;
      *held = {touch.fingerId, Ref<Button>(button), button != nullptr, Ref<Slider>(slider)};
    }
    if (held == fingers_.end()) continue;
    if (Slider* slider = held->slider.get()) drag(*slider, touch.position);
    if (Button* button = held->button.get()) {
      // Updated before the click test, so lifting the finger away from the button does not click
      // it. It uses the same reach as the landing.
      held->over = owning<Button>(fingerTarget(touch.position)) == button;
      if (touch.phase == TouchPhase::Ended && held->over) button->Click();
    }
    // The slot is freed last, as the click above still needs it; an ending phase other than Ended
    // frees it without a click.
    if (touch.ending()) *held = {};
  }
}

// A click is a press and a release over the same button, as on every desktop.
void UiPointer::release(glm::vec2 at) {
  // The press is taken and cleared before Click(), so code run by the click sees no press in
  // progress. The hit is looked up again at the release point.
  Button* button = pressed_.get();
  pressed_.reset();
  dragged_.reset();
  if (button && owning<Button>(hit(at)) == button) button->Click();
}

void UiPointer::drag(glm::vec2 at) {
  if (Slider* slider = dragged_.get()) drag(*slider, at);
}

// The value follows the pointer across the slider's rectangle, left to right.
void UiPointer::drag(Slider& slider, glm::vec2 at) {
  const std::optional<UiRect> rect = screenRect(slider.gameObject(), engine_.screen());
  // A slider in no canvas or without width is left alone; the width is divided by below.
  if (!rect || rect->size().x == 0) return;
  // Measured in the slider's own units, so a turned slider follows its own length. From -100 to
  // 100, a pointer at 50 gives 0.75, which on a range of 0 to 10 sets 7.5.
  const float t = std::clamp((rect->toLocal(at).x - rect->min.x) / rect->size().x, 0.0f, 1.0f);
  slider.setValue(slider.minValue() + t * (slider.maxValue() - slider.minValue()));
}

// The nearest reachable button that way, counting distance across the way twice, so a button
// in the same row or column wins over one slightly nearer but off to the side. Without a focus
// yet, the first in reading order, top to bottom and left to right.
void UiPointer::navigate(glm::vec2 direction) {
  const Screen& screen = engine_.screen();
  const Button* current = focused_.get();
  const std::optional<glm::vec2> from = current ? centreOf(*current, screen) : std::nullopt;
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Scene* scene : engine_.loadedScenes()) {
    if (!scene) continue;
    for (GameObject* root : scene->roots()) {
      for (Button* button : root->getComponentsInChildren<Button>()) {
        if (button == current || !reachable(*button)) continue;
        const std::optional<glm::vec2> at = centreOf(*button, screen);
        if (!at) continue;
        float score = 0;
        if (from) {
          const glm::vec2 offset = *at - *from;
          const float along = offset.x * direction.x + offset.y * direction.y;
          const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
          // Only buttons ahead count. Going right, one at offset (100, 0) scores 100 and beats one
          // at (80, 30), which scores 80 + 2 * 30 = 140.
          if (along <= 0) continue;
          score = along + 2 * across;
        } else {
          // One pixel of height weighs as much as the whole screen width, so the row decides
          // before the column. On a 1280 wide screen (1000, 600) scores -767000 and comes before
          // (0, 590) at -755200.
          score = -at->y * static_cast<float>(screen.width) + at->x;
        }
        // On equal scores the button found first stays.
        if (score < bestScore) {
          bestScore = score;
          best = button;
        }
      }
    }
  }
  // With nothing that way the focus remains where it is.
  if (best) focused_ = best;
}

// Shown, interactable, and not behind a panel: the pointer at its centre would reach it.
bool UiPointer::reachable(const Button& button) const {
  if (!button.isActiveAndEnabled() || !button.interactable) return false;
  const std::optional<glm::vec2> at = centreOf(button, engine_.screen());
  // An image inside the button may cover its centre, as owning() climbs from it back to the
  // button.
  return at && owning<Button>(hit(*at)) == &button;
}

// After a drop the next arrow key starts again from the first button in reading order.
void UiPointer::dropStaleFocus() {
  if (const Button* button = focused_.get(); button && !(button->isActiveAndEnabled() && button->interactable)) {
    focused_.reset();
  }
}

}  // namespace esc
