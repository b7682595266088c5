/*
 * Schedules the destruction of its own object once, on awake, with the life set at that moment.
 */
#include "level/MyBulletManager.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void MyBulletManager::declare(Declaration<MyBulletManager>& d) { d.field("life", &MyBulletManager::life); }

void MyBulletManager::awake() { engine().destroy(gameObject(), life); }

}  // namespace esc
