// Bytes from a download or the icon cache, decoded as a PNG and, when they are one, encoded back.
#include "platform/image/ImageCodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  const DecodedImage image = decodePng({data, size});
  if (image && !encodePng(**image)) __builtin_trap();
  (void)decodeImage({data, size});
  return 0;
}
