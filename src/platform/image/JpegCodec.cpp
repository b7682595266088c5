#include "platform/image/ImageCodec.h"

#include "platform/image/ImageSizeCheck.h"

#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace esc {

namespace {

constexpr long kMaxMemoryBytes = 64L << 20;
// A progressive file may repeat scans without end, each one a pass over the whole image.
constexpr int kMaxScans = 100;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the decoder's setjmp. Nothing is printed; the message becomes the failure's text.
struct ErrorTrap {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the trap
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX] = {};
};

ErrorTrap& trapOf(j_common_ptr info) { return *reinterpret_cast<ErrorTrap*>(info->err); }

[[noreturn]] void failDecode(j_common_ptr info) {
  ErrorTrap& trap = trapOf(info);
  // Over the memory limit libjpeg asks for a backing store, which this build has not got.
  const int code = info->err->msg_code;
  if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) {
    std::snprintf(trap.message, sizeof trap.message, "needs more than the %ld MiB of working memory allowed",
                  kMaxMemoryBytes >> 20);
  } else {
    info->err->format_message(info, trap.message);
  }
  std::longjmp(trap.escape, 1);
}

// A stream cut short is padded with a fake end marker and only warned about; a cut download is
// not an image, so that warning fails the decode.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  if (info->err->msg_code == JWRN_JPEG_EOF) failDecode(info);
  ++info->err->num_warnings;
}

void printNothing(j_common_ptr) {}

void limitScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  ErrorTrap& trap = trapOf(info);
  std::snprintf(trap.message, sizeof trap.message, "more than %d scans", kMaxScans);
  std::longjmp(trap.escape, 1);
}

// Owns the decompressor so that every way out, the error jump included, destroys it.
struct Decompressor {
  Decompressor() {
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = failDecode;
    trap.manager.emit_message = onMessage;
    trap.manager.output_message = printNothing;
    progress.progress_monitor = limitScans;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct info{};
  ErrorTrap trap;
  jpeg_progress_mgr progress{};
};

// The error jump lands in these two frames only. They hold nothing with a destructor and do no
// C++ work that could be skipped or clobbered; on false the trap holds libjpeg's message.
bool readHeader(Decompressor& decompressor, std::span<const std::uint8_t> bytes) {
  jpeg_decompress_struct& info = decompressor.info;
  if (setjmp(decompressor.trap.escape)) return false;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxMemoryBytes;
  info.progress = &decompressor.progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&info);
  return true;
}

bool readPixels(Decompressor& decompressor, std::uint8_t* rgba) {
  jpeg_decompress_struct& info = decompressor.info;
  if (setjmp(decompressor.trap.escape)) return false;
  jpeg_start_decompress(&info);
  const std::size_t stride = std::size_t(info.output_width) * 4;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgba + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

DecodedImage decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  Decompressor decompressor;
  const jpeg_decompress_struct& info = decompressor.info;
  auto failure = [&decompressor] { return Error{"JPEG: " + std::string(decompressor.trap.message)}; };
  if (!readHeader(decompressor, bytes)) return failure();
  if (Status size = checkImageSize(info.image_width, info.image_height, limits); !size) {
    return Error{"JPEG: " + size.error()};
  }

  auto texture = std::make_shared<Texture>();
  texture->width = static_cast<int>(info.output_width);
  texture->height = static_cast<int>(info.output_height);
  texture->rgba.resize(std::size_t(info.output_width) * info.output_height * 4);
  if (!readPixels(decompressor, texture->rgba.data())) return failure();
  return texture;
}

}  // namespace esc
