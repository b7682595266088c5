#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace esc {

template <class T>
class Declaration;

// Opens a scene by name at the end of the frame, for buttons and scene events that lead to a
// scene of their own.
class SceneOpener : public Component {
public:
  static constexpr std::string_view typeName = "SceneOpener";
  static void declare(Declaration<SceneOpener>& d);

  // An unknown name is logged as an error and loads nothing.
  void LoadScene(std::string sceneName);
};

}  // namespace esc
