/*
 * Takes scene files from JSON text on disk to live objects and checks what loads, what is refused
 * and what is left behind. The fixture writes a file into a temporary folder, registers it with
 * the engine, then queues and applies the load; tests read the outcome from a Probe component, the
 * loaded scenes and the engine's log. Probes report through two globals: a count of live
 * instances, and a journal that points at the running test's event list. Tests of refused files
 * compare error texts and counts taken before and after, and the last fixture does so with
 * oversized, deeply nested and out-of-range input.
 */
#include "platform/core/TempFolder.h"
#include "platform/json/JsonPrint.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneEvent.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace esc {

// Stays outside the unnamed namespace together with its EnumNames, since a template can't be
// specialised from inside a nested namespace.
enum class Mood { calm, angry };
template <>
struct EnumNames<Mood> {
  // Kept in the order of the enumerators: a file may write "angry" or 1, and both load as
  // Mood::angry.
  static constexpr std::array names{"calm", "angry"};
};

namespace {

// A record rather than a component: Probe holds it through a shared_ptr, and a file gives it as a
// nested object or as null. A key not declared here, such as "misses", is refused along with the
// field that holds the record.
struct Tally {
  int hits = 0;
  std::string note;
  static constexpr std::string_view typeName = "Tally";
  static void declare(Record<Tally>& r) { r.field("hits", &Tally::hits).field("note", &Tally::note); }
};

// Null except between SetUp and TearDown; hooks that run while it is null record nothing.
std::vector<std::string>* journal = nullptr;
// Counts Probes inside templates and their copies as well as those in scenes. Tests compare it
// with a value taken earlier, not with zero.
int liveProbes = 0;

// Carries one field for each kind of value the loader has to fill: plain numbers and text,
// vectors, an enum, references, lists, assets, events and a nested record. The hooks write to the
// journal so that a test can check which objects went and in what order.
class Probe : public Component {
public:
  static constexpr std::string_view typeName = "SceneProbe";
  // The names given here are the keys a file may use under "fields", and the op names are those an
  // event call may use. A misspelt key is refused as an unknown field, and a value for hitsSoFar
  // is refused because that field is read only.
  static void declare(Declaration<Probe>& d) {
    d.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("flag", &Probe::flag)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("mood", &Probe::mood)
        .field("target", &Probe::target)
        .field("spot", &Probe::spot)
        .field("peer", &Probe::peer)
        .field("rowTemplate", &Probe::rowTemplate)
        .field("targets", &Probe::targets)
        .field("icon", &Probe::icon)
        .field("otherIcon", &Probe::otherIcon)
        .field("group", &Probe::group)
        .field("onClick", &Probe::onClick)
        .field("tally", &Probe::tally)
        .readOnly("hitsSoFar", [](const Probe& p) { return p.hits; })
        .op("Hit", &Probe::Hit)
        .op("Aim", &Probe::Aim)
        .op("Say", &Probe::Say);
  }

  Probe() { ++liveProbes; }
  ~Probe() override { --liveProbes; }

  // Adds instead of assigning, so a call that runs twice shows: two calls of Hit(3) leave 6, where
  // Say and Aim would look the same after one call or two.
  void Hit(int n) { hits += n; }
  void Aim(Ref<GameObject> at) { target = at; }
  void Say(const std::string& text) { label = text; }

  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  // Defaults that differ from zero and from the empty string let a test tell a field the file left
  // out from one that was cleared: a Probe whose file doesn't name the speed must still have 1.5.
  int count = 5;
  float speed = 1.5f;
  std::string label = "unset";
  bool flag = false;
  glm::vec3 offset{0};
  Color tint;
  Mood mood = Mood::calm;
  Ref<GameObject> target;
  Ref<Transform> spot;
  Ref<Probe> peer;
  Ref<Probe> rowTemplate;
  std::vector<Ref<GameObject>> targets;
  Sprite icon, otherIcon;
  AudioMixerGroup group;
  SceneEvent onClick;
  std::shared_ptr<Tally> tally;
  int hits = 0;

private:
  // Uses the label the Probe has when the hook runs, giving entries such as "goner:onDisable".
  // Tests that look at the order therefore give each Probe its own label.
  void note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
};

class SceneFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before any load that names "SceneProbe", or the file would be refused for an
    // unknown component type.
    registerType<Probe>();
    folder = makeTemporaryFolder("escapade-scene-test-");
    // With an empty path, the files would be written to the working directory. A fatal failure
    // here keeps the test body from running.
    ASSERT_FALSE(folder.empty());
    journal = &events;
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so events is gone before engine. Any onDisable or
    // onDestroy that the engine's own destruction sets off would otherwise write to a dead vector.
    journal = nullptr;
    std::filesystem::remove_all(folder);
  }

  // Writes `<file>.json` and registers it; the registration's error text.
  std::string add(const std::string& file, const std::string& text) {
    const std::filesystem::path path = folder / (file + ".json");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is registered below. Opening it also empties an earlier file of the same
    // name, so a loop can write a new version for each case.
    std::ofstream(path) << text;
    return engine.sceneFiles().add(path).error();
  }
  // A scene file with these objects (and templates, when given).
  std::string addScene(const std::string& name, int buildIndex, const std::string& objects,
                       const std::string& templates = "{}", const std::string& mixers = "{}") {
    // The pieces are pasted in without escaping, so callers pass ready JSON. addScene("First", 0,
    // "[]") writes {"scene": "First", "buildIndex": 0, "objects": [], "templates": {}, "mixers":
    // {}}, all on one line. A build index of -1 means the scene is not in the build.
    return add(name, R"({"scene": ")" + name + R"(", "buildIndex": )" + std::to_string(buildIndex) +
                         R"(, "objects": )" + objects + R"(, "templates": )" + templates + R"(, "mixers": )" + mixers +
                         "}");
  }
  // Applies the queued load directly instead of running a frame, so the caller gets the error text
  // back; on the frame path a refusal becomes a log line. An empty result means the scene was
  // loaded.
  std::string load(const std::string& name) {
    if (!engine.loadScene(name)) return "not registered";
    return engine.applyPendingLoad().error();
  }
  // Loads a scene of these objects and returns the first Probe on the object at `path`.
  Probe* loaded(const std::string& objects, const std::string& path, const std::string& templates = "{}",
                const std::string& mixers = "{}") {
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. A failed load therefore goes on to the lookup, and callers check
    // the pointer for null before they use it.
    EXPECT_EQ(addScene("Probing", -1, objects, templates, mixers), "");
    EXPECT_EQ(load("Probing"), "");
    GameObject* object = engine.find(path);
    return object ? object->getComponent<Probe>() : nullptr;
  }
  // Counts the objects of all loaded scenes, children included. The scene that holds objects kept
  // across loads is among them, while templates held by a scene file are not.
  int objectCount() const {
    int count = 0;
    // A lambda has no name for itself inside its own body, so it is handed in as a parameter to
    // recurse.
    auto walk = [&](const Transform& t, auto& self) -> void {
      ++count;
      for (const Transform* child : t.children()) self(*child, self);
    };
    for (const Scene* scene : engine.loadedScenes()) {
      for (const GameObject* root : scene->roots()) walk(root->transform(), walk);
    }
    return count;
  }

  Engine engine;
  std::filesystem::path folder;
  std::vector<std::string> events;
};

TEST_F(SceneFileTest, LoadsByNameAtTheEndOfTheFrame) {
  ASSERT_EQ(addScene("First", 0, R"([{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}])"), "");
  engine.createObject("Old");
  EXPECT_TRUE(engine.loadScene("First"));
  // The call above only queued the load: until the frame runs, the nameless first scene is still
  // active and its object still exists.
  EXPECT_EQ(engine.activeScene().name(), "");
  EXPECT_NE(engine.find("Old"), nullptr);

  engine.runFrame(0.1);
  EXPECT_EQ(engine.activeScene().name(), "First");
  EXPECT_EQ(engine.activeScene().buildIndex(), 0);
  EXPECT_EQ(engine.find("Old"), nullptr);
  // Only A and B are roots; C hangs below B and is found by its path.
  ASSERT_EQ(engine.activeScene().roots().size(), 2u);
  EXPECT_EQ(engine.activeScene().roots()[0]->name(), "A");
  EXPECT_NE(engine.find("B/C"), nullptr);
  EXPECT_TRUE(engine.find("B/C")->activeInHierarchy());
}

TEST_F(SceneFileTest, LoadsByBuildIndex) {
  ASSERT_EQ(addScene("First", 0, R"([{"name": "A"}])"), "");
  ASSERT_EQ(addScene("Second", 1, R"([{"name": "B"}])"), "");
  // Both scenes are registered, so picking by the wrong index would bring up First and fail the
  // name check.
  EXPECT_TRUE(engine.loadScene(1));
  engine.runFrame(0.1);
  EXPECT_EQ(engine.activeScene().name(), "Second");
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_NE(engine.find("B"), nullptr);
}

TEST_F(SceneFileTest, UnknownSceneIsRefusedWithAnErrorLine) {
  EXPECT_FALSE(engine.loadScene("Nowhere"));
  EXPECT_FALSE(engine.loadScene(7));
  // Each refused call logs its own line at once, with no frame run in between, and the lines keep
  // the order of the calls.
  ASSERT_EQ(engine.log().lines().size(), 2u);
  EXPECT_NE(engine.log().lines()[0].text.find("Nowhere"), std::string::npos);
  EXPECT_NE(engine.log().lines()[1].text.find("7"), std::string::npos);
}

TEST_F(SceneFileTest, ObjectsMarkedToSurviveStayAcrossALoadTheRestGo) {
  ASSERT_EQ(addScene("First", 0, R"([
      {"name": "Keeper", "components": [{"type": "SceneProbe", "fields": {"label": "keeper"}}],
       "children": [{"name": "Kid", "components": [{"type": "SceneProbe", "fields": {"label": "kid"}}]}]},
      {"name": "Goner", "components": [{"type": "SceneProbe", "fields": {"label": "goner"}}],
       "children": [{"name": "Kid", "components": [{"type": "SceneProbe", "fields": {"label": "gonerKid"}}]}]}])"),
            "");
  ASSERT_EQ(addScene("Second", 1, R"([{"name": "New"}])"), "");
  ASSERT_EQ(load("First"), "");
  engine.dontDestroyOnLoad(*engine.find("Keeper/Kid"));  // takes its whole root along
  ASSERT_EQ(load("Second"), "");

  // Within the tree that goes, children come before parents, and every onDisable runs before the
  // first onDestroy. Nothing from Keeper or its Kid may appear, since neither is disabled or
  // destroyed by the load.
  EXPECT_EQ(events, (std::vector<std::string>{"gonerKid:onDisable", "goner:onDisable", "gonerKid:onDestroy",
                                              "goner:onDestroy"}));
  EXPECT_NE(engine.find("Keeper/Kid"), nullptr);
  EXPECT_EQ(engine.find("Goner"), nullptr);
  EXPECT_NE(engine.find("New"), nullptr);
  EXPECT_EQ(engine.find("Keeper")->scene()->name(), "DontDestroyOnLoad");
  // Keeper, its Kid and New: the count shows that Goner's own Kid went too, which a lookup of
  // Goner alone would not.
  EXPECT_EQ(objectCount(), 3);
}

TEST_F(SceneFileTest, DefaultsAndLocalPlacement) {
  ASSERT_EQ(addScene("Placed", -1, R"([
      {"name": "Plain"},
      {"name": "Set", "active": false, "tag": "Player", "layer": "Button",
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [{"name": "Inner", "position": [1, 0, 0], "scale": [0.5, 1, 1]}]}])"),
            "");
  ASSERT_EQ(load("Placed"), "");
  const GameObject& plain = *engine.find("Plain");
  EXPECT_TRUE(plain.activeSelf());
  EXPECT_EQ(plain.tag(), "Untagged");
  EXPECT_EQ(plain.layer(), 0);
  EXPECT_EQ(plain.transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(plain.transform().localScale(), glm::vec3(1));
  // glm's constructor takes w first, so this is the identity rotation.
  EXPECT_EQ(plain.transform().localRotation(), glm::quat(1, 0, 0, 0));
  // The one component is the Transform, which an object has without the file naming it.
  EXPECT_EQ(plain.components().size(), 1u);

  const GameObject& set = *engine.find("Set");
  EXPECT_FALSE(set.activeSelf());
  EXPECT_EQ(set.tag(), "Player");
  // The layer is written by name in the file and stored as its number, 8 for "Button".
  EXPECT_EQ(set.layer(), 8);
  const Transform& inner = *set.transform().find("Inner");
  // Inner is not marked inactive itself; it is inactive in the hierarchy because its parent is.
  EXPECT_FALSE(inner.gameObject().activeInHierarchy());
  EXPECT_EQ(inner.localPosition(), glm::vec3(1, 0, 0));
  // The parent's scale turns (1, 0, 0) into (2, 0, 0), its 90 degrees about y turn that into (0,
  // 0, -2), and its position (1, 2, 3) brings it to (1, 2, 1). The tolerance absorbs the rounding
  // of the rotation.
  EXPECT_NEAR(glm::distance(inner.position(), glm::vec3(1, 2, 1)), 0, 1e-5f);
  // Multiplied axis by axis with the parent's: 2 * 0.5, 2 * 1 and 2 * 1 give (1, 2, 2).
  EXPECT_NEAR(glm::distance(inner.lossyScale(), glm::vec3(1, 2, 2)), 0, 1e-5f);
}

TEST_F(SceneFileTest, FieldValuesOfEveryKind) {
  // P uses the usual spelling of each kind, and Q the looser ones that must load too: an enum by
  // number, a whole number written as 4.0, and null for the record. P's speed is a whole number
  // going into a float.
  Probe* found = loaded(R"([{"name": "P", "components": [{"type": "SceneProbe", "enabled": false, "fields": {
      "count": 3, "speed": 2, "label": "hello", "flag": true, "offset": [1, 2, 3], "tint": [0.5, 0.25, 0],
      "mood": "angry", "tally": {"hits": 4, "note": "four"}}}]},
      {"name": "Q", "components": [{"type": "SceneProbe", "fields": {"mood": 1, "count": 4.0, "tally": null}}]}])",
                    "P");
  ASSERT_NE(found, nullptr);
  Probe& p = *found;
  EXPECT_FALSE(p.enabled());
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.speed, 2.0f);
  EXPECT_EQ(p.label, "hello");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.offset, glm::vec3(1, 2, 3));
  // The file gives three numbers, and alpha is then 1.
  EXPECT_EQ(p.tint, (Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(p.mood, Mood::angry);
  ASSERT_TRUE(p.tally);
  EXPECT_EQ(p.tally->hits, 4);
  EXPECT_EQ(p.tally->note, "four");

  const Probe& q = *engine.find("Q")->getComponent<Probe>();
  EXPECT_TRUE(q.enabled());
  EXPECT_EQ(q.mood, Mood::angry);
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.speed, 1.5f);  // not named: as the component is made
  EXPECT_EQ(q.label, "unset");
}

TEST_F(SceneFileTest, ReferencesToObjectsTransformsAndComponents) {
  // P comes first and refers to objects written after it, so references have to resolve to objects
  // further down the file. Two roots share the name Twin to make the path ambiguous on purpose.
  Probe* found = loaded(R"([
      {"name": "P", "components": [{"type": "SceneProbe", "fields": {
          "target": "@Twin/Leaf", "spot": "@Twin/Leaf", "peer": "@Other", "targets": ["@Twin", null, "@P"]}}]},
      {"name": "Twin", "children": [{"name": "Leaf"}]},
      {"name": "Twin", "children": [{"name": "Leaf"}]},
      {"name": "Other", "components": [{"type": "SceneProbe"}]}])",
                    "P");
  ASSERT_NE(found, nullptr);
  Probe& p = *found;
  // Root 0 is P, so root 1 is the first of the two Twins.
  GameObject& firstTwin = *engine.activeScene().roots()[1];
  GameObject& leaf = firstTwin.transform().child(0)->gameObject();
  EXPECT_EQ(p.target.get(), &leaf);  // the first match in sibling order
  EXPECT_EQ(p.spot.get(), &leaf.transform());
  // The path names only the object; the type of the field decides that its Probe is meant.
  EXPECT_EQ(p.peer.get(), engine.find("Other")->getComponent<Probe>());
  ASSERT_EQ(p.targets.size(), 3u);
  EXPECT_EQ(p.targets[0].get(), &firstTwin);
  // A null entry keeps its place in the list as a missing reference, which is why the size is 3
  // and not 2.
  EXPECT_FALSE(p.targets[1]);
  EXPECT_EQ(p.targets[2].get(), &p.gameObject());
}

TEST_F(SceneFileTest, AssetsByNameAndMixerGroups) {
  Probe* found = loaded(R"([{"name": "P", "components": [{"type": "SceneProbe", "fields": {
      "icon": "sprite:Heart", "otherIcon": "sprite:Heart", "group": "mixer:Master/Shots"}}]},
      {"name": "Q", "components": [{"type": "SceneProbe", "fields": {"icon": "sprite:Star", "otherIcon": null}}]}])",
                    "P", "{}", R"({"Master": {"groups": ["Shots", "Music"], "params": {"Pitch": 1}}})");
  ASSERT_NE(found, nullptr);
  Probe& p = *found;
  ASSERT_TRUE(p.icon);
  EXPECT_EQ(p.icon->name, "Heart");
  EXPECT_EQ(p.icon, p.otherIcon);
  // The name gives the same sprite whether it comes from a scene file or is asked for in code.
  EXPECT_EQ(p.icon, engine.assets().sprite("Heart"));
  const Probe& q = *engine.find("Q")->getComponent<Probe>();
  EXPECT_NE(q.icon, p.icon);
  EXPECT_FALSE(q.otherIcon);
  ASSERT_TRUE(p.group);
  EXPECT_EQ(p.group->name, "Shots");
  EXPECT_EQ(p.group->mixer, engine.assets().mixer("Master"));
  // Starts at 0, so the 1 checked below can only have come from the mixer's "params".
  float pitch = 0;
  EXPECT_TRUE(engine.assets().mixer("Master")->getFloat("Pitch", pitch));
  EXPECT_EQ(pitch, 1.0f);
}

TEST_F(SceneFileTest, TemplatesAndReferencesIntoEachCopy) {
  // Paths inside a template start at the template's own root: "@Row/Label" is the child of Row,
  // not an object of the scene.
  Probe* found = loaded(R"([{"name": "Spawner", "components": [{"type": "SceneProbe", "fields": {
      "rowTemplate": "template:Row"}}]}])",
                          "Spawner", R"({"Row": {"name": "Row", "components": [{"type": "SceneProbe", "fields": {
      "target": "@Row/Label", "spot": "@Row", "peer": "@Row/Label",
      "onClick": [{"target": "@Row/Label", "component": "SceneProbe", "op": "Hit", "args": [2]}]}}],
      "children": [{"name": "Label", "components": [{"type": "SceneProbe"}]}]}})");
  ASSERT_NE(found, nullptr);
  Probe& spawner = *found;
  ASSERT_TRUE(spawner.rowTemplate);
  // The field is a Ref<Probe>, so "template:Row" resolves to the Probe on the template's root
  // object.
  const Probe& tpl = *spawner.rowTemplate;
  EXPECT_TRUE(tpl.gameObject().isTemplate());
  EXPECT_EQ(tpl.gameObject().name(), "Row");

  // Given a component, instantiate copies the object it sits on and returns the matching component
  // of the copy.
  Probe* first = engine.instantiate(tpl, &spawner.transform());
  Probe* second = engine.instantiate(tpl, &spawner.transform());
  ASSERT_TRUE(first && second);
  // Each reference must point into its own copy. If the paths had stayed bound to the template,
  // both copies would share its Label.
  for (Probe* copy : {first, second}) {
    GameObject& label = copy->transform().child(0)->gameObject();
    EXPECT_EQ(copy->target.get(), &label);
    EXPECT_EQ(copy->spot.get(), &copy->transform());
    EXPECT_EQ(copy->peer.get(), label.getComponent<Probe>());
    copy->onClick.invoke(engine);
    EXPECT_EQ(label.getComponent<Probe>()->hits, 2);
  }
  // Had the two events gone to the template's Label, it would stand at 4 here.
  EXPECT_EQ(tpl.transform().child(0)->gameObject().getComponent<Probe>()->hits, 0);
}

TEST_F(SceneFileTest, TemplatesMayNameEachOtherInAnyOrder) {
  // The two templates refer to each other, so whichever is built first names one that is not there
  // yet; no order of building avoids that.
  Probe* found = loaded(R"([{"name": "P", "components": [{"type": "SceneProbe", "fields": {"rowTemplate": "template:Alpha"}}]}])",
                    "P", R"({
      "Zulu": {"name": "Zulu", "components": [{"type": "SceneProbe", "fields": {"peer": "template:Alpha"}}]},
      "Alpha": {"name": "Alpha", "components": [{"type": "SceneProbe", "fields": {"peer": "template:Zulu"}}]}})");
  ASSERT_NE(found, nullptr);
  Probe& p = *found;
  ASSERT_TRUE(p.rowTemplate);
  // Follows the circle once round: Alpha's peer is Zulu, and Zulu's peer must be the very Alpha
  // that P points to.
  const Probe* zulu = p.rowTemplate->peer.get();
  ASSERT_NE(zulu, nullptr);
  EXPECT_EQ(zulu->gameObject().name(), "Zulu");
  EXPECT_EQ(zulu->peer.get(), p.rowTemplate.get());
}

TEST_F(SceneFileTest, SceneEventsWithArguments) {
  Probe* found = loaded(R"([
      {"name": "Button", "components": [{"type": "SceneProbe", "fields": {"onClick": [
          {"target": "@Board", "component": "SceneProbe", "op": "Hit", "args": [3]},
          {"target": "@Board", "component": "SceneProbe", "op": "Say", "args": ["clicked"]},
          {"target": "@Board", "component": "SceneProbe", "op": "Aim", "args": ["@Button"]}]}}]},
      {"name": "Board", "components": [{"type": "SceneProbe"}]}])",
                         "Button");
  ASSERT_NE(found, nullptr);
  Probe& button = *found;
  ASSERT_EQ(button.onClick.calls.size(), 3u);
  // Invoked twice to show that the calls and their arguments are not used up: Hit(3) runs twice
  // and leaves 6 on the Board.
  button.onClick.invoke(engine);
  button.onClick.invoke(engine);
  const Probe& board = *engine.find("Board")->getComponent<Probe>();
  EXPECT_EQ(board.hits, 6);
  EXPECT_EQ(board.label, "clicked");
  EXPECT_EQ(board.target.get(), &button.gameObject());
  EXPECT_TRUE(engine.log().lines().empty());

  // Written back from the live references, the calls must give the same "@" paths as the file.
  // Index 2 is the Aim call, whose argument is itself a reference.
  const Json written = Codec<SceneEvent>::write(button.onClick);
  EXPECT_EQ(written[2]["target"], "@Board");
  EXPECT_EQ(written[2]["args"][0], "@Button");
}

TEST_F(SceneFileTest, EventCallWhoseTargetIsGoneIsSkippedWithAnErrorLine) {
  Probe* found = loaded(R"([
      {"name": "Button", "components": [{"type": "SceneProbe", "fields": {"onClick": [
          {"target": "@Board", "component": "SceneProbe", "op": "Hit", "args": [1]},
          {"target": "@Button", "component": "SceneProbe", "op": "Hit", "args": [1]}]}}]},
      {"name": "Board", "components": [{"type": "SceneProbe"}]}])",
                         "Button");
  ASSERT_NE(found, nullptr);
  Probe& button = *found;
  // The reference in the first call was good when the scene loaded and goes missing only now,
  // after which the frame lets the destruction take effect.
  engine.destroy(*engine.find("Board"));
  engine.runFrame(0.1);
  button.onClick.invoke(engine);
  // The call on the missing Board is skipped on its own: the second call still runs, and only one
  // line is logged.
  EXPECT_EQ(button.hits, 1);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_NE(engine.log().lines()[0].text.find("no longer exists"), std::string::npos);
}

// One file that must be refused, with the pieces of text its error must contain. The mixers come
// last and have a default so that most cases can leave them out.
struct Refusal {
  const char* name;
  const char* objects;
  const char* templates;
  std::vector<const char*> mentions;  // besides the file's name
  const char* mixers = "{}";
};

// Every refusal names the file, the object path and the field, and leaves nothing of the file:
// not its objects, not its templates, not its mixers, neither when loaded nor when checked.
TEST_F(SceneFileTest, BadFilesAreRefusedWholeWithMessagesThatSayWhere) {
  // The faults sit in objects, templates or mixers and never in the header, so every file
  // registers without an error and is refused only when its contents are built. The quoted pieces
  // pin down the object path and the field, not just the kind of fault.
  const Refusal cases[] = {
      {"unknown component type", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]}])",
       "{}", {"\"A/B\"", "NoSuchThing", "unknown component type"}},
      {"unknown field", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"nope": 1}}]}])", "{}",
       {"\"A\"", "SceneProbe", "\"nope\"", "unknown field"}},
      {"wrong value type", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": "three"}}]}])",
       "{}", {"\"A\"", "\"count\"", "expected a whole number"}},
      {"fraction for a whole number", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": 2.5}}]}])",
       "{}", {"\"count\"", "expected a whole number"}},
      {"short vector", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"offset": [1, 2]}}]}])", "{}",
       {"\"offset\"", "3 numbers"}},
      {"unknown enum name", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"mood": "sleepy"}}]}])",
       "{}", {"\"mood\"", "calm, angry"}},
      {"unknown record field", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"tally": {"misses": 1}}}]}])",
       "{}", {"\"tally\"", "\"misses\""}},
      {"unresolved reference", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "fields": {"target": "@A/Nope"}}]}]}])",
       "{}", {"\"A/B\"", "\"target\"", "@A/Nope"}},
      {"reference to an object without that component", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"peer": "@B"}}]}, {"name": "B"}])",
       "{}", {"\"A\"", "\"peer\"", "\"B\" has no SceneProbe"}},
      {"unknown template", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"rowTemplate": "template:Nope"}}]}])",
       "{}", {"\"rowTemplate\"", "template:Nope"}},
      {"undeclared mixer group", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"group": "mixer:Nope/Shots"}}]}])",
       "{}", {"\"group\"", "Nope/Shots"}},
      {"event naming an unknown operation", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onClick": [{"target": "@A", "component": "SceneProbe", "op": "Explode"}]}}]}])",
       "{}", {"\"onClick\"", "Explode"}},
      {"event with arguments that fit no overload", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"onClick": [{"target": "@A", "component": "SceneProbe", "op": "Hit", "args": ["x"]}]}}]}])",
       "{}", {"\"onClick\"", "Hit"}},
      {"unknown layer", R"([{"name": "A", "children": [{"name": "B", "layer": "Nowhere"}]}])", "{}",
       {"\"A/B\"", "\"layer\"", "Nowhere"}},
      {"unknown object field", R"([{"name": "A", "colour": [1, 0, 0]}])", "{}", {"\"A\"", "\"colour\""}},
      {"unknown key in a component entry", R"([{"name": "A", "components": [{"type": "SceneProbe", "feilds": {"count": 1}}]}])",
       "{}", {"\"A\"", "component SceneProbe: unknown field \"feilds\""}},
      {"value for a read-only field", R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"hitsSoFar": 3}}]}])",
       "{}", {"\"A\"", "component SceneProbe, field \"hitsSoFar\": the field is read only"}},
      {"unknown key in a mixer", R"([{"name": "A"}])", "{}", {"mixers.Master: unknown field \"volume\""},
       R"({"Master": {"groups": ["Shots"], "volume": 1}})"},
      {"object position of two numbers", R"([{"name": "A", "position": [1, 2]}])", "{}",
       {"\"A\"", "field \"position\": expected [x, y, z]"}},
      {"object scale of four numbers", R"([{"name": "A", "children": [{"name": "B", "scale": [1, 2, 3, 4]}]}])", "{}",
       {"\"A/B\"", "field \"scale\": expected [x, y, z]"}},
      {"active as a number", R"([{"name": "A", "children": [{"name": "B", "active": 1}]}])", "{}",
       {"\"A/B\"", "field \"active\": expected true or false"}},
      {"active as a string", R"([{"name": "A", "active": "false"}])", "{}",
       {"\"A\"", "field \"active\": expected true or false"}},
      {"object without a name", R"([{"name": "A", "children": [{"position": [0, 0, 0]}]}])", "{}", {"A/", "\"name\""}},
      {"bad template", R"([{"name": "A"}])",
       R"({"Row": {"name": "Row", "children": [{"name": "Label", "components": [{"type": "SceneProbe", "fields": {"speed": "fast"}}]}]}})",
       {"template \"Row\"", "\"Row/Label\"", "\"speed\""}},
      {"bad object after good templates",
       R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"rowTemplate": "template:Row", "label": 3}}]}])",
       R"({"Row": {"name": "Row", "components": [{"type": "SceneProbe"}]}})", {"\"A\"", "\"label\""}},
  };
  // Gives the counts something to keep: an object and a Probe that were there before must outlive
  // every refused load.
  engine.createObject("Before").addComponent<Probe>();
  engine.runFrame(0.1);
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a leftover is reported under the case that caused it.
    const int objectsBefore = objectCount();
    const int probesBefore = liveProbes;
    // Every case overwrites Bad.json and registers the name "Bad" again, so the entry has to be
    // looked up afresh below.
    ASSERT_EQ(addScene("Bad", -1, c.objects, c.templates, c.mixers), "");
    SceneFile& file = *engine.sceneFiles().find("Bad");
    // Run once after the load and once after the check, since both build from the file and have to
    // undo what they built. Mixers are looked up by "Master", the name the mixer case declares.
    const auto nothingLeft = [&] {
      EXPECT_EQ(objectCount(), objectsBefore);
      EXPECT_EQ(liveProbes, probesBefore);
      EXPECT_TRUE(file.templates.empty());
      EXPECT_FALSE(file.templatesBuilt);
      EXPECT_EQ(engine.assets().mixer("Master"), nullptr);
      EXPECT_EQ(engine.activeScene().name(), "");
      EXPECT_NE(engine.find("Before"), nullptr);
    };

    const std::string error = load("Bad");
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    for (const char* mention : c.mentions) EXPECT_NE(error.find(mention), std::string::npos) << mention << " in " << error;
    nothingLeft();

    // Loading and checking must agree to the letter, so a check reports exactly what a load would.
    EXPECT_EQ(checkScene(engine, file).error(), error);
    nothingLeft();
  }
}

TEST_F(SceneFileTest, RefusedLoadAtTheEndOfAFrameIsAnErrorLine) {
  ASSERT_EQ(addScene("Bad", 3, R"([{"name": "A", "components": [{"type": "NoSuchThing"}]}])"), "");
  engine.createObject("Before");
  // True although the contents are bad: the scene is known by its index, and the unknown component
  // only comes to light when the load is applied at the end of the frame.
  EXPECT_TRUE(engine.loadScene(3));
  engine.runFrame(0.1);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines()[0].level, LogLevel::Error);
  EXPECT_NE(engine.log().lines()[0].text.find("NoSuchThing"), std::string::npos);
  // The refusal comes before the old scene is given up, so its object is still there.
  EXPECT_NE(engine.find("Before"), nullptr);
  engine.runFrame(0.1);
  EXPECT_EQ(engine.log().lines().size(), 1u);  // not tried again
}

TEST_F(SceneFileTest, CheckSceneLeavesNothingBehind) {
  ASSERT_EQ(addScene("Good", -1, R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": {"rowTemplate": "template:Row"}}]}])",
                     R"({"Row": {"name": "Row", "components": [{"type": "SceneProbe"}]}})"),
            "");
  // Taken before the check, which makes two Probes: the one on A, which must go, and the one in
  // the template Row, which stays.
  const int probesBefore = liveProbes;
  EXPECT_TRUE(checkScene(engine, *engine.sceneFiles().find("Good")).ok());
  EXPECT_EQ(objectCount(), 0);
  // The Probe on A is thrown away without its onDisable or onDestroy being run.
  EXPECT_TRUE(events.empty());
  // The templates are kept for the loads to come; only the scene's own objects are thrown away.
  EXPECT_EQ(liveProbes, probesBefore + 1);
  ASSERT_EQ(load("Good"), "");
  // Only A is counted, although the template Row is held as well.
  EXPECT_EQ(objectCount(), 1);
}

// Like Refusal, but with the text of a whole file, since the fault may be in the header or in the
// JSON itself.
struct HeaderRefusal {
  const char* name;
  const char* text;
  std::vector<const char*> mentions;
};

TEST_F(SceneFileTest, BadHeadersAndBadJsonAreRefusedWhenRegistered) {
  const HeaderRefusal cases[] = {
      {"bad JSON", "{\n  \"scene\": \"Broken\",\n  \"objects\": [ oops ]\n}", {"Broken.json:3:", "not valid JSON"}},
      {"unterminated", "{\n  \"scene\": \"Broken\",\n  \"objects\": [\n", {"Broken.json:4:"}},
      {"not an object", "[1, 2]", {"Broken.json", "a scene file is a JSON object"}},
      {"no name", R"({"objects": []})", {"Broken.json", "\"scene\""}},
      {"build index not a number", R"({"scene": "Broken", "buildIndex": "one"})", {"\"buildIndex\""}},
      {"unknown header field", R"({"scene": "Broken", "music": "loud"})", {"\"music\""}},
  };
  for (const HeaderRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = add("Broken", c.text);
    for (const char* mention : c.mentions) EXPECT_NE(error.find(mention), std::string::npos) << mention << " in " << error;
    // A refused file leaves no entry under its name, so a later loadScene can't find it.
    EXPECT_EQ(engine.sceneFiles().find("Broken"), nullptr);
  }
  EXPECT_NE(engine.sceneFiles().add(folder / "missing.json").error().find("missing.json"), std::string::npos);
}

// Hostile files: each is refused with one line that names the file, where and why, and never
// aborts, overflows the stack or reads without end.
class HostileSceneFileTest : public SceneFileTest {
protected:
  // The error without the test folder in front.
  std::string relative(std::string error) const {
    // Errors begin with the file's full path, and the folder part isn't known when the expected
    // lines are written. Cutting it leaves text such as "H.json:1:30: ..." that can be compared
    // whole; text without the prefix, the empty string included, comes back unchanged.
    const std::string prefix = folder.string() + "/";
    if (error.starts_with(prefix)) error.erase(0, prefix.size());
    return error;
  }
  std::string registerText(const std::string& text) { return relative(add("H", text)); }
  // Returns the error of whichever step fails first, registering or loading, and an empty string
  // when the scene loads.
  std::string loadObjects(const std::string& objects) {
    if (std::string error = addScene("H", -1, objects); !error.empty()) return relative(error);
    return relative(load("H"));
  }
};

// Wraps one Leaf in the given number of objects, so the tree is one level deeper than the
// argument: nestedChildren(1) gives [{"name": "N", "children": [{"name": "Leaf"}]}]. Built with
// loops, so a large depth costs no stack here.
std::string nestedChildren(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) text += "]}";
  return "[" + text + "]";
}

// The columns in the expected errors depend on the exact spacing here and in addScene. The objects
// start at column 45 and the fields at 108, so the value after {"count": is at column 118.
std::string probeFields(const std::string& fields) {
  return R"([{"name": "A", "components": [{"type": "SceneProbe", "fields": )" + fields + "}]}]";
}

// Holds strings instead of literals because some texts are computed. The error is compared as a
// whole, position included, not searched for pieces.
struct HostileCase {
  const char* name;
  std::string text;
  std::string line;  // the whole refusal, "" when the file is fine
};

TEST_F(HostileSceneFileTest, HostileHeadersAreRefusedWithTheirLine) {
  // The nesting limit counts the outer object as the first level. Under "mixers" the 256th bracket
  // is therefore level 257, and with 10 characters before the brackets it stands at column 266;
  // the file of bare arrays fails at its 257th bracket. The build index 4294967297 is 2^32 + 1,
  // which would pass for 1 if it were cut to 32 bits.
  const HostileCase cases[] = {
      {"a number past the double range", "{\"scene\": \"H\",\n \"buildIndex\": 1e400}",
       "H.json:2:20: not valid JSON: number overflow parsing '1e400'"},
      {"a build index past the int range", R"({"scene": "H", "buildIndex": 4294967297})",
       "H.json:1:30: field \"buildIndex\": expected a whole number from -1 (not in the build) to 2147483647"},
      {"a negative build index", R"({"scene": "H", "buildIndex": -2})",
       "H.json:1:30: field \"buildIndex\": expected a whole number from -1 (not in the build) to 2147483647"},
      {"values nested past 256 levels", "{\"scene\": \"H\",\n\"mixers\": " + std::string(300, '[') + std::string(300, ']') + "}",
       "H.json:2:266: not valid JSON: nested deeper than 256 levels"},
      {"100,000 nested arrays", std::string(100000, '[') + std::string(100000, ']'),
       "H.json:1:257: not valid JSON: nested deeper than 256 levels"},
      {"a key that is not UTF-8", "{\"scene\": \"H\", \"\xff\": 1}",
       "H.json:1:17: not valid JSON: parse error at line 1, column 17: syntax error while parsing object key - invalid "
       "string: ill-formed UTF-8 byte; last read: '\"\xff'; expected string literal"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registerText(c.text), c.line);
  }
}

TEST_F(HostileSceneFileTest, WhatIsNotAFileIsNamedForWhatItIs) {
  std::filesystem::create_directory(folder / "Folder.json");
  std::ofstream(folder / "Huge.json").close();
  // 9 * 2^20 is 9437184 bytes, one mebibyte over the limit of 8388608 that the error quotes.
  std::filesystem::resize_file(folder / "Huge.json", 9u << 20);  // sparse: no disk used
  // /dev/zero supplies bytes without end, so it has to be refused for its kind and not after
  // reading it.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {folder / "Folder.json", "cannot read the scene file: this is a folder, not a file"},
      {"/dev/zero", "cannot read the scene file: this is a character device, not a file"},
      {folder / "Huge.json", "cannot read the scene file: the file is 9437184 bytes, over the 8388608-byte limit"},
      {folder / "Missing.json", "cannot read the scene file: cannot read the file: No such file or directory"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path.string());
    // The path is followed by the reason alone, without line or column, because no text was
    // parsed.
    EXPECT_EQ(engine.sceneFiles().add(path).error(), path.string() + ": " + why);
  }
}

TEST_F(HostileSceneFileTest, HostileObjectsAreRefusedWithTheirLine) {
  // 200 levels stay under the parser's limit of 256 even with the levels around them, so the value
  // gets past the parser and it is the field that must refuse it.
  const std::string deepValue = std::string(200, '[') + std::string(200, ']');
  // nestedChildren(99) is exactly 100 levels and loads. One more is refused at the Leaf: 100
  // wrappers of 27 characters start at column 46, which puts it at 2746, while the path names the
  // hundredth N, whose "children" hold it. Each object level takes two JSON levels, about 200 in
  // all, so this limit is met before the parser's. The numbers lie just past their types or far
  // beyond: 2147483648 is one more than an int holds, and 3.5e38 is slightly over the largest
  // float.
  const HostileCase cases[] = {
      {"objects nested 100 levels deep", nestedChildren(99), ""},
      {"objects nested 101 levels deep", nestedChildren(100),
       "H.json:1:2746: object \"" + [] {
         std::string path = "N";
         for (int i = 1; i < 100; ++i) path += "/N";
         return shortenedForMessage(path, 400);
       }() + "\": field \"children\": objects nest deeper than 100 levels"},
      {"a position past the float range", R"([{"name": "A", "position": [1e300, 0, 0]}])",
       "H.json:1:72: object \"A\": field \"position\": number out of the float range"},
      {"a float field past the float range", probeFields(R"({"speed": -1e39})"),
       "H.json:1:118: object \"A\": component SceneProbe, field \"speed\": number out of the float range"},
      {"a vector past the float range", probeFields(R"({"offset": [0, 3.5e38, 0]})"),
       "H.json:1:119: object \"A\": component SceneProbe, field \"offset\": number out of the float range"},
      {"a whole number past the int range", probeFields(R"({"count": 4294967296})"),
       "H.json:1:118: object \"A\": component SceneProbe, field \"count\": number out of the 32-bit range"},
      {"an enum number past the int range", probeFields(R"({"mood": 2147483648})"),
       "H.json:1:117: object \"A\": component SceneProbe, field \"mood\": number out of the 32-bit range"},
      {"a reference written as an object", probeFields(R"({"target": {"$object": "x", "$generation": []}})"),
       "H.json:1:119: object \"A\": component SceneProbe, field \"target\": a reference is written as a string (\"@Path\"), not an object"},
      {"an event argument written as a reference object",
       probeFields(R"({"onClick": [{"target": "@A", "component": "SceneProbe", "op": "Aim", "args": [{"$object": 1, "$generation": 0}]}]})"),
       "H.json:1:120: object \"A\": component SceneProbe, field \"onClick\": [0].args: a reference is written as a string (\"@Path\"), not an object"},
      {"a deep value where a number goes", probeFields(R"({"count": )" + deepValue + "}"),
       "H.json:1:118: object \"A\": component SceneProbe, field \"count\": expected a whole number"},
      {"a deep value as a layer", R"([{"name": "A", "layer": )" + deepValue + "}]",
       "H.json:1:69: object \"A\": field \"layer\": unknown layer " + std::string(200, '[') + "..."},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty expected line means that the scene must load, as with the tree of exactly 100
    // levels.
    EXPECT_EQ(loadObjects(c.text), c.line);
  }
}

}  // namespace
}  // namespace esc
