#pragma once

#include <string_view>

// GLSL bodies in the subset that OpenGL 3.3 core and OpenGL ES 3.0 share; GlProgram adds the
// version line.
namespace esc::shaders {

// Meshes into the shadow map, seen from the sun.
inline constexpr std::string_view shadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightFromModel;
void main() { gl_Position = uLightFromModel * vec4(aPosition, 1.0); }
)";

inline constexpr std::string_view shadowFragment = R"(
void main() {}
)";

// Lit meshes in linear light. The alpha channel marks emissive surfaces for the bloom.
inline constexpr std::string_view litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uWorld;
uniform mat3 uNormalWorld;
uniform mat4 uClipFromWorld;
uniform mat4 uLightFromWorld;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
  vec4 world = uWorld * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalWorld * aNormal;
  vLight = uLightFromWorld * world;
  gl_Position = uClipFromWorld * world;
}
)";

inline constexpr std::string_view litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec3 uAlbedo;
uniform float uEmissive;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowed;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;

float sunVisibility(vec3 normal) {
  if (uShadowed < 0.5) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(normal, -uSunDirection), 0.0, 1.0);
  float bias = 0.0008 + 0.002 * slope;
  // Four lookups half a texel apart, each filtered over 2 by 2 texels by the hardware.
  float lit = 0.0;
  for (int x = 0; x < 2; ++x) {
    for (int y = 0; y < 2; ++y) {
      vec2 offset = (vec2(float(x), float(y)) - 0.5) * uShadowTexel;
      lit += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
    }
  }
  return lit / 4.0;
}

void main() {
  vec3 normal = normalize(vNormal);
  vec3 color;
  if (uEmissive > 0.5) {
    color = uAlbedo;
  } else {
    float sun = max(dot(normal, -uSunDirection), 0.0) * sunVisibility(normal);
    // Light from the sky above is a little stronger than light bounced from the ground.
    float sky = 0.75 + 0.25 * normal.y;
    color = uAlbedo * (uAmbient * sky + uSunColor * sun);
  }
  float d = distance(vWorld, uEye) * uFogDensity;
  color = mix(color, uFogColor, 1.0 - exp(-d * d));
  outColor = vec4(color, uEmissive);
}
)";

// A triangle that covers the screen, with the screen position for the fragment shader.
inline constexpr std::string_view screenVertex = R"(
out vec2 vScreen;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The background: one colour, or the sky's blend from the horizon up.
inline constexpr std::string_view skyFragment = R"(
in vec2 vScreen;
uniform mat4 uWorldFromClip;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform float uGradient;
out vec4 outColor;
void main() {
  vec4 far = uWorldFromClip * vec4(vScreen * 2.0 - 1.0, 1.0, 1.0);
  vec4 near = uWorldFromClip * vec4(vScreen * 2.0 - 1.0, -1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = uGradient * pow(clamp(direction.y, 0.0, 1.0), 0.6);
  outColor = vec4(mix(uHorizon, uTop, up), 0.0);
}
)";

// What glows: the part of each colour over the threshold, and emissive surfaces whole.
inline constexpr std::string_view brightFragment = R"(
in vec2 vScreen;
uniform sampler2D uScene;
out vec4 outColor;
void main() {
  vec4 scene = texture(uScene, vScreen);
  vec3 over = max(scene.rgb - vec3(0.9), vec3(0.0));
  outColor = vec4(over + scene.rgb * scene.a, 1.0);
}
)";

// One direction of a separable Gaussian blur.
inline constexpr std::string_view blurFragment = R"(
in vec2 vScreen;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 outColor;
void main() {
  vec3 sum = texture(uSource, vScreen).rgb * 0.227027;
  sum += (texture(uSource, vScreen + uStep * 1.384615).rgb + texture(uSource, vScreen - uStep * 1.384615).rgb) * 0.316216;
  sum += (texture(uSource, vScreen + uStep * 3.230769).rgb + texture(uSource, vScreen - uStep * 3.230769).rgb) * 0.070270;
  outColor = vec4(sum, 1.0);
}
)";

// The scene plus the bloom, from linear light to sRGB for the screen.
inline constexpr std::string_view compositeFragment = R"(
in vec2 vScreen;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;
out vec4 outColor;
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
  vec3 color = texture(uScene, vScreen).rgb + texture(uBloom, vScreen).rgb * uBloomStrength;
  outColor = vec4(toSrgb(color), 1.0);
}
)";

// The interface in screen pixels over the finished picture. Textures hold premultiplied colour,
// or a glyph's coverage in their red channel.
inline constexpr std::string_view uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec3 aRounding;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
out vec2 vLocal;
out vec3 vRounding;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vRounding = aRounding;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vCoverage = aCoverage;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
in vec2 vLocal;
in vec3 vRounding;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  float inside = 1.0;
  float radius = vRounding.z;
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - vRounding.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    inside = clamp(0.5 - d, 0.0, 1.0);
  }
  outColor = vColor * (vCoverage > 0.5 ? vec4(t.r) : t) * inside;
}
)";

}  // namespace esc::shaders
