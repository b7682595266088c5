#include "CharacterTestScene.h"

#include "platform/kit/Conveyor.h"
#include "platform/kit/Hazard.h"

#include <glm/geometric.hpp>

namespace esc {
namespace {

using CharacterTest = CharacterTestScene;

TEST_F(CharacterTest, PutDownOnTheGroundItStaysExactlyThereAndDroppedItLandsOnIt) {
  floor();
  PlayerController& standing = spawn({0, 1, 0});
  PlayerController& dropped = spawn({5, 4, 0});
  seconds(2);
  EXPECT_EQ(at(standing), glm::vec3(0, 1, 0));
  EXPECT_TRUE(standing.isGrounded());
  EXPECT_NEAR(at(dropped).y, 1, 2e-3f);
  EXPECT_TRUE(dropped.isGrounded());
}

TEST_F(CharacterTest, WalkingSpeedsUpToTheWalkingSpeedAndStopsWhenLetGo) {
  floor();
  PlayerController& player = spawn({0, 1, 0});
  frames(2);
  hold("Vertical", 1);
  frames(3);
  EXPECT_GT(player.velocity().z, 0);
  EXPECT_LT(player.velocity().z, 5);  // still speeding up
  seconds(1);
  EXPECT_NEAR(player.velocity().z, 5, 1e-3f);
  engine.input().setKey(KeyCode::LeftShift, true);
  seconds(1);
  EXPECT_NEAR(player.velocity().z, 8, 1e-3f);
  engine.input().setKey(KeyCode::LeftShift, false);
  release("Vertical");
  seconds(0.5f);
  EXPECT_EQ(player.velocity(), glm::vec3(0));
  EXPECT_NEAR(at(player).y, 1, 2e-3f);
}

struct StepCase {
  const char* name;
  float height;
  bool climbs;
};

TEST_F(CharacterTest, ItClimbsStepsUpToItsStepOffsetAndIsStoppedByHigherOnes) {
  const StepCase cases[] = {
      {"a kerb", 0.15f, true},
      {"a stair", 0.3f, true},
      {"a knee-high ledge", 0.5f, false},
  };
  float x = -20;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 8;
    block("Floor", {x, -0.5f, 0}, {4, 1, 40});
    block("Step", {x, c.height / 2, 10}, {4, c.height, 10});  // its near face at z = 5
    PlayerController& player = spawn({x, 1, 0});
    frames(2);
    hold("Vertical", 1);
    seconds(2);
    release("Vertical");
    seconds(0.5f);
    if (c.climbs) {
      EXPECT_GT(at(player).z, 6);
      EXPECT_NEAR(at(player).y, 1 + c.height, 2e-3f);
    } else {
      EXPECT_NEAR(at(player).z, 5 - 0.4f, 0.03f);
      EXPECT_NEAR(at(player).y, 1, 2e-3f);
    }
    EXPECT_TRUE(player.isGrounded());
    engine.destroy(player.gameObject());
    frames(1);
  }
}

struct SlopeCase {
  const char* name;
  float degrees;
  bool walksUp;
};

TEST_F(CharacterTest, ItWalksUpWalkableSlopesAndNotUpSteeperOnes) {
  const SlopeCase cases[] = {
      {"a gentle ramp", 20, true},
      {"a steep ramp", 40, true},
      {"a roof", 60, false},
  };
  float x = -20;
  for (const SlopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 8;
    block("Floor", {x, -0.5f, 0}, {4, 1, 40});
    // A ramp rising toward +z from z = 4, 10 m long.
    const float rad = glm::radians(c.degrees);
    block("Ramp", {x, std::sin(rad) * 5 - std::cos(rad) * 0.5f + 0.01f, 4 + std::cos(rad) * 5 + std::sin(rad) * 0.5f},
          {4, 1, 10}, {-c.degrees, 0, 0});
    PlayerController& player = spawn({x, 1, 0});
    frames(2);
    hold("Vertical", 1);
    seconds(1.6f);
    release("Vertical");
    if (c.walksUp) {
      EXPECT_GT(at(player).y, 1 + std::tan(rad) * 1.5f);
    } else {
      EXPECT_LT(at(player).y, 1.6f);
    }
    engine.destroy(player.gameObject());
    frames(1);
  }
}

TEST_F(CharacterTest, AWallAtAnAngleTurnsTheWalkIntoASlideAlongIt) {
  floor();
  // A wall through (0, 0, 5) turned 45 degrees: walking along +z meets it at a slant.
  block("Wall", {0, 2, 5}, {20, 4, 1}, {0, 45, 0});
  PlayerController& player = spawn({0, 1, 0});
  frames(2);
  hold("Vertical", 1);
  seconds(3);
  const glm::vec3 p = at(player);
  // Along the wall, away from it: x went negative while z stayed in front of the wall.
  const glm::vec3 wallNormal = glm::normalize(glm::vec3(-1, 0, -1));
  const float gap = glm::dot(p - glm::vec3(0, 1, 5), wallNormal);
  EXPECT_NEAR(gap, 0.5f + 0.4f, 0.03f);
  EXPECT_LT(p.x, -3);
  EXPECT_NEAR(p.y, 1, 2e-3f);
  // Sliding, it keeps the part of its speed along the wall.
  EXPECT_NEAR(glm::length(player.velocity()), 5 * std::sqrt(0.5f), 0.1f);
}

TEST_F(CharacterTest, AJumpAtTheEdgeWithinTheCoyoteTimeStillLeavesTheGround) {
  // Two ledges: walk off each, pressing jump 0.1 s and 0.3 s after leaving it.
  const float delays[] = {0.1f, 0.3f};
  float x = -10;
  for (float delay : delays) {
    SCOPED_TRACE(delay);
    x += 10;
    block("Ledge", {x, 4.5f, 0}, {4, 1, 4});  // top at y = 5, edge at z = 2
    block("Below", {x, -0.5f, 0}, {4, 1, 40});
    PlayerController& player = spawn({x, 6, 0});
    frames(2);
    hold("Vertical", 1);
    // Walk until the capsule has left the ledge.
    for (int i = 0; i < 300 && player.isGrounded(); ++i) frames(1);
    ASSERT_FALSE(player.isGrounded());
    seconds(delay);
    jump();
    frames(1);
    if (delay < player.coyoteTime) {
      EXPECT_GT(player.velocity().y, 0);
    } else {
      EXPECT_LT(player.velocity().y, 0);
    }
    release("Vertical");
    seconds(3);
    EXPECT_TRUE(player.isGrounded());
    engine.destroy(player.gameObject());
    frames(1);
  }
}

TEST_F(CharacterTest, AJumpPressedJustBeforeLandingIsKeptForTheLanding) {
  floor();
  PlayerController& player = spawn({0, 1, 0});
  frames(2);
  jump();
  EXPECT_GT(player.velocity().y, 0);
  float peak = 0;
  for (int i = 0; i < 120 && !player.isGrounded(); ++i) {
    peak = std::max(peak, at(player).y);
    // About 0.1 s above the ground on the way down, press again.
    if (player.velocity().y < 0 && at(player).y < 1.45f) {
      jump();
      break;
    }
    frames(1);
  }
  EXPECT_NEAR(peak, 1 + player.jumpHeight, 0.06f);
  for (int i = 0; i < 30 && player.velocity().y <= 0; ++i) frames(1);
  EXPECT_GT(player.velocity().y, 0);  // up again without a new press
}

TEST_F(CharacterTest, AMovingPlatformCarriesAndTurnsThePlayerStandingOnIt) {
  floor();
  GameObject& platform = block("Platform", {0, 0.25f, 0}, {6, 0.5f, 6});
  PlayerController& player = spawn({2, 1.5f, 0});
  frames(2);
  // The platform slides 3 m along x over a second, then turns a quarter turn about its centre.
  for (int i = 0; i < 60; ++i) {
    platform.transform().setPosition(platform.transform().position() + glm::vec3(0.05f, 0, 0));
    frames(1);
  }
  EXPECT_NEAR(at(player).x, 5, 0.01f);
  EXPECT_NEAR(at(player).y, 1.5f, 2e-3f);
  for (int i = 0; i < 60; ++i) {
    platform.transform().setEulerAngles({0, 1.5f * static_cast<float>(i + 1), 0});
    frames(1);
  }
  frames(1);
  EXPECT_NEAR(at(player).x, 3, 0.02f);
  EXPECT_NEAR(at(player).z, -2, 0.02f);
  EXPECT_NEAR(player.transform().eulerAngles().y, 90, 0.5f);
}

TEST_F(CharacterTest, ConveyorsCarryAndForcesOnItsBodyPushThePlayer) {
  floor();
  GameObject& belt = block("Belt", {0, 0.1f, 5}, {2, 0.2f, 6});
  belt.transform().setEulerAngles({0, 90, 0});  // runs toward +x
  belt.addComponent<Conveyor>().speed = 3;
  PlayerController& riding = spawn({0, 1.2f, 5});
  PlayerController& pushed = spawn({10, 1, 0});
  frames(2);
  seconds(1);
  EXPECT_NEAR(at(riding).x, 3, 0.1f);
  EXPECT_NEAR(at(riding).z, 5, 1e-3f);
  // 100 N on a body of 1 kg for 0.1 s, against the ground's slowing of 40 m/s^2.
  Rigidbody& body = *pushed.gameObject().getComponent<Rigidbody>();
  for (int i = 0; i < 5; ++i) {
    body.addForce({0, 0, 100});
    engine.runFrame(Time::fixedDeltaTime);
  }
  EXPECT_GT(pushed.velocity().z, 3);
  seconds(1);
  EXPECT_EQ(pushed.velocity(), glm::vec3(0));
  EXPECT_GT(at(pushed).z, 0.3f);
}

TEST_F(CharacterTest, HazardsAndFallingLowerTheHealthUntilItIsRevived) {
  floor();
  PlayerController& player = spawn({0, 1, 0});
  GameObject& spikes = block("Spikes", {0, 0.2f, 0.8f}, {2, 0.4f, 1});
  spikes.getComponent<BoxCollider>()->isTrigger = true;
  Hazard& hazard = spikes.addComponent<Hazard>();
  hazard.damage = 15;
  hazard.interval = 0.5f;
  GameObject& shell = block("Shell", {-0.5f, 1, 0}, {0.3f, 0.3f, 0.3f});
  shell.setLayer(12);  // "Projectile": it hurts but does not block
  Hazard& shot = shell.addComponent<Hazard>();
  shot.damage = 20;
  shot.destroyOnHit = true;
  frames(1);
  EXPECT_FLOAT_EQ(player.currentHealth, 100 - 15 - 20);
  frames(1);
  EXPECT_EQ(engine.find("Shell"), nullptr);
  seconds(0.55f);
  EXPECT_FLOAT_EQ(player.currentHealth, 100 - 15 - 20 - 15);

  engine.destroy(spikes);
  player.transform().setPosition({20, 1, 20});
  frames(2);
  player.transform().setPosition({40, 1, 40});  // off the floor
  seconds(3);
  EXPECT_EQ(player.currentHealth, 0);
  EXPECT_TRUE(player.isDown());
  const glm::vec3 lost = at(player);
  seconds(1);
  EXPECT_EQ(at(player), lost);  // down, it no longer moves
  player.TakeDamage(10);
  EXPECT_EQ(player.currentHealth, 0);
  player.transform().setPosition({0, 1, 0});
  player.Revive();
  frames(2);
  EXPECT_EQ(player.currentHealth, 100);
  EXPECT_TRUE(player.isGrounded());
}

}  // namespace
}  // namespace esc
