#pragma once

#include <functional>

namespace esc {

class Host;

// The browser game's data folder (saves, preferences, cached icons): a folder kept in the
// page's IndexedDB. It is read back before the game starts and written out after each commit of
// the stores, so nothing saved is lost on a reload or when the browser ends.
class PersistentFolder {
public:
  static constexpr const char* path = "/data";

  // Mounts the folder and reads it back; `ready` runs once that is done. A failure is an
  // error line on the console, and the game starts on what could be read.
  static void mount(std::function<void()> ready);

  // Each commit of the host's stores has the folder written out. One write at a time; what
  // is committed during one is written by the next.
  static void watch(Host& host);
};

}  // namespace esc
