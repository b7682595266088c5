#include "platform/core/Statics.h"
#include "platform/core/TempFolder.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace esc {
namespace {

class Unlisted : public Component {
public:
  static constexpr std::string_view typeName = "RegistrationUnlisted";
  static void declare(Declaration<Unlisted>& d) { d.field("lives", &Unlisted::lives); }

  int lives = 3;
};

class RegistrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Statics::resetAll();
    folder = makeTemporaryFolder("escapade-registration-test-");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    Statics::resetAll();
  }

  // Registers a scene file of these objects and templates and loads it; the load's error text.
  std::string load(Engine& engine, const std::string& objects, const std::string& templates) {
    const std::filesystem::path path = folder / "Named.json";
    std::ofstream(path) << R"({"scene": "Named", "objects": )" + objects + R"(, "templates": )" + templates + "}";
    if (Status added = engine.sceneFiles().add(path).status(); !added) return added.error();
    if (!engine.loadScene("Named")) return "not registered";
    return engine.applyPendingLoad().error();
  }

  std::filesystem::path folder;
};

TEST_F(RegistrationTest, OnlyRegistrationMakesANameKnownAndAResetForgetsIt) {
  const TypeInfo& type = typeInfo<Unlisted>();
  EXPECT_EQ(TypeRegistry::global().find("RegistrationUnlisted"), nullptr);

  registerType<Unlisted>();
  registerType<Unlisted>();
  EXPECT_EQ(TypeRegistry::global().find("RegistrationUnlisted"), &type);

  Statics::resetAll();
  EXPECT_EQ(TypeRegistry::global().find("RegistrationUnlisted"), nullptr);
}

// The type is declared and even used from code before the file is read: the file is refused
// all the same, and loads once the type is registered.
TEST_F(RegistrationTest, AFileNamingAnUnregisteredTypeIsRefusedWhateverRanBefore) {
  struct Case {
    const char* where;
    const char* objects;
    const char* templates;
  };
  const Case cases[] = {
      {"an object", R"([{"name": "Counter", "components": [{"type": "RegistrationUnlisted"}]}])", "{}"},
      {"a template", "[]", R"({"Row": {"name": "Row", "components": [{"type": "RegistrationUnlisted"}]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Statics::resetAll();
    Engine engine;
    engine.createObject("Touched").addComponent<Unlisted>();

    const std::string refused = load(engine, c.objects, c.templates);
    EXPECT_NE(refused.find("component RegistrationUnlisted: unknown component type"), std::string::npos) << refused;
    EXPECT_NE(engine.find("Touched"), nullptr);  // a refused load changes nothing

    registerType<Unlisted>();
    EXPECT_EQ(load(engine, c.objects, c.templates), "");
  }
}

}  // namespace
}  // namespace esc
