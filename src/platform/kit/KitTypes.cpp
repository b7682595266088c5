#include "platform/PlatformTypes.h"

#include "platform/kit/DelayedEvents.h"
#include "platform/kit/FirstPersonCamera.h"
#include "platform/kit/MeleeAI.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PostEffect.h"
#include "platform/kit/Teleporter.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerKitTypes() {
  typeInfo<FirstPersonCamera>();
  typeInfo<Teleporter>();
  typeInfo<DelayedEvents>();
  typeInfo<PlayerController>();
  typeInfo<MeleeAI>();
  typeInfo<PostEffect>();
}

}  // namespace esc
