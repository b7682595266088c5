/*
 * Puts the collider into its engine's physics world on enable and takes it out on disable; both
 * calls may create that world.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void Collider::declare(Declaration<Collider>& d) { declareColliderFields(d); }

void Collider::onEnable() { PhysicsWorld::of(engine()).add(*this); }

void Collider::onDisable() { PhysicsWorld::of(engine()).remove(*this); }

}  // namespace esc
