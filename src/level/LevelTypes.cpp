/*
 * Registers the level component types with the reflection layer, one registerType() call for each,
 * and keeps no state of its own.
 */
#include "level/LevelTypes.h"

#include "level/Door.h"
#include "level/HomingProjectile.h"
#include "level/MyAddForce.h"
#include "level/MyBabyDayCareManager.h"
#include "level/MyBazookaManager.h"
#include "level/MyBigCircleManager.h"
#include "level/MyBulletManager.h"
#include "level/MyGunFireController.h"
#include "level/MyMrGrumboManager.h"
#include "level/MyPipesManager.h"
#include "level/MyPoliceChangeTransfor.h"
#include "level/MyRotateObject.h"
#include "level/MySetPlayerParent.h"
#include "level/MyTakePlankManager.h"
#include "level/MyTeacherSchoolManager.h"
#include "level/ProjectilesThrower.h"
#include "platform/reflect/Declaration.h"

namespace esc {

// A new level component needs its header included above and its own line here. The calls pass
// nothing to one another, and the list is kept in alphabetical order, which makes a forgotten or
// doubled type easy to spot when it is compared with the includes.
void registerLevelTypes() {
  registerType<Door>();
  registerType<HomingProjectile>();
  registerType<MyAddForce>();
  registerType<MyBabyDayCareManager>();
  registerType<MyBazookaManager>();
  registerType<MyBigCircleManager>();
  registerType<MyBulletManager>();
  registerType<MyGunFireController>();
  registerType<MyMrGrumboManager>();
  registerType<MyPipesManager>();
  registerType<MyPoliceChangeTransfor>();
  registerType<MyRotateObject>();
  registerType<MySetPlayerParent>();
  registerType<MyTakePlankManager>();
  registerType<MyTeacherSchoolManager>();
  registerType<ProjectilesThrower>();
}

}  // namespace esc
