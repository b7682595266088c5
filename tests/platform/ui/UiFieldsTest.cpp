/*
 * Checks the names and starting values under which the UI components expose their fields. For each
 * row it looks up the type in the global registry and the field by its name, adds a new component
 * to a new object and compares the field's JSON value. Scene data refers to these names, so
 * renaming a field or changing a default changes what existing data means.
 */
#include "platform/PlatformTypes.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

// What scene files and scenarios write: every field by its name, with the value a new
// component starts with.
TEST(UiFieldsTest, FieldsAreReachableByNameWithTheirDefaults) {
  // Fills the registry that the lookups below depend on.
  registerUiTypes();
  const Json white = Json::array({1, 1, 1, 1});
  const Json noPadding = {{"left", 0}, {"right", 0}, {"top", 0}, {"bottom", 0}};
  struct Case {
    const char* type;
    const char* field;
    // Unset references read as null, events without calls as an empty array and colours as four
    // numbers.
    Json expected;
  };
  const Case cases[] = {
      {"RectTransform", "anchoredPosition", Json::array({0, 0})},
      {"RectTransform", "sizeDelta", Json::array({100, 100})},
      {"TextLabel", "text", ""},
      {"TextLabel", "color", white},
      {"TextLabel", "fontSize", 24},
      {"TextLabel", "autoSize", false},
      {"TextLabel", "spriteAsset", nullptr},
      {"Image", "sprite", nullptr},
      {"Image", "color", white},
      {"Slider", "minValue", 0},
      {"Slider", "maxValue", 1},
      {"Slider", "value", 0},
      {"Slider", "wholeNumbers", false},
      {"Slider", "fillImage", nullptr},
      {"Slider", "onValueChanged", Json::array()},
      {"CanvasGroup", "alpha", 1},
      {"HorizontalLayoutGroup", "spacing", 0},
      {"HorizontalLayoutGroup", "padding", noPadding},
      {"VerticalLayoutGroup", "spacing", 0},
      {"VerticalLayoutGroup", "padding", noPadding},
      {"Button", "onClick", Json::array()},
      {"Button", "interactable", true},
      {"Button", "enabled", true},
  };
  Engine engine;
  for (const Case& c : cases) {
    const TypeInfo* type = TypeRegistry::global().find(c.type);
    // An assertion, not an expectation, because the pointer is used on the next line.
    ASSERT_NE(type, nullptr) << c.type;
    const FieldInfo* field = type->field(c.field);
    ASSERT_NE(field, nullptr) << c.type << "." << c.field;
    // The component is created from its runtime type, as the row gives just a name and no C++
    // type.
    Component& component = engine.createObject(c.type).addComponent(*type);
    EXPECT_EQ(field->get(component), c.expected) << c.type << "." << c.field;
  }
  EXPECT_TRUE(typeInfo<Button>().hasOp("Click"));
}

}  // namespace
}  // namespace esc
