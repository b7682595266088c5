/*
 * Runs one scenario with a presenter that copies the frames it is given, then draws the last copy
 * off screen and writes it as a PNG. The arguments are checked first and the drawing context is
 * opened next, so a bad call or a machine that cannot draw ends before the scenario runs. The
 * presenter lives on the stack of runShot and is lent to the run by pointer.
 */
#include "shot/ShotCommand.h"

#include "app/Cli.h"
#include "platform/graphics/Presenter.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"

#include <charconv>
#include <fstream>
#include <iostream>

namespace esc {

namespace {

constexpr int cannotDraw = 3;
constexpr int largestSide = 8192;

// Keeps the latest frame; copying into the same lists reuses their room.
class KeepLastFrame final : public Presenter {
public:
  void present(const RenderSnapshot& snapshot) override {
    last = snapshot;
    seen = true;
  }
  RenderSnapshot last;
  bool seen = false;
};

// Both numbers must use up their whole side of the first x: "844x390" gives 844 by 390, while
// "844x390px", "x390" and "844x" give nothing.
std::optional<Screen> parseSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  Screen size;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [afterWidth, widthError] = std::from_chars(begin, begin + x, size.width);
  auto [afterHeight, heightError] = std::from_chars(begin + x + 1, end, size.height);
  if (widthError != std::errc() || heightError != std::errc() || afterWidth != begin + x || afterHeight != end) {
    return std::nullopt;
  }
  if (size.width <= 0 || size.height <= 0 || size.width > largestSide || size.height > largestSide) return std::nullopt;
  return size;
}

}  // namespace

int runShot(const std::vector<std::string>& args, const std::optional<std::string>& data) {
  std::vector<std::string> files;
  ScenarioDisplay display;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--size") {
      // A --size that ends the arguments has no value and is refused like a malformed one.
      const std::optional<Screen> size = i + 1 < args.size() ? parseSize(args[i + 1]) : std::nullopt;
      if (!size) {
        std::cerr << "escapade shot: --size needs WIDTHxHEIGHT, each 1 to " << largestSide << " pixels\n";
        return 2;
      }
      display.screen = *size;
      // Steps over the value, which would otherwise be taken for a file.
      ++i;
      continue;
    }
    files.push_back(args[i]);
  }
  if (files.size() != 2) {
    std::cerr << "usage: escapade shot FILE.scenario OUT.png [--size WxH]\n";
    return 2;
  }
  Result<std::unique_ptr<HeadlessContext>> opened = HeadlessContext::open();
  if (!opened) {
    std::cerr << "escapade shot: " << opened.error() << "\n";
    return cannotDraw;
  }
  // Declared before the renderer, so it is destroyed after it.
  const std::unique_ptr<HeadlessContext> context = std::move(*opened);
  Renderer renderer([](const std::string& line) { std::cerr << "escapade shot: " << line << "\n"; });
  if (!renderer.ok()) return cannotDraw;

  KeepLastFrame frames;
  display.presenter = &frames;
  const int status = runScenarioFiles({files[0]}, data, display);
  // Only a refused scenario stops here; one whose expectations failed still gets its picture.
  if (status == 2) return status;
  if (!frames.seen) {
    std::cerr << "escapade shot: the scenario ran no frame, so there is nothing to draw\n";
    return cannotDraw;
  }
  const Texture picture = renderPicture(renderer, frames.last, frames.last.width, frames.last.height);
  const auto png = encodePng(picture);
  std::ofstream out(files[1], std::ios::binary);
  if (png) out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // A file that did not open also leaves the stream failed. The codec's reason is added only when
  // encoding was what went wrong.
  if (!png || !out) {
    std::cerr << "escapade shot: cannot write " << files[1] << (png ? "" : ": " + png.error()) << "\n";
    return cannotDraw;
  }
  return status;
}

}  // namespace esc
