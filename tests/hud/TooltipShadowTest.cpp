#include "hud/HudTypes.h"
#include "hud/TrelvoHudManager.h"
#include "platform/PlatformTypes.h"
#include "platform/host/Host.h"
#include "platform/text/Font.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace esc {
namespace {

// The shadow must fit what the label draws, so it is measured in the face that draws it:
// the real glyph outlines, and the key's picture as one em square.
TEST(TooltipShadow, IsTheTextsRenderedBoundsPlusItsMargin) {
  registerPlatformTypes();
  registerHudTypes();
  Host host;
  Engine& engine = host.engine();
  ASSERT_EQ(engine.sceneFiles().add(std::string(ESCAPADE_TEST_DATA) + "/scenarios/hud/tooltip-hud.json").error(), "");
  ASSERT_TRUE(engine.loadScene("TooltipHud"));
  ASSERT_EQ(engine.applyPendingLoad().error(), "");
  engine.runFrame(1.0 / 60);
  TrelvoHudManager* hud = TrelvoHudManager::instance();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Font::defaultFont().loaded());
  const GameObject* shadow = engine.find("HUD/Tooltip/Shadow");
  ASSERT_NE(shadow, nullptr);

  const char* texts[] = {"<sprite=3> Press to Jump", "Hold <sprite=7> and <sprite=1>\nto run", "W"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    hud->ShowInputTooltipText(text);
    engine.runFrame(1.0 / 60);
    const TextBounds drawn = Font::defaultFont().inkBounds(text, 24);
    EXPECT_GT(drawn.width, 0);
    const RectTransform* size = shadow->getComponent<RectTransform>();
    ASSERT_NE(size, nullptr);
    EXPECT_FLOAT_EQ(size->sizeDelta.x, drawn.width + 60);
    EXPECT_FLOAT_EQ(size->sizeDelta.y, drawn.height + 50);
  }
}

}  // namespace
}  // namespace esc
