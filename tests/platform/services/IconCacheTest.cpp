/*
 * Follows an icon from a URL to a scaled texture. The first two tests call the size and scaling
 * functions directly on generated pixels. The fixture then serves PNG files from one temporary
 * folder over a loopback server, and an IconCache downloads them, stores them in a second folder
 * and hands over the decoded result through a request object. Frames are driven by hand, the web
 * client's before the cache's, because the cache takes up what the client has finished.
 */
#include "platform/services/IconCache.h"

#include "platform/core/Log.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageScale.h"
#include "platform/store/DataFolder.h"
#include "platform/web/LoopbackServer.h"
#include "platform/web/WebClient.h"
#include "../web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace esc {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Texture filled(int width, int height, Rgba colour) {
  Texture texture{width, height, {}};
  for (int i = 0; i < width * height; ++i) texture.rgba.insert(texture.rgba.end(), colour.begin(), colour.end());
  return texture;
}

Rgba pixel(const Texture& texture, int x, int y) {
  // Rows follow each other without padding, four bytes a pixel: in a texture 10 wide, (9, 4) is
  // pixel 49 and starts at byte 196. Both coordinates must lie inside the texture.
  const auto at = static_cast<std::size_t>((y * texture.width + x) * 4);
  return {texture.rgba[at], texture.rgba[at + 1], texture.rgba[at + 2], texture.rgba[at + 3]};
}

void expectNear(Rgba found, Rgba expected, int tolerance) {
  for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(found[c], expected[c], tolerance) << "channel " << c;
}

std::string pngOf(const Texture& texture) {
  const Result<std::vector<std::uint8_t>> png = encodePng(texture);
  // An ASSERT macro returns without a value and so cannot be used in a function that returns a
  // string; a failed encoding ends the whole test program instead.
  if (!png) std::abort();
  return {png->begin(), png->end()};
}

TEST(IconFitTest, ScalesDownToTheBoxKeepingTheShapeAndNeverUp) {
  struct Case {
    int width, height;
    IconFit fit;
    int maxSide;
    IconFit expected;
  };
  // The tighter side sets the scale: 1024x512 in a 64x64 box shrinks by 16 to 64x32, and 1000x10
  // would get a height of 0.64, which becomes 1. A zero in the box leaves that side free, so
  // 300x150 with only a height of 40 gives 80x40. The side limit holds even when the box is
  // larger.
  const Case cases[] = {
      {8, 8, {64, 64}, 256, {8, 8}},          // small icons stay as they are
      {64, 64, {64, 64}, 256, {64, 64}},
      {4096, 4096, {64, 64}, 256, {64, 64}},
      {1024, 512, {64, 64}, 256, {64, 32}},   // the shape is kept
      {512, 1024, {64, 64}, 256, {32, 64}},
      {1000, 10, {64, 64}, 256, {64, 1}},     // never below one pixel
      {4096, 4096, {}, 256, {256, 256}},      // no rectangle: the side limit alone
      {4096, 4096, {1000, 1000}, 256, {256, 256}},
      {300, 150, {0, 40}, 256, {80, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const IconFit size = fittedSize(c.width, c.height, c.fit, c.maxSide);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
  }
}

TEST(IconFitTest, ScalingKeepsAPlainColourAndLetsNoHiddenColourBleed) {
  const Texture plain = scaledDown(filled(100, 50, {200, 40, 40, 255}), 10, 5);
  // Fatal checks, since pixel() below would read outside the buffer if the size were wrong.
  ASSERT_EQ(plain.width, 10);
  ASSERT_EQ(plain.height, 5);
  ASSERT_EQ(plain.rgba.size(), 10u * 5u * 4u);
  expectNear(pixel(plain, 0, 0), {200, 40, 40, 255}, 1);
  expectNear(pixel(plain, 9, 4), {200, 40, 40, 255}, 1);

  // Opaque red beside fully transparent green: the colour of the mix is red, half covered.
  Texture checker = filled(8, 8, {0, 255, 0, 0});
  // Starting x at y % 2 shifts the red pixels by one in each row, so 32 of the 64 are red. The
  // mean alpha is 127.5, hence 128 within 2. Averaging without weighting by alpha would give about
  // 127 in both red and green.
  for (int y = 0; y < 8; ++y) {
    for (int x = (y % 2); x < 8; x += 2) {
      const auto at = static_cast<std::size_t>((y * 8 + x) * 4);
      checker.rgba[at] = 255;
      checker.rgba[at + 1] = 0;
      checker.rgba[at + 3] = 255;
    }
  }
  expectNear(pixel(scaledDown(checker, 1, 1), 0, 0), {255, 0, 0, 128}, 2);
}

class IconCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    site.write("wide.png", pngOf(filled(300, 150, {200, 40, 40, 255})));
    site.write("blue.png", pngOf(filled(10, 10, {0, 0, 255, 255})));
    site.write("text.png", "not an image");
    Result<std::unique_ptr<LoopbackServer>> started = LoopbackServer::serve(site.path());
    ASSERT_TRUE(started) << started.error();
    // A server that failed to start has already left SetUp through the ASSERT, and GoogleTest then
    // skips the test body, so url() can rely on a server being there.
    server = std::move(started).valueOr(nullptr);
  }

  std::string url(const std::string& file) const { return server->baseUrl() + "/" + file; }

  // Frames as a headless run has them: each first waits for the work in flight.
  void runUntilDone(IconCache& cache, const std::shared_ptr<const IconRequest>& request) {
    // The limit of ten frames turns a request that never ends into a failure instead of an endless
    // loop.
    for (int frame = 0; frame < 10 && !request->done(); ++frame) {
      web.beginFrame(true);
      cache.beginFrame(true);
    }
    // A fatal failure leaves only this helper, not the test that called it.
    ASSERT_TRUE(request->done());
  }

  // Members are built from top to bottom, so the log exists before the client that takes it and
  // the data directory before the folder opened on it. Destruction runs the other way: the client
  // goes before the server, and the server before the directory it serves.
  Log log;
  web_test::TempDir site;
  web_test::TempDir data;
  std::unique_ptr<LoopbackServer> server;
  WebClient web{log};
  DataFolder folder{data.path()};
};

TEST_F(IconCacheTest, AnIconIsCachedAsDownloadedAndHandedOverScaledOnTheFrameItsDownloadEnds) {
  IconCache cache(web, [this]() -> DataFolder& { return folder; });
  const auto icon = cache.load(url("wide.png"), " Icon0.jpg", {64, 64});
  EXPECT_FALSE(icon->done());
  // One frame of each has to be enough here, unlike in runUntilDone.
  web.beginFrame(true);
  cache.beginFrame(true);
  ASSERT_TRUE(icon->done());
  ASSERT_EQ(icon->outcome(), IconRequest::Outcome::Ready);
  ASSERT_TRUE(icon->icon());
  EXPECT_EQ(icon->icon()->width, 64);
  EXPECT_EQ(icon->icon()->height, 32);
  expectNear(pixel(*icon->icon(), 10, 10), {200, 40, 40, 255}, 1);
  EXPECT_EQ(cache.inFlight(), 0u);

  const auto file = folder.readAllBytes(" Icon0.jpg");
  ASSERT_TRUE(file);
  // The file holds the PNG at its full 300x150 although its name ends in .jpg; only the texture
  // handed over is scaled.
  const DecodedImage cached = decodePng(*file);
  ASSERT_TRUE(cached);
  EXPECT_EQ((*cached)->width, 300);
  EXPECT_EQ((*cached)->height, 150);
}

TEST_F(IconCacheTest, EachWayOfFailingIsTold) {
  IconCache cache(web, [this]() -> DataFolder& { return folder; });
  const auto missing = cache.load(url("missing.png"), " Icon0.jpg", {64, 64});
  const auto notImage = cache.load(url("text.png"), " Icon1.jpg", {64, 64});
  // The download itself succeeds; the slashes make the name one that DataFolder refuses, so the
  // write is what fails.
  const auto unwritable = cache.load(url("blue.png"), "no/such/name", {64, 64});
  runUntilDone(cache, unwritable);
  ASSERT_TRUE(missing->done());
  ASSERT_TRUE(notImage->done());

  EXPECT_EQ(missing->outcome(), IconRequest::Outcome::NoIcon);
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_EQ(missing->downloadError(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(notImage->outcome(), IconRequest::Outcome::NoIcon);
  // The text file arrives without trouble and fails only at decoding, so neither download flag may
  // be set.
  EXPECT_FALSE(notImage->isHttpError() || notImage->isNetworkError());
  EXPECT_EQ(unwritable->outcome(), IconRequest::Outcome::NotWritten);
  EXPECT_FALSE(unwritable->icon());
  EXPECT_FALSE(folder.exists(" Icon0.jpg"));
  EXPECT_FALSE(folder.exists(" Icon1.jpg"));
}

TEST_F(IconCacheTest, IconsOfOneFileEachReadBackTheirOwnWrite) {
  IconCache cache(web, [this]() -> DataFolder& { return folder; });
  const auto red = cache.load(url("wide.png"), " Icon0.jpg", {64, 64});
  const auto blue = cache.load(url("blue.png"), " Icon0.jpg", {64, 64});
  runUntilDone(cache, blue);
  ASSERT_EQ(red->outcome(), IconRequest::Outcome::Ready);
  ASSERT_EQ(blue->outcome(), IconRequest::Outcome::Ready);
  expectNear(pixel(*red->icon(), 0, 0), {200, 40, 40, 255}, 1);
  EXPECT_EQ(blue->icon()->width, 10);
  // A 10x10 icon already fits the box and is not resampled, so its colour must match exactly.
  expectNear(pixel(*blue->icon(), 0, 0), {0, 0, 255, 255}, 0);
}

TEST_F(IconCacheTest, DecodedIconsStayWithinTheirMemoryBudgetWhileTheyAreAlive) {
  const std::size_t oneIcon = 64u * 32u * 4u;
  // One icon takes 64 * 32 * 4 = 8192 bytes and the budget is 8292, so a second one, at 16384 in
  // total, cannot fit while the first is held.
  IconCache cache(web, [this]() -> DataFolder& { return folder; }, IconLimits{256, oneIcon + 100});
  auto first = cache.load(url("wide.png"), " Icon0.jpg", {64, 64});
  runUntilDone(cache, first);
  ASSERT_EQ(first->outcome(), IconRequest::Outcome::Ready);
  EXPECT_EQ(cache.liveBytes(), oneIcon);

  const auto second = cache.load(url("wide.png"), " Icon1.jpg", {64, 64});
  runUntilDone(cache, second);
  EXPECT_EQ(second->outcome(), IconRequest::Outcome::OverBudget);
  EXPECT_FALSE(second->icon());
  EXPECT_EQ(cache.liveBytes(), oneIcon);

  // Once the first icon is let go, its bytes are free again.
  first.reset();
  // The bytes are given back as soon as the last holder lets go, with no frame in between.
  EXPECT_EQ(cache.liveBytes(), 0u);
  const auto third = cache.load(url("wide.png"), " Icon2.jpg", {64, 64});
  runUntilDone(cache, third);
  EXPECT_EQ(third->outcome(), IconRequest::Outcome::Ready);
}

}  // namespace
}  // namespace esc
