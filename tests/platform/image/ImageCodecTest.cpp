/*
 * Feeds the PNG and JPEG decoders good, damaged and oversized images, and checks the pixels or the
 * error text that comes back. Most inputs are made here: small images are encoded or built chunk
 * by chunk, then cut short or altered at known offsets. decodeImage picks the format from the
 * bytes, while decodePng and decodeJpeg are also called directly, so each meets the other's format
 * too. Size limits must hold for what a header declares, whatever data follows it.
 */
#include "platform/image/ImageCodec.h"
#include "PngBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace esc {
namespace {

using namespace testing_png;

// A file that cannot be opened gives empty bytes rather than an error here, so it shows up as a
// failure in the test that uses it.
Bytes readTestFile(const std::string& name) {
  std::ifstream in(std::string(ESCAPADE_TEST_DATA) + "/platform/image/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Six pixels, all different, so that swapped rows, columns or channels show up. One has colour
// under an alpha of zero, which a codec that premultiplies would lose.
Texture distinctPixels() {
  Texture texture;
  texture.width = 3;
  texture.height = 2;
  texture.rgba = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 1, 2, 3, 4, 250, 251, 252, 253, 0, 0, 0, 0};
  return texture;
}

Bytes encodedPng() { return encodePng(distinctPixels()).value(); }

Bytes redJpeg() { return readTestFile("red-4x3.jpg"); }

// Gives the index of the 0xff byte of the first match. It searches the raw bytes without walking
// the segments; if nothing matches, the test is marked failed and the caller goes on with 0.
std::size_t findMarker(const Bytes& jpeg, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] == marker) return i;
  }
  ADD_FAILURE() << "no marker " << int(marker);
  return 0;
}

// The size must not exceed the current one, or resize would pad with zeros instead of cutting.
Bytes truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes randomBytes(std::size_t size, unsigned seed) {
  // The standard fixes this generator's sequence, so a seed gives the same bytes on every
  // platform.
  std::minstd_rand random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = std::uint8_t(random());
  return bytes;
}

Bytes withCorruptCrc(Bytes png) {
  png[29] ^= 0x01;  // the IHDR's CRC: signature 8, length and type 8, data 13
  return png;
}

Bytes withCorruptPixelCrc(Bytes png) {
  // IEND fills the last 12 bytes (length, type and CRC, 4 each, and no data), so the 13th from the
  // end belongs to the chunk before it.
  png[png.size() - 13] ^= 0x80;  // the last byte of the IDAT's CRC, just before IEND
  return png;
}

// Changes only the declared size; the tables and the scan remain those of the 4x3 image.
Bytes jpegDeclaring(std::uint16_t width, std::uint16_t height) {
  Bytes jpeg = redJpeg();
  const std::size_t sof = findMarker(jpeg, 0xc0);  // marker, length, precision, then height and width
  // Marker 2, length 2 and precision 1 put the height at offset 5, high byte first: 60000 is
  // stored as 0xea, 0x60.
  jpeg[sof + 5] = std::uint8_t(height >> 8);
  jpeg[sof + 6] = std::uint8_t(height);
  jpeg[sof + 7] = std::uint8_t(width >> 8);
  jpeg[sof + 8] = std::uint8_t(width);
  return jpeg;
}

Bytes jpegWithGarbageAfterStart() {
  // The start marker and the first byte of another, enough to be taken for a JPEG, so the error
  // comes from that decoder.
  Bytes jpeg = {0xff, 0xd8, 0xff};
  const Bytes garbage = randomBytes(300, 7);
  jpeg.insert(jpeg.end(), garbage.begin(), garbage.end());
  return jpeg;
}

// Flat grey, full-resolution colour, progressive: decoding it keeps every coefficient in memory.
Bytes progressiveJpeg(int width, int height) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and resets the sampling factors, so it must come
  // before they are changed below.
  jpeg_set_defaults(&info);
  // By default libjpeg halves the colour planes. With factors of 1 all three components keep full
  // size, which gives the largest coefficient storage.
  for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(std::size_t(width) * 3, 128);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest let libjpeg allocate the buffer, and buffer and size are final only after
  // jpeg_finish_compress. The bytes are copied, then the buffer is released with free.
  Bytes jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

struct BadImage {
  std::string name;
  Bytes bytes;
  std::string error;  // a part of what decodeImage reports
};

std::vector<BadImage> badImages() {
  const Bytes png = encodedPng();
  const Bytes jpeg = redJpeg();
  const std::size_t scan = findMarker(jpeg, 0xda);
  Bytes noise = randomBytes(512, 1);
  // Keeps the noise from starting like a PNG (0x89) or a JPEG (0xff).
  noise[0] = 'x';
  // Five bytes of image data cannot fill such a picture, but the error expected below is about the
  // size, so the header has to be judged first.
  const Bytes huge = PngBuilder().header(16000, 16000, kRgba).imageData({0, 1, 2, 3, 4}).end();
  const Bytes empty = PngBuilder().header(0, 0, kRgba).imageData({0}).end();
  // The PNG cuts follow its layout: the signature ends at 8 and the header chunk at 8 + 25 = 33.
  // Taking 20 bytes off the end removes IEND (12), the pixel CRC (4) and the last 4 bytes of pixel
  // data.
  return {
      {"empty", {}, "not a PNG or JPEG image"},
      {"random bytes", noise, "not a PNG or JPEG image"},
      {"text", {'<', 'h', 't', 'm', 'l', '>'}, "not a PNG or JPEG image"},
      {"PNG signature only", truncated(png, 8), "PNG: "},
      {"PNG cut in the header", truncated(png, 20), "PNG: "},
      {"PNG cut after the header", truncated(png, 33), "PNG: "},
      {"PNG cut in the pixels", truncated(png, png.size() - 20), "PNG: "},
      {"PNG cut before its end chunk", truncated(png, png.size() - 12), "PNG: "},
      {"PNG cut in its end chunk", truncated(png, png.size() - 6), "PNG: "},
      {"PNG with a corrupt header CRC", withCorruptCrc(png), "PNG: "},
      {"PNG with a corrupt pixel CRC", withCorruptPixelCrc(png), "PNG: "},
      {"PNG declaring 16000x16000", huge, "PNG: image of 16000x16000 pixels is over the 4096x4096 limit"},
      {"PNG declaring 0x0", empty, "PNG: "},
      {"JPEG start marker only", truncated(jpeg, 3), "JPEG: "},
      {"JPEG cut in its tables", truncated(jpeg, 40), "JPEG: "},
      {"JPEG cut before the scan", truncated(jpeg, scan), "JPEG: "},
      {"JPEG cut in the scan", truncated(jpeg, scan + 16), "JPEG: "},
      {"JPEG without its end marker", truncated(jpeg, jpeg.size() - 2), "JPEG: "},
      {"JPEG declaring 60000x60000", jpegDeclaring(60000, 60000),
       "JPEG: image of 60000x60000 pixels is over the 4096x4096 limit"},
      {"JPEG declaring 0x3", jpegDeclaring(0, 3), "JPEG: "},
      {"JPEG with garbage after the start marker", jpegWithGarbageAfterStart(), "JPEG: "},
  };
}

// Every decoder sees every bad input: each must fail with a reason, never crash or decode.
TEST(ImageCodec, BadInputsFailWithAReason) {
  for (const BadImage& bad : badImages()) {
    SCOPED_TRACE(bad.name);
    const DecodedImage image = decodeImage(bad.bytes);
    EXPECT_FALSE(image.ok());
    EXPECT_NE(image.error().find(bad.error), std::string::npos) << image.error();
    for (auto* decode : {&decodePng, &decodeJpeg}) {
      // Default arguments do not apply through a function pointer, so the default limits are
      // passed as {}.
      const DecodedImage direct = decode(bad.bytes, {});
      EXPECT_FALSE(direct.ok());
      EXPECT_FALSE(direct.error().empty());
    }
  }
}

TEST(ImageCodec, PngRoundTripKeepsEveryByte) {
  const Texture original = distinctPixels();
  const auto png = encodePng(original);
  ASSERT_TRUE(png.ok()) << png.error();

  for (auto* decode : {&decodePng, &decodeImage}) {
    const DecodedImage image = decode(*png, {});
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ((*image)->width, original.width);
    EXPECT_EQ((*image)->height, original.height);
    EXPECT_EQ((*image)->rgba, original.rgba);
  }
}

TEST(ImageCodec, PaletteTransparencyBecomesAlpha) {
  // The tRNS chunk has one entry for two colours: colour 0 becomes transparent and colour 1 stays
  // opaque. In the image data the first 0 is the row's filter type, followed by the two palette
  // indexes.
  const Bytes png = PngBuilder()
                        .header(2, 1, kPalette)
                        .chunk("PLTE", {10, 20, 30, 40, 50, 60})
                        .chunk("tRNS", {0})
                        .imageData({0, 0, 1})
                        .end();
  const DecodedImage image = decodePng(png);
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ((*image)->rgba, (Bytes{10, 20, 30, 0, 40, 50, 60, 255}));
}

TEST(ImageCodec, JpegDecodesToOpaqueRgba) {
  for (auto* decode : {&decodeJpeg, &decodeImage}) {
    const DecodedImage image = decode(redJpeg(), {});
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ((*image)->width, 4);
    EXPECT_EQ((*image)->height, 3);
    ASSERT_EQ((*image)->rgba.size(), 4u * 3u * 4u);
    for (std::size_t i = 0; i < (*image)->rgba.size(); i += 4) {
      // JPEG is lossy, so red is allowed to be off by 5; alpha is filled in by the decoder and
      // must be exact.
      EXPECT_GE((*image)->rgba[i], 250);
      EXPECT_LE((*image)->rgba[i + 1], 5);
      EXPECT_LE((*image)->rgba[i + 2], 5);
      EXPECT_EQ((*image)->rgba[i + 3], 255);
    }
  }
}

TEST(ImageCodec, JpegNeedingTooMuchWorkingMemoryIsRefused) {
  // Within the size limits, but its coefficients alone would take 96 MiB.
  const DecodedImage big = decodeJpeg(progressiveJpeg(4096, 4096));
  EXPECT_FALSE(big.ok());
  EXPECT_EQ(big.error(), "JPEG: needs more than the 64 MiB of working memory allowed");

  // A small progressive image passes, so the refusal above is about memory and not about the
  // progressive format.
  const DecodedImage icon = decodeJpeg(progressiveJpeg(64, 48));
  ASSERT_TRUE(icon.ok()) << icon.error();
  EXPECT_EQ((*icon)->width, 64);
  EXPECT_EQ((*icon)->rgba[3], 255);
}

struct LimitCase {
  std::string name;
  ImageLimits limits;
  std::string pngError;  // empty when the 3x2 PNG is accepted
};

TEST(ImageCodec, CallersLimitsAreInclusive) {
  // The limits are width, height and total pixels: 3x2 makes 6, so a limit of 6 passes and 5
  // fails.
  const LimitCase cases[] = {
      {"exactly the image", {3, 2, 6}, ""},
      {"too narrow", {2, 2, 100}, "PNG: image of 3x2 pixels is over the 2x2 limit"},
      {"too low", {3, 1, 100}, "PNG: image of 3x2 pixels is over the 3x1 limit"},
      {"too few pixels", {3, 2, 5}, "PNG: image of 3x2 pixels is over the 5-pixel limit"},
  };
  const Bytes png = encodedPng();
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage image = decodePng(png, c.limits);
    EXPECT_EQ(image.error(), c.pngError);
    EXPECT_EQ(image.ok(), c.pngError.empty());
  }
  // 4x3 is 12 pixels: 11 is one too few, 12 just enough.
  EXPECT_EQ(decodeJpeg(redJpeg(), {4, 3, 11}).error(), "JPEG: image of 4x3 pixels is over the 11-pixel limit");
  EXPECT_TRUE(decodeJpeg(redJpeg(), {4, 3, 12}).ok());
}

TEST(ImageCodec, MalformedTexturesAreNotEncoded) {
  Texture empty;
  // Leaves 23 bytes where 3x2 pixels need 24, so the size no longer matches the data.
  Texture missingAByte = distinctPixels();
  missingAByte.rgba.pop_back();
  for (const Texture* texture : {&empty, &missingAByte}) {
    const auto png = encodePng(*texture);
    EXPECT_FALSE(png.ok());
    EXPECT_TRUE(png.error().starts_with("PNG: ")) << png.error();
  }
}

}  // namespace
}  // namespace esc
