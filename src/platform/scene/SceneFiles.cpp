#include "platform/scene/SceneFiles.h"

#include "platform/core/TextFile.h"
#include "platform/json/JsonPrint.h"

namespace esc {

Result<SceneFile*> SceneFiles::add(const std::filesystem::path& file) {
  const Result<std::string> text = readTextFile(file, kSceneFileLimits.maxBytes);
  if (!text) return Error{file.string() + ": cannot read the scene file: " + text.error()};
  return addText(file, *text);
}

Result<SceneFile*> SceneFiles::addText(const std::filesystem::path& file, std::string_view text) {
  const std::string where = file.string();
  auto scene = std::make_unique<SceneFile>();
  scene->path = file;
  std::size_t failedLine = 0;
  Result<Json> parsed = parseJsonSafely(text, kSceneFileLimits, &failedLine);
  if (!parsed) return Error{where + ":" + std::to_string(failedLine) + ": not valid JSON: " + parsed.error()};
  scene->document = std::move(parsed).value();
  const Json& doc = scene->document;
  if (!doc.is_object()) return Error{where + ": a scene file is a JSON object"};
  if (!doc.contains("scene") || !doc["scene"].is_string() || doc["scene"].get<std::string>().empty()) {
    return Error{where + ": field \"scene\": expected the scene's name"};
  }
  if (doc.contains("buildIndex")) {
    const Json& index = doc["buildIndex"];
    if (!index.is_number_integer()) return Error{where + ": field \"buildIndex\": expected a whole number"};
    if ((index.is_number_unsigned() && index.get<std::uint64_t>() > kMaxBuildIndex) ||
        (!index.is_number_unsigned() && index.get<std::int64_t>() < -1)) {
      return Error{where + ": field \"buildIndex\": expected a whole number from -1 (not in the build) to " +
                   std::to_string(kMaxBuildIndex)};
    }
  }
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    if (key != "scene" && key != "buildIndex" && key != "objects" && key != "templates" && key != "mixers") {
      return Error{where + ": unknown field " + quotedForMessage(key)};
    }
  }
  scene->name = doc["scene"].get<std::string>();
  scene->buildIndex = doc.contains("buildIndex") ? static_cast<int>(doc["buildIndex"].get<std::int64_t>()) : -1;

  std::erase_if(files_, [&](const auto& f) {
    return f->name == scene->name || (scene->buildIndex >= 0 && f->buildIndex == scene->buildIndex);
  });
  files_.push_back(std::move(scene));
  return files_.back().get();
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
