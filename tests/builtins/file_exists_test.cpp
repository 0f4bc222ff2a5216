/*
 * Runs FileExists on real files, directories, a FIFO and devices, and checks both its answer and
 * what it leaves behind. The fixture makes a temporary directory before a test and removes it
 * afterwards, so names can be created freely below it. The last test needs a process without a
 * controlling terminal, and so works in a forked child that reports through its exit code.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/io_result.h"
#include "builtins/builtins.h"
#include "text/win1253_literal.h"

namespace triliza {
namespace {

namespace fs = std::filesystem;

// The iterator's own descriptor is in the count too. It is there in both counts a test compares,
// so it cancels out.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory per test. Its ASCII path names files the same in Windows-1253 and on disk.
class FileExistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/triliza-file-exists-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    // Removing entries needs write and search rights on the directory, so the owner's rights are
    // added back first.
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(directory_);
  }

  fs::path MakeFile(const std::string& name, fs::perms permissions) {
    const fs::path path = directory_ / name;
    // The stream is a temporary, closed at the end of this statement, so the contents are written
    // before the permissions change.
    std::ofstream(path) << "contents";
    fs::permissions(path, permissions);
    return path;
  }

  static bool Exists(const fs::path& path) { return FileExists(ShortString(path.string())); }

  fs::path directory_;
};

TEST_F(FileExistsTest, OnlyAnExistingWritableFileCounts) {
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  EXPECT_TRUE(Exists(MakeFile("writable", rw)));
  // Read-only for root as well, which permission bits alone would not stop.
  EXPECT_FALSE(Exists(MakeFile("read-only", read_only)));
  EXPECT_FALSE(Exists(directory_ / "missing"));
  EXPECT_FALSE(Exists(directory_));
  // A path that goes on below a regular file cannot be resolved.
  EXPECT_FALSE(Exists(directory_ / "writable" / "below-a-file"));
  EXPECT_FALSE(FileExists(ShortString()));
  // Asking about the missing name must not have created it.
  EXPECT_FALSE(fs::exists(directory_ / "missing"));
}

TEST_F(FileExistsTest, TheNameEndsAtItsFirstNul) {
  const std::string path = MakeFile("file", fs::perms::owner_all).string();
  // The length 5 is given because the literal would otherwise end at its NUL and add nothing.
  EXPECT_TRUE(FileExists(ShortString(path + std::string("\0junk", 5))));
  // With the NUL in front the name is empty, although the path of an existing file follows it.
  EXPECT_FALSE(FileExists(ShortString(std::string("\0", 1) + path)));
}

TEST_F(FileExistsTest, GreekNamesReachTheFileSystemConverted) {
  MakeFile("αρχείο.txt", fs::perms::owner_all);
  // The directory part is plain ASCII; the Greek part is handed over as Windows-1253 bytes, which
  // differ from the name on disk, so the file is found only if the name is converted.
  const std::string name = directory_.string() + std::string(Win1253(u8"/αρχείο.txt").view());
  EXPECT_TRUE(FileExists(ShortString(name)));
}

TEST_F(FileExistsTest, NothingIsCreatedChangedOrLeftOpen) {
  const fs::path file = MakeFile("file", fs::perms::owner_read | fs::perms::owner_write);
  const auto written = fs::last_write_time(file);
  const int descriptors = OpenDescriptors();
  // A nonzero value beforehand shows that the call itself sets IoResult to 0, for a file that is
  // found and for one that is missing.
  IoResult = 106;
  EXPECT_TRUE(Exists(file));
  EXPECT_EQ(IoResult, 0);
  IoResult = 106;
  EXPECT_FALSE(Exists(directory_ / "missing"));
  EXPECT_EQ(IoResult, 0);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(Contents(file), "contents");
  EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(FileExistsTest, TheNameNeverReachesAShell) {
  // Each name below would create this file if a shell ran it, so its absence at the end is the
  // proof.
  const std::string marker = (directory_ / "ran").string();
  EXPECT_FALSE(Exists(directory_ / ("$(touch " + marker + ")")));
  EXPECT_FALSE(Exists(directory_ / ("x; touch " + marker)));
  EXPECT_FALSE(Exists(directory_ / ("`touch " + marker + "`")));
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(FileExistsTest, AFifoOrADeviceAnswersAtOnce) {
  const fs::path fifo = directory_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // No reader and no writer: an open that waited for one would never return.
  EXPECT_TRUE(Exists(fifo));
  EXPECT_TRUE(Exists("/dev/null"));
}

TEST(FileExists, ATerminalDoesNotBecomeTheControllingOne) {
  // A session leader without a controlling terminal takes the first terminal it opens, unless
  // the open says otherwise; the child checks that it still has none afterwards.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A forked child leads no process group, so setsid succeeds and leaves it a session leader
    // without a terminal.
    if (setsid() < 0) _exit(2);
    // O_NOCTTY keeps the test's own open from taking the terminal, which would hide what
    // FileExists does.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(3);
    const char* terminal = ptsname(master);
    if (terminal == nullptr || !FileExists(ShortString(terminal))) _exit(4);
    // /dev/tty opens only for a process that has a controlling terminal, so a failed open is the
    // good result. _exit skips the exit handlers and buffered output copied from the parent.
    _exit(open("/dev/tty", O_RDWR | O_NOCTTY) < 0 ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace triliza
