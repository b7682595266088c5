/*
 * Shows and hides the input tooltip, with the key's icon code set into its text on request. The
 * overload that takes a key builds one string and passes it to the plain text overload, which sets
 * the text and may start a timed hide.
 */
#include "hud/InputIconManager.h"
#include "hud/InputTooltipManager.h"
#include "hud/PanelForwarding.h"
#include "hud/TrelvoHudManager.h"
#include "platform/reflect/Declaration.h"

namespace esc {

namespace {

using enum Activation;

}  // namespace

void TrelvoHudManager::declareTooltipOperations(Declaration<TrelvoHudManager>& d) {
  using H = TrelvoHudManager;
  using S = std::string;
  d.op("ShowInputTooltipText", static_cast<void (H::*)(S, int, S, float)>(&H::ShowInputTooltipText),
       hudDefault::noAutoHide)
      .op("ShowInputTooltipText", static_cast<void (H::*)(S, float)>(&H::ShowInputTooltipText),
          hudDefault::noAutoHide)
      .op("HideInputTooltip", &H::HideInputTooltip, hudDefault::noDelay)
      .op("GetInputIconCode", &H::GetInputIconCode);
}

void TrelvoHudManager::ShowInputTooltipText(std::string preText, int key, std::string postText, float AutoHideAfter) {
  // The three parts are joined with no spaces added, so callers put their own into preText and
  // postText.
  ShowInputTooltipText(preText + GetInputIconCode(key) + postText, AutoHideAfter);
}

// The automatic hide starts after Set has cancelled the one before, so it stands.
void TrelvoHudManager::ShowInputTooltipText(std::string text, float AutoHideAfter) {
  forwardTo<always>(inputTooltipManager, [&](InputTooltipManager& panel) {
    panel.Set(std::move(text));
    // Zero or a negative time starts no hide, and the tooltip stays until something else hides it.
    if (AutoHideAfter > 0) panel.Hide(AutoHideAfter);
  });
}

void TrelvoHudManager::HideInputTooltip(float delay) {
  forwardTo<ifShown>(inputTooltipManager, &InputTooltipManager::Hide, delay);
}

std::string TrelvoHudManager::GetInputIconCode(int keycode) {
  return forwardTo<never>(inputIconManager, &InputIconManager::GetIconCode, keycode);
}

}  // namespace esc
