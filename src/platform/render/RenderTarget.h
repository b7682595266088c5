#pragma once

#include "platform/render/Gl.h"

namespace esc {

// A framebuffer with its attachments, remade when the size or kind changes.
class RenderTarget {
public:
  enum class Kind {
    multisampledScene,  // RGBA16F and depth renderbuffers, several samples per pixel
    colorTexture,       // an RGBA16F texture, filtered linearly, clamped at the edges
    depthTexture,       // a depth texture that compares, for shadow lookups
    picture,            // an RGBA8 renderbuffer: the finished frame, drawn without a window
  };

  RenderTarget() = default;
  ~RenderTarget() { release(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes the target if it is not of this size yet; false if the driver refuses it.
  bool ensure(Kind kind, int width, int height, int samples = 1);

  GLuint framebuffer() const { return framebuffer_; }
  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  void release();

  Kind kind_ = Kind::colorTexture;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint color_ = 0;  // renderbuffers of the multisampled scene and the picture
  GLuint depth_ = 0;
};

}  // namespace esc
