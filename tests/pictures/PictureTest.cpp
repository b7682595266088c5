/*
 * Plays scenarios, draws the last frame each one presents and judges the pixels. The common path
 * is shoot: the runner presents to a KeepLastFrame, whose snapshot goes to renderPicture and is
 * kept in `last`, where pixelOf finds the camera. The plain tests probe colours or compare two
 * shots with each other, while the parameterised one compares a shot with a stored PNG. A graphics
 * context is opened once per suite, and a renderer is made for each test.
 */
#include "app/scenario/ScenarioRunner.h"
#include "platform/graphics/Presenter.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace esc {
namespace {

const std::filesystem::path pictures = std::filesystem::path(ESCAPADE_TEST_DATA) / "pictures";

// Copies each presented snapshot over the one before, so after a run `last` holds the final frame.
class KeepLastFrame final : public Presenter {
public:
  void present(const RenderSnapshot& snapshot) override { last = snapshot; }
  RenderSnapshot last;
};

std::optional<Texture> readPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration. A file that cannot be opened gives no bytes, and it is left to decodePng to turn
  // that down.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image = decodePng(bytes);
  if (!image) return std::nullopt;
  return **image;
}

void writePng(const Texture& picture, const std::filesystem::path& file) {
  const auto png = encodePng(picture);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

struct Rgb {
  int r, g, b;
};

// Pixels are four bytes each, in rows from the top: in a picture 320 wide, (160, 2) starts at byte
// (2 * 320 + 160) * 4 = 3200. Nothing checks the range, so x and y must lie inside the picture.
Rgb at(const Texture& picture, int x, int yFromTop) {
  const std::size_t i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x)) * 4;
  return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]};
}

// Pictures from llvmpipe differ by a few levels between driver builds; a channel may be off by
// `tolerance`, and `allowedFraction` of the pixels may be off by more.
struct Comparison {
  double differingFraction = 0;
  Texture difference;
};

// Both pictures must have the same size, because the loop counts the pixels of `actual` and reads
// `expected` at the same offsets. Alpha takes no part in the comparison.
Comparison compare(const Texture& actual, const Texture& expected, int tolerance) {
  Comparison result;
  result.difference = actual;
  std::size_t differing = 0;
  const std::size_t pixels = actual.rgba.size() / 4;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    // One bad channel is enough: differences of 3, 20 and 0 make a worst of 20, which is off at a
    // tolerance of 16.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual.rgba[p * 4 + c] - expected.rgba[p * 4 + c]));
    const bool off = worst > tolerance;
    differing += off ? 1 : 0;
    // Differing pixels in red over a dimmed copy of the picture.
    for (int c = 0; c < 3; ++c) {
      result.difference.rgba[p * 4 + c] = off ? (c == 0 ? 255 : 0) : static_cast<std::uint8_t>(actual.rgba[p * 4 + c] / 4);
    }
    result.difference.rgba[p * 4 + 3] = 255;
  }
  // Empty pictures count as equal, which also avoids dividing by zero.
  result.differingFraction = pixels ? static_cast<double>(differing) / static_cast<double>(pixels) : 0;
  return result;
}

class PictureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Result<std::unique_ptr<HeadlessContext>> opened = HeadlessContext::open();
    if (!opened) std::cerr << "no picture tests: " << opened.error() << "\n";
    // The raw pointer owns the context until TearDownTestSuite deletes it. If opening failed it is
    // null, and SetUp then fails each test before its body runs.
    context = std::move(opened).valueOr(nullptr).release();
  }
  static void TearDownTestSuite() {
    delete context;
    context = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(context, nullptr) << "the picture tests need EGL's surfaceless platform (Mesa)";
    // Each line the renderer reports through this callback fails the running test.
    renderer = std::make_unique<Renderer>([](const std::string& line) { ADD_FAILURE() << line; });
    ASSERT_TRUE(renderer->ok());
  }

  // Runs the scenario with the screen at `size` and draws its last frame.
  Texture shoot(const std::filesystem::path& scenario, Screen size) {
    KeepLastFrame frames;
    std::ostringstream out;
    ScenarioRunner runner(out, std::nullopt, {&frames, size});
    ScenarioTotals totals;
    runner.run(scenario, totals);
    EXPECT_EQ(totals.error, "") << out.str();
    EXPECT_EQ(totals.failed, 0) << out.str();
    // `frames` ends with this call, so the snapshot is copied for a later pixelOf.
    last = frames.last;
    return renderPicture(*renderer, frames.last, size.width, size.height);
  }

  // The pixel where the last frame's camera puts a world point, from the top-left corner.
  std::pair<int, int> pixelOf(glm::vec3 world) const {
    // Dividing by w gives -1 to 1 across the screen with y upwards, while picture rows count down
    // from the top. At a height of 180, a y of 0.5 gives 1.5 / 2 * 180 = 135 from the bottom,
    // which is row 180 - 1 - 135 = 44. The point must be in front of the camera and in view for
    // the result to be a pixel of the picture.
    const glm::vec4 clip = last.view.projection * last.view.view * glm::vec4(world, 1);
    const float x = (clip.x / clip.w + 1) / 2 * static_cast<float>(last.width);
    const float y = (clip.y / clip.w + 1) / 2 * static_cast<float>(last.height);
    return {static_cast<int>(x), last.height - 1 - static_cast<int>(y)};
  }

  static inline HeadlessContext* context = nullptr;
  std::unique_ptr<Renderer> renderer;
  RenderSnapshot last;
};

// Sky above, ground below, each shape in its own colour where the camera's projection puts it.
TEST_F(PictureTest, WhatIsDrawnWhereTheProjectionSays) {
  const Texture picture = shoot(pictures / "Shapes.scenario", {320, 180});
  const Rgb sky = at(picture, 160, 2);
  // Channels are compared with each other and not with fixed values, so a change in brightness
  // that moves all three alike does not matter.
  EXPECT_GT(sky.b, sky.r + 40) << "the sky at the top is blue";
  const Rgb ground = at(picture, 160, 178);
  EXPECT_GT(ground.g, ground.r + 20) << "the ground at the bottom is green";
  EXPECT_GT(ground.g, ground.b + 20);
  struct Case {
    const char* name;
    glm::vec3 world;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    bool (*looks)(Rgb);
  };
  const Case cases[] = {
      {"the red box", {-3, 0.5f, 0}, [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }},
      {"the yellow ball", {-1, 0.5f, 1}, [](Rgb c) { return c.r > 150 && c.g > 120 && c.b < c.g - 60; }},
      {"the blue capsule", {1, 1, 1}, [](Rgb c) { return c.b > c.r + 60; }},
      {"the glowing lamp", {0, 0.3f, -1.5f}, [](Rgb c) { return c.r > 230 && c.g > 100 && c.b < 120; }},
  };
  for (const Case& c : cases) {
    // Uses the camera of the latest shoot, so no other shot may come between `picture` and this
    // loop.
    const auto [x, y] = pixelOf(c.world);
    const Rgb found = at(picture, x, y);
    EXPECT_TRUE(c.looks(found)) << c.name << " at " << x << ", " << y << " is " << found.r << " " << found.g << " "
                                << found.b;
  }
}

TEST_F(PictureTest, TurningTheCameraChangesThePicture) {
  const Texture ahead = shoot(pictures / "Shapes.scenario", {160, 90});
  const Texture turned = shoot(pictures / "ShapesTurned.scenario", {160, 90});
  // More than a tenth of the pixels must be off by over 24 levels in some channel; two equal
  // pictures would give 0 and fail.
  EXPECT_GT(compare(turned, ahead, 24).differingFraction, 0.1);
  // Facing +x the red box at -3 is behind the camera.
  const Rgb centre = at(turned, 80, 60);
  // The same test of redness as for the red box above, negated.
  EXPECT_FALSE(centre.r > centre.g + 60 && centre.r > centre.b + 60);
}

// Reference pictures: set ESCAPADE_UPDATE_PICTURES=1 to write them anew after a deliberate change.
struct ReferenceCase {
  const char* scenario;
  const char* reference;
  Screen size;
};

// Inherits the context, the renderer and shoot from PictureTest and adds only the parameter.
class ReferencePictureTest : public PictureTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferencePictureTest, MatchesTheCommittedPicture) {
  constexpr int tolerance = 16;
  // At 480 by 270 there are 129600 pixels, so up to 1296 of them may be off by more than the
  // tolerance.
  constexpr double allowedFraction = 0.01;
  const ReferenceCase& c = GetParam();
  const Texture actual = shoot(pictures / c.scenario, c.size);
  const std::filesystem::path reference = pictures / "reference" / c.reference;
  // Only the variable's presence counts, not its value. The skip leaves the test here, so a run
  // that writes pictures compares none.
  if (std::getenv("ESCAPADE_UPDATE_PICTURES")) {
    writePng(actual, reference);
    GTEST_SKIP() << "wrote " << reference;
  }
  const std::optional<Texture> expected = readPng(reference);
  ASSERT_TRUE(expected) << "cannot read " << reference;
  // compare relies on equal sizes, so these checks have to stop the test before it is called.
  ASSERT_EQ(actual.width, expected->width);
  ASSERT_EQ(actual.height, expected->height);
  const Comparison comparison = compare(actual, *expected, tolerance);
  if (comparison.differingFraction > allowedFraction) {
    const std::filesystem::path out = std::filesystem::current_path() / "picture-failures";
    std::filesystem::create_directories(out);
    // For "menu.png" this gives "menu-actual.png" and "menu-difference.png", in a folder under the
    // working directory.
    const std::string stem = std::filesystem::path(c.reference).stem().string();
    writePng(actual, out / (stem + "-actual.png"));
    writePng(comparison.difference, out / (stem + "-difference.png"));
    ADD_FAILURE() << comparison.differingFraction * 100 << "% of the pixels differ from " << reference
                  << "; the picture and the difference are in " << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ReferencePictureTest,
                         ::testing::Values(ReferenceCase{"Shapes.scenario", "shapes.png", {480, 270}},
                                           ReferenceCase{"Level.scenario", "level.png", {480, 270}},
                                           ReferenceCase{"Menu.scenario", "menu.png", {1280, 720}},
                                           ReferenceCase{"Settings.scenario", "settings.png", {1280, 720}},
                                           ReferenceCase{"Shop.scenario", "shop.png", {1280, 720}},
                                           ReferenceCase{"Missions.scenario", "missions.png", {1280, 720}},
                                           ReferenceCase{"Notification.scenario", "notification.png", {1280, 720}},
                                           ReferenceCase{"Damage.scenario", "damage.png", {1280, 720}},
                                           ReferenceCase{"HouseAd.scenario", "house-ad.png", {1280, 720}},
                                           ReferenceCase{"Missions.scenario", "missions-800x600.png", {800, 600}},
                                           ReferenceCase{"Missions.scenario", "missions-1920x1080.png", {1920, 1080}},
                                           ReferenceCase{"Touch.scenario", "touch.png", {844, 390}},
                                           ReferenceCase{"TurnPhone.scenario", "turn-phone.png", {390, 844}}),
                         [](const auto& param) {
                           // Test names may hold only letters, digits and underscores, so
                           // "missions-800x600.png" becomes "missions_800x600". They must also be
                           // unique, so each case needs its own reference name even where a
                           // scenario is used at several sizes.
                           std::string name = std::filesystem::path(param.param.reference).stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace esc
