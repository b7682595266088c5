/*
 * Registers one operation, "LoadScene", and passes the scene name it is given to the engine.
 */
#include "platform/scene/SceneOpener.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"

namespace esc {

void SceneOpener::declare(Declaration<SceneOpener>& d) { d.op("LoadScene", &SceneOpener::LoadScene); }

void SceneOpener::LoadScene(std::string sceneName) { engine().loadScene(sceneName); }

}  // namespace esc
