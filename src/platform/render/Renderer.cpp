/*
 * Turns a snapshot into a finished frame through a fixed chain of passes. The shadow map comes
 * first because the scene samples it; the multisampled scene is then resolved to a texture, which
 * feeds the optional bloom and the composite, and the interface goes on top. Light stays linear in
 * half-float targets until the composite converts it. The passes share OpenGL state, so each sets
 * the depth, culling, viewport and texture state it relies on. A failed shader or frame-sized
 * framebuffer clears ok_ and stops all further drawing, whereas a failed shadow map only costs the
 * shadows.
 */
#include "platform/render/Renderer.h"

#include "platform/render/ShadowFrame.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/render/Shaders.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <utility>

namespace esc {

namespace {

constexpr int shadowMapSize = 1024;
constexpr int sceneSamples = 2;
constexpr float bloomStrength = 0.8f;
constexpr Color standIn{1, 0, 1, 1};  // what a mesh of an unknown shape is drawn in

// Colours are picked in sRGB; lighting adds light in linear units.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is dropped, as the lit shader uses that channel to mark emissive surfaces.
glm::vec3 linear(const Color& c) { return {linear(c.r), linear(c.g), linear(c.b)}; }

void setVec3(GLint location, glm::vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

Renderer::Renderer(RenderReport report) : report_(std::move(report)) {
  // The member report_ is passed from here on, because the parameter has been moved from.
  shadowProgram_ = GlProgram("shadow", shaders::shadowVertex, shaders::shadowFragment, report_);
  litProgram_ = GlProgram("lit", shaders::litVertex, shaders::litFragment, report_);
  skyProgram_ = GlProgram("sky", shaders::screenVertex, shaders::skyFragment, report_);
  brightProgram_ = GlProgram("bloom bright pass", shaders::screenVertex, shaders::brightFragment, report_);
  blurProgram_ = GlProgram("bloom blur", shaders::screenVertex, shaders::blurFragment, report_);
  compositeProgram_ = GlProgram("composite", shaders::screenVertex, shaders::compositeFragment, report_);
  ui_ = std::make_unique<UiRenderer>(report_);
  ok_ = shadowProgram_.ok() && litProgram_.ok() && skyProgram_.ok() && brightProgram_.ok() && blurProgram_.ok() &&
        compositeProgram_.ok() && ui_->ok();
  makeMeshes();
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes; drawScreenTriangle() uses this one.
  glGenVertexArrays(1, &emptyVertexArray_);
  if (!shadowMap_.ensure(RenderTarget::Kind::depthTexture, shadowMapSize, shadowMapSize)) {
    report_("the shadow map's framebuffer is not supported: drawing without shadows");
  }
}

// Programs, render targets and the interface are freed by their own destructors after this body,
// so the context must stay current until the whole object is gone.
Renderer::~Renderer() {
  for (Mesh& mesh : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(2, mesh.buffers);
  }
  glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Slot i holds the shape whose enum value is i, which lets meshFor() index directly.
void Renderer::makeMeshes() {
  for (std::size_t i = 0; i < meshes_.size(); ++i) {
    const ShapeGeometry geometry = makeShape(static_cast<MeshShape>(i));
    Mesh& mesh = meshes_[i];
    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);
    glGenBuffers(2, mesh.buffers);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(ShapeVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so this must happen while the mesh's own
    // array is bound; drawing then needs only that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Locations 0 and 1 match aPosition and aNormal in the shaders. Each pointer call also
    // captures the array buffer bound at that moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
    mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());
  }
  glBindVertexArray(0);
}

// An unknown value falls back to slot 0: with five meshes, 7 is out of range, and a negative value
// becomes huge when cast to an unsigned size, so it is too.
const Renderer::Mesh& Renderer::meshFor(MeshShape shape) {
  const auto index = static_cast<std::size_t>(shape);
  return index < meshes_.size() ? meshes_[index] : meshes_[0];
}

void Renderer::draw(const RenderSnapshot& snapshot, GLuint target, int width, int height) {
  if (!ok_ || width <= 0 || height <= 0) return;
  // The size is stored only after all four targets exist, so unchanged frames skip this and a
  // failed resize is never taken for a finished one.
  if (width != width_ || height != height_) {
    // Bloom runs at half size, which makes the blur cheaper and wider; the maximum keeps a picture
    // one pixel high from asking for a height of 0.
    const bool made = scene_.ensure(RenderTarget::Kind::multisampledScene, width, height, sceneSamples) &&
                      resolved_.ensure(RenderTarget::Kind::colorTexture, width, height) &&
                      bloomA_.ensure(RenderTarget::Kind::colorTexture, std::max(1, width / 2), std::max(1, height / 2)) &&
                      bloomB_.ensure(RenderTarget::Kind::colorTexture, std::max(1, width / 2), std::max(1, height / 2));
    if (!made) {
      report_("the renderer's framebuffers of " + std::to_string(width) + " by " + std::to_string(height) +
              " pixels are not supported");
      ok_ = false;
      return;
    }
    width_ = width;
    height_ = height;
  }
  const ShadowView shadow = drawShadowMap(snapshot);
  drawScene(snapshot, shadow);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer());
  // The later shaders read an ordinary sampler2D, so the samples are first merged into resolved_.
  // A multisampled source requires both rectangles to be the same size.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);

  // The target may have a depth buffer of its own, whose old contents must not reject the screen
  // triangle.
  glDisable(GL_DEPTH_TEST);
  // The screen triangle winds counterclockwise while the mesh passes set clockwise as front, so
  // culling would discard it.
  glDisable(GL_CULL_FACE);
  if (snapshot.view.bloom) {
    drawBloom();
  } else {
    // Never-written half floats may hold anything, NaN included, even when weighted by 0.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // Bloom leaves the viewport at half size.
  glViewport(0, 0, width, height);
  glUseProgram(compositeProgram_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolved_.texture());
  glUniform1i(compositeProgram_.uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomA_.texture());
  glUniform1i(compositeProgram_.uniform("uBloom"), 1);
  glUniform1f(compositeProgram_.uniform("uBloomStrength"), snapshot.view.bloom ? bloomStrength : 0.0f);
  drawScreenTriangle();
  // The atlas and the render targets bind textures to whichever unit is active, so unit 0 is
  // restored.
  glActiveTexture(GL_TEXTURE0);
  ui_->draw(snapshot, width, height);
}

// Renders depth from the first light only. Without lights, without shadows on that light or
// without a framebuffer it returns a view that is off, and drawScene() then tells the shader to
// treats every point as sunlit.
Renderer::ShadowView Renderer::drawShadowMap(const RenderSnapshot& snapshot) {
  ShadowView shadow;
  if (snapshot.lights.empty() || !snapshot.lights.front().shadows || !shadowMap_.framebuffer()) return shadow;
  shadow.on = true;
  shadow.lightFromWorld = shadowFrame(snapshot.view, snapshot.lights.front().direction, shadowMapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
  glViewport(0, 0, shadowMapSize, shadowMapSize);
  glEnable(GL_DEPTH_TEST);
  // Clearing depth obeys the depth mask, so writing must be on first.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces only: the lit side never shades itself.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glUseProgram(shadowProgram_.id());
  const GLint lightFromModel = shadowProgram_.uniform("uLightFromModel");
  for (const MeshSnapshot& mesh : snapshot.meshes) {
    if (mesh.emissive) continue;  // glowing things are lamps, not blockers
    // Multiplied once per mesh here, so the vertex shader needs a single matrix.
    const glm::mat4 m = shadow.lightFromWorld * mesh.world;
    glUniformMatrix4fv(lightFromModel, 1, GL_FALSE, glm::value_ptr(m));
    const Mesh& gpu = meshFor(mesh.shape);
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
  }
  // Front-face culling is for the shadow map alone.
  glCullFace(GL_BACK);
  return shadow;
}

void Renderer::drawScene(const RenderSnapshot& snapshot, const ShadowView& shadow) {
  const ViewSnapshot& view = snapshot.view;
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer());
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  // Colour needs no clear because the sky overwrites it.
  glClear(GL_DEPTH_BUFFER_BIT);

  // The sky fills every pixel; the meshes then cover it.
  const glm::mat4 clipFromWorld = view.projection * view.view;
  // With the depth test off the sky also writes no depth, so the buffer keeps its cleared far
  // value and meshes can cover the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_.id());
  // The shader takes each pixel back to a near and a far point in the world; the direction between
  // them says how far up the pixel looks.
  glUniformMatrix4fv(skyProgram_.uniform("uWorldFromClip"), 1, GL_FALSE, glm::value_ptr(glm::inverse(clipFromWorld)));
  setVec3(skyProgram_.uniform("uHorizon"), linear(view.background));
  setVec3(skyProgram_.uniform("uTop"), linear(view.skyTop));
  glUniform1f(skyProgram_.uniform("uGradient"), view.present && view.skyGradient ? 1.0f : 0.0f);
  drawScreenTriangle();
  // Without a camera the frame is the plain background colour, since the gradient above was set to
  // 0 as well.
  if (!view.present) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  // The camera's projection is left-handed (z runs ahead), which mirrors the winding on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(litProgram_.id());
  const GlProgram& p = litProgram_;
  glUniformMatrix4fv(p.uniform("uClipFromWorld"), 1, GL_FALSE, glm::value_ptr(clipFromWorld));
  glUniformMatrix4fv(p.uniform("uLightFromWorld"), 1, GL_FALSE, glm::value_ptr(shadow.lightFromWorld));
  setVec3(p.uniform("uAmbient"), linear(view.ambient));
  // With no light the sun is black but keeps a unit direction, leaving only the ambient term.
  if (snapshot.lights.empty()) {
    setVec3(p.uniform("uSunDirection"), {0, -1, 0});
    setVec3(p.uniform("uSunColor"), {0, 0, 0});
  } else {
    const LightSnapshot& sun = snapshot.lights.front();
    setVec3(p.uniform("uSunDirection"), sun.direction);
    // The colour is made linear before scaling, so doubling the intensity doubles the light.
    setVec3(p.uniform("uSunColor"), linear(sun.color) * sun.intensity);
  }
  glUniform1f(p.uniform("uShadowed"), shadow.on ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glUniform1i(p.uniform("uShadowMap"), 0);
  glUniform1f(p.uniform("uShadowTexel"), 1.0f / shadowMapSize);
  setVec3(p.uniform("uEye"), view.position);
  // Fog uses the same colour as the horizon, so distant meshes fade into the sky behind them.
  setVec3(p.uniform("uFogColor"), linear(view.background));
  // Fog grows as 1 - exp(-d * d), where d is distance times density: density 0.02 at distance 50
  // gives d = 1, about 63 percent fog, and density 0 gives none.
  glUniform1f(p.uniform("uFogDensity"), view.fogDensity);

  // Locations are looked up by name once, not again for every mesh.
  const GLint world = p.uniform("uWorld");
  const GLint normalWorld = p.uniform("uNormalWorld");
  const GLint albedo = p.uniform("uAlbedo");
  const GLint emissive = p.uniform("uEmissive");
  for (const MeshSnapshot& mesh : snapshot.meshes) {
    const bool known = static_cast<std::size_t>(mesh.shape) < meshes_.size();
    // Reported once per renderer, or a bad mesh would repeat the line each frame.
    if (!known && !reportedUnknownShape_) {
      report_("a MeshRenderer names mesh " + std::to_string(static_cast<int>(mesh.shape)) +
              ", which is not a built-in shape: drawn as a magenta cube");
      reportedUnknownShape_ = true;
    }
    glUniformMatrix4fv(world, 1, GL_FALSE, glm::value_ptr(mesh.world));
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0), which the shader normalises.
    glUniformMatrix3fv(normalWorld, 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(glm::mat3(mesh.world))));
    setVec3(albedo, linear(known ? mesh.color : standIn));
    glUniform1f(emissive, mesh.emissive || !known ? 1.0f : 0.0f);
    const Mesh& gpu = meshFor(mesh.shape);
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);
}

// Extracts the bright parts of resolved_ into bloomA_, then blurs them back and forth with
// bloomB_, so no pass reads the texture it writes. Each round ends in bloomA_, where draw() picks
// up the result.
void Renderer::drawBloom() {
  glViewport(0, 0, bloomA_.width(), bloomA_.height());
  glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer());
  glUseProgram(brightProgram_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolved_.texture());
  glUniform1i(brightProgram_.uniform("uScene"), 0);
  drawScreenTriangle();

  glUseProgram(blurProgram_.id());
  glUniform1i(blurProgram_.uniform("uSource"), 0);
  const GLint step = blurProgram_.uniform("uStep");
  // One texel in texture coordinates: 0.0025 for a bloom target 400 wide.
  const glm::vec2 texel(1.0f / static_cast<float>(bloomA_.width()), 1.0f / static_cast<float>(bloomA_.height()));
  for (int pass = 0; pass < 2; ++pass) {
    // The reach is 1, then 2 texels. The shader's farthest sample lies about 3.2 steps out, so the
    // second round looks about 6.5 texels away and widens the glow at no extra cost.
    const float reach = static_cast<float>(1 << pass);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.framebuffer());
    glBindTexture(GL_TEXTURE_2D, bloomA_.texture());
    glUniform2f(step, texel.x * reach, 0);
    drawScreenTriangle();
    glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.framebuffer());
    glBindTexture(GL_TEXTURE_2D, bloomB_.texture());
    glUniform2f(step, 0, texel.y * reach);
    drawScreenTriangle();
  }
}

// The vertex shader derives the corners (-1, -1), (3, -1) and (-1, 3) from the vertex number;
// clipping leaves exactly the screen, with no diagonal seam. Callers choose the program, target
// and viewport and turn culling off.
void Renderer::drawScreenTriangle() {
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace esc
