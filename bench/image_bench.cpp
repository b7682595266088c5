// Icon decoding: one 256x256 RGBA PNG, as the more-games list reads back from its cache, with
// smooth areas and edges so that the filters and the inflater both have work to do.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/image/ImageCodec.h"

namespace esc {
namespace {

std::vector<std::uint8_t> iconPng() {
  Texture icon;
  icon.width = 256;
  icon.height = 256;
  icon.rgba.reserve(256 * 256 * 4);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const bool inside = (x - 128) * (x - 128) + (y - 128) * (y - 128) < 110 * 110;
      icon.rgba.insert(icon.rgba.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t((x * y) >> 8),
                                         std::uint8_t(inside ? 255 : 0)});
    }
  }
  auto png = encodePng(icon);
  if (!png) std::abort();
  return *png;
}

void BM_DecodeIconPng(benchmark::State& state) {
  const std::vector<std::uint8_t> png = iconPng();
  for (auto _ : state) {
    DecodedImage image = decodePng(png);
    if (!image) std::abort();
    benchmark::DoNotOptimize((*image)->rgba.data());
  }
  state.counters["png_KiB"] = double(png.size()) / 1024.0;
}
BENCHMARK(BM_DecodeIconPng)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace esc
