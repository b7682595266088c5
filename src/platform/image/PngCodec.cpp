/*
 * Decodes PNG data to RGBA textures and encodes them back, through libspng. Decoding sets spng's
 * limits first, then reads and checks the header, and only then allocates and decodes. Each
 * failure returns an Error with a "PNG: " prefix, and the owning Context frees spng's state on
 * every way out.
 */
#include "platform/image/ImageCodec.h"

#include "platform/image/ImageSizeCheck.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace esc {

namespace {

// Icons carry no large metadata; these bound what text and profile chunks may make spng keep.
constexpr std::size_t kMaxChunkBytes = 1u << 20;
constexpr std::size_t kMaxChunkCacheBytes = 8u << 20;

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// The deleter travels with the pointer, so an early return needs no cleanup; a null context is for
// the caller to check.
Context newContext(int flags) { return {spng_ctx_new(flags), &spng_ctx_free}; }

Error failure(std::string why) { return Error{"PNG: " + std::move(why)}; }
Error failure(int status) { return failure(spng_strerror(status)); }

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
         std::uint32_t(bytes[at + 3]);
}

// spng refuses a header over its limits without handing it out. The IHDR is the first chunk of
// every PNG, so its width and height sit right after the signature and the chunk's length and type.
Error overSizeLimit(std::span<const std::uint8_t> bytes, const ImageLimits& limits, int status) {
  // The signature takes 8 bytes, the chunk's length and type 4 each, so width starts at 16, height
  // at 20, and both end at 24. Shorter data gets spng's own message.
  if (bytes.size() < 24) return failure(status);
  Status size = checkImageSize(bigEndian32(bytes, 16), bigEndian32(bytes, 20), limits);
  return size ? failure(status) : failure(size.error());
}

}  // namespace

DecodedImage decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  Context ctx = newContext(0);
  if (!ctx) return failure("out of memory");
  spng_ctx* png = ctx.get();
  // The two arguments cover critical and ancillary chunks: a wrong checksum in either kind fails
  // the decode.
  spng_set_crc_action(png, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_chunk_limits(png, kMaxChunkBytes, kMaxChunkCacheBytes);
  // A limit below 1 goes to spng as 1, since a negative one would turn huge in the cast.
  // checkImageSize still applies the real limit and refuses the image.
  spng_set_image_limits(png, static_cast<std::uint32_t>(std::max(limits.maxWidth, 1)),
                        static_cast<std::uint32_t>(std::max(limits.maxHeight, 1)));
  if (int status = spng_set_png_buffer(png, bytes.data(), bytes.size())) return failure(status);

  spng_ihdr header{};
  if (int status = spng_get_ihdr(png, &header)) {
    if (status == SPNG_EUSER_WIDTH || status == SPNG_EUSER_HEIGHT) return overSizeLimit(bytes, limits, status);
    return failure(status);
  }
  // spng was given limits per side only; the total pixel count is checked here, before the buffer
  // is sized from the header.
  if (Status size = checkImageSize(header.width, header.height, limits); !size) return failure(size.error());

  std::size_t size = 0;
  if (int status = spng_decoded_image_size(png, SPNG_FMT_RGBA8, &size)) return failure(status);
  auto texture = std::make_shared<Texture>();
  texture->width = static_cast<int>(header.width);
  texture->height = static_cast<int>(header.height);
  texture->rgba.resize(size);
  // SPNG_DECODE_TRNS turns transparency stored in a tRNS chunk into alpha; without it such pixels
  // would come out opaque.
  if (int status = spng_decode_image(png, texture->rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    return failure(status);
  }
  // Reading on to IEND checks the CRC of the last image chunk and refuses a file cut off after it.
  if (int status = spng_decode_chunks(png)) return failure(status);
  return texture;
}

Result<std::vector<std::uint8_t>> encodePng(const Texture& texture) {
  if (texture.width <= 0 || texture.height <= 0) {
    return failure("cannot encode an image of " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                " pixels");
  }
  // spng reads exactly the bytes the header implies, so the buffer must match: 2x3 pixels need 24
  // bytes.
  const std::size_t expected = std::size_t(texture.width) * std::size_t(texture.height) * 4;
  if (texture.rgba.size() != expected) {
    return failure("texture has " + std::to_string(texture.rgba.size()) + " bytes of pixels, not " +
                std::to_string(expected));
  }

  Context ctx = newContext(SPNG_CTX_ENCODER);
  if (!ctx) return failure("out of memory");
  spng_ctx* png = ctx.get();
  // Makes spng collect the file in memory of its own, fetched below, so no output stream has to be
  // set.
  spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(texture.width);
  header.height = static_cast<std::uint32_t>(texture.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  if (int status = spng_set_ihdr(png, &header)) return failure(spng_strerror(status));
  // SPNG_FMT_PNG says the pixels are already laid out as the header describes;
  // SPNG_ENCODE_FINALIZE also writes the closing IEND chunk.
  if (int status = spng_encode_image(png, texture.rgba.data(), texture.rgba.size(), SPNG_FMT_PNG,
                                     SPNG_ENCODE_FINALIZE)) {
    return failure(spng_strerror(status));
  }

  std::size_t length = 0;
  int status = 0;
  // spng hands this malloc'ed buffer over to the caller, so it is freed here once its bytes are
  // copied into the vector. On null, status holds the reason.
  std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(png, &length, &status), &std::free);
  if (!buffer) return failure(spng_strerror(status));
  const auto* begin = static_cast<const std::uint8_t*>(buffer.get());
  return std::vector<std::uint8_t>(begin, begin + length);
}

}  // namespace esc
