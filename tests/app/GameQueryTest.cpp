/*
 * Checks queryGame on a small scene built by hand: a path gives an object as JSON, a path followed
 * by Type.field gives one value, and words that begin with a colon ask the engine, the stores or
 * the UI layout. The fixture makes an inactive menu and a slider outside it; some tests add
 * objects or saved values before they ask. A question that cannot be answered is expected to come
 * back as an object with an "error" member.
 */
#include "app/GameQuery.h"
#include "app/GameSetup.h"
#include "platform/host/Host.h"
#include "platform/scene/Transform.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class GameQueryTest : public ::testing::Test {
protected:
  GameQueryTest() {
    // The queries below name component types as text, so the types are registered first.
    registerAllTypes();
    Engine& engine = host.engine();
    GameObject& menu = engine.createObject("Main Menu");
    GameObject& title = engine.createObject("Title");
    title.transform().setParent(&menu.transform());
    title.addComponent<TextLabel>().setText("Escapade");
    // A second child of the same name, so that a path needs an index to tell them apart: this one
    // is Title[1].
    GameObject& second = engine.createObject("Title");
    second.transform().setParent(&menu.transform());
    second.setActive(false);
    engine.createObject("Volume").addComponent<Slider>().setValueWithoutNotify(0.25f);
    // Only the parent is turned off, so the first Title is active itself and yet not shown.
    menu.setActive(false);
  }

  Host host;
};

TEST_F(GameQueryTest, AnObjectComesWithItsComponentsFieldsAndChildrenAsTheDumpListsThem) {
  const Json menu = queryGame(host, "Main Menu");
  EXPECT_EQ(menu["name"], "Main Menu");
  EXPECT_EQ(menu["active"], false);
  ASSERT_EQ(menu["children"].size(), 2u);
  const Json& title = menu["children"][0];
  EXPECT_EQ(title["path"], "Main Menu/Title");
  EXPECT_EQ(title["active"], true);
  EXPECT_EQ(title["shown"], false) << "its parent is inactive";
  EXPECT_EQ(menu["children"][1]["name"], "Title[1]") << "named as a path reaches it";
  // The Transform is expected first, which puts the label added by the fixture at index 1.
  const Json& label = title["components"][1];
  EXPECT_EQ(title["components"][0]["type"], "Transform");
  EXPECT_EQ(label["type"], "TextLabel");
  EXPECT_EQ(label["fields"]["enabled"], true);
  EXPECT_EQ(label["fields"]["text"], "Escapade");
}

TEST_F(GameQueryTest, AFieldAfterThePathIsThatFieldsValue) {
  struct Case {
    const char* query;
    Json value;
  };
  // 0.25 has an exact float form, so the slider's value compares equal to the double written here.
  const Case cases[] = {
      {"Volume Slider.value", 0.25},
      {"Main Menu/Title TextLabel.enabled", true},
      {"Main Menu/Title[1] Transform.localPosition", Json::array({0.0, 0.0, 0.0})},
  };
  for (const Case& c : cases) EXPECT_EQ(queryGame(host, c.query), c.value) << c.query;
}

TEST_F(GameQueryTest, TheEngineAndTheStoresAnswerQueriesOfTheirOwn) {
  host.engine().screen() = {844, 390};
  host.saves().saveInt("LIFES", 7);
  host.saves().saveFloat("MusicSliderValue", 0.5f);
  host.prefs().setInt("PASSED", 1);
  EXPECT_EQ(queryGame(host, ":screen"), Json::array({844, 390}));
  EXPECT_EQ(queryGame(host, ":store LIFES"), 7);
  EXPECT_EQ(queryGame(host, ":store MusicSliderValue"), 0.5);
  // Json() is null: a key with no value gets an empty answer, not an error.
  EXPECT_EQ(queryGame(host, ":store MYCOINS"), Json()) << "never saved";
  EXPECT_EQ(queryGame(host, ":pref PASSED"), 1);
  EXPECT_EQ(queryGame(host, ":pref Nothing"), Json());
  EXPECT_TRUE(queryGame(host, ":scene").is_string());
}

TEST_F(GameQueryTest, AUiObjectsPlaceIsCountedFromTheScreensTopLeftAsTouchesAre) {
  Engine& engine = host.engine();
  engine.screen() = {1280, 720};
  GameObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<RectTransform>();
  GameObject& button = engine.createObject("Start");
  button.transform().setParent(&canvas.transform());
  auto& rect = button.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};  // the top edge's middle
  rect.sizeDelta = {200, 100};
  rect.anchoredPosition = {0, -100};
  // The anchor is at x 640 on the top edge, and -100 moves the button down from it, so its centre
  // is 100 from the top. Counted from the bottom it would be 620.
  const Json place = queryGame(host, ":rect Canvas/Start");
  EXPECT_EQ(place["center"], Json::array({640.0, 100.0}));
  EXPECT_EQ(place["size"], Json::array({200.0, 100.0}));
}

TEST_F(GameQueryTest, WhatCannotBeAnsweredSaysWhy) {
  struct Case {
    const char* query;
    std::string error;
  };
  const Case cases[] = {
      {"Nowhere", "no object at \"Nowhere\""},
      {"Volume Sldier.value", "unknown component type \"Sldier\""},
      {"Volume TextLabel.text", "\"Volume\" has no TextLabel"},
      {"Volume Slider.vaule", "Slider has no field \"vaule\""},
      {"Volume value", "expected Type.field, not \"value\""},
      {":store", ":store needs a key"},
      {":weather", "unknown query \":weather\""},
      {":rect Main Menu", "\"Main Menu\" lies in no canvas"},
      {":rect Nowhere", "no object at \"Nowhere\""},
  };
  for (const Case& c : cases) {
    const Json answer = queryGame(host, c.query);
    // Ends the test here, because reading a key of a const Json needs the key to be there.
    ASSERT_TRUE(answer.contains("error")) << c.query;
    // rfind from position 0 tests for a prefix, so an answer may say more after the expected
    // words.
    EXPECT_EQ(answer["error"].get<std::string>().rfind(c.error, 0), 0u) << c.query << ": " << answer["error"];
  }
}

}  // namespace
}  // namespace esc
