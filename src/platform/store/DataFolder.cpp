/*
 * Reads and writes whole files in one flat directory through POSIX descriptors. Lookups, reads and
 * writes first pass their name to isValidName(), so a refused one never reaches the disk. A write
 * fills a fresh temporary file and renames it into place; the constructor sweeps away leftovers by
 * their prefix.
 */
#include "platform/store/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace esc {

namespace {

// write() may take fewer bytes than asked, so the loop advances by what was taken: if 60 of 100
// bytes go out, the next pass sends 40. EINTR means nothing was written and the call is repeated;
// size 0 succeeds without a call.
bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool syncDirectory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
  // Remove temporary files a crashed write may have left behind.
  for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kTempPrefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

bool DataFolder::isValidName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  // The explicit length 3 keeps the NUL in the set; without it the literal would end before it.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return true;
}

std::filesystem::path DataFolder::pathOf(std::string_view name) const {
  if (!isValidName(name)) return {};
  return root_ / std::filesystem::path(std::string(name));
}

bool DataFolder::exists(std::string_view name) const {
  if (!isValidName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(name), ec);
}

std::optional<std::vector<std::uint8_t>> DataFolder::readAllBytes(std::string_view name) const {
  if (!isValidName(name)) return std::nullopt;
  const std::filesystem::path path = pathOf(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the answer holds for the very file being read even if
  // another is renamed over the name meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
      ::close(fd);
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool DataFolder::writeAllBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
  if (!isValidName(name)) return false;
  const std::filesystem::path target = pathOf(name);
  // Must share the target's folder because rename() cannot cross file systems.
  std::string temp = (root_ / (std::string(kTempPrefix) + "XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp() creates the file readable by its owner alone; this lets others read it.
  bool ok = ::fchmod(fd, 0644) == 0;
  ok = ok && writeFully(fd, bytes.data(), bytes.size());
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  ok = ok && ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released even when an earlier step failed.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the file is already complete either way.
  syncDirectory(root_);
  return true;
}

}  // namespace esc
