#pragma once

#include <string>
#include <vector>

namespace esc {

class Engine;
class GameObject;
struct SceneFile;

// Builds a scene file's objects detached from every scene, with every field set and every
// reference resolved, and its templates on first use. On any error nothing of the file stays
// and the error text names the file, the object path and the field.
std::string buildScene(Engine& engine, SceneFile& file, std::vector<GameObject*>& roots);

// Builds the file as a load would and throws the objects away: a full check of the file.
std::string checkScene(Engine& engine, SceneFile& file);

}  // namespace esc
