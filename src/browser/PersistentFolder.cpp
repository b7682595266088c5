/*
 * Keeps a folder in memory in step with the browser's IndexedDB through Emscripten's IDBFS, whose
 * syncs end later in the two exported functions. mount() reads the folder in and then runs the
 * callback it was given; after watch(), commits request writes, and two flags keep these from
 * overlapping.
 */
#include "browser/PersistentFolder.h"

#include "platform/host/Host.h"
#include "platform/store/PreferencesStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/SqliteDatabase.h"

#include <emscripten.h>

#include <utility>

namespace esc {

namespace {

std::function<void()>& whenRead() {
  static std::function<void()> ready;
  return ready;
}

bool writing = false;  // a write of the folder is in flight
bool writeAgain = false;  // saves came in during it

// clang-format off
EM_JS(void, mountIndexedFolder, (const char* pathText), {
  const path = UTF8ToString(pathText);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, error => {
    if (error) console.error("The saved games could not be read back: " + error);
    _escapadeFolderRead();
  });
});

EM_JS(void, writeIndexedFolder, (), {
  FS.syncfs(false, error => {
    if (error) console.error("The saved games could not be written: " + error);
    _escapadeFolderWritten();
  });
});
// clang-format on

void startWrite() {
  writing = true;
  // Cleared before the sync starts, so commits during it can set it again: three of them lead to
  // one further write, not three.
  writeAgain = false;
  writeIndexedFolder();
}

void requestWrite() {
  if (writing) {
    writeAgain = true;
  } else {
    startWrite();
  }
}

}  // namespace

void PersistentFolder::mount(std::function<void()> ready) {
  whenRead() = std::move(ready);
  mountIndexedFolder(path);
}

void PersistentFolder::watch(Host& host) {
  host.saves().database().setAfterCommit(requestWrite);
  host.prefs().database().setAfterCommit(requestWrite);
}

}  // namespace esc

extern "C" EMSCRIPTEN_KEEPALIVE void escapadeFolderRead() {
  // The callback is taken out before it runs, so it runs once per mount.
  if (auto ready = std::exchange(esc::whenRead(), {})) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void escapadeFolderWritten() {
  // Reached after a failed write too, so an error does not block later ones.
  esc::writing = false;
  if (esc::writeAgain) esc::startWrite();
}
