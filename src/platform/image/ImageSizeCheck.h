#pragma once

#include "platform/image/ImageCodec.h"

#include <cstdint>

namespace esc {

// Whether the limits allow an image declaring this size, and why not.
Status checkImageSize(std::uint64_t width, std::uint64_t height, const ImageLimits& limits);

}  // namespace esc
