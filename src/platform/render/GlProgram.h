#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/render/Gl.h"

namespace esc {

// Reports a renderer fault in one clear line (a shader's log, a missing feature).
using RenderReport = std::function<void(const std::string&)>;

// A linked vertex and fragment shader pair. The sources are the bodies shared by OpenGL 3.3
// core and OpenGL ES 3.0; the version line is put in front here. A compile or link error is
// reported with the shader's name and the driver's log, and leaves the program empty.
class GlProgram {
public:
  GlProgram() = default;
  GlProgram(std::string name, std::string_view vertex, std::string_view fragment, const RenderReport& report);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;

  bool ok() const { return id_ != 0; }
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

private:
  std::string name_;
  GLuint id_ = 0;
};

}  // namespace esc
