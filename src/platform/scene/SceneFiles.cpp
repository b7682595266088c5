#include "platform/scene/SceneFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace esc {

namespace {

std::size_t lineOf(const std::string& text, std::size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

}  // namespace

Result<SceneFile*> SceneFiles::add(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{where + ": cannot read the scene file"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  auto scene = std::make_unique<SceneFile>();
  scene->path = file;
  try {
    scene->document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return Error{where + ":" + std::to_string(lineOf(text, error.byte)) + ": not valid JSON: " + error.what()};
  }
  const Json& doc = scene->document;
  if (!doc.is_object()) return Error{where + ": a scene file is a JSON object"};
  if (!doc.contains("scene") || !doc["scene"].is_string() || doc["scene"].get<std::string>().empty()) {
    return Error{where + ": field \"scene\": expected the scene's name"};
  }
  if (doc.contains("buildIndex") && !doc["buildIndex"].is_number_integer()) {
    return Error{where + ": field \"buildIndex\": expected a whole number"};
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "scene" && key != "buildIndex" && key != "objects" && key != "templates" && key != "mixers") {
      return Error{where + ": unknown field \"" + key + "\""};
    }
  }
  scene->name = doc["scene"].get<std::string>();
  scene->buildIndex = doc.value("buildIndex", -1);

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
