/*
 * Checks where makeTemporaryFolder puts its folder when TMPDIR is unusable, empty or unset: in
 * /tmp, with a warning only when TMPDIR names something that cannot be used.
 */
#include "platform/core/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace esc {
namespace {

// Sets TMPDIR for one test and puts it back.
class TmpdirOverride {
public:
  explicit TmpdirOverride(const char* value) {
    // Copied into a string at once, as the setenv below may invalidate the pointer getenv gave.
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    if (value) setenv("TMPDIR", value, 1);
    else unsetenv("TMPDIR");
  }
  ~TmpdirOverride() {
    if (old_) setenv("TMPDIR", old_->c_str(), 1);
    else unsetenv("TMPDIR");
  }

private:
  // Without a value when TMPDIR was not set, so that the destructor unsets it rather than leaving
  // it empty.
  std::optional<std::string> old_;
};

TEST(TempFolder, AnUnusableTmpdirFallsBackToTmpWithALine) {
  const std::filesystem::path file = makeTemporaryFolder("escapade-tmpdir-test-") / "plain-file";
  std::ofstream(file) << "x";
  struct Case {
    const char* tmpdir;
    std::string warning;
  };
  const Case cases[] = {
      {"/nonexistent-escapade-folder",
       "the temporary folder TMPDIR=/nonexistent-escapade-folder cannot be used (No such file or directory); using /tmp instead"},
      {file.c_str(), "the temporary folder TMPDIR=" + file.string() + " cannot be used (Not a directory); using /tmp instead"},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
    // Scoped to one round of the loop, so the old TMPDIR is back before the next case.
    TmpdirOverride tmpdir(c.tmpdir);
    std::string warning;
    const std::filesystem::path made = makeTemporaryFolder("escapade-fallback-", &warning);
    EXPECT_EQ(warning, c.warning);
    EXPECT_EQ(made.parent_path(), "/tmp");
    EXPECT_TRUE(std::filesystem::is_directory(made));
    std::filesystem::remove(made);
  }
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace esc
