#include "files/replace_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "automation/error.h"
#include "automation/raises.h"
#include "files/directory.h"

namespace kx::files {
namespace {

namespace fs = std::filesystem;

using testing::RaisedError;

// Reads in binary mode so that line ends are compared as they are stored. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run may have left files here, and they would spoil the counts of filesInDir.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Counts the entries directly in dir_, directories included, without looking inside them.
  size_t filesInDir() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(ReplaceFileTest, AFailedWriteLeavesThePreviousFileWholeAndNoTemporary) {
  const fs::path file = dir_ / "settings.json";
  ReplaceFile(file, "first\n");
  ReplaceFile(file, "second\n");
  EXPECT_EQ(Bytes(file), "second\n");

  // For "lost?" it writes 5 / 2 = 2 bytes and then throws, so the failure comes when the temporary
  // already holds part of the content.
  const auto halfThenFail = [](int fd, std::string_view bytes) {
    WriteAll(fd, bytes.substr(0, bytes.size() / 2));
    throw std::runtime_error("disk full");
  };
  const AutomationError e = RaisedError([&] { ReplaceFile(file, "lost?", halfThenFail); });
  EXPECT_EQ(e.number(), kFileAccess);
  // The text of the writer's exception goes into the description, behind the path.
  EXPECT_EQ(e.description(), file.string() + ": cannot be saved (disk full)");
  EXPECT_EQ(Bytes(file), "second\n");
  EXPECT_EQ(filesInDir(), 1u) << "the temporary file is left behind";

  // A directory in the file's place cannot be replaced, and what it holds stays.
  const fs::path blocked = dir_ / "blocked";
  // The directory has an entry in it, so a rename cannot put a file in its place.
  fs::create_directories(blocked / "inside");
  EXPECT_EQ(RaisedError([&] { ReplaceFile(blocked, "lost?"); }).number(), kFileAccess);
  EXPECT_TRUE(fs::exists(blocked / "inside"));
  // The two entries are settings.json and blocked; the second failure left no temporary either.
  EXPECT_EQ(filesInDir(), 2u);
}

// A file streamed block by block is all or nothing too: a producer that fails after some
// blocks leaves the previous file whole and no temporary.
TEST_F(ReplaceFileTest, AStreamedFileIsReplacedWholeOrNotAtAll) {
  const fs::path file = dir_ / "table.csv";
  // Makes a producer that writes count blocks and throws if there are more than two. With 2 it
  // finishes; with 3 it fails after all its blocks are written, when only the replacing is left to
  // do.
  const auto blocks = [](int count) {
    return [count](int fd) {
      for (int i = 0; i < count; ++i) WriteAll(fd, "block " + std::to_string(i) + "\n");
      if (count > 2) throw std::runtime_error("No space left on device");
    };
  };
  ReplaceFileFrom(file, blocks(2));
  EXPECT_EQ(Bytes(file), "block 0\nblock 1\n");
  const AutomationError e = RaisedError([&] { ReplaceFileFrom(file, blocks(3)); });
  EXPECT_EQ(e.number(), kFileAccess);
  EXPECT_EQ(e.description(), file.string() + ": cannot be saved (No space left on device)");
  EXPECT_EQ(Bytes(file), "block 0\nblock 1\n");
  EXPECT_EQ(filesInDir(), 1u) << "the temporary file is left behind";
}

TEST_F(ReplaceFileTest, ItCreatesItsOwnTemporaryFileAndTouchesNothingElse) {
  const fs::path file = dir_ / "settings.json";
  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "keep";
  // Whatever stands at the names a writer might pick is neither followed, nor
  // overwritten, nor removed.
  for (const fs::path& planted : {dir_ / "settings.json.saving", dir_ / ".settings.json.saving"}) {
    // Three kinds of obstacle at the same name: a link to another file, a directory and an
    // ordinary file.
    const std::function<void()> plants[] = {
        [&] { fs::create_symlink(victim, planted); },
        [&] { fs::create_directory(planted); },
        [&] { std::ofstream(planted) << "keep"; },
    };
    for (const auto& plant : plants) {
      plant();
      // symlink_status looks at the link itself, so a planted link that was replaced by a file
      // would show as a changed type.
      const fs::file_status before = fs::symlink_status(planted);
      ReplaceFile(file, "new");
      EXPECT_EQ(Bytes(file), "new");
      EXPECT_EQ(fs::symlink_status(planted).type(), before.type());
      if (fs::is_regular_file(fs::symlink_status(planted))) {
        EXPECT_EQ(Bytes(planted), "keep");
      }
      // Writing through the planted link would have changed this file.
      EXPECT_EQ(Bytes(victim), "keep");
      // settings.json, the victim and the planted entry, with no temporary beside them.
      EXPECT_EQ(filesInDir(), 3u);
      // Frees the name for the next plant; for a link this removes the link and not its target.
      fs::remove(planted);
    }
  }
}

TEST_F(ReplaceFileTest, ALinkIsFollowedToItsTargetWhosePermissionsAreKept) {
  fs::create_directory(dir_ / "real");
  const fs::path target = dir_ / "real" / "target.json";
  ReplaceFile(target, "one");
  // Set explicitly, so that the check below does not depend on the permissions a new file happens
  // to get.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir_ / "link.json";
  // The relative target counts from the link's own directory, not from the working directory, so
  // the code has to resolve it there.
  fs::create_symlink(fs::path("real") / "target.json", link);

  ReplaceFile(link, "two");
  // A rename onto the link's own path would have turned it into an ordinary file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Bytes(target), "two");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The target is alone in its directory, so no temporary was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1);
}

// In a sticky folder that everyone may write, a link that another user planted is not
// followed (the kernel's own rule for links there); the user's own link is. A second user
// is needed to plant one, so the test runs as the superuser.
TEST_F(ReplaceFileTest, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs the superuser";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path target = dir_ / "only-root.conf";
  ReplaceFile(target, "kept");
  const fs::path planted = shared / "planted.csv";
  // Runs in the child process of EXPECT_EXIT, so the test itself keeps its rights. The group is
  // changed before the user, because after setuid the process may no longer change its group. Exit
  // code 3 means that the switch failed, 1 that the link could not be made.
  const auto plant = [&] {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
    std::_Exit(::symlink(target.c_str(), planted.c_str()) == 0 ? 0 : 1);
  };
  EXPECT_EXIT(plant(), ::testing::ExitedWithCode(0), "");
  const AutomationError e = RaisedError([&] { ReplaceFile(planted, "written"); });
  EXPECT_EQ(e.number(), kFileAccess);
  EXPECT_NE(e.description().find("not followed"), std::string::npos) << e.description();
  EXPECT_EQ(Bytes(target), "kept");
  EXPECT_TRUE(fs::is_symlink(planted));
  const fs::path own = shared / "own.csv";
  // The same folder and the same target, but a link made by the user who saves: only the owner
  // differs from the refused case.
  fs::create_symlink(target, own);
  ReplaceFile(own, "own link");
  EXPECT_EQ(Bytes(target), "own link");
}

// A signal that ends the process while the temporary is written takes the temporary
// with it; the previous file stays whole.
TEST_F(ReplaceFileTest, ASignalThatEndsTheProcessRemovesTheTemporary) {
  const fs::path file = dir_ / "table.csv";
  ReplaceFile(file, "previous");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const auto write = [&] {
      ReplaceFile(file, "next", [signal](int fd, std::string_view bytes) {
        WriteAll(fd, bytes);
        ::raise(signal);
      });
      std::_Exit(0);
    };
    EXPECT_EXIT(write(), ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(filesInDir(), 1u) << strsignal(signal);
    EXPECT_EQ(Bytes(file), "previous");
  }
}

// An administrator who replaces a user's file leaves it the user's.
TEST_F(ReplaceFileTest, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  const fs::path file = dir_ / "theirs.json";
  ReplaceFile(file, "theirs");
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  ReplaceFile(file, "edited");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(Bytes(file), "edited");
}

// The check before a long run refuses what the write would refuse, with the same
// message, and leaves nothing behind.
TEST_F(ReplaceFileTest, TheCheckRefusesWhatTheWriteWould) {
  fs::create_directory(dir_ / "folder.csv");
  const fs::path refused[] = {dir_ / "missing" / "run.csv", dir_ / "folder.csv",
                              dir_ / std::string(250, 'n')};
  for (const fs::path& file : refused) {
    const AutomationError check = RaisedError([&] { CheckReplaceable(file); });
    const AutomationError write = RaisedError([&] { ReplaceFile(file, "x"); });
    EXPECT_EQ(check.number(), kFileAccess);
    EXPECT_EQ(check.description(), write.description());
  }
  CheckReplaceable(dir_ / "run.csv");
  EXPECT_EQ(filesInDir(), 1u);  // the folder only
}

TEST_F(ReplaceFileTest, AWriteBeyondTheFileSizeLimitFailsAndKeepsThePreviousFile) {
  const fs::path file = dir_ / "settings.json";
  ReplaceFile(file, "small");
  // Writing past the limit raises SIGXFSZ, which ends the process by default. This call has to
  // come before the limit is lowered, so that the write returns an error instead.
  KeepRunningPastFileSizeLimit();
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards. The 10000 bytes written below exceed 4096.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const AutomationError e = RaisedError([&] { ReplaceFile(file, std::string(10000, 'x')); });
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(e.number(), kFileAccess);
  EXPECT_EQ(e.description(), file.string() + ": cannot be saved (File too large)");
  EXPECT_EQ(Bytes(file), "small");
  EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(ReplaceFileTest, DirectoriesAreMadePrivateAndRemovalsAreDurable) {
  const fs::path file = dir_ / "deep" / "er" / "file.json";
  // Creates both missing levels, deep and er, which ReplaceFile needs to find in place.
  MakePrivateDirectories(DirectoryOf(file));
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  ReplaceFile(file, "bytes");
  RemoveFile(file);
  EXPECT_FALSE(fs::exists(file));
  // Removing a file that does not exist counts as done and raises nothing.
  RemoveFile(file);  // already gone
  // The directory still holds er, so it cannot be removed.
  const AutomationError e = RaisedError([&] { RemoveFile(dir_ / "deep"); });
  EXPECT_EQ(e.number(), kFileAccess);
  // rfind from position 0 tests for a prefix, which leaves the system's own reason after the
  // bracket open.
  EXPECT_EQ(e.description().rfind((dir_ / "deep").string() + ": cannot be removed (", 0), 0u);
}

}  // namespace
}  // namespace kx::files
