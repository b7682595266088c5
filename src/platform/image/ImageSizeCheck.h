#pragma once

#include "platform/image/ImageCodec.h"

#include <cstdint>
#include <string>

namespace esc {

// Why an image declaring this size is refused, or empty when the limits allow it.
std::string imageSizeError(std::uint64_t width, std::uint64_t height, const ImageLimits& limits);

}  // namespace esc
