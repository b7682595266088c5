#pragma once

#include <cstdint>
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

  // After each frame: a store that committed since the last call has the folder written out.
  // One write at a time; saves that come in during one are written by the next.
  void afterFrame(Host& host);

private:
  std::uint64_t committed_ = 0;  // the stores' commits written out, or being written
};

}  // namespace esc
