/*
 * Registers a SQLite file layer that hands operations on to the system's one unless a fault switch
 * or a power loss says otherwise. vfsOpen wraps the system layer's file in a FaultFile, and
 * kMethods sends SQLite's later calls on it through the wrappers here. While writes are tracked,
 * fileWrite and fileTruncate first save the bytes they are about to destroy in a record shared by
 * path, and a successful fileSync empties it. losePower() plays those records backwards into the
 * files; after that, writes, syncs and removals report success and do nothing.
 */
#include "FaultVfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace esc::store_test {

namespace {

// SQLite allocates szOsFile bytes and knows them only as a sqlite3_file, so `base` must stay the
// first member for fileOf()'s cast to hold. The record belongs to the FaultVfs, which keeps it as
// long as it lives, so the pointer stays good even after the file is removed.
struct FaultFile {
  sqlite3_file base;
  FaultVfs* faults;
  FaultVfs::Unsynced* unsynced;  // null for files without a name
  sqlite3_file* real;            // the system layer's file, allocated right after this one
};

FaultVfs& faultsOf(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }
FaultFile& fileOf(sqlite3_file* file) { return *reinterpret_cast<FaultFile*>(file); }
sqlite3_file* realOf(sqlite3_file* file) { return fileOf(file).real; }

int fileClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
// Remembers what [offset, end) holds now, so that a power loss can put it back.
void rememberBefore(sqlite3_file* file, sqlite3_int64 offset, sqlite3_int64 end) {
  FaultFile& wrapper = fileOf(file);
  if (!wrapper.faults->tracking() || !wrapper.unsynced) return;
  sqlite3_int64 size = 0;
  realOf(file)->pMethods->xFileSize(realOf(file), &size);
  // Bytes past the end have no earlier content; losePower() undoes growth by cutting the file
  // back. In a file of 4096 bytes, a write of 200 at 4000 remembers 96 bytes, and one at 4096
  // remembers none.
  if (end > size) end = size;
  std::vector<char> before(offset < end ? static_cast<std::size_t>(end - offset) : 0);
  if (!before.empty())
    realOf(file)->pMethods->xRead(realOf(file), before.data(), static_cast<int>(before.size()), offset);
  std::lock_guard lock(wrapper.faults->mutex());
  wrapper.unsynced->undo.emplace_back(offset, std::move(before));
}

// The dead disk is asked about first, so it swallows writes with SQLITE_OK even while diskFull is
// set. The old bytes must be saved before xWrite replaces them.
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (fileOf(file).faults->dead()) return SQLITE_OK;
  if (fileOf(file).faults->diskFull) return SQLITE_FULL;
  rememberBefore(file, offset, offset + amount);
  return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (fileOf(file).faults->dead()) return SQLITE_OK;
  // INT64_MAX is clipped to the file's size, so the whole tail about to be cut off is remembered.
  rememberBefore(file, size, INT64_MAX);
  return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
  FaultFile& wrapper = fileOf(file);
  if (wrapper.faults->dead()) return SQLITE_OK;
  const int rc = realOf(file)->pMethods->xSync(realOf(file), flags);
  // Only a sync that succeeded makes the present content the state to go back to; after a failed
  // one the undo entries must stay.
  if (rc == SQLITE_OK && wrapper.unsynced) {
    sqlite3_int64 size = 0;
    realOf(file)->pMethods->xFileSize(realOf(file), &size);
    std::lock_guard lock(wrapper.faults->mutex());
    wrapper.unsynced->undo.clear();
    wrapper.unsynced->syncedSize = size;
  }
  return rc;
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int fileLock(sqlite3_file* file, int level) {
  // Even a shared lock is refused, so new readers are turned away too. fileUnlock has no such
  // check, so locks taken earlier can still be let go.
  if (fileOf(file).faults->locksTaken && level > SQLITE_LOCK_NONE) return SQLITE_BUSY;
  return realOf(file)->pMethods->xLock(realOf(file), level);
}
int fileUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }
int fileCheckReservedLock(sqlite3_file* file, int* result) {
  if (fileOf(file).faults->locksTaken) {
    *result = 1;
    return SQLITE_OK;
  }
  return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) {
  return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}
// Slot 0 is the WAL write lock. An unlock request does not carry SQLITE_SHM_LOCK and passes, so a
// connection that got the lock before the fault can give it up.
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  // Only the write lock: readers' marks stay free, as they do beside a real writer.
  if (fileOf(file).faults->locksTaken && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE) && offset == 0)
    return SQLITE_BUSY;
  return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
// SQLITE_OK with a null page tells SQLite there is no mapping to use, and it falls back to xRead.
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
  // No memory-mapped reads: every read comes through fileRead.
  (void)file, (void)offset, (void)amount;
  *pages = nullptr;
  return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
  (void)file, (void)offset, (void)pages;
  return SQLITE_OK;
}

// Version 3 promises SQLite the shared-memory and fetch members, so they must be filled in. The
// entries go by position, in the order sqlite3_io_methods declares them.
const sqlite3_io_methods kMethods = {
    3,           fileClose,         fileRead,       fileWrite,      fileTruncate,  fileSync,
    fileSize,    fileLock,          fileUnlock,     fileCheckReservedLock,        fileControl,
    fileSectorSize, fileDeviceCharacteristics,       fileShmMap,     fileShmLock,   fileShmBarrier,
    fileShmUnmap, fileFetch,        fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultVfs& faults = faultsOf(vfs);
  FaultFile& wrapper = fileOf(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the system
  // layer's file has methods to forward to.
  wrapper.base.pMethods = nullptr;
  wrapper.faults = &faults;
  wrapper.unsynced = nullptr;
  wrapper.real = reinterpret_cast<sqlite3_file*>(&wrapper + 1);
  // Looked up before xOpen, which may create the file. A file without a name counts as not
  // existing, so readOnlyFolder also refuses temporary files.
  const bool exists = name && ::access(name, F_OK) == 0;
  if (faults.readOnlyFolder && (flags & SQLITE_OPEN_CREATE) && !exists) return SQLITE_CANTOPEN;
  // Journal and WAL files keep the flags they came with. Read-only excludes the other two flags,
  // so both are cleared first.
  if (faults.readOnlyFiles && (flags & SQLITE_OPEN_MAIN_DB))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  sqlite3_vfs* real = faults.real();
  const int rc = real->xOpen(real, name, wrapper.real, flags, outFlags);
  // Goes by pMethods rather than rc: if the system layer set it on a failed open, SQLite must
  // still reach its xClose through the wrapper.
  if (wrapper.real->pMethods) {
    wrapper.base.pMethods = &kMethods;
    sqlite3_int64 size = 0;
    wrapper.real->pMethods->xFileSize(wrapper.real, &size);
    if (name) wrapper.unsynced = faults.unsyncedOf(name, size, !exists);
  }
  return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  if (faultsOf(vfs).dead()) return SQLITE_OK;
  if (faultsOf(vfs).readOnlyFolder) return SQLITE_IOERR_DELETE;
  const int rc = faultsOf(vfs).real()->xDelete(faultsOf(vfs).real(), name, syncDir);
  // Starting the record over keeps old bytes out of a file made later under the same name; a
  // failed removal leaves the record as it was.
  if (rc == SQLITE_OK) faultsOf(vfs).unsyncedOf(name, 0, true);  // a removal is not undone
  return rc;
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  return faultsOf(vfs).real()->xAccess(faultsOf(vfs).real(), name, flags, result);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return faultsOf(vfs).real()->xFullPathname(faultsOf(vfs).real(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return faultsOf(vfs).real()->xDlOpen(faultsOf(vfs).real(), name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { faultsOf(vfs).real()->xDlError(faultsOf(vfs).real(), size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return faultsOf(vfs).real()->xDlSym(faultsOf(vfs).real(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { faultsOf(vfs).real()->xDlClose(faultsOf(vfs).real(), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
  return faultsOf(vfs).real()->xRandomness(faultsOf(vfs).real(), size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int microseconds) { return faultsOf(vfs).real()->xSleep(faultsOf(vfs).real(), microseconds); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* now) { return faultsOf(vfs).real()->xCurrentTime(faultsOf(vfs).real(), now); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return faultsOf(vfs).real()->xGetLastError(faultsOf(vfs).real(), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
  return faultsOf(vfs).real()->xCurrentTimeInt64(faultsOf(vfs).real(), now);
}

}  // namespace

// The system layer is looked up before this one becomes the default, or the lookup would find this
// object itself. SQLite keeps the address of vfs_, so the object must outlive the connections that
// use it.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
  vfs_.iVersion = 2;
  // Room for the wrapper and, right behind it, the system layer's own file, where vfsOpen places
  // it.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "escapade-faults";
  vfs_.pAppData = this;
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  vfs_.xDlOpen = vfsDlOpen;
  vfs_.xDlError = vfsDlError;
  vfs_.xDlSym = vfsDlSym;
  vfs_.xDlClose = vfsDlClose;
  vfs_.xRandomness = vfsRandomness;
  vfs_.xSleep = vfsSleep;
  vfs_.xCurrentTime = vfsCurrentTime;
  vfs_.xGetLastError = vfsGetLastError;
  vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) std::abort();
}

FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

// Connections to one path share one record. For a known path that is not fresh, `size` is ignored,
// since the present length may include writes not yet synced.
FaultVfs::Unsynced* FaultVfs::unsyncedOf(const char* path, std::int64_t size, bool fresh) {
  std::lock_guard lock(mutex_);
  auto& entry = unsynced_[path];
  if (!entry) {
    entry = std::make_unique<Unsynced>();
    entry->syncedSize = size;  // what was there before counts as on the disk
  } else if (fresh) {
    entry->syncedSize = 0;
    entry->undo.clear();
  }
  return entry.get();
}

void FaultVfs::losePower() {
  std::lock_guard lock(mutex_);
  dead_ = true;
  for (auto& [path, unsynced] : unsynced_) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;  // removed before the power went: a removal is not undone
    // Newest first, so that the oldest bytes win: if synced A was overwritten by B and then by C,
    // the list holds A, B, and A is put back last.
    for (auto it = unsynced->undo.rbegin(); it != unsynced->undo.rend(); ++it)
      if (!it->second.empty() && ::pwrite(fd, it->second.data(), it->second.size(), it->first) < 0) std::abort();
    // Cuts off growth since the last sync. A file that shrank has its tail back by now: synced at
    // 8192 and cut to 4096, its entry at offset 4096 restored the other 4096 bytes.
    if (::ftruncate(fd, unsynced->syncedSize) != 0) std::abort();
    ::close(fd);
    unsynced->undo.clear();
  }
}

}  // namespace esc::store_test
