/*
 * Opens a path, refuses by kind and size what it will not read, then reads to the end in chunks
 * while holding to the byte limit. Each failure comes back as an Error, and each return after a
 * successful open closes the descriptor first.
 */
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace esc {

namespace {

Error failure(std::string error) { return Error{std::move(error)}; }

std::string overLimit(std::size_t maxBytes) {
  return "the file is over the " + std::to_string(maxBytes) + "-byte limit";
}

// Regular files and pipes hold text; anything else is named for what it is.
const char* unreadableKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISREG(mode) || S_ISFIFO(mode)) return nullptr;
  return "not a regular file";
}

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(std::string("cannot read the file: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may change errno, so the cause is saved before it.
    const int saved = errno;
    ::close(fd);
    return failure(std::string("cannot read the file: ") + std::strerror(saved));
  }
  if (const char* kind = unreadableKind(st.st_mode)) {
    ::close(fd);
    return failure(std::string("this is ") + kind + ", not a file");
  }
  // A pipe's st_size says nothing of how much will come, so pipes are left to the check in the
  // loop.
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return failure("the file is " + std::to_string(st.st_size) + " bytes, over the " + std::to_string(maxBytes) +
                   "-byte limit");
  }

  std::string text;
  // A file may grow while it is read: one byte past the limit is enough to know it is too big.
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal came before any data did; nothing is lost by asking again.
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      return failure(std::string("cannot read the file: ") + std::strerror(saved));
    }
    if (n == 0) break;
    // Tested before the append, so the text never passes the limit: with a limit of 10 and 8 bytes
    // held, a read of 2 passes and a read of 3 fails.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return failure(overLimit(maxBytes));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace esc
