#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/Record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esc {

// Reads and writes a list of plain records wrapped in an object: {"Items": [...]}.
//
// FromJson reads text from outside, so it is lenient and never throws: a document that cannot
// be read gives an empty list with one log line. An element that is not an object stays in the
// list as a default record, so positions in the list stay the positions in "Items"; a member of
// the wrong type keeps the field's default. Both are logged. Missing members keep their
// default silently and extra members are ignored.
class JsonHelper {
public:
  template <DeclaredRecord T>
  static std::vector<T> FromJson(std::string_view json, Log& log);

  // Indented by four spaces when `prettyPrint` is set.
  template <DeclaredRecord T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false);

private:
  // Plain records from outside hold values only: a reference in them names nothing.
  class ValuesOnly : public ResolveContext {
  public:
    GameObject* findObject(std::string_view) override { return nullptr; }
    GameObject* findTemplate(std::string_view) override { return nullptr; }
    Assets& assets() override { return assets_; }

  private:
    Assets assets_;
  };

  // The "Items" array of the document, or nullopt after logging why there is none.
  static std::optional<Json> itemsOf(std::string_view json, Log& log);
  static std::string write(const Json& items, bool prettyPrint);
};

template <DeclaredRecord T>
std::vector<T> JsonHelper::FromJson(std::string_view json, Log& log) {
  std::vector<T> records;
  std::optional<Json> items = itemsOf(json, log);
  if (!items) return records;
  ValuesOnly context;
  records.reserve(items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Json& element = (*items)[i];
    T& record = records.emplace_back();
    const std::string where = "JsonHelper: Items[" + std::to_string(i) + "]";
    if (!element.is_object()) {
      log.info(where + " is not an object; it is read as an empty record");
      continue;
    }
    for (const auto& field : Record<T>::get().fields()) {
      auto member = element.find(field.name);
      if (member == element.end()) continue;
      // A failed read may have filled part of a nested value: only a whole success is kept.
      T trial = record;
      if (Status status = field.read(*member, trial, context); !status) {
        log.info(where + "." + field.name + ": " + status.error() + "; the default is kept");
        continue;
      }
      record = std::move(trial);
    }
  }
  return records;
}

template <DeclaredRecord T>
std::string JsonHelper::ToJson(const std::vector<T>& array, bool prettyPrint) {
  return write(Codec<std::vector<T>>::write(array), prettyPrint);
}

}  // namespace esc
