#pragma once

#include "level/Door.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// A key that unlocks a pair of doors while the player holds it.
class MyTeacherSchoolManager : public Component {
public:
  static constexpr std::string_view typeName = "MyTeacherSchoolManager";
  static void declare(Declaration<MyTeacherSchoolManager>& d);

  void HasKey();
  void LostKey();

  Ref<GameObject> key;
  Ref<GameObject> keyIcon;
  Ref<GameObject> lockSystem;
  Ref<Door> doorRight;
  Ref<Door> doorLeft;

private:
  void setDoorsAutoOpen(bool on);
};

}  // namespace esc
