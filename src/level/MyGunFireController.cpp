/*
 * Fires on request or automatically, with allowedToFire as the gate between shots. FireWeapon()
 * closes the gate, makes the muzzle effect and the optional projectile, and plays the sound. When
 * projectileToDisableOnFire is set, it also schedules ReEnableDisabledProjectile(), which shows
 * that object again and reopens the gate after shotDelay; otherwise the gate waits for a call such
 * as AllowFiring(). update() also turns the object and passes changes of scopeActive on to the
 * scope.
 */
#include "level/MyGunFireController.h"

#include "level/HomingProjectile.h"
#include "level/LevelHelpers.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

namespace {

// In seconds, counted from the making of the copy; a shot that sounds longer is cut off with its
// object.
constexpr float soundCopyLifetime = 4;

// The component of `copy` that stands where `original` stands on the object it was copied from.
AudioSource* counterpart(const AudioSource& original, const GameObject& copy) {
  const auto& from = original.gameObject().components();
  const auto& to = copy.components();
  // Relies on a clone holding its components in the same order as the original, so that an index
  // found in one fits the other. This matters when an object has several audio sources, where
  // taking the first could pick the wrong one.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &original) return dynamic_cast<AudioSource*>(to[i].get());
  }
  return copy.getComponent<AudioSource>();
}

}  // namespace

void MyGunFireController::declare(Declaration<MyGunFireController>& d) {
  d.field("GunShotClip", &MyGunFireController::GunShotClip)
      .field("ReloadClip", &MyGunFireController::ReloadClip)
      .field("source", &MyGunFireController::source)
      .field("reloadSource", &MyGunFireController::reloadSource)
      .field("audioPitch", &MyGunFireController::audioPitch)
      .field("muzzleTemplate", &MyGunFireController::muzzleTemplate)
      .field("muzzlePosition", &MyGunFireController::muzzlePosition)
      .field("autoFire", &MyGunFireController::autoFire)
      .field("shotDelay", &MyGunFireController::shotDelay)
      .field("rotate", &MyGunFireController::rotate)
      .field("rotationSpeed", &MyGunFireController::rotationSpeed)
      .field("scope", &MyGunFireController::scope)
      .field("scopeActive", &MyGunFireController::scopeActive)
      .field("lastScopeState", &MyGunFireController::lastScopeState)
      .field("projectileTemplate", &MyGunFireController::projectileTemplate)
      .field("projectileToDisableOnFire", &MyGunFireController::projectileToDisableOnFire)
      .field("allowedToFire", &MyGunFireController::allowedToFire)
      .field("mianPlayerTransform", &MyGunFireController::mianPlayerTransform)
      .field("timeLastFired", &MyGunFireController::timeLastFired)
      .field("mainTarget", &MyGunFireController::mainTarget)
      .field("isUsingFollowTarget", &MyGunFireController::isUsingFollowTarget)
      .op("FireWeapon", &MyGunFireController::FireWeapon)
      .op("ReEnableDisabledProjectile", &MyGunFireController::ReEnableDisabledProjectile)
      .op("AllowFiring", &MyGunFireController::AllowFiring);
}

void MyGunFireController::start() {
  if (source) source->setClip(GunShotClip);
  // Automatic fire counts from time zero, so its first shot waits until the clock has reached
  // shotDelay.
  timeLastFired = 0;
  // The starting value is taken as already applied: the scope object is switched only when
  // scopeActive changes later.
  lastScopeState = scopeActive;
}

void MyGunFireController::update() {
  if (rotate) {
    // A step per frame, not per second: at a lower frame rate the turret turns more slowly.
    glm::vec3 angles = transform().localEulerAngles();
    angles.y += rotationSpeed;
    transform().setLocalEulerAngles(angles);
  }
  // With a last shot at 10 s and a delay of 0.5, attempts begin at 10.5 s. Passing this test is
  // not enough, since FireWeapon() still refuses while allowedToFire is off.
  if (autoFire && static_cast<float>(time().time()) >= timeLastFired + shotDelay) FireWeapon();
  if (scope && lastScopeState != scopeActive) {
    lastScopeState = scopeActive;
    scope->setActive(scopeActive);
  }
}

void MyGunFireController::FireWeapon() {
  if (!allowedToFire) return;
  // Without a muzzle there is nowhere to fire from: refuse the shot before it changes anything.
  // Said once until a shot goes off, since automatic fire asks again every frame.
  if (!muzzleTemplate || !muzzlePosition) {
    if (!muzzleMissingReported_) {
      log().info(level::where(typeName, gameObject()) + "cannot fire without muzzleTemplate and muzzlePosition");
    }
    muzzleMissingReported_ = true;
    return;
  }
  muzzleMissingReported_ = false;
  // Closed before anything is made, so a second call in the same frame is refused.
  allowedToFire = false;
  timeLastFired = static_cast<float>(time().time());
  Transform& muzzle = muzzlePosition->transform();
  engine().instantiate(*muzzleTemplate, &muzzle);
  if (projectileTemplate) spawnProjectile(muzzle);
  if (projectileToDisableOnFire) {
    projectileToDisableOnFire->setActive(false);
    // The name has to match the operation registered in declare(); renaming one means renaming the
    // other.
    invoke("ReEnableDisabledProjectile", shotDelay);
  }
  if (source) playShotSound();
}

void MyGunFireController::ReEnableDisabledProjectile() {
  // A missing reload sound is only logged, because the projectile and the gate below must be
  // restored in any case.
  if (reloadSource) {
    reloadSource->Play();
  } else {
    log().info(level::where(typeName, gameObject()) + "has no reloadSource to play");
  }
  level::setActive(projectileToDisableOnFire, true);
  allowedToFire = true;
}

void MyGunFireController::AllowFiring(bool value) { allowedToFire = value; }

void MyGunFireController::spawnProjectile(const Transform& muzzle) {
  GameObject* copy =
      engine().instantiate(*projectileTemplate, muzzle.position(), muzzle.rotation(), mianPlayerTransform.get());
  // A shot that follows nothing is complete at this point; the rest only sets up homing.
  if (!copy || !isUsingFollowTarget) return;
  auto* homing = copy->getComponentInChildren<HomingProjectile>(true);
  if (!homing) {
    log().info(level::where(typeName, gameObject()) + "the projectile \"" + copy->name() +
               "\" has no HomingProjectile to follow mainTarget");
    return;
  }
  // Without a mainTarget the copy's target is cleared, so one set in the template is not kept and
  // the projectile flies straight.
  homing->target = mainTarget ? &mainTarget->transform() : nullptr;
}

void MyGunFireController::playShotSound() {
  // A source below this object in the hierarchy is played directly. One elsewhere is played
  // through a temporary copy at its place, which leaves the original's pitch unchanged.
  if (source->transform().isChildOf(transform())) {
    source->Play();
    return;
  }
  playFromCopy(*source);
}

void MyGunFireController::playFromCopy(const AudioSource& original) {
  const Transform& place = original.transform();
  GameObject* copy = engine().instantiate(original.gameObject(), place.position(), place.rotation());
  if (!copy) return;
  // The copy always goes after its time, also when it plays nothing, so that no shot leaves one
  // behind.
  engine().destroy(*copy, soundCopyLifetime);
  AudioSource* copied = counterpart(original, *copy);
  AudioMixer* mixer = copied && copied->output ? copied->output->mixer : nullptr;
  // Only a copy routed to a mixer plays the shot; an unrouted speaker stays silent.
  if (!mixer) {
    log().info(level::where(typeName, gameObject()) + "the copy of \"" + original.gameObject().path() +
               "\" has no output mixer; the shot is not played");
    return;
  }
  // The mixer and the copy each get their own random draw from the range audioPitch.x to
  // audioPitch.y, so the two values usually differ. If the mixer refuses the parameter, that is
  // logged and the shot still plays.
  if (!mixer->setFloat("Pitch", engine().random().range(audioPitch.x, audioPitch.y))) {
    log().info(level::where(typeName, gameObject()) + "the mixer \"" + mixer->name() + "\" does not expose \"Pitch\"");
  }
  copied->pitch = engine().random().range(audioPitch.x, audioPitch.y);
  // The clip is passed directly, so the shot does not depend on the one start() gave to the
  // source.
  copied->PlayOneShot(GunShotClip);
}

}  // namespace esc
