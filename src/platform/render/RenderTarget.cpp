/*
 * Builds a framebuffer with the attachments its kind calls for and keeps it until a different
 * kind, size or sample count is asked for. ensure() is cheap to call repeatedly: a match returns
 * at once, anything else frees the old objects and makes new ones. A nonzero framebuffer_ is the
 * sign that the target exists. Making one leaves framebuffer 0 bound, so callers bind the target
 * themselves before drawing.
 */
#include "platform/render/RenderTarget.h"

namespace esc {

bool RenderTarget::ensure(Kind kind, int width, int height, int samples) {
  if (framebuffer_ && kind == kind_ && width == width_ && height == height_ && samples == samples_) return true;
  release();
  kind_ = kind;
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  switch (kind) {
    case Kind::multisampledScene:
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      // Colour and depth must have the same sample count, or the framebuffer is incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA16F, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
      break;
    case Kind::picture:
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      break;
    case Kind::colorTexture:
      glGenTextures(1, &texture_);
      glBindTexture(GL_TEXTURE_2D, texture_);
      // The null pointer reserves storage without filling it, so the contents are undefined until
      // something is drawn or cleared.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
      break;
    case Kind::depthTexture:
      glGenTextures(1, &texture_);
      glBindTexture(GL_TEXTURE_2D, texture_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Lookups return the result of a depth comparison instead of the depth; with linear
      // filtering the hardware blends neighbouring results, which softens shadow edges.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // A lookup passes when its reference depth is at most the stored depth, meaning nothing
      // nearer to the light was drawn there.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
      {
        // There is no colour attachment, so colour drawing and reading are switched off; desktop
        // OpenGL 3.3 otherwise calls the framebuffer incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
      }
      break;
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Leaves framebuffer() at 0, so a refused target can be recognised later and the next ensure()
  // tries again.
  if (!complete) release();
  return complete;
}

void RenderTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second release, such as the destructor's, do nothing.
  framebuffer_ = texture_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

}  // namespace esc
