/*
 * Loads the showcase scene, runs a single frame and compares the state before it with the state
 * after. The checks ahead of the frame pin down the start, so the later ones show what the
 * player's first frame did to the pointer and the HUD.
 */
#include "hud/CrossHairManager.h"
#include "hud/CrosshairGraphics.h"
#include "hud/ExamplePlayerController.h"
#include "hud/HudTypes.h"
#include "hud/TrelvoHudManager.h"
#include "platform/PlatformTypes.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>
#include <string>

namespace esc {
namespace {

// The showcase's player as it starts: it takes its body and the main camera, locks the
// pointer, puts up crosshair 1 and moves the HUD's fade layer under the other panels.
TEST(ExamplePlayerController, StartingTakesBodyAndCameraLocksThePointerAndSetsUpTheHud) {
  registerPlatformTypes();
  registerHudTypes();
  Engine engine;
  ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/../scenes/HudShowcase.json").error(), "");
  ASSERT_TRUE(engine.loadScene("HudShowcase"));
  // loadScene leaves the load pending; objects are looked up only once applyPendingLoad has
  // carried it out.
  ASSERT_EQ(engine.applyPendingLoad().error(), "");
  GameObject* hudRoot = engine.find("HUD");
  ASSERT_NE(hudRoot, nullptr);
  // Without this, the later check on the first child would also pass for a scene that already
  // began in that order.
  EXPECT_NE(hudRoot->transform().firstChild()->gameObject().name(), "Fade");
  EXPECT_FALSE(engine.input().pointerLocked());

  engine.runFrame(1.0 / 60);
  const ExamplePlayerController* player = engine.find("Player")->getComponent<ExamplePlayerController>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->rb.get(), engine.find("Player")->getComponent<Rigidbody>());
  EXPECT_EQ(player->cam.get(), Camera::main(engine));
  EXPECT_TRUE(engine.input().pointerLocked());
  const TrelvoHudManager* hud = TrelvoHudManager::instance();
  ASSERT_NE(hud, nullptr);
  // Compared by address, so another object that happens to be named "Fade" would not pass.
  EXPECT_EQ(&hudRoot->transform().firstChild()->gameObject(), &hud->fadeToColorPanel->gameObject());
  const CrossHairManager& crosshair = *hud->crossHairManager;
  ASSERT_NE(crosshair.crosshairGraphics.get(), nullptr);
  EXPECT_EQ(crosshair.crosshairGraphics->gameObject().name(), crosshair.CrossHairs[1]->gameObject().name());
}

}  // namespace
}  // namespace esc
