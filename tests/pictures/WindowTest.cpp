#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"
#include "platform/image/ImageCodec.h"
#include "platform/store/SaveStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace esc {
namespace {

// The real window under a virtual X display: the executable plays a script of SDL events and
// captures the window's pixels, which the test then reads.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override { folder = makeTemporaryFolder("escapade-window-test-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  int play(const std::string& script) {
    const std::filesystem::path file = folder / "play.script";
    std::ofstream(file) << script;
    // SDL's disk driver stands in for a sound card: what the game plays lands in a file.
    const std::string command = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (folder / "audio.raw").string() +
                                "' ESCAPADE_SETTINGS='" + std::string(ESCAPADE_TEST_DATA) +
                                "/pictures/window-settings.json' xvfb-run -a -n " + std::to_string(firstDisplay()) +
                                " -s '-screen 0 640x480x24' '" +
                                ESCAPADE_EXECUTABLE + "' play --data '" + (folder / "data").string() +
                                "' --script '" + file.string() + "' > '" + (folder / "out.txt").string() + "' 2>&1";
    return std::system(command.c_str());
  }

  // Where xvfb-run starts looking for a free display number. Tests run side by side would
  // otherwise all try the same one first, and two that pick it at once share one server, where
  // their windows cover each other's pixels.
  static int firstDisplay() { return 100 + static_cast<int>(getpid() % 800); }

  Texture picture(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage image = decodePng(bytes);
    if (!image) {
      ADD_FAILURE() << name << ": " << image.error();
      return {};
    }
    return **image;
  }

  std::filesystem::path folder;
};

struct Rgb {
  int r, g, b;
};

Rgb at(const Texture& t, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
  return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
}

double differingFraction(const Texture& a, const Texture& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    differing += worst > 24 ? 1 : 0;
  }
  return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

// Green grass at the bottom and, at the view's centre, the stone stairs of the first stage.
void expectTheCourseStartAhead(const Texture& level) {
  const Rgb grass = at(level, 240, 268);
  EXPECT_GT(grass.g, grass.r + 30) << "the grass at the bottom is green";
  EXPECT_GT(grass.g, grass.b + 30) << "the grass at the bottom is green";
  const Rgb stairs = at(level, 240, 150);
  EXPECT_LT(std::abs(stairs.r - stairs.b), 40) << stairs.r << " " << stairs.g << " " << stairs.b;
  EXPECT_LT(stairs.g, grass.g) << stairs.r << " " << stairs.g << " " << stairs.b;
  EXPECT_GT(stairs.r, 100) << stairs.r << " " << stairs.g << " " << stairs.b;
}

TEST_F(WindowTest, TheMenuStartsTheLevelWhichTurnsAndWalksWithTheMouseAndKeys) {
  const std::string dir = folder.string();
  const int status = play("3 capture " + dir + "/menu.png\n"
                          "4 key tap Return\n"
                          "12 capture " + dir + "/level.png\n"
                          "13 mouse move 300 0\n"
                          "16 capture " + dir + "/turned.png\n"
                          "17 key down W\n"
                          "45 key up W\n"
                          "46 capture " + dir + "/walked.png\n"
                          "47 quit\n");
  std::ifstream log(folder / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;

  const Texture menu = picture("menu.png");
  ASSERT_EQ(menu.width, 480);
  ASSERT_EQ(menu.height, 270);
  const Rgb menuSky = at(menu, 240, 2);
  EXPECT_GT(menuSky.b, menuSky.g) << "the menu's sky at the top";

  const Texture level = picture("level.png");
  const Rgb sky = at(level, 240, 2);
  EXPECT_GT(sky.b, sky.r + 40) << "the level's sky at the top is blue";
  expectTheCourseStartAhead(level);
  EXPECT_GT(differingFraction(level, menu), 0.2) << "the level is not the menu";

  EXPECT_GT(differingFraction(picture("turned.png"), level), 0.1) << "the mouse turned the view";
  // The menu's ambient loop was heard.
  std::ifstream audio(folder / "audio.raw", std::ios::binary);
  const std::vector<char> sound((std::istreambuf_iterator<char>(audio)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](char b) { return b != 0; })) << "nothing was heard";
  EXPECT_GT(differingFraction(picture("walked.png"), picture("turned.png")), 0.05) << "W walked ahead";
}

// The menu worked with a finger and the mouse: a tap opens the settings, the mouse drags the
// music slider (its value is saved) and closes them, and a click on Start loads the level.
TEST_F(WindowTest, TheMouseDragsTheMusicSliderAndClicksStart) {
  const std::string dir = folder.string();
  const int status = play("3 capture " + dir + "/menu.png\n"
                          "4 touch down on Canvas/SettingsButton\n"
                          "6 touch up on Canvas/SettingsButton\n"
                          "9 mouse on Canvas/Settings/MusicSlider\n"
                          "10 mouse down Left\n"
                          "11 mouse move 400 0\n"
                          "12 mouse up Left\n"
                          "14 mouse on Canvas/Settings/CloseButton\n"
                          "15 mouse down Left\n"
                          "16 mouse up Left\n"
                          "19 mouse on Canvas/StartButton\n"
                          "20 mouse down Left\n"
                          "21 mouse up Left\n"
                          "90 capture " + dir + "/level.png\n"
                          "91 quit\n");
  std::ifstream log(folder / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;

  // Dragged far past its right end, the slider stands at its maximum, and the game saved it.
  Log quiet;
  SaveStore saves(folder / "data" / "save.db", quiet);
  EXPECT_EQ(saves.kindOf("MusicSliderValue"), SaveStore::StoredKind::Float) << output;
  EXPECT_FLOAT_EQ(saves.loadFloat("MusicSliderValue", -1), 1);

  const Texture level = picture("level.png");
  expectTheCourseStartAhead(level);
  EXPECT_GT(differingFraction(level, picture("menu.png")), 0.2) << "the level is not the menu";
}

// The game played by fingers alone: a tap on Start loads the level and shows the touch
// controls, a drag on the free part of the screen turns the view, and the stick, pushed
// forward while a second finger rests on the screen, walks ahead.
TEST_F(WindowTest, FingersStartTheLevelTurnTheViewAndWalkWithTheStick) {
  const std::string dir = folder.string();
  const int status = play("3 touch down on Canvas/StartButton\n"
                          "4 touch up on Canvas/StartButton\n"
                          "14 touch down 0.6 0.3\n"
                          "15 touch up 0.6 0.3\n"
                          "18 capture " + dir + "/level.png\n"
                          "19 touch down 0.6 0.3 2\n"
                          "20 touch move 0.8 0.3 2\n"
                          "21 touch up 0.8 0.3 2\n"
                          "24 capture " + dir + "/turned.png\n"
                          "25 touch down on Canvas/Touch/Controls/Stick 3\n"
                          "26 touch move 0.17 0.45 3\n"
                          "27 touch down 0.6 0.3 4\n"
                          "50 capture " + dir + "/walked.png\n"
                          "51 touch up 0.17 0.45 3\n"
                          "52 touch up 0.6 0.3 4\n"
                          "53 quit\n");
  std::ifstream log(folder / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;

  const Texture level = picture("level.png");
  expectTheCourseStartAhead(level);
  // The jump button's white arrow, at the bottom right.
  const Rgb arrow = at(level, 427, 202);
  EXPECT_GT(std::min({arrow.r, arrow.g, arrow.b}), 200) << arrow.r << " " << arrow.g << " " << arrow.b;
  EXPECT_GT(differingFraction(picture("turned.png"), level), 0.1) << "the drag turned the view";
  EXPECT_GT(differingFraction(picture("walked.png"), picture("turned.png")), 0.05) << "the stick walked ahead";
}

// F1 lays the inspector over the game, and takes it away again.
TEST_F(WindowTest, F1ShowsAndHidesTheInspector) {
  const std::string dir = folder.string();
  const int status = play("3 capture " + dir + "/plain.png\n"
                          "4 key tap F1\n"
                          "7 capture " + dir + "/inspector.png\n"
                          "8 key tap F1\n"
                          "11 capture " + dir + "/again.png\n"
                          "12 quit\n");
  ASSERT_EQ(status, 0);
  const Texture plain = picture("plain.png");
  const Texture inspector = picture("inspector.png");
  // Its title bar runs along the top-left corner, where the menu's sky is.
  const Rgb bar = at(inspector, 100, 17);
  const Rgb sky = at(plain, 100, 17);
  EXPECT_GT(std::abs(bar.r - sky.r) + std::abs(bar.g - sky.g) + std::abs(bar.b - sky.b), 60)
      << bar.r << " " << bar.g << " " << bar.b;
  EXPECT_GT(differingFraction(inspector, plain), 0.2);
  EXPECT_LT(differingFraction(picture("again.png"), plain), 0.05);
}

TEST_F(WindowTest, WithoutADisplayItSaysSoAndStops) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + std::string(ESCAPADE_EXECUTABLE) +
                              "' play --data '" + (folder / "data").string() + "' > '" + (folder / "out.txt").string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::ifstream log(folder / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(output.find("escapade play: no display"), std::string::npos) << output;
}

TEST_F(WindowTest, AScriptThatCannotBeReadIsRefused) {
  EXPECT_NE(play("3 jump\n"), 0);
}

}  // namespace
}  // namespace esc
