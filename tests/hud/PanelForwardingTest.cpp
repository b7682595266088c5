/*
 * Checks forwardTo, which hands a panel to a callback and, depending on its Activation, may switch
 * the panel's object on. The table picks the activation at run time, and forwardAlpha's switch
 * turns it into the template argument that forwardTo takes. Each case builds its own engine and is
 * judged by whether the callback ran, what came back and whether the panel ended up active. A last
 * test tells the panel's own flag from its parent's.
 */
#include "hud/PanelForwarding.h"

#include "platform/scene/Engine.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

enum class PanelState { missing, hidden, shown };

struct ForwardCase {
  const char* name;
  Activation activation;
  PanelState before;
  bool called;
  // Not looked at when `before` is missing, since there is then no panel to judge.
  bool shownAfter;
};

template <Activation activation>
float forwardAlpha(const Ref<CanvasGroup>& panel, bool& called) {
  // The added 1 keeps a real call apart from a skipped one: an alpha of 1 comes back as 2, while
  // no call gives 0.
  return forwardTo<activation>(panel, [&](CanvasGroup& group) {
    called = true;
    return group.alpha() + 1;
  });
}

float forwardAlpha(Activation activation, const Ref<CanvasGroup>& panel, bool& called) {
  switch (activation) {
    case Activation::never: return forwardAlpha<Activation::never>(panel, called);
    case Activation::always: return forwardAlpha<Activation::always>(panel, called);
    case Activation::ifHidden: return forwardAlpha<Activation::ifHidden>(panel, called);
    case Activation::ifShown: return forwardAlpha<Activation::ifShown>(panel, called);
  }
  // Matches neither expected result, 2 or 0, so an activation without a branch above fails its
  // case.
  return -1;
}

// A panel under a hidden parent is not shown even when its own flag is set, which is what
// "activate if hidden" must see.
TEST(PanelForwarding, ActivatesAndCallsAsEachShapeSays) {
  const ForwardCase cases[] = {
      {"never, missing", Activation::never, PanelState::missing, false, false},
      {"never, hidden", Activation::never, PanelState::hidden, true, false},
      {"always, missing", Activation::always, PanelState::missing, false, false},
      {"always, hidden", Activation::always, PanelState::hidden, true, true},
      {"if hidden, hidden", Activation::ifHidden, PanelState::hidden, true, true},
      {"if hidden, shown", Activation::ifHidden, PanelState::shown, true, true},
      {"if shown, hidden", Activation::ifShown, PanelState::hidden, false, false},
      {"if shown, shown", Activation::ifShown, PanelState::shown, true, true},
  };
  for (const ForwardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& hud = engine.createObject("HUD");
    GameObject& panelObject = engine.createObject("Panel", &hud.transform());
    Ref<CanvasGroup> panel;
    // For a missing panel only the reference stays empty; the object itself is still created.
    if (c.before != PanelState::missing) panel = &panelObject.addComponent<CanvasGroup>();
    if (c.before == PanelState::hidden) panelObject.setActive(false);

    bool called = false;
    const float result = forwardAlpha(c.activation, panel, called);
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(result, c.called ? 2.0f : 0.0f) << "a call that does not happen gives the neutral result";
    if (c.before != PanelState::missing) {
      EXPECT_EQ(panelObject.activeInHierarchy(), c.shownAfter);
    }
  }
}

TEST(PanelForwarding, ActivateIfHiddenLeavesAShownPanelsOwnFlagAlone) {
  Engine engine;
  GameObject& hud = engine.createObject("HUD");
  GameObject& panelObject = engine.createObject("Panel", &hud.transform());
  Ref<CanvasGroup> panel = &panelObject.addComponent<CanvasGroup>();
  hud.setActive(false);
  panelObject.setActive(false);

  // Hidden through its parent: the panel's own flag goes on, the parent stays off.
  forwardTo<Activation::ifHidden>(panel, [](CanvasGroup&) {});
  EXPECT_TRUE(panelObject.activeSelf());
  EXPECT_FALSE(hud.activeSelf());
}

}  // namespace
}  // namespace esc
