#include "platform/scene/SceneFiles.h"

#include "platform/core/TextFile.h"
#include "platform/json/JsonPrint.h"

#include <limits>

namespace esc {

std::string SceneFiles::add(const std::filesystem::path& file, SceneFile** added) {
  const std::string where = file.string();
  const TextFile read = readTextFile(file, kSceneFileLimits.maxBytes);
  if (!read.ok()) return where + ": cannot read the scene file: " + read.error;
  return addText(file, read.text, added);
}

std::string SceneFiles::addText(const std::filesystem::path& file, std::string_view text, SceneFile** added) {
  const std::string where = file.string();
  auto scene = std::make_unique<SceneFile>();
  scene->path = file;
  ParsedJson parsed = parseJsonSafely(text, kSceneFileLimits);
  if (!parsed.ok()) return where + ":" + std::to_string(parsed.line) + ": not valid JSON: " + parsed.error;
  scene->document = std::move(parsed.value);
  const Json& doc = scene->document;
  if (!doc.is_object()) return where + ": a scene file is a JSON object";
  if (!doc.contains("scene") || !doc["scene"].is_string() || doc["scene"].get<std::string>().empty()) {
    return where + ": field \"scene\": expected the scene's name";
  }
  if (doc.contains("buildIndex")) {
    const Json& index = doc["buildIndex"];
    if (!index.is_number_integer()) return where + ": field \"buildIndex\": expected a whole number";
    if ((index.is_number_unsigned() && index.get<std::uint64_t>() > kMaxBuildIndex) ||
        (!index.is_number_unsigned() && index.get<std::int64_t>() < -1)) {
      return where + ": field \"buildIndex\": expected a whole number from -1 (not in the build) to " +
             std::to_string(kMaxBuildIndex);
    }
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "scene" && key != "buildIndex" && key != "objects" && key != "templates" && key != "mixers") {
      return where + ": unknown field " + quotedForMessage(key);
    }
  }
  scene->name = doc["scene"].get<std::string>();
  scene->buildIndex = doc.contains("buildIndex") ? static_cast<int>(doc["buildIndex"].get<std::int64_t>()) : -1;

  std::erase_if(files_, [&](const auto& f) {
    return f->name == scene->name || (scene->buildIndex >= 0 && f->buildIndex == scene->buildIndex);
  });
  files_.push_back(std::move(scene));
  if (added) *added = files_.back().get();
  return {};
}

SceneFile* SceneFiles::find(std::string_view name) const {
  for (const auto& f : files_) {
    if (f->name == name) return f.get();
  }
  return nullptr;
}

SceneFile* SceneFiles::find(int buildIndex) const {
  for (const auto& f : files_) {
    if (f->buildIndex == buildIndex && buildIndex >= 0) return f.get();
  }
  return nullptr;
}

GameObject* SceneFiles::findTemplate(std::string_view name) const {
  for (const auto& f : files_) {
    if (auto it = f->templates.find(name); it != f->templates.end()) return it->second;
  }
  return nullptr;
}

}  // namespace esc
