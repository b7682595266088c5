/*
 * Builds a small world in an engine and drives a player through it with simulated input, one frame
 * of 1/60 s at a time. A test places boxes with block or floor, adds a player with spawn, sets
 * axes or keys, lets time pass with frames or seconds, then reads the outcome through at or the
 * controller itself. Everything lives in the one engine member, which is new for each test.
 */
#pragma once

#include "platform/input/Input.h"
#include "platform/kit/PlayerController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {

// A world of boxes and the kit's player: a capsule 2 m tall of radius 0.4, its centre 1 m
// above its feet, standing on a floor whose top is at y = 0, facing +z.
class CharacterTestScene : public ::testing::Test {
protected:
  static constexpr float frame = 1.0f / 60;

  GameObject& block(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                    const glm::vec3& eulerDegrees = glm::vec3(0)) {
    GameObject& made = engine.createObject(name, nullptr);
    made.transform().setPosition(center);
    made.transform().setEulerAngles(eulerDegrees);
    made.addComponent<BoxCollider>().size = size;
    return made;
  }
  GameObject& floor() { return block("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

  PlayerController& spawn(const glm::vec3& at) {
    GameObject& made = engine.createObject("Player", nullptr);
    made.setLayer(9);  // "Player"
    made.transform().setPosition(at);
    auto& capsule = made.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 2;
    auto& body = made.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    body.freezeRotation = true;
    auto& player = made.addComponent<PlayerController>();
    // Tests calculate with this speed: a slide along a wall at 45 degrees keeps 5 * sqrt(0.5),
    // about 3.5 m/s.
    player.walkSpeed = 5;
    return player;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(frame);
  }
  // Rounds to the nearest whole frame, so 0.55 s runs 33 frames and a quotient just under 6 still
  // gives 6.
  void seconds(float duration) { frames(static_cast<int>(duration / frame + 0.5f)); }
  void hold(const char* axis, float value) { engine.input().holdAxis(axis, value); }
  void release(const char* axis) { engine.input().releaseAxis(axis); }
  // Space down for one frame.
  void jump() {
    // The key must stay down while the frame runs, or the player's update would not see the press.
    engine.input().setKey(KeyCode::Space, true);
    frames(1);
    engine.input().setKey(KeyCode::Space, false);
  }
  static glm::vec3 at(const PlayerController& player) { return player.transform().position(); }

  Engine engine;
};

}  // namespace esc
