#pragma once

#include "platform/graphics/RenderSnapshot.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UiRenderer.h"

#include <array>
#include <memory>
#include <glm/mat4x4.hpp>

namespace esc {

// Draws a frame's snapshot with OpenGL 3.3 core, in the subset OpenGL ES 3.0 shares: a shadow
// map from the sun, the sky, the lit meshes with fog in linear light, multisampled, then the
// bloom when the camera asks for it, the picture in sRGB into the target framebuffer, and the
// interface over it.
// Needs a current context; the window and the headless shot differ only in making that.
class Renderer {
public:
  explicit Renderer(RenderReport report);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when a shader or a framebuffer could not be made (already reported).
  bool ok() const { return ok_; }
  // Draws into `target` (0 for the window) of `width` by `height` pixels.
  void draw(const RenderSnapshot& snapshot, GLuint target, int width, int height);

private:
  struct Mesh {
    GLuint vertexArray = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei indexCount = 0;
  };
  struct ShadowView {
    bool on = false;
    glm::mat4 lightFromWorld{1};
  };

  void makeMeshes();
  const Mesh& meshFor(MeshShape shape);
  ShadowView drawShadowMap(const RenderSnapshot& snapshot);
  void drawScene(const RenderSnapshot& snapshot, const ShadowView& shadow);
  void drawBloom();
  void drawScreenTriangle();

  RenderReport report_;
  bool ok_ = false;
  bool reportedUnknownShape_ = false;
  GlProgram shadowProgram_, litProgram_, skyProgram_, brightProgram_, blurProgram_, compositeProgram_;
  std::array<Mesh, 5> meshes_{};
  GLuint emptyVertexArray_ = 0;
  RenderTarget shadowMap_, scene_, resolved_, bloomA_, bloomB_;
  std::unique_ptr<UiRenderer> ui_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace esc
