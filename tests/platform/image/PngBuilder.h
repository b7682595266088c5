/*
 * Builds PNG files byte by byte in memory for image tests. The constructor writes the signature,
 * and each later call appends one chunk to the same buffer through chunk(), which adds the length
 * and the checksum. Calls chain and chunks land in call order, so a well-formed file takes
 * header(), imageData() and then end(), which returns a copy of the bytes. Neither the order nor
 * the fit between scanlines and declared size is checked.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace esc::testing_png {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kPalette = 3;
constexpr std::uint8_t kRgba = 6;

inline void appendBigEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Hand-made PNGs, so that a header may declare what no encoder would write.
class PngBuilder {
public:
  PngBuilder() { bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }

  PngBuilder& header(std::uint32_t width, std::uint32_t height, std::uint8_t colorType) {
    Bytes data;
    appendBigEndian32(data, width);
    appendBigEndian32(data, height);
    data.insert(data.end(), {8, colorType, 0, 0, 0});  // depth 8, no interlace
    return chunk("IHDR", data);
  }

  // Raw scanlines (each led by its filter byte) in one stored, uncompressed deflate block.
  PngBuilder& imageData(const Bytes& scanlines) {
    Bytes zlib = {0x78, 0x01, 0x01};
    // A stored block has a 16-bit length, so the scanlines must not exceed 65535 bytes.
    const auto length = std::uint16_t(scanlines.size());
    zlib.insert(zlib.end(), {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(~length),
                             std::uint8_t(~length >> 8)});
    zlib.insert(zlib.end(), scanlines.begin(), scanlines.end());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : scanlines) {
      a = (a + byte) % 65521;
      b = (b + a) % 65521;
    }
    appendBigEndian32(zlib, b << 16 | a);
    return chunk("IDAT", zlib);
  }

  PngBuilder& chunk(const std::string& type, const Bytes& data) {
    appendBigEndian32(bytes_, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, hence the position taken after
    // the length is written.
    const std::size_t typeAt = bytes_.size();
    bytes_.insert(bytes_.end(), type.begin(), type.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    appendBigEndian32(bytes_, crc32(bytes_.data() + typeAt, bytes_.size() - typeAt));
    return *this;
  }

  Bytes end() {
    chunk("IEND", {});
    return bytes_;
  }

private:
  Bytes bytes_;
};

}  // namespace esc::testing_png
