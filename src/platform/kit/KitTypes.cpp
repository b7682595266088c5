/*
 * Gathers the registration of the kit's components in one function. A component added to the kit
 * needs its header included and its own registerType line here; its fields and operations are
 * described by its own declare().
 */
#include "platform/PlatformTypes.h"

#include "platform/kit/Conveyor.h"
#include "platform/kit/DelayedEvents.h"
#include "platform/kit/FirstPersonCamera.h"
#include "platform/kit/Hazard.h"
#include "platform/kit/HeadBob.h"
#include "platform/kit/MeleeAI.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PostEffect.h"
#include "platform/kit/Teleporter.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void registerKitTypes() {
  registerType<FirstPersonCamera>();
  registerType<Teleporter>();
  registerType<DelayedEvents>();
  registerType<PlayerController>();
  registerType<MeleeAI>();
  registerType<PostEffect>();
  registerType<Hazard>();
  registerType<Conveyor>();
  registerType<HeadBob>();
}

}  // namespace esc
