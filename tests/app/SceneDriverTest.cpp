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
  SceneDriverTest() {
    registerAllTypes();
    GameObject& panel = engine.createObject("Panel");
    slider = &panel.addComponent<Slider>();
    animator = &panel.addComponent<Animator>();
    panel.addComponent<BoxCollider>();
    engine.createObject("Title").addComponent<TextLabel>().setText("Escapade");
  }

  Engine engine;
  SceneDriver driver{engine};
  Slider* slider = nullptr;
  Animator* animator = nullptr;
};

// The error of a step that should fail, or a note that it did not.
template <class T>
DriverError errorOf(const DriverResult<T>& result) {
  if (result) return {DriverError::Kind::Misuse, "(it succeeded)"};
  return result.error();
}

TEST_F(SceneDriverTest, EveryStepThatCannotBeDoneSaysWhyInsteadOfHandingBackNothing) {
  using Kind = DriverError::Kind;
  struct Case {
    const char* what;
    std::function<DriverError()> step;
    Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {"no object", [&] { return errorOf(driver.find("Panel/Nowhere")); }, Kind::Missing, "no object at \"Panel/Nowhere\""},
      {"unknown type", [&] { return errorOf(driver.component("Panel", "Sldier")); }, Kind::Misuse,
       "unknown component type \"Sldier\""},
      {"unknown type of static operations", [&] { return errorOf(driver.type("Geometry")); }, Kind::Misuse,
       "unknown type \"Geometry\""},
      {"component absent", [&] { return errorOf(driver.component("Title", "Slider")); }, Kind::Missing,
       "\"Title\" has no Slider"},
      {"typed component absent", [&] { return errorOf(driver.component<TextLabel>("Panel")); }, Kind::Missing,
       "\"Panel\" has no TextLabel"},
      {"typed component on no object", [&] { return errorOf(driver.component<TextLabel>("Nowhere")); }, Kind::Missing,
       "no object at \"Nowhere\""},
      {"no such operation", [&] { return errorOf(driver.call("Panel", "Slider", "Spin")); }, Kind::Misuse,
       "Slider has no operation \"Spin\""},
      {"an instance operation without its object",
       [&] { return errorOf(driver.call(*driver.type("Animator"), nullptr, "Play", {"Run"})); }, Kind::Misuse,
       "Animator.Play is not static: name the object it is called on"},
      {"no such field", [&] { return errorOf(driver.field(*slider, "Slider", "vaule")); }, Kind::Missing,
       "Slider has no field \"vaule\""},
      {"a field named through a base type",
       [&] { return errorOf(driver.read(*driver.component("Panel", "Collider"), "Collider", "sizee")); }, Kind::Missing,
       "Collider has no field \"sizee\""},
      {"a read-only field", [&] { return errorOf(driver.writableField(*animator, "Animator", "state")); }, Kind::Misuse,
       "Animator.state is read only"},
      {"a refused value",
       [&] { return errorOf(driver.write(*slider, "Slider", *driver.field(*slider, "Slider", "value"), "high")); },
       Kind::Misuse, "Slider.value: expected a number"},
  };
  for (const Case& c : cases) {
    const DriverError error = c.step();
    EXPECT_EQ(error.kind, c.kind) << c.what;
    EXPECT_EQ(error.message, c.message) << c.what;
  }
}

TEST_F(SceneDriverTest, ReachesComponentsByTypeAndByName) {
  DriverResult<TextLabel&> title = driver.component<TextLabel>("Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Escapade");
  DriverResult<Component&> byName = driver.component("Panel", "Slider");
  ASSERT_TRUE(byName);
  EXPECT_EQ(&*byName, slider);
}

TEST_F(SceneDriverTest, WritesAndReadsFieldsAsTheEditorDoes) {
  DriverResult<const FieldInfo&> value = driver.writableField(*slider, "Slider", "value");
  ASSERT_TRUE(value);
  ASSERT_TRUE(driver.write(*slider, "Slider", *value, 0.25));
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  DriverResult<Json> read = driver.read(*slider, "Slider", "value");
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(read->get<float>(), 0.25f);
  EXPECT_TRUE(driver.holds(*slider, *value, 0.25000001));
  EXPECT_FALSE(driver.holds(*slider, *value, 0.5));
}

TEST_F(SceneDriverTest, CallsOperationsAndHandsBackWhatTheyReturn) {
  DriverResult<std::optional<Json>> played = driver.call("Panel", "Animator", "Play", {"Run"});
  ASSERT_TRUE(played);
  EXPECT_FALSE(played->has_value());
  EXPECT_EQ(animator->state(), "Run");

  DriverResult<std::optional<Json>> remapped =
      driver.call(*driver.type("TrelvoHudManager"), nullptr, "RemapValue", {5, 0, 10, 0, 100});
  ASSERT_TRUE(remapped);
  ASSERT_TRUE(remapped->has_value());
  EXPECT_FLOAT_EQ((*remapped)->get<float>(), 50);
}

}  // namespace
}  // namespace esc
