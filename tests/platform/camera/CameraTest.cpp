/*
 * Checks how a camera turns world points into screen pixels and clip space, and which camera
 * counts as the main one. Projection tests set the placement, field of view or screen size and
 * compare the result with values worked out by hand. Screen points hold x and y in pixels from the
 * bottom left and the depth ahead of the camera in z. The main camera test builds its own scene
 * and switches objects on and off to see the choice change.
 */
#include "platform/camera/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace esc {
namespace {

// The depth at which a 60 degree view is one unit high from its centre to its edge, since tan(30)
// * sqrt(3) = 1.
const float root3 = std::sqrt(3.0f);

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "component " << i;
}

class CameraTest : public ::testing::Test {
protected:
  // The engine must come first, as the eye and camera belong to it. Its screen is 1280 by 720
  // unless a test changes it.
  Engine engine;
  GameObject& eye = engine.createObject("Eye");
  Camera& camera = eye.addComponent<Camera>();
};

struct ProjectionCase {
  const char* name;
  float fieldOfView;
  glm::vec3 world;
  glm::vec3 screen;
};

// On 1280 by 720 with a 60 degree view, half the height (360 pixels) spans tan(30) = 1/sqrt(3)
// at depth 1: a point half a unit up and right at depth sqrt(3) is 180 pixels from the centre
// both ways.
TEST_F(CameraTest, ProjectsToPixelsFromTheBottomLeft) {
  // At 90 degrees and depth 4, half the height spans 4 units, so a unit is 90 pixels: (1, -1)
  // lands at 640 + 90 = 730 and 360 - 90 = 270. Behind the camera the division by a negative depth
  // flips both offsets, 640 - 180 = 460. At depth 0 there is nothing to divide by, and the centre
  // is given.
  const ProjectionCase cases[] = {
      {"straight ahead", 60, {0, 0, 5}, {640, 360, 5}},
      {"up and to the right", 60, {0.5f, 0.5f, root3}, {820, 540, root3}},
      {"on the top edge", 60, {0, 1, root3}, {640, 720, root3}},
      {"wider view", 90, {1, -1, 4}, {730, 270, 4}},
      {"behind, mirrored", 60, {0.5f, 0.5f, -root3}, {460, 180, -root3}},
      {"straight behind", 60, {0, 0, -2}, {640, 360, -2}},
      {"at depth 0", 60, {3, 2, 0}, {640, 360, 0}},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    camera.fieldOfView = c.fieldOfView;
    expectNear(camera.worldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(CameraTest, FollowsTheCamerasPlacementButNotItsScale) {
  eye.transform().setPosition({0, 0, -10});
  eye.transform().setEulerAngles({0, 90, 0});  // looking along +x
  eye.transform().setLocalScale({2, 2, 2});
  // Five units ahead must stay depth 5; if the scale of 2 counted, it would come out as 2.5.
  expectNear(camera.worldToScreenPoint({5, 0, -10}), {640, 360, 5});
  expectNear(camera.worldToScreenPoint({root3, 0.5f, -10}), {640, 540, root3});
}

TEST_F(CameraTest, UsesTheCurrentScreenSize) {
  engine.screen() = {800, 600};
  // Half the height is now 300 pixels for one unit at this depth, so half a unit is 150 both ways;
  // the width does not change the scale.
  expectNear(camera.worldToScreenPoint({0.5f, 0.5f, root3}), {400 + 150, 300 + 150, root3});
}

// The renderer draws with worldToClip; its depth range must follow the near and far planes.
TEST_F(CameraTest, ClipSpacePutsTheNearAndFarPlanesAtTheEndsOfTheDepthRange) {
  eye.transform().setPosition({2, 1, 0});
  eye.transform().setEulerAngles({0, -90, 0});  // looking along -x
  camera.nearClip = 0.5f;
  camera.farClip = 200;
  const glm::mat4 toClip = camera.worldToClip(engine.screen());
  struct DepthCase {
    float ahead;
    float ndcDepth;
  };
  for (const DepthCase c : {DepthCase{0.5f, -1}, DepthCase{200, 1}}) {
    // The eye stands at x = 2 and looks along -x, so a point this far ahead has x = 2 - ahead. Its
    // clip w is that distance, and z / w runs from -1 at the near plane to 1 at the far plane.
    const glm::vec4 clip = toClip * glm::vec4(2 - c.ahead, 1, 0, 1);
    EXPECT_NEAR(clip.w, c.ahead, 1e-4f);
    EXPECT_NEAR(clip.z / clip.w, c.ndcDepth, 1e-4f);
  }
  // The corner of the view at depth 1 lands on the screen's top-right corner.
  const float up = std::tan(glm::radians(30.0f));
  // The vertical half-extent times the aspect ratio, about 0.577 * 1.778 = 1.026. Facing -x, the
  // camera's right is +z, so this goes into z below.
  const float right = up * 1280 / 720;
  expectNear(clipToScreen(toClip * glm::vec4(1, 1 + up, right, 1), engine.screen()), {1280, 720, 1});
}

TEST(MainCamera, IsTheFirstShownEnabledCameraTaggedMainCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(engine), nullptr);

  GameObject& untagged = engine.createObject("Untagged");
  untagged.addComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), nullptr);

  GameObject& hidden = engine.createObject("Hidden");
  // The eye itself stays active and tagged; only its inactive parent rules it out.
  GameObject& hiddenEye = engine.createObject("Eye", &hidden.transform());
  hiddenEye.setTag("MainCamera");
  hiddenEye.addComponent<Camera>();
  hidden.setActive(false);

  GameObject& off = engine.createObject("Off");
  off.setTag("MainCamera");
  off.addComponent<Camera>().setEnabled(false);

  GameObject& player = engine.createObject("Player");
  GameObject& head = engine.createObject("Head", &player.transform());
  head.setTag("MainCamera");
  Camera& headCamera = head.addComponent<Camera>();
  GameObject& later = engine.createObject("Later");
  later.setTag("MainCamera");
  Camera& laterCamera = later.addComponent<Camera>();

  EXPECT_EQ(Camera::main(engine), &headCamera);
  head.setActive(false);
  EXPECT_EQ(Camera::main(engine), &laterCamera);
  // The hidden eye was created before the later camera, so once its parent is shown it takes over
  // as main.
  hidden.setActive(true);
  EXPECT_EQ(Camera::main(engine), hiddenEye.getComponent<Camera>());
}

}  // namespace
}  // namespace esc
