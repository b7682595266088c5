#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/graphics/MeshShape.h"
#include "platform/ui/ImageFill.h"
#include "platform/ui/LayoutPadding.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UiLayout.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// What the main camera sees and how the sky and the air look.
struct ViewSnapshot {
  bool present = false;  // false: no main camera, only the background is drawn
  glm::mat4 view{1};        // world to view space: x right, y up, z the depth ahead
  glm::mat4 projection{1};  // view space to clip space, the camera's own projection
  glm::vec3 position{0};
  Color background = Color::black();
  bool skyGradient = false;
  Color skyTop = Color::black();
  Color ambient = Color::black();
  float fogDensity = 0;
  bool bloom = false;
};

struct MeshSnapshot {
  MeshShape shape = MeshShape::cube;
  glm::mat4 world{1};
  Color color;
  bool emissive = false;
};

struct LightSnapshot {
  glm::vec3 direction{0, 0, 1};  // where the light travels, world space, unit length
  Color color;
  float intensity = 1;
  bool shadows = true;
};

// An audio source as the sound device follows it: what it plays now, and its counts of plays
// and one-shots, so the device starts only what is new. Volume and pitch include the mixer's
// "Volume" and "Pitch" where the source's output group exposes them.
struct SoundSnapshot {
  ObjectId source;
  AudioClip clip;  // null: nothing held
  bool playing = false;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  std::uint64_t plays = 0;
  std::uint64_t oneShots = 0;
  static constexpr std::size_t keptOneShots = 8;
  AudioClip recentOneShots[keptOneShots];      // the one-shot number n at [n % keptOneShots]
  float recentOneShotVolumes[keptOneShots] = {};
};

// One image or label of the interface, where the canvas's layout put it. The colour's alpha
// has every canvas group above it multiplied in.
struct UiDrawSnapshot {
  enum class Kind : std::uint8_t { image, text };
  Kind kind = Kind::image;
  UiRect rect;
  // The masks above it: only pixels in clipMin to clipMax (screen pixels, y up) show.
  bool clipped = false;
  glm::vec2 clipMin{0, 0};
  glm::vec2 clipMax{0, 0};
  Color color;
  Sprite sprite;  // an image's sprite, or the sheet a label's <sprite=N> tags draw from
  // Images.
  ImageType type = ImageType::simple;
  FillMethod fillMethod = FillMethod::horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float fillAmount = 1;
  float cornerRadius = 0;
  // Labels: the text is RenderSnapshot::uiText from textBegin, textLength bytes long.
  std::uint32_t textBegin = 0;
  std::uint32_t textLength = 0;
  float fontSize = 24;
  TextAlignment alignment = TextAlignment::topLeft;
  LayoutPadding padding;
  bool wordWrap = true;
  Color shadowColor = Color::clear();  // its alpha with the canvas groups' multiplied in
  glm::vec2 shadowOffset{0, 0};
};

// Plain values, taken once per frame in the presentation phase; the renderer draws from this
// alone and never sees a component. Lists keep their capacity from frame to frame.
struct RenderSnapshot {
  int width = 0;
  int height = 0;
  ViewSnapshot view;
  std::vector<MeshSnapshot> meshes;  // in hierarchy order, roots of the active scene first
  std::vector<LightSnapshot> lights;
  std::vector<SoundSnapshot> sounds;  // the audio sources active in the hierarchy
  std::vector<UiDrawSnapshot> ui;     // back to front: canvases in hierarchy order
  std::string uiText;                 // the labels' texts, one after another

  std::string_view textOf(const UiDrawSnapshot& label) const {
    return std::string_view(uiText).substr(label.textBegin, label.textLength);
  }
};

}  // namespace esc
