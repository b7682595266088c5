// Bytes from a download, decoded as a JPEG.
#include "platform/image/ImageCodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  const DecodedImage image = decodeJpeg({data, size});
  if (!image && image.error().empty()) __builtin_trap();  // a failure always says why
  return 0;
}
