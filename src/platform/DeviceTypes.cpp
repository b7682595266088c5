#include "platform/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerDeviceTypes() {
  typeInfo<AudioSource>();
  typeInfo<Animator>();
  typeInfo<Camera>();
  typeInfo<Rigidbody>();
  typeInfo<Collider>();
  typeInfo<BoxCollider>();
  typeInfo<SphereCollider>();
  typeInfo<CapsuleCollider>();
}

}  // namespace esc
