#pragma once

#include "platform/core/Result.h"
#include "platform/image/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace esc {

// Bytes from outside may claim anything: the decoders check the declared size against these
// before they allocate, so a small file declaring a huge image is refused, not decoded.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::size_t maxPixels = 4096u * 4096u;
};

// A decoded image is never null.
using DecodedImage = Result<std::shared_ptr<Texture>>;

// PNG or JPEG, told apart by their signatures; anything else fails.
DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
DecodedImage decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
DecodedImage decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// 8-bit RGBA PNG; fails if the texture is malformed.
Result<std::vector<std::uint8_t>> encodePng(const Texture& texture);

}  // namespace esc
