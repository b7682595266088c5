#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace esc {

template <class T>
class Declaration;

// The door of room 4, which opens on the second request and plays its sound on every one after.
class MyMrGrumboManager : public Component {
public:
  static constexpr std::string_view typeName = "MyMrGrumboManager";
  static void declare(Declaration<MyMrGrumboManager>& d);

  void OpenDoorRoom4();

  Ref<GameObject> doorRoom4Close;
  Ref<GameObject> doorRoom4Open;
  int isDoorRoom4open = 0;
  Ref<AudioSource> sfxAS;
  std::vector<AudioClip> audioClips;
  int openDoorSFXid = 0;
};

}  // namespace esc
