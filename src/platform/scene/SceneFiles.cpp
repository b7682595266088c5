/*
 * Registers scene files: parses their text, checks the header fields and keeps one owned record
 * per file, to be found by name or build index. Reading from disk ends in the same path as text
 * already in memory, where all the checks are made before any older record is replaced. The
 * objects and templates in a file are not examined here. Error positions are found by searching
 * the kept text with a JSON pointer.
 */
#include "platform/scene/SceneFiles.h"

#include "platform/core/TextFile.h"
#include "platform/core/Suggest.h"
#include "platform/json/JsonLocate.h"
#include "platform/json/JsonPrint.h"

#include <algorithm>

namespace esc {

std::string SceneFile::where(std::string_view pointer) const {
  // An error may name a part the file leaves out (a missing field): its nearest enclosing part.
  for (;;) {
    if (const std::optional<TextPosition> at = locateJson(text, pointer)) {
      return path.string() + ":" + std::to_string(at->line) + ":" + std::to_string(at->column);
    }
    if (pointer.empty()) return path.string();
    // Cuts the last step: "/objects/2/name" becomes "/objects/2", and in the end the empty pointer
    // for the whole document. A pointer must be empty or start with '/', or the cutting would not
    // get there.
    pointer = pointer.substr(0, pointer.rfind('/'));
  }
}

Result<SceneFile*> SceneFiles::add(const std::filesystem::path& file, std::vector<std::string>* replaced) {
  const Result<std::string> text = readTextFile(file, kSceneFileLimits.maxBytes);
  if (!text) return Error{file.string() + ": cannot read the scene file: " + text.error()};
  return addText(file, *text, replaced);
}

Result<SceneFile*> SceneFiles::addText(const std::filesystem::path& file, std::string_view text,
                                       std::vector<std::string>* replaced) {
  auto scene = std::make_unique<SceneFile>();
  scene->path = file;
  scene->text = std::string(text);
  auto where = [&](std::string_view pointer) { return scene->where(pointer) + ": "; };
  std::size_t failedLine = 0;
  std::size_t failedColumn = 0;
  Result<Json> parsed = parseJsonSafely(text, kSceneFileLimits, &failedLine, &failedColumn);
  if (!parsed) {
    return Error{file.string() + ":" + std::to_string(failedLine) + ":" + std::to_string(failedColumn) +
                 ": not valid JSON: " + parsed.error()};
  }
  scene->document = std::move(parsed).value();
  const Json& doc = scene->document;
  if (!doc.is_object()) return Error{where("") + "a scene file is a JSON object"};
  if (!doc.contains("scene") || !doc["scene"].is_string() || doc["scene"].get<std::string>().empty()) {
    return Error{where("/scene") + "field \"scene\": expected the scene's name"};
  }
  if (doc.contains("buildIndex")) {
    const Json& index = doc["buildIndex"];
    if (!index.is_number_integer()) return Error{where("/buildIndex") + "field \"buildIndex\": expected a whole number"};
    // Unsigned and signed values are tested apart, because a huge unsigned number could turn
    // negative as int64. 3000000000 fails the first half, -2 the second. This also makes the later
    // cast to int lossless.
    if ((index.is_number_unsigned() && index.get<std::uint64_t>() > kMaxBuildIndex) ||
        (!index.is_number_unsigned() && index.get<std::int64_t>() < -1)) {
      return Error{where("/buildIndex") + "field \"buildIndex\": expected a whole number from -1 (not in the build) to " +
                   std::to_string(kMaxBuildIndex)};
    }
  }
  static const std::vector<std::string_view> keys = {"scene", "buildIndex", "objects", "templates", "mixers"};
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      return Error{where("/" + jsonPointerToken(key)) + "unknown field " + quotedForMessage(key) + didYouMean(key, keys)};
    }
  }
  scene->name = doc["scene"].get<std::string>();
  scene->buildIndex = doc.contains("buildIndex") ? static_cast<int>(doc["buildIndex"].get<std::int64_t>()) : -1;

  // One new file can replace two records, one with its name and another with its build index.
  // Index -1 does not count as a match, so many files may be outside the build. Coming after the
  // checks, this leaves the list alone when a file is refused.
  std::erase_if(files_, [&](const auto& f) {
    const bool sameName = f->name == scene->name;
    const bool sameIndex = scene->buildIndex >= 0 && f->buildIndex == scene->buildIndex;
    if (replaced && (sameName || sameIndex)) {
      replaced->push_back(file.string() + ": scene " + quotedForMessage(scene->name) + " replaces the registered scene " +
                          quotedForMessage(f->name) + " from " + f->path.string() +
                          (sameName ? " (same name)" : " (same build index " + std::to_string(f->buildIndex) + ")"));
    }
    return sameName || sameIndex;
  });
  files_.push_back(std::move(scene));
  // Records live on the heap, so this pointer stays good as files_ grows, until a later file
  // replaces the record.
  return files_.back().get();
}

SceneFile* SceneFiles::find(std::string_view name) const {
  for (const auto& f : files_) {
    if (f->name == name) return f.get();
  }
  return nullptr;
}

std::vector<std::string_view> SceneFiles::names() const {
  std::vector<std::string_view> all;
  for (const auto& f : files_) all.push_back(f->name);
  return all;
}

SceneFile* SceneFiles::find(int buildIndex) const {
  for (const auto& f : files_) {
    // Files with index -1 are not in the build, so asking for -1 must find none of them.
    if (f->buildIndex == buildIndex && buildIndex >= 0) return f.get();
  }
  return nullptr;
}

GameObject* SceneFiles::findTemplate(std::string_view name) const {
  for (const auto& f : files_) {
    // Files are searched in the order they were registered; if two have a template of this name,
    // the earlier one's is returned.
    if (auto it = f->templates.find(name); it != f->templates.end()) return it->second;
  }
  return nullptr;
}

}  // namespace esc
