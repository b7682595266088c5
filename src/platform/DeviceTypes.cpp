/*
 * Registers the audio, animation, camera and physics component types with the reflection layer,
 * one call per type. A further type of this kind needs its own line in the list and its header
 * among the includes.
 */
#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerDeviceTypes() {
  registerType<AudioSource>();
  registerType<Animator>();
  registerType<Camera>();
  registerType<Rigidbody>();
  registerType<Collider>();
  registerType<BoxCollider>();
  registerType<SphereCollider>();
  registerType<CapsuleCollider>();
  registerType<TriggerEvents>();
  registerType<CollisionEvents>();
}

}  // namespace esc
