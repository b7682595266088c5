/*
 * Drives an engine with two objects through SceneDriver and checks that a step hands back what was
 * asked for or says in words why it could not. The steps build on each other: a path leads to an
 * object, a name to a type, the two together to a component, and a component with a field name to
 * a value. Calls take either a path or, for static operations, a type with no component. The
 * fixture registers the types before it creates objects.
 */
#include "app/GameSetup.h"
#include "app/driver/SceneDriver.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <functional>
#include <gtest/gtest.h>

namespace esc {
namespace {

class SceneDriverTest : public ::testing::Test {
protected:
  // The failing cases rely on who has what: "Panel" gets no TextLabel, and "Title" gets neither a
  // Slider nor an Animator.
  SceneDriverTest() {
    registerAllTypes();
    GameObject& panel = engine.createObject("Panel");
    slider = &panel.addComponent<Slider>();
    animator = &panel.addComponent<Animator>();
    panel.addComponent<BoxCollider>();
    engine.createObject("Title").addComponent<TextLabel>().setText("Escapade");
  }

  Engine engine;
  // Members are built in the order they are declared, so `engine` has to stay above the driver
  // that is built from it.
  SceneDriver driver{engine};
  Slider* slider = nullptr;
  Animator* animator = nullptr;
};

// The error of a step that should fail, or a note that it did not.
template <class T>
std::string errorOf(const Result<T>& result) {
  // The note matches none of the expected messages, so a step that wrongly succeeds fails the
  // comparison instead of asking a good result for its error.
  return result ? "(it succeeded)" : result.error();
}
std::string errorOf(const Status& status) { return status ? "(it succeeded)" : status.error(); }

TEST_F(SceneDriverTest, EveryStepThatCannotBeDoneSaysWhyInsteadOfHandingBackNothing) {
  // Both names exist, so these results are used unchecked and only the step under test can fail.
  // The written return types keep them references; without them the lambdas would return by value.
  auto sliderType = [&]() -> const TypeInfo& { return *driver.componentType("Slider"); };
  auto valueField = [&]() -> const FieldInfo& { return *driver.field(*slider, "Slider", "value"); };
  // The step is kept as a function so that it runs inside the loop, next to the label that names
  // it on failure.
  struct Case {
    const char* what;
    std::function<std::string()> step;
    std::string message;
  };
  // A near miss such as "Sldier" or "vaule" gets a suggestion, while "Geometry" and "Spin" are
  // just refused. For paths, a missing child is told apart from a missing root, and only the
  // latter lists the root objects.
  const Case cases[] = {
      {"no object", [&] { return errorOf(driver.find("Panel/Nowhere")); }, "no object at \"Panel/Nowhere\" (\"Panel\" has no child \"Nowhere\")"},
      {"unknown type", [&] { return errorOf(driver.type("Geometry")); }, "unknown type \"Geometry\""},
      {"unknown component type", [&] { return errorOf(driver.componentType("Sldier")); },
       "unknown component type \"Sldier\" (did you mean \"Slider\"?)"},
      {"component absent", [&] { return errorOf(driver.component(*driver.find("Title"), sliderType())); },
       "\"Title\" has no Slider"},
      {"typed component absent", [&] { return errorOf(driver.component<TextLabel>("Panel")); },
       "\"Panel\" has no TextLabel"},
      {"typed component on no object", [&] { return errorOf(driver.component<TextLabel>("Nowhere")); },
       "no object at \"Nowhere\" (no root object is named \"Nowhere\"; the root objects are \"Panel\", \"Title\")"},
      {"no such operation", [&] { return errorOf(driver.call("Panel", "Slider", "Spin")); },
       "Slider has no operation \"Spin\""},
      {"a call on no object", [&] { return errorOf(driver.call("Nowhere", "Slider", "SetValue", {1})); },
       "no object at \"Nowhere\" (no root object is named \"Nowhere\"; the root objects are \"Panel\", \"Title\")"},
      {"a call on a component that is not there", [&] { return errorOf(driver.call("Title", "Slider", "SetValue", {1})); },
       "\"Title\" has no Slider"},
      {"an instance operation without its object",
       [&] { return errorOf(driver.call(*driver.type("Animator"), nullptr, "Play", {"Run"})); },
       "Animator.Play is not static: name the object it is called on"},
      {"no such field", [&] { return errorOf(driver.field(*slider, "Slider", "vaule")); }, "Slider has no field \"vaule\" (did you mean \"value\"?)"},
      {"a field named through a base type",
       [&] {
         // The panel's component is a BoxCollider, reached here through its base type. The message
         // must name the type that the caller used, Collider.
         const Component& collider = *driver.component(*driver.find("Panel"), *driver.componentType("Collider"));
         return errorOf(driver.read(collider, "Collider", "sizee"));
       },
       "Collider has no field \"sizee\" (did you mean \"size\"?)"},
      {"a read-only field",
       [&] { return errorOf(driver.writable("Animator", *driver.field(*animator, "Animator", "state"))); },
       "Animator.state is read only"},
      {"a refused value", [&] { return errorOf(driver.write(*slider, "Slider", valueField(), "high")); },
       "Slider.value: expected a number"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step(), c.message) << c.what;
}

TEST_F(SceneDriverTest, ReachesComponentsByTypeAndByName) {
  Result<TextLabel&> title = driver.component<TextLabel>("Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Escapade");
  Result<Component&> byName = driver.component(*driver.find("Panel"), *driver.componentType("Slider"));
  ASSERT_TRUE(byName);
  // Compares addresses: the driver must return the very component on the panel, not an equal one.
  EXPECT_EQ(&*byName, slider);
}

TEST_F(SceneDriverTest, WritesAndReadsFieldsAsTheEditorDoes) {
  Result<const FieldInfo&> value = driver.field(*slider, "Slider", "value");
  ASSERT_TRUE(value);
  EXPECT_TRUE(driver.writable("Slider", *value));
  ASSERT_TRUE(driver.write(*slider, "Slider", *value, 0.25));
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  Result<Json> read = driver.read(*slider, "Slider", "value");
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(read->get<float>(), 0.25f);
  // Near 0.25 floats lie about 3e-8 apart, so 0.25000001 rounds to the same float as 0.25 and
  // counts as held. A comparison as doubles would tell them apart.
  EXPECT_TRUE(driver.holds(*slider, *value, 0.25000001));
  EXPECT_FALSE(driver.holds(*slider, *value, 0.5));
}

TEST_F(SceneDriverTest, CallsOperationsAndHandsBackWhatTheyReturn) {
  // The outer Result tells whether the call could be made, the optional inside whether the
  // operation returned anything. Play returns nothing, so success comes with an empty optional.
  Result<std::optional<Json>> played = driver.call("Panel", "Animator", "Play", {"Run"});
  ASSERT_TRUE(played);
  EXPECT_FALSE(played->has_value());
  EXPECT_EQ(animator->state(), "Run");

  // A static operation takes a null component. 5 lies halfway between 0 and 10, which maps to 50
  // between 0 and 100.
  Result<std::optional<Json>> remapped =
      driver.call(*driver.type("TrelvoHudManager"), nullptr, "RemapValue", {5, 0, 10, 0, 100});
  ASSERT_TRUE(remapped);
  ASSERT_TRUE(remapped->has_value());
  EXPECT_FLOAT_EQ((*remapped)->get<float>(), 50);
}

}  // namespace
}  // namespace esc
