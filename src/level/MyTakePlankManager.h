#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace esc {

template <class T>
class Declaration;

// Lets the player carry any one of a set of planks and put it down where the marker that
// rides with the player was left.
class MyTakePlankManager : public Component {
public:
  static constexpr std::string_view typeName = "MyTakePlankManager";
  static void declare(Declaration<MyTakePlankManager>& d);

  void TakePlank(int index);
  void DropPlank();
  void ResetPlnks();

  Ref<GameObject> tokenPlankRefrence;
  Ref<GameObject> dropButton;
  Ref<Transform> playerParentTransform;
  Ref<Transform> plankParent;
  Ref<GameObject> dubuggerRef;
  Ref<Transform> dubuggerRefTransform;
  std::vector<Ref<Transform>> plankInitialTransforms;
  std::vector<Ref<GameObject>> allPlanks;
  Ref<GameObject> redButton;
  Ref<GameObject> greenButton;
  bool isTakingPlank = false;
  int plankIndex = 0;

private:
  bool isPlankIndex(int index) const;
};

}  // namespace esc
