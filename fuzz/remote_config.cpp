// The remote configuration as the kept copy in the data folder: read when a fetch answers from
// it, then every kind of key read from it.
#include "platform/core/Log.h"
#include "platform/core/TempFolder.h"
#include "platform/json/SafeJson.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/DataFolder.h"
#include "platform/web/WebClient.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace esc;
  // Both statics are made on the first input and kept for the whole process, and folder needs
  // folderPath made before it. The Log, WebClient and service below are new for each input.
  static const std::filesystem::path folderPath = makeTemporaryFolder("escapade-fuzz-config-");
  static DataFolder folder(folderPath);
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // fetchConfigs runs. Truncating keeps the tail of a longer earlier input out of a shorter one.
  std::ofstream(folderPath / "remote-config.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Log log;
  WebClient web(log);
  RemoteConfigService config(log, ServiceMode::Local, web, []() -> DataFolder& { return folder; });
  config.fetchConfigs({}, {});
  config.update();
  std::vector<std::string> keys = {"isPassedReview", "IsShowMoreGames", "JsonText"};
  // Parsed here only to learn the input's own key names. Input such as [1] adds none, and the
  // three fixed keys are still read.
  const Result<Json> parsed = parseJsonSafely(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed && parsed->is_object()) {
    for (const auto& item : parsed->items()) keys.push_back(item.key());
  }
  for (const std::string& key : keys) {
    config.getBool(key);
    config.getInt(key);
    config.getFloat(key);
    config.getString(key);
  }
  return 0;
}
