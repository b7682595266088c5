#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace esc {

// The persistent data folder: a flat folder of whole files, read and written in one go.
//
// A name is a plain file name inside the folder. Names may come from outside data, so a name
// that is empty, absolute, contains a path separator ('/' or '\\'), a NUL, or "..", or is ".",
// is refused: exists() and writeAllBytes() return false, readAllBytes() returns nullopt and
// pathOf() returns an empty path. Any other name is used as is (a leading space is kept).
//
// writeAllBytes() writes to a temporary file in the same folder, flushes it to disk, then
// renames it over the target: a crash leaves either the old file or the new one, never half
// of one. Temporary files left by a crash are removed when the folder is next opened.
class DataFolder {
public:
  // Creates the folder (and its parents) if it is missing.
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // root()/name, or an empty path if the name is refused.
  std::filesystem::path pathOf(std::string_view name) const;

  // True if `name` is an existing regular file in the folder.
  bool exists(std::string_view name) const;

  // Every file the game keeps here came from a download, so none is larger than a download may
  // be; a larger one reads as missing rather than filling memory.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;
  std::optional<std::vector<std::uint8_t>> readAllBytes(std::string_view name) const;
  bool writeAllBytes(std::string_view name, std::span<const std::uint8_t> bytes);

  static bool isValidName(std::string_view name);

  // Prefix of the temporary files writeAllBytes() makes (they never clash with valid names
  // that a caller might use for real data, since they are removed on open).
  static constexpr std::string_view kTempPrefix = ".escapade-tmp-";

private:
  std::filesystem::path root_;
};

}  // namespace esc
