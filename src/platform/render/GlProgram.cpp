/*
 * Builds a GL program from vertex and fragment source and owns its id. Each stage gets a version
 * preamble and is compiled, then the two are linked; a failure at either step goes to the report
 * callback with the driver's log, and no id is stored. An id of 0 stands for no program, which is
 * what the destructor and the moves test. These calls need a current GL context, destruction of a
 * live program included.
 */
#include "platform/render/GlProgram.h"

#include <utility>

namespace esc {

namespace {

// The shared subset needs only the version line and, on ES, default precisions.
std::string withPreamble(std::string_view body) {
  // GLSL wants the version line ahead of any other code, so a body must not bring its own.
  const bool es = !isDesktopGl();
  std::string source = es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                          : "#version 330 core\n";
  source += body;
  return source;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  // The reported length counts the closing null, which lands in the string and is trimmed below
  // along with trailing newlines.
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Returns 0 after reporting a failure; otherwise the caller must delete the shader.
GLuint compile(GLenum stage, std::string_view body, const std::string& name, const RenderReport& report) {
  const std::string source = withPreamble(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    report("shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           ") does not compile: " + shaderLog(shader));
    // The log is read above, while the shader still exists.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, std::string_view vertex, std::string_view fragment, const RenderReport& report)
    : name_(std::move(name)) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name_, report);
  // Compiled even if the vertex stage failed, so one run reports the errors of both.
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name_, report);
  if (vs && fs) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect only at linking, so they must be bound before it.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
      id_ = program;
    } else {
      report("shader \"" + name_ + "\" does not link: " + programLog(program));
      glDeleteProgram(program);
    }
  }
  // The shaders are released on every path, including when only one compiled. A linked program
  // keeps working without them.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

// The source is left with 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept : name_(std::move(other.name_)), id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this test a self-move would delete the program and keep its dead id.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    name_ = std::move(other.name_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

}  // namespace esc
