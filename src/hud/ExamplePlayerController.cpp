/*
 * A first-person player for trying out the HUD. start locks the pointer, finds the body and main
 * camera, and prepares the HUD. update handles ground check, jump, view, button presses and the
 * fade, while fixedUpdate turns the movement axes into the body's velocity. The camera's rotation
 * set by look decides both where a click reaches and which way walking goes.
 */
#include "hud/ExamplePlayerController.h"

#include "hud/ExampleButtonInterface.h"
#include "hud/TrelvoHudManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace esc {

namespace {

constexpr float groundReachBeyondCamera = 0.5f;
constexpr float jumpSpeed = 5;
constexpr float buttonReach = 2;
constexpr float noInputBelow = 1e-5f;
// All 32 bits set, so the ground ray tests every layer.
constexpr std::uint32_t everyLayer = ~0u;
constexpr Color tabFadeColor{0.2f, 0.2f, 0.2f, 1};

}  // namespace

void ExamplePlayerController::declare(Declaration<ExamplePlayerController>& d) {
  using P = ExamplePlayerController;
  d.field("y", &P::y)
      .field("x", &P::x)
      .field("rb", &P::rb)
      .field("grounded", &P::grounded)
      .field("walkSpeed", &P::walkSpeed)
      .field("sensitivity", &P::sensitivity)
      .field("cam", &P::cam);
}

void ExamplePlayerController::start() {
  engine().input().setPointerLocked(true);
  rb = gameObject().getComponent<Rigidbody>();
  cam = Camera::main(engine());
  if (TrelvoHudManager* hud = TrelvoHudManager::instance()) {
    hud->CreateCrossHair(1);
    // The fade then darkens the world, not the panels over it.
    hud->MoveFadeToBottom();
  }
}

void ExamplePlayerController::update() {
  Rigidbody* body = rb.get();
  Camera* view = cam.get();
  if (body && view) {
    grounded = isOnGround(*body, *view);
    // getKey is true while the key is held, so holding Space jumps again on landing. The speed is
    // set rather than added, so several grounded frames in a row do not stack up.
    if (grounded && engine().input().getKey(KeyCode::Space)) body->velocity.y = jumpSpeed;
  }
  if (view) {
    look(*view);
    pressButtonAhead(*view);
  }
  toggleFade();
}

// Only horizontal motion follows the input; falling and jumping keep their own speed.
void ExamplePlayerController::fixedUpdate() {
  Rigidbody* body = rb.get();
  const Camera* view = cam.get();
  if (!body || !view) return;
  const Input& input = engine().input();
  // i.x is the forward input and i.y the sideways one.
  glm::vec2 i(input.getAxis("Vertical"), input.getAxis("Horizontal"));
  const float length = std::sqrt(i.x * i.x + i.y * i.y);
  // Scaling to length 1 keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). A
  // half-pushed axis therefore also gives full walking speed, and near-zero input gives none
  // instead of a division by zero.
  i = length > noInputBelow ? i / length : glm::vec2(0);
  const glm::vec3 r = view->transform().right();
  // A right vector of (1, 0, 0) gives (0, 0, 1). Starting from right rather than forward keeps the
  // walking speed independent of how far the view is pitched.
  const glm::vec3 f(-r.z, 0, r.x);  // r × up: the camera's heading on the ground
  body->velocity = f * (i.x * walkSpeed) + r * (i.y * walkSpeed) + glm::vec3(0, 1, 0) * body->velocity.y;
}

// Trigger volumes are no ground: a player inside one would otherwise jump off thin air.
bool ExamplePlayerController::isOnGround(const Rigidbody& body, const Camera& view) {
  // The camera's local height stands for the height of the body's origin above the ground: at 1.6
  // the ray reaches 2.1 down.
  const float reach = view.transform().localPosition().y + groundReachBeyondCamera;
  RaycastHit hit;
  return PhysicsWorld::of(engine()).raycast(body.transform().position(), {0, -1, 0}, reach, everyLayer, hit);
}

// Pitch first, then yaw, both about the parent's axes, so the view never rolls.
void ExamplePlayerController::look(Camera& view) {
  const Input& input = engine().input();
  // The limits stop the view from tipping over past straight up or down; yaw needs none and keeps
  // accumulating.
  x = std::clamp(x - input.getAxisRaw("Mouse Y") * sensitivity, -90.0f, 90.0f);
  y += input.getAxisRaw("Mouse X") * sensitivity;
  view.transform().setLocalRotation(angleAxis(y, {0, 1, 0}) * angleAxis(x, {1, 0, 0}));
}

void ExamplePlayerController::pressButtonAhead(const Camera& view) {
  if (!engine().input().getKeyDown(KeyCode::Mouse0)) return;
  // The mask is worked out on the first click and kept for all later ones.
  static const std::uint32_t buttons = Layers::mask({"Button"});
  const Transform& eye = view.transform();
  RaycastHit hit;
  if (!PhysicsWorld::of(engine()).raycast(eye.position(), eye.forward(), buttonReach, buttons, hit)) return;
  // An object on the button layer without a button component is ignored.
  if (auto* button = hit.collider->gameObject().getComponent<ExampleButtonInterface>()) button->OnButtonPress();
}

void ExamplePlayerController::toggleFade() {
  const Input& input = engine().input();
  const bool tab = input.getKeyDown(KeyCode::Tab);
  if (!tab && !input.getKeyDown(KeyCode::CapsLock)) return;
  if (TrelvoHudManager* hud = TrelvoHudManager::instance()) {
    // Tab wins when both keys go down in the same frame, so the fade toggles once.
    hud->ToggleFade(tab ? tabFadeColor : Color::white(), hudDefault::fadeSeconds);
  }
}

}  // namespace esc
