#include "registry/replace_file.h"

#include <gtest/gtest.h>

#include "automation/error.h"
#include "server/temp_home.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, WritesWholeFilesAndAFailedReplaceLeavesNoTemporary) {
  test::TempDataHome home;
  const fs::path file = home.dir() / "deep" / "er" / "file.json";
  server::ReplaceFile(file, "first\n");
  EXPECT_EQ(test::Bytes(file), "first\n");
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  server::ReplaceFile(file, "second\n");
  EXPECT_EQ(test::Bytes(file), "second\n");
  // A directory in the file's place cannot be replaced: the error names it.
  const fs::path blocked = home.dir() / "deep" / "blocked";
  fs::create_directories(blocked / "inside");
  try {
    server::ReplaceFile(blocked, "lost?");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 75);
    EXPECT_NE(e.description().find(blocked.string()), std::string::npos);
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.dir() / "deep")) ++entries;
  EXPECT_EQ(entries, 2u);  // er/ and blocked/: no temporary left beside them
  EXPECT_TRUE(fs::exists(blocked / "inside"));
}

}  // namespace
}  // namespace kx
