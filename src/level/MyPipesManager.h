#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace esc {

template <class T>
class Declaration;

// Hands out pipes one at a time from a pile of five; a dropped pipe stands where the marker
// that rides with the player was put down.
class MyPipesManager : public Component {
public:
  static constexpr std::string_view typeName = "MyPipesManager";
  static void declare(Declaration<MyPipesManager>& d);

  void ResetPipesSystem();
  void TakeOnePipes();
  void DropPipe();

  std::vector<Ref<GameObject>> rgPipes;
  Ref<GameObject> pipeHolderReference;
  Ref<GameObject> dubuggerRef;
  Ref<GameObject> playerParent;
  Ref<GameObject> roomParent;
  std::vector<Ref<GameObject>> fixedPipes;
  Ref<GameObject> dropButton;
  int remainPipes = 5;
  Ref<GameObject> pipesEventTrigger;
  bool isHoldingPipe = false;

private:
  // The marker joins `parent` where it stands, then goes to `place` when that is set.
  void carryMarker(const Ref<GameObject>& parent, const Ref<GameObject>& place);
  // The entry `index` of `pipes`, or nullptr with a log line when the array is too short.
  GameObject* pipeAt(const std::vector<Ref<GameObject>>& pipes, int index, const char* arrayName);
};

}  // namespace esc
