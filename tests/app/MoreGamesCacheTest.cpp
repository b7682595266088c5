/*
 * Runs the shipped main menu against a loopback server that serves the icons, and puts a folder
 * where one icon's cache file would go. A test hands the list its JSON text, runs some frames,
 * then reads the entries, the panel's state and, in the first test, the log and the data folder.
 */
#include "app/GameSetup.h"
#include "platform/core/Statics.h"
#include "platform/core/TempFolder.h"
#include "platform/scene/Engine.h"
#include "platform/web/LoopbackServer.h"
#include "services/GameEntry.h"
#include "services/MyMoreGamesManger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace esc {
namespace {

// A cache file that cannot be written is out of a scenario's reach (it would need a folder in
// the way of the file), so it is checked here, against the shipped menu and the scenarios' icons.
class MoreGamesCacheTest : public ::testing::Test {
protected:
  MoreGamesCacheTest() {
    // LoadFormJson leaves the static isShowMoreGames on, so the statics are reset before and after
    // a test to keep one from reaching the next.
    Statics::resetAll();
    data = makeTemporaryFolder("escapade-more-games-");
    // Null when the server did not start; the tests check for that first, because game() reads its
    // address.
    server = LoopbackServer::serve(std::filesystem::path(ESCAPADE_TEST_DATA) / "scenarios/services/icons").valueOr(nullptr);
    HostSettings settings;
    settings.dataFolder = data;
    host = makeGameHost(settings);
    engine = &host->engine();
    engine->loadScene("MainMenu");
    EXPECT_TRUE(engine->applyPendingLoad().ok());
    engine->runFrame(1.0 / 60);
    list = engine->findObjectOfType<MyMoreGamesManger>();
  }
  ~MoreGamesCacheTest() override {
    // The host goes first, while its data folder is still there.
    host.reset();
    std::error_code ignored;
    // The overload with an error code does not throw, and an exception leaving a destructor would
    // end the program.
    std::filesystem::remove_all(data, ignored);
    Statics::resetAll();
  }

  // Name and icon enter the JSON unescaped, so they must hold no quotes or backslashes.
  std::string game(const std::string& name, const std::string& icon) const {
    return R"({"GameName": ")" + name + R"(", "GameUrl": "https://games.example/)" + name + R"(", "GameIconUrl": ")" +
           server->baseUrl() + "/" + icon + R"("})";
  }

  void build(const std::vector<std::string>& games) {
    std::string items;
    for (const std::string& g : games) items += (items.empty() ? "" : ", ") + g;
    list->LoadFormJson(R"({"Items": [)" + items + "]}");
    // The routine moves on with the frames, so its results are looked at only after these eight.
    for (int frame = 0; frame < 8; ++frame) engine->runFrame(1.0 / 60);
  }

  // The indices in child order, so a gap shows which game was lost.
  std::vector<int> entryIndices() const {
    std::vector<int> indices;
    for (Transform* child : engine->find("Canvas/MoreGames/Entries")->transform().children()) {
      indices.push_back(child->gameObject().getComponent<GameEntry>()->index);
    }
    return indices;
  }

  bool logged(const std::string& text) const {
    const auto& lines = engine->log().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) { return line.text == text; });
  }

  // A folder stands where the cache file of `index` would go.
  void blockCacheFile(int index) const {
    // The leading space is part of the name: index 1 gives " Icon1.jpg".
    std::filesystem::create_directory(data / (" Icon" + std::to_string(index) + ".jpg"));
  }

  std::filesystem::path data;
  std::unique_ptr<LoopbackServer> server;
  std::unique_ptr<Host> host;
  // Both pointers lead into the host and are good only while it lives.
  Engine* engine = nullptr;
  MyMoreGamesManger* list = nullptr;
};

TEST_F(MoreGamesCacheTest, AnUnwritableCacheFileLosesOnlyItsOwnEntry) {
  ASSERT_NE(server, nullptr);
  ASSERT_NE(list, nullptr);
  blockCacheFile(1);
  build({game("red", "red8.png"), game("blue", "blue16.jpg"), game("green", "green12x6.png")});

  EXPECT_TRUE(logged(R"(MyMoreGamesManger: could not write the icon cache file " Icon1.jpg")"));
  // Blue had index 1. Green keeps its own index 2 instead of moving up, and its icon reaches the
  // disk, so the work went on past the failure.
  EXPECT_EQ(entryIndices(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(engine->find("Canvas/MoreGames")->activeSelf());
  EXPECT_TRUE(std::filesystem::is_regular_file(data / " Icon2.jpg"));
}

TEST_F(MoreGamesCacheTest, AnUnwritableLastCacheFileLeavesTheListAsItWas) {
  ASSERT_NE(server, nullptr);
  ASSERT_NE(list, nullptr);
  blockCacheFile(1);
  build({game("red", "red8.png"), game("blue", "blue16.jpg")});

  // Red was added before the failure, but with the last game lost the panel stays inactive.
  EXPECT_EQ(entryIndices(), (std::vector<int>{0}));
  EXPECT_FALSE(engine->find("Canvas/MoreGames")->activeSelf());
}

}  // namespace
}  // namespace esc
