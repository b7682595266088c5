#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

int deepLeavesAwake = 0;

class DeepLeaf : public Component {
public:
  static constexpr std::string_view typeName = "DeepLeaf";
  static void declare(Declaration<DeepLeaf>&) {}
  void awake() override { ++deepLeavesAwake; }
  void onDestroy() override { --deepLeavesAwake; }
};

// A chain far deeper than any stack could recurse through (the sanitizer tests run on 1 MiB),
// grown at run time as game code could, then walked every way the engine walks a tree.
TEST(DeepHierarchy, IsBuiltMovedCopiedAndUnloadedWithoutRecursion) {
  typeInfo<DeepLeaf>();
  constexpr int depth = 100000;
  Engine engine;
  GameObject& root = engine.createObject("Root");
  Transform* parent = &root.transform();
  for (int i = 0; i < depth; ++i) {
    GameObject& link = engine.createObject("Link", parent);
    link.transform().setLocalPosition({0, 1, 0});
    parent = &link.transform();
  }
  parent->gameObject().addComponent<DeepLeaf>();
  EXPECT_EQ(deepLeavesAwake, 1);
  EXPECT_FLOAT_EQ(parent->position().y, static_cast<float>(depth));
  EXPECT_EQ(root.getComponentInChildren<DeepLeaf>(), parent->gameObject().getComponent<DeepLeaf>());

  root.setActive(false);
  root.setActive(true);
  GameObject* copy = engine.instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponentsInChildren<DeepLeaf>().size(), 1u);
  EXPECT_EQ(deepLeavesAwake, 2);
  engine.dontDestroyOnLoad(*copy);

  engine.destroy(root);
  engine.destroy(*copy);
  engine.runFrame(1.0 / 60);
  EXPECT_EQ(deepLeavesAwake, 0);
  EXPECT_EQ(engine.find("Root"), nullptr);
}

}  // namespace
}  // namespace esc
