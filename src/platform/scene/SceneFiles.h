#pragma once

#include "platform/core/Result.h"
#include "platform/json/SafeJson.h"
#include "platform/reflect/Json.h"

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

class GameObject;

// A scene file is at most 8 MiB and 256 levels deep (values included); objects nest through
// "children" at most kMaxObjectDepth levels. Build indices run from -1 (not in the build) to kMaxBuildIndex.
inline constexpr JsonLimits kSceneFileLimits{8u << 20, 256};
inline constexpr int kMaxObjectDepth = 100;
inline constexpr unsigned kMaxBuildIndex = std::numeric_limits<int>::max();

// A scene file as registered: its header, its parsed document and, once first loaded, its
// object templates (kept for the engine's life, since copies and surviving objects refer to them).
struct SceneFile {
  std::string name;
  int buildIndex = -1;
  std::filesystem::path path;
  std::string text;  // as read, so that errors found after parsing can name a line and column
  Json document;
  std::map<std::string, GameObject*, std::less<>> templates;
  bool templatesBuilt = false;

  // "FILE:LINE:COLUMN" of the value at the JSON pointer, or of the deepest part of it the file holds.
  std::string where(std::string_view pointer) const;
};

// The scenes the engine can load, by name and by build index.
class SceneFiles {
public:
  // Reads a scene file's JSON and header; an error names the file, line and column.
  // A file with the name or build index of one already registered replaces it; `replaced`
  // (when given) gets a line for each file replaced so.
  Result<SceneFile*> add(const std::filesystem::path& file, std::vector<std::string>* replaced = nullptr);
  // The same for a file's text already read.
  Result<SceneFile*> addText(const std::filesystem::path& file, std::string_view text,
                             std::vector<std::string>* replaced = nullptr);
  SceneFile* find(std::string_view name) const;
  // The names of the registered scenes, in the order they were registered.
  std::vector<std::string_view> names() const;
  SceneFile* find(int buildIndex) const;
  // A template of any file whose templates are built.
  GameObject* findTemplate(std::string_view name) const;

private:
  std::vector<std::unique_ptr<SceneFile>> files_;
};

}  // namespace esc
