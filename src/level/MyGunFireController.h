#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace esc {

template <class T>
class Declaration;

// A gun or turret: it turns slowly, fires on its own or on request, hides the projectile shown
// loaded on it until the reload delay has passed, and plays a shot sound in place or from a
// copy of a sound object routed to a mixer.
class MyGunFireController : public Component {
public:
  static constexpr std::string_view typeName = "MyGunFireController";
  static void declare(Declaration<MyGunFireController>& d);

  void FireWeapon();
  void ReEnableDisabledProjectile();
  void AllowFiring(bool value);

  void start() override;
  void update() override;

  AudioClip GunShotClip;
  AudioClip ReloadClip;
  Ref<AudioSource> source;
  Ref<AudioSource> reloadSource;
  glm::vec2 audioPitch{0.9f, 1.1f};
  Ref<GameObject> muzzleTemplate;
  Ref<GameObject> muzzlePosition;
  bool autoFire = false;
  float shotDelay = 0.5f;
  bool rotate = true;
  float rotationSpeed = 0.25f;
  Ref<GameObject> scope;
  bool scopeActive = true;
  bool lastScopeState = false;
  Ref<GameObject> projectileTemplate;
  Ref<GameObject> projectileToDisableOnFire;
  bool allowedToFire = false;
  Ref<Transform> mianPlayerTransform;
  float timeLastFired = 0;
  Ref<GameObject> mainTarget;
  bool isUsingFollowTarget = false;

private:
  void spawnProjectile(const Transform& muzzle);
  void playShotSound();
  void playFromCopy(const AudioSource& original);

  bool muzzleMissingReported_ = false;
};

}  // namespace esc
