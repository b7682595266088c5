#pragma once

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {

// An engine with helpers to build bodies and step it one fixed step per frame.
class PhysicsTestScene : public ::testing::Test {
protected:
  GameObject& object(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
    GameObject& made = engine.createObject(name, parent);
    made.transform().setPosition(position);
    return made;
  }
  BoxCollider& box(GameObject& on, const glm::vec3& size, bool trigger = false) {
    auto& collider = on.addComponent<BoxCollider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return collider;
  }
  SphereCollider& sphere(GameObject& on, float radius, bool trigger = false) {
    auto& collider = on.addComponent<SphereCollider>();
    collider.radius = radius;
    collider.isTrigger = trigger;
    return collider;
  }
  // A body that drifts: no gravity, no drag.
  Rigidbody& drifting(GameObject& on, const glm::vec3& velocity = glm::vec3(0)) {
    auto& body = on.addComponent<Rigidbody>();
    body.useGravity = false;
    body.angularDrag = 0;
    body.velocity = velocity;
    return body;
  }
  // A floor whose top is at y = 0.
  GameObject& floor() {
    GameObject& made = object("Floor", {0, -0.5f, 0});
    box(made, {40, 1, 40});
    return made;
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(Time::fixedDeltaTime);
  }

  Engine engine;
};

}  // namespace esc
