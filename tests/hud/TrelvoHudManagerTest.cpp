#include "hud/TrelvoHudManager.h"

#include "hud/MissionPanelManager.h"
#include "platform/core/Statics.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

// A scenario cannot hand over a reference to an object that is already gone, so the
// destroyed case of CheckIfMissingOrNull is checked here, on a facade's own panel reference.
class HudMissingReferenceTest : public ::testing::Test {
protected:
  HudMissingReferenceTest() {
    Statics::resetAll();
    GameObject& root = engine.createObject("HUD");
    hud = &root.addComponent<TrelvoHudManager>();
    layer = &engine.createObject("Fade", &root.transform());
    hud->fadeToColorPanel = &layer->addComponent<CanvasGroup>();
  }
  ~HudMissingReferenceTest() override { Statics::resetAll(); }

  Engine engine;
  TrelvoHudManager* hud = nullptr;
  GameObject* layer = nullptr;
};

TEST_F(HudMissingReferenceTest, PanelIsMissingOnlyOnceItsObjectIsGone) {
  EXPECT_FALSE(TrelvoHudManager::CheckIfMissingOrNull(hud->fadeToColorPanel.get()));

  // Destroyed objects go at the end of the frame; until then the panel is still there.
  engine.destroy(*layer);
  EXPECT_FALSE(TrelvoHudManager::CheckIfMissingOrNull(hud->fadeToColorPanel.get()));

  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(TrelvoHudManager::CheckIfMissingOrNull(hud->fadeToColorPanel.get()));
}

TEST_F(HudMissingReferenceTest, NeverSetIsMissing) {
  EXPECT_TRUE(TrelvoHudManager::CheckIfMissingOrNull(hud->missionPanelManager.get()));
  EXPECT_TRUE(TrelvoHudManager::CheckIfMissingOrNull(Sprite()));
  EXPECT_FALSE(TrelvoHudManager::CheckIfMissingOrNull(engine.assets().sprite("Marker")));
}

}  // namespace
}  // namespace esc
