/*
 * Switches a pair of doors between opening by themselves and being locked, as a key is gained or
 * lost. Both operations set the icon, the lock object and the doors outright, with no stored
 * state, so repeating one changes nothing further.
 */
#include "level/MyTeacherSchoolManager.h"

#include "level/LevelHelpers.h"
#include "platform/reflect/Declaration.h"

namespace esc {

void MyTeacherSchoolManager::declare(Declaration<MyTeacherSchoolManager>& d) {
  d.field("key", &MyTeacherSchoolManager::key)
      .field("keyIcon", &MyTeacherSchoolManager::keyIcon)
      .field("lockSystem", &MyTeacherSchoolManager::lockSystem)
      .field("doorRight", &MyTeacherSchoolManager::doorRight)
      .field("doorLeft", &MyTeacherSchoolManager::doorLeft)
      .op("HasKey", &MyTeacherSchoolManager::HasKey)
      .op("LostKey", &MyTeacherSchoolManager::LostKey);
}

// Leaves the key object alone; only LostKey switches it, and only on.
void MyTeacherSchoolManager::HasKey() {
  level::setActive(keyIcon, true);
  level::setActive(lockSystem, false);
  setDoorsAutoOpen(true);
}

void MyTeacherSchoolManager::LostKey() {
  level::setActive(keyIcon, false);
  level::setActive(key, true);
  level::setActive(lockSystem, true);
  setDoorsAutoOpen(false);
}

// Each door is checked separately, so one may be left unset.
void MyTeacherSchoolManager::setDoorsAutoOpen(bool on) {
  if (doorLeft) doorLeft->autoOpen = on;
  if (doorRight) doorRight->autoOpen = on;
}

}  // namespace esc
