/*
 * Checks readTextFile against real paths: a file comes back whole if it fits the limit, and
 * anything else gives an error that says why.
 */
#include "platform/core/TextFile.h"

#include "platform/core/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace esc {
namespace {

class TextFileTest : public ::testing::Test {
protected:
  void SetUp() override { folder = makeTemporaryFolder("escapade-text-file-test-"); }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path write(const char* name, const std::string& text) {
    // Binary mode keeps the byte count exact. The unnamed stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  }
  std::filesystem::path folder;
};

TEST_F(TextFileTest, ReadsUpToTheLimitAndSaysWhatTheFileIs) {
  struct Case {
    std::filesystem::path file;
    std::size_t limit;
    std::string text;
    std::string error;
  };
  // The limit is inclusive: ten bytes pass and eleven fail. An empty file is a success, not an
  // error.
  const Case cases[] = {
      {write("ten", "0123456789"), 10, "0123456789", ""},
      {write("eleven", "0123456789A"), 10, "", "the file is 11 bytes, over the 10-byte limit"},
      {write("empty", ""), 10, "", ""},
      {folder, 10, "", "this is a folder, not a file"},
      {"/dev/zero", 10, "", "this is a character device, not a file"},
      {folder / "missing", 10, "", "cannot read the file: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const Result<std::string> read = readTextFile(c.file, c.limit);
    EXPECT_EQ(read.error(), c.error);
    EXPECT_EQ(read.valueOr(""), c.text);
  }
}

}  // namespace
}  // namespace esc
