/*
 * Handles the untyped half of the list conversion: finding the "Items" array in a text, and
 * wrapping an array into such a document. The header's templates convert between its elements and
 * records.
 */
#include "services/JsonHelper.h"

#include "platform/json/SafeJson.h"

namespace esc {

std::optional<Json> JsonHelper::itemsOf(std::string_view json, Log& log) {
  Result<Json> parsed = parseJsonSafely(json);
  if (!parsed) {
    log.info("JsonHelper: the document cannot be read: " + parsed.error());
    return std::nullopt;
  }
  if (!parsed->is_object()) {
    log.info("JsonHelper: the document is not a JSON object");
    return std::nullopt;
  }
  auto items = parsed->find("Items");
  if (items == parsed->end()) {
    log.info("JsonHelper: the document has no \"Items\"");
    return std::nullopt;
  }
  if (!items->is_array()) {
    log.info("JsonHelper: \"Items\" is not an array");
    return std::nullopt;
  }
  // The parsed document is local and ends here, so its array is moved out, not copied.
  return std::move(*items);
}

std::string JsonHelper::write(const Json& items, bool prettyPrint) {
  // The inner braces form a name and value pair, which makes this an object, not an array.
  const Json document = {{"Items", items}};
  // Text that is not valid UTF-8 is written with replacement characters rather than throwing.
  return document.dump(prettyPrint ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace esc
