/*
 * Picks the decoder by the first bytes of the data, and holds the size check that the decoders run
 * on a declared size before they allocate pixels.
 */
#include "platform/image/ImageCodec.h"

#include "platform/image/ImageSizeCheck.h"

#include <algorithm>
#include <array>

namespace esc {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xff, 0xd8, 0xff};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
  // The length test comes first, so that data shorter than the signature is not read past its end.
  return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// A negative limit counts as 0 and refuses every image; cast directly, -1 would become an enormous
// limit.
std::uint64_t limitOf(int value) { return static_cast<std::uint64_t>(std::max(value, 0)); }

}  // namespace

Status checkImageSize(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
  const std::string image = "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
  if (width == 0 || height == 0) return Error{image + " is empty"};
  const std::uint64_t maxWidth = limitOf(limits.maxWidth);
  const std::uint64_t maxHeight = limitOf(limits.maxHeight);
  if (width > maxWidth || height > maxHeight) {
    return Error{image + " is over the " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight) + " limit"};
  }
  // Both sides fit in an int by now, so the 64-bit product cannot overflow. 4096x4096 makes
  // exactly 16777216 pixels and passes the default limits.
  if (width * height > limits.maxPixels) {
    return Error{image + " is over the " + std::to_string(limits.maxPixels) + "-pixel limit"};
  }
  return {};
}

DecodedImage decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  if (startsWith(bytes, kPngSignature)) return decodePng(bytes, limits);
  if (startsWith(bytes, kJpegSignature)) return decodeJpeg(bytes, limits);
  return Error{"not a PNG or JPEG image"};
}

}  // namespace esc
