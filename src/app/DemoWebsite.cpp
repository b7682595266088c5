/*
 * Builds a small website in a temporary folder and serves it from a loopback server for as long as
 * the object lives. start writes the icons, then starts the server, and only then writes the
 * configuration, because the icon links in it need the server's base URL. The destructor takes
 * down both server and folder.
 */
#include "app/DemoWebsite.h"

#include "platform/core/TempFolder.h"
#include "platform/image/ImageCodec.h"
#include "platform/reflect/Json.h"

#include <fstream>

namespace esc {

namespace {

// A square icon in one colour with a lighter border, so the pixels are not all alike.
Texture icon(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Texture texture{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      // Rows follow one another at four bytes a pixel: for size 32, x 3 and y 2 the offset is (2 *
      // 32 + 3) * 4 = 268.
      std::uint8_t* pixel = &texture.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      pixel[0] = border ? 255 : r;
      pixel[1] = border ? 255 : g;
      pixel[2] = border ? 255 : b;
      pixel[3] = 255;
    }
  }
  return texture;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeIcon(const std::filesystem::path& path, const Texture& texture) {
  const auto png = encodePng(texture);
  return png && writeFile(path, std::string(png->begin(), png->end()));
}

}  // namespace

Result<std::unique_ptr<DemoWebsite>> DemoWebsite::start() {
  const std::filesystem::path folder = makeTemporaryFolder("escapade-demo-web-");
  std::error_code ignored;
  std::filesystem::create_directories(folder / "icons", ignored);
  // No harbour-heist.png is written, although the list below links to it, so that one download has
  // nothing to find.
  if (!writeIcon(folder / "icons" / "rooftop-run.png", icon(32, 200, 60, 40)) ||
      !writeIcon(folder / "icons" / "night-school.png", icon(48, 40, 90, 200))) {
    return Error{"cannot write the demo's icons"};
  }
  Result<std::unique_ptr<LoopbackServer>> served = LoopbackServer::serve(folder);
  if (!served) return Error{served.error()};
  std::unique_ptr<LoopbackServer> server = std::move(*served);

  const std::string base = server->baseUrl();
  const Json games = {{"Items",
                       {{{"GameName", "Rooftop Run"}, {"GameUrl", "https://example.com/rooftop-run"},
                         {"GameIconUrl", base + "/icons/rooftop-run.png"}},
                        {{"GameName", gameWithoutIcon()}, {"GameUrl", "https://example.com/harbour-heist"},
                         {"GameIconUrl", base + "/icons/harbour-heist.png"}},
                        {{"GameName", "Night School"}, {"GameUrl", "https://example.com/night-school"},
                         {"GameIconUrl", base + "/icons/night-school.png"}}}}};
  // games goes in as dumped text, so JsonText is a string that its reader has to parse a second
  // time.
  const Json config = {{"isPassedReview", true}, {"IsShowMoreGames", true}, {"JsonText", games.dump()}};
  if (!writeFile(folder / "config.json", config.dump(2))) {
    return Error{"cannot write the demo's configuration"};
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<DemoWebsite>(new DemoWebsite(folder, std::move(server)));
}

DemoWebsite::~DemoWebsite() {
  // The server stops before its folder is deleted, so files do not vanish while it serves them.
  // The error from remove_all is dropped, since a destructor has no caller to return it to.
  server_->stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace esc
