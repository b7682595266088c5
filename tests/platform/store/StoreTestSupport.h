/*
 * Shared helpers for the store tests: a throwaway folder, raw file bytes, log searches and a
 * direct look into a database file. The SQLite helpers open their own connection under the "unix"
 * file layer, so their answers do not pass through the store being tested. They report failure in
 * the returned string, for the caller's expectation to show.
 */
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/SqliteDatabase.h"

namespace esc::store_test {

// Tests of saving run with the writer thread and without one (the web build's way).
inline constexpr DiskWork kEveryDiskWork[] = {DiskWork::Background, DiskWork::OnCaller};
// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// within a suite.
inline std::string diskWorkName(const testing::TestParamInfo<DiskWork>& run) {
  return run.param == DiskWork::Background ? "OnWriter" : "OnCaller";
}

// A fresh folder under the system temp folder, removed when the test ends.
class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "escapade-store-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place and creates the folder, so it needs a writable
    // string, and path_ is taken afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as empty, the same as an empty file.
inline std::vector<char> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes on every run. Unsigned arithmetic wraps, and the byte
// is taken from bits 16 to 23 because the low bits of such a generator repeat quickly. Seed 1
// becomes 1103527590, whose first byte is 0xC6.
inline std::vector<char> garbage(std::size_t size, unsigned seed) {
  std::vector<char> bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<char>(seed >> 16);
  }
  return bytes;
}

inline int errorCount(const Log& log) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.level == LogLevel::Error;
  return n;
}

inline bool hasErrorContaining(const Log& log, std::string_view text) {
  for (const auto& line : log.lines())
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
  return false;
}

inline std::string allLines(const Log& log) {
  std::string text;
  for (const auto& line : log.lines()) text += line.text + "\n";
  return text;
}

// What `PRAGMA integrity_check` says of the file, read through the system's file layer (as
// any open would, this first plays back a journal a crash left).
inline std::string integrity(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  std::string result;
  // Without SQLITE_OPEN_CREATE a missing file gives "cannot open" instead of a new, empty database
  // that would pass as "ok".
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  } else {
    result = "cannot open";
  }
  // SQLite can hand back a connection even when opening fails, so it is closed on both paths;
  // closing null does nothing.
  sqlite3_close_v2(db);
  return result;
}

// The rows a query gives on its own connection to the file, as "a|b; c|d".
inline std::string rowsOf(const std::filesystem::path& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // A query that cannot be prepared gives an empty string, just like one without rows.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!rows.empty()) rows += "; ";
        for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
          const unsigned char* text = sqlite3_column_text(stmt, column);
          if (column > 0) rows += '|';
          // SQL NULL comes back as a null pointer and is written as empty text: rows (1, NULL) and
          // (2, x) give "1|; 2|x".
          rows += text ? reinterpret_cast<const char*>(text) : "";
        }
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return rows;
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace esc::store_test
