#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <string>

namespace esc {

// An OpenGL 3.3 core context without any display, through EGL's surfaceless platform (Mesa's
// llvmpipe on a machine without a GPU). It is current on this thread while it lives.
class HeadlessContext {
public:
  // Fails, with a one-line reason, when the machine cannot give one; never null otherwise.
  static Result<std::unique_ptr<HeadlessContext>> open();
  ~HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

private:
  HeadlessContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace esc
