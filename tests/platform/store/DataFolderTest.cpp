/*
 * Checks that DataFolder maps plain names to files directly inside one directory and that each
 * file is read or replaced as a whole. The tests compare what the class returns with the real
 * directory listing, which also shows stray temporary files and writes that landed elsewhere. The
 * later ones look at the read cap, at leftovers of an interrupted write, and at a child process
 * killed while it writes.
 */
#include "platform/store/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"

namespace esc {
namespace {

using store_test::TempDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted to compare with literal
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataFolder, CreatesTheFolder) {
  TempDir dir;
  DataFolder folder(dir / "a" / "b");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
  EXPECT_EQ(folder.root(), dir / "a" / "b");
  EXPECT_EQ(folder.pathOf("save.db"), dir / "a" / "b" / "save.db");
}

TEST(DataFolder, WritesAndReadsWholeFiles) {
  TempDir dir;
  DataFolder folder(dir.path());
  EXPECT_FALSE(folder.exists(" Icon0.jpg"));
  EXPECT_FALSE(folder.readAllBytes(" Icon0.jpg").has_value());

  std::vector<std::uint8_t> image(100000);
  // The cast keeps the low byte, so 37 * 7 = 259 is stored as 3; the varied bytes would show up
  // misplaced or missing parts.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(folder.writeAllBytes(" Icon0.jpg", image));
  EXPECT_TRUE(folder.exists(" Icon0.jpg"));
  // The leading space belongs to the name and must not be trimmed.
  EXPECT_FALSE(folder.exists("Icon0.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dir / " Icon0.jpg"));
  EXPECT_EQ(folder.readAllBytes(" Icon0.jpg"), image);

  // A shorter file over a longer one: nothing of the old 100000 bytes may remain behind the new
  // content.
  ASSERT_TRUE(folder.writeAllBytes(" Icon0.jpg", bytesOf("smaller")));
  EXPECT_EQ(folder.readAllBytes(" Icon0.jpg"), bytesOf("smaller"));

  ASSERT_TRUE(folder.writeAllBytes("empty", {}));
  EXPECT_TRUE(folder.exists("empty"));
  // An empty file reads as an empty vector, which is different from the missing value of an absent
  // file.
  EXPECT_EQ(folder.readAllBytes("empty"), std::vector<std::uint8_t>{});

  EXPECT_TRUE(folder.writeAllBytes(".hidden", bytesOf("h")));
  EXPECT_TRUE(folder.writeAllBytes("a.b.c", bytesOf("abc")));
  // No temporary file is left behind.
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{" Icon0.jpg", ".hidden", "a.b.c", "empty"}));
}

TEST(DataFolder, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  DataFolder folder(dir / "data");
  // Two dots in a row are refused anywhere in a name, even in "x..", which would stay inside the
  // folder, whereas "a.b.c" is accepted elsewhere. The name with a zero byte needs its explicit
  // length; without it the string would end at "a" and be valid.
  const std::string bad[] = {"",       ".",         "..",        "../escape", "a/b",    "/etc/passwd",
                             "a\\b",   "sub/../x", "x..",       "..x",       "a/",     std::string("a\0b", 3),
                             dir.path().string() + "/data/abs"};
  for (const auto& name : bad) {
    EXPECT_FALSE(DataFolder::isValidName(name)) << "[" << name << "]";
    EXPECT_FALSE(folder.writeAllBytes(name, bytesOf("x"))) << "[" << name << "]";
    EXPECT_FALSE(folder.readAllBytes(name).has_value()) << "[" << name << "]";
    EXPECT_FALSE(folder.exists(name)) << "[" << name << "]";
    EXPECT_TRUE(folder.pathOf(name).empty()) << "[" << name << "]";
  }
  // Nothing was written anywhere.
  EXPECT_TRUE(entries(dir / "data").empty());
  // The parent directory is listed too, because that is where "../escape" would have landed.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"data"});
}

TEST(DataFolder, ADirectoryIsNotAFile) {
  TempDir dir;
  DataFolder folder(dir.path());
  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(folder.exists("sub"));
  EXPECT_FALSE(folder.readAllBytes("sub").has_value());
  // The failed write must neither replace the directory nor leave its temporary file behind, as
  // the listing below confirms.
  EXPECT_FALSE(folder.writeAllBytes("sub", bytesOf("x")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"sub"});
}

// The cap is the download's: 8 MiB.
TEST(DataFolder, AFileOverTheCapReadsAsMissing) {
  constexpr std::size_t cap = 8u * 1024 * 1024;
  TempDir dir;
  DataFolder folder(dir.path());
  ASSERT_TRUE(folder.writeAllBytes("huge", bytesOf("x")));
  // Sparse, so the test hardly writes to disk.
  std::filesystem::resize_file(folder.pathOf("huge"), cap + 1);
  // One byte too many makes the whole read fail; the content is not cut down to the cap.
  EXPECT_FALSE(folder.readAllBytes("huge").has_value());
  std::filesystem::resize_file(folder.pathOf("huge"), cap);
  const auto atTheCap = folder.readAllBytes("huge");
  ASSERT_TRUE(atTheCap.has_value());
  EXPECT_EQ(atTheCap->size(), cap);
}

TEST(DataFolder, LeftoverTemporaryFilesNeverReplaceTheTarget) {
  TempDir dir;
  {
    DataFolder folder(dir.path());
    ASSERT_TRUE(folder.writeAllBytes("save.bin", bytesOf("old complete content")));
  }
  // What a crash in the middle of a write leaves: a half temporary file next to the target.
  store_test::writeFile(dir / (std::string(DataFolder::kTempPrefix) + "AbC123"), {'h', 'a', 'l', 'f'});
  // A second object on the same directory plays the part of the next program start.
  DataFolder folder(dir.path());
  EXPECT_EQ(folder.readAllBytes("save.bin"), bytesOf("old complete content"));
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"save.bin"});  // the leftover is cleaned up
  ASSERT_TRUE(folder.writeAllBytes("save.bin", bytesOf("new")));
  EXPECT_EQ(folder.readAllBytes("save.bin"), bytesOf("new"));
}

// A child rewrites a file over and over with one of two contents and is killed at some moment:
// the file is always one whole content, never a mix or a truncation.
TEST(DataFolder, KilledWriterLeavesAWholeFile) {
  TempDir dir;
  // The two contents differ in both letter and length, so a mixture or a shortened file equals
  // neither.
  const std::vector<std::uint8_t> a(300000, 'a');
  const std::vector<std::uint8_t> b(200000, 'b');
  {
    DataFolder folder(dir.path());
    ASSERT_TRUE(folder.writeAllBytes("big.bin", a));
  }
  for (int round = 0; round < 4; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child never returns to the test: it loops until it is killed or leaves through _exit,
    // which skips the exit handlers inherited from the parent.
    if (pid == 0) {
      ::close(fds[0]);
      DataFolder folder(dir.path());
      for (int i = 0;; ++i) {
        if (!folder.writeAllBytes("big.bin", i % 2 ? a : b)) ::_exit(3);
        // Tells the parent that the first write is complete, so the kill falls into the rewriting
        // that follows.
        if (i == 0 && ::write(fds[1], "x", 1) != 1) ::_exit(4);
      }
    }
    ::close(fds[1]);
    char c;
    // The parent has closed its own writing end, so if the child ends early this read returns 0
    // and fails instead of blocking.
    ASSERT_EQ(::read(fds[0], &c, 1), 1);  // at least one write done
    // The waits are 1, 8, 15 and 22 ms, so that the kill meets the writer at different moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + round * 7));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fds[0]);
    // A child that ended by itself with code 3 or 4 had a failed write, which would make the round
    // meaningless.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    DataFolder folder(dir.path());
    const auto content = folder.readAllBytes("big.bin");
    ASSERT_TRUE(content.has_value());
    EXPECT_TRUE(*content == a || *content == b) << "round " << round << ": size " << content->size();
    // The kill may have left a temporary file; by now the newly opened folder must have removed
    // it.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"big.bin"});
  }
}

}  // namespace
}  // namespace esc
