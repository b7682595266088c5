/*
 * Flattens the loaded scenes into plain lists of meshes, lights, sounds and interface items for
 * one frame. buildSnapshot empties the output, then collect walks each scene's roots depth first,
 * handing down the parent's world matrix and interface place while the results gather in the one
 * snapshot that Walk refers to. An object's own items are added before its children's, which gives
 * the interface list its back-to-front order. An inactive object ends the walk for everything
 * below it. The camera's view is filled in after the walk.
 */
#include "platform/graphics/SnapshotBuilder.h"

#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/kit/PostEffect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace esc {

namespace {

glm::mat4 localMatrix(const Transform& t) {
  // Matrices apply from right to left: scale first, then rotation, then translation.
  return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1), t.localScale());
}

float mixerParam(const AudioMixerGroup& group, std::string_view name) {
  // Without a group or a mixer the factor stays 1, which leaves the volume or pitch unchanged.
  float value = 1;
  if (group && group->mixer) group->mixer->getFloat(name, value);
  return value;
}

// soundOf asks the source for up to this many past shots, so the two sizes must agree.
static_assert(SoundSnapshot::keptOneShots == AudioSource::keptOneShots);

SoundSnapshot soundOf(const AudioSource& source) {
  SoundSnapshot sound;
  sound.source = source.id();
  sound.clip = source.clip();
  sound.playing = source.enabled() && source.isPlaying();
  sound.loop = source.loop;
  sound.volume = source.volume * mixerParam(source.output, "Volume");
  sound.pitch = source.pitch * mixerParam(source.output, "Pitch");
  sound.plays = source.playCount();
  sound.oneShots = source.oneShotTotal();
  // With 10 one-shots played and 8 kept, n runs from 2 to 9 and shot 9 lands in slot 1. A shot's
  // slot follows from its number, so it stays put from frame to frame until a newer one takes it.
  const std::uint64_t kept = std::min<std::uint64_t>(sound.oneShots, SoundSnapshot::keptOneShots);
  for (std::uint64_t n = sound.oneShots - kept; n < sound.oneShots; ++n) {
    const AudioSource::OneShot& shot = source.oneShot(n);
    sound.recentOneShots[n % SoundSnapshot::keptOneShots] = shot.clip;
    sound.recentOneShotVolumes[n % SoundSnapshot::keptOneShots] = shot.volumeScale;
  }
  return sound;
}

// A body moved in fixed steps is drawn `fraction` of the way from where its last step began to
// where it ended, so its motion is smooth whatever the frame rate; its children follow it.
glm::mat4 drawnBetweenSteps(const GameObject& object, const glm::mat4& world, float fraction) {
  const auto* body = object.getComponent<Rigidbody>();
  if (!body || !body->enabled() || body->isKinematic || !body->hasStepped()) return world;
  const Transform& t = object.transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  const Rigidbody::Pose& from = body->stepStart();
  const glm::mat4 placed = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  const glm::mat4 between = glm::translate(glm::mat4(1), glm::mix(from.position, position, fraction)) *
                            glm::mat4_cast(glm::slerp(from.rotation, rotation, fraction));
  // Undoing the body's current pose leaves what `world` holds beyond it, such as scale, and the
  // blended pose then takes its place. At fraction 1 the two poses cancel out.
  return between * glm::inverse(placed) * world;
}

// Where the walk stands in the interface: the parent's rectangle and the alpha of the canvas
// groups above.
struct UiPlace {
  // Turns true at the first object with a RectTransform and stays so below it, since each child
  // starts from a copy of its parent's place.
  bool inCanvas = false;
  UiRect rect;
  float alpha = 1;
  bool clipped = false;
  glm::vec2 clipMin{0, 0};
  glm::vec2 clipMax{0, 0};
};

// Narrows the place's clip to the box around its rectangle.
void clipTo(UiPlace& place) {
  const UiRect& r = place.rect;
  // A turned rectangle's extremes on screen need not be its min and max, so all four corners are
  // mapped.
  const glm::vec2 corners[4] = {r.toScreen(r.min), r.toScreen({r.max.x, r.min.y}), r.toScreen(r.max),
                                r.toScreen({r.min.x, r.max.y})};
  glm::vec2 low = corners[0], high = corners[0];
  for (const glm::vec2& c : corners) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  // Nested masks intersect: a clip of 0 to 100 met by a box of 60 to 150 leaves 60 to 100.
  if (place.clipped) {
    low = glm::max(low, place.clipMin);
    high = glm::min(high, place.clipMax);
  }
  place.clipped = true;
  place.clipMin = low;
  // Boxes that do not meet would put the high side below the low one: 0 to 50 with 80 to 120 gives
  // low 80, high 50. Raising high to 80 makes the clip empty, not inverted.
  place.clipMax = glm::max(low, high);
}

UiDrawSnapshot drawnAt(const UiPlace& place, UiDrawSnapshot::Kind kind, Color color, const Sprite& sprite) {
  UiDrawSnapshot draw;
  draw.kind = kind;
  draw.rect = place.rect;
  draw.color = color;
  draw.color.a *= place.alpha;
  draw.sprite = sprite;
  draw.clipped = place.clipped;
  draw.clipMin = place.clipMin;
  draw.clipMax = place.clipMax;
  return draw;
}

UiDrawSnapshot imageOf(const Image& image, const UiPlace& place) {
  UiDrawSnapshot draw = drawnAt(place, UiDrawSnapshot::Kind::image, image.color, image.sprite);
  draw.type = image.type;
  draw.fillMethod = image.fillMethod;
  draw.fillOrigin = image.fillOrigin;
  draw.fillClockwise = image.fillClockwise;
  draw.preserveAspect = image.preserveAspect;
  draw.fillAmount = image.fillAmount();
  draw.cornerRadius = image.cornerRadius;
  return draw;
}

UiDrawSnapshot labelOf(const TextLabel& label, const UiPlace& place, std::string& texts) {
  UiDrawSnapshot draw = drawnAt(place, UiDrawSnapshot::Kind::text, label.color, label.spriteAsset);
  // Taken before the append, so that the label's slice begins where the earlier texts end. An
  // offset stays good when the string moves as it grows; a view would not.
  draw.textBegin = static_cast<std::uint32_t>(texts.size());
  draw.textLength = static_cast<std::uint32_t>(label.text().size());
  texts += label.text();
  draw.fontSize = label.fontSize;
  draw.alignment = label.alignment;
  draw.padding = label.padding;
  draw.wordWrap = label.wordWrap;
  draw.shadowColor = label.shadowColor;
  draw.shadowColor.a *= place.alpha;
  draw.shadowOffset = label.shadowOffset;
  return draw;
}

// The interface part of the walk: the object's rectangle from its parent's, and its canvas
// groups' alpha, which counts for its own images and labels and everything below.
UiPlace placeOf(const GameObject& object, const UiPlace& parent, const Screen& screen) {
  UiPlace place = parent;
  if (parent.inCanvas) {
    place.rect = placeInParent(object, parent.rect);
  } else if (object.getComponent<RectTransform>()) {
    place.inCanvas = true;
    place.rect = canvasRect(object, screen);
    place.alpha = 1;
  }
  if (!place.inCanvas) return place;
  // Nested groups multiply: 0.5 inside 0.5 gives 0.25. This pass ends before collect draws from
  // the object, so a group counts wherever it stands among the components.
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) place.alpha *= group->alpha();
  }
  return place;
}

// A mask clips what lies below it, not its own object's images and labels.
UiPlace placeBelow(const GameObject& object, const UiPlace& place) {
  const auto* mask = object.getComponent<RectMask>();
  if (!place.inCanvas || !mask || !mask->enabled()) return place;
  UiPlace below = place;
  clipTo(below);
  return below;
}

struct Walk {
  float fraction;
  Screen screen;
  RenderSnapshot& out;
};

void collect(const GameObject& object, const glm::mat4& parentWorld, const UiPlace& parentUi, Walk& walk) {
  if (!object.activeSelf()) return;
  RenderSnapshot& out = walk.out;
  const glm::mat4 world = drawnBetweenSteps(object, parentWorld * localMatrix(object.transform()), walk.fraction);
  const UiPlace ui = placeOf(object, parentUi, walk.screen);
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
      out.meshes.push_back({mesh->mesh, world, mesh->color, mesh->emissive});
    } else if (const auto* source = dynamic_cast<const AudioSource*>(component.get())) {
      out.sounds.push_back(soundOf(*source));
    } else if (const auto* light = dynamic_cast<const Light*>(component.get())) {
      // A w of 0 keeps the object's position out of the direction, and normalising takes out its
      // scale.
      const glm::vec3 direction = glm::normalize(glm::vec3(world * glm::vec4(0, 0, 1, 0)));
      out.lights.push_back({direction, light->color, light->intensity, light->shadows});
    } else if (!ui.inCanvas) {
      // Outside a canvas there is no rectangle to draw in, so the interface types below are not
      // tried.
      continue;
    } else if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      out.ui.push_back(imageOf(*image, ui));
    } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
      out.ui.push_back(labelOf(*label, ui, out.uiText));
    }
  }
  const UiPlace below = placeBelow(object, ui);
  for (const Transform* child : object.transform().children()) collect(child->gameObject(), world, below, walk);
}

ViewSnapshot viewOf(const Camera& camera, const Screen& screen) {
  ViewSnapshot view;
  view.present = true;
  view.position = camera.transform().position();
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix(screen);
  view.background = camera.backgroundColor;
  view.skyGradient = camera.skyGradient;
  view.skyTop = camera.skyTopColor;
  view.ambient = camera.ambientColor;
  view.fogDensity = camera.fogDensity;
  const auto* effect = camera.gameObject().getComponent<PostEffect>();
  // The effect must sit on the camera's own object and be enabled.
  view.bloom = effect && effect->enabled() && effect->bloom;
  return view;
}

}  // namespace

void buildSnapshot(Engine& engine, RenderSnapshot& out) {
  out.width = engine.screen().width;
  out.height = engine.screen().height;
  out.meshes.clear();
  out.lights.clear();
  out.sounds.clear();
  out.ui.clear();
  out.uiText.clear();
  Walk walk{engine.time().fixedStepFraction(), engine.screen(), out};
  for (const Scene* scene : engine.loadedScenes()) {
    // Each root starts from the identity matrix and outside any canvas, so no placement, alpha or
    // clip passes from one tree to the next.
    for (const GameObject* root : scene->roots()) collect(*root, glm::mat4(1), UiPlace{}, walk);
  }
  const Camera* camera = Camera::main(engine);
  // Replaced whole, so without a main camera nothing of the last frame's view remains and
  // `present` is false.
  out.view = camera ? viewOf(*camera, engine.screen()) : ViewSnapshot{};
}

}  // namespace esc
