#pragma once

#include "platform/core/Result.h"

#include <string>
#include <vector>

namespace esc {

class Assets;
class Engine;
class GameObject;
struct SceneFile;

// Builds a scene file's objects detached from every scene, with every field set and every
// reference resolved, and its templates on first use; the roots. On any error nothing of the
// file stays and the error text names the file, the object path and the field.
Result<std::vector<GameObject*>> buildScene(Engine& engine, SceneFile& file);

// Builds the file as a load would and throws the objects away: a full check of the file.
Status checkScene(Engine& engine, SceneFile& file);

// A line for each "clip:Name" in the file that names no clip the assets know of (none when the
// assets know of no clips): the file still loads, as a missing sound is no reason to stop.
std::vector<std::string> unknownClipNames(const SceneFile& file, const Assets& assets);

}  // namespace esc
