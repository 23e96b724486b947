// Documents that are broken, or that are not documents at all, in the places a user can
// put them: each is refused with an error that names the file and what is wrong, none
// makes a read or a save hang, and a save that is refused leaves what was there as it
// was, with no temporary file beside it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/error.h"
#include "core/identifiers.h"
#include "host/document.h"
#include "host/document_file.h"

namespace kx::host {
namespace {

namespace fs = std::filesystem;

template <class Fn>
AutomationError ErrorOf(Fn&& fn) {
  try {
    fn();
  } catch (const AutomationError& e) {
    return e;
  }
  return AutomationError(0, "no error");
}

Document OneControl(Entries entries) {
  return Document{
      {ControlSettings{"AnalogIO1", std::string(kAnalogIOClassId), std::move(entries)}}};
}

// A document with a value of every kind that a control saves.
Document Rich() {
  return OneControl({{"ActiveDevice", Variant(int16_t{2})},
                     {"NumSamples", Variant(int32_t{1000})},
                     {"Rate", Variant(2.5)},
                     {"ChannelString", Variant("0:3")},
                     {"ShowErrors", Variant::Boolean(true)},
                     {"VoltageString", Variant(DoubleArray{0, {1.5, -2}})},
                     {"Mixed", Variant(VariantArray{1, {Variant(int16_t{1}), Variant("a")}})},
                     {"Nothing", Variant::Nothing()}});
}

TEST(DocumentText, EveryTruncationIsRefusedNamingTheFile) {
  const std::string text = SerializeDocument(Rich());
  ASSERT_NO_THROW(ParseDocument(text, "doc.json"));
  // Blanks after the last brace are no loss.
  const size_t whole = text.find_last_of('}') + 1;
  for (size_t n = 0; n < whole; ++n) {
    const AutomationError e = ErrorOf([&] { ParseDocument(text.substr(0, n), "doc.json"); });
    ASSERT_EQ(e.number(), kBadDocument) << "cut after " << n << " bytes";
    ASSERT_EQ(e.description().rfind("doc.json: ", 0), 0u) << e.description();
  }
}

TEST(DocumentText, AHugeTextIsReadAndWrittenWhole) {
  const std::string huge(16 << 20, 'x');
  const std::string text = SerializeDocument(OneControl({{"ChannelString", Variant(huge)}}));
  const Document doc = ParseDocument(text, "doc.json");
  EXPECT_EQ(doc.controls.at(0).entries.at(0).second, Variant(huge));
}

TEST(DocumentText, ABadByteAnywhereInANameIsRefused) {
  Document doc = Rich();
  const std::string good = SerializeDocument(doc);
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "\x80"}) {
    std::string text = good;
    text.replace(text.find("AnalogIO1"), 9, std::string("Analog") + bad);
    const AutomationError e = ErrorOf([&] { ParseDocument(text, "doc.json"); });
    EXPECT_EQ(e.number(), kBadDocument);
    EXPECT_NE(e.description().find("not UTF-8"), std::string::npos) << e.description();
  }
}

class DocumentPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx-place-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::vector<fs::path> listing() const {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

// A FIFO with no writer, a device that never ends, a directory, a link to each and a
// loop of links: none is read (a read of the FIFO would wait forever, one of the device
// would never end) and none is replaced by a save.
TEST_F(DocumentPlace, NoFileInPlaceOfTheDocumentIsReadOrReplaced) {
  const fs::path fifo = dir_ / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.json");
  // A device node of its own (the zero device) where the system lets this process make
  // one; otherwise a link to the system's, which an unprivileged save cannot touch.
  const bool ownDevice =
      ::mknod((dir_ / "device.json").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
  if (!ownDevice && ::geteuid() != 0) fs::create_symlink("/dev/zero", dir_ / "device.json");
  const bool device = fs::exists(fs::symlink_status(dir_ / "device.json"));
  fs::create_symlink(fifo, dir_ / "to-fifo.json");
  fs::create_symlink(dir_ / "loop-b.json", dir_ / "loop-a.json");
  fs::create_symlink(dir_ / "loop-a.json", dir_ / "loop-b.json");
  const std::vector<fs::path> before = listing();
  const struct {
    std::string name;
    std::string says;
  } cases[] = {
      {"fifo.json", "not a file"},
      {"folder.json", "not a file"},
      {"device.json", "not a file"},
      {"to-fifo.json", "not a file"},
      {"loop-a.json", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    if (c.name == "device.json" && !device) continue;
    const fs::path file = dir_ / c.name;
    const AutomationError load = ErrorOf([&] { LoadDocument(file); });
    EXPECT_EQ(load.number(), kFileAccess) << c.name;
    EXPECT_EQ(load.description().rfind(file.string() + ": ", 0), 0u) << load.description();
    EXPECT_NE(load.description().find(c.says), std::string::npos) << load.description();
    const AutomationError save = ErrorOf([&] { SaveDocument(file, Rich()); });
    EXPECT_NE(save.number(), 0) << c.name << " was replaced";
    EXPECT_EQ(save.description().rfind(file.string() + ": ", 0), 0u) << save.description();
  }
  EXPECT_EQ(listing(), before);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.json"));
}

// A user who may not write in the document's folder: the save is refused, the document
// stays, and nothing is left in the folder. The superuser may write anywhere, so as the
// superuser the save runs in a child that has given its rights up.
TEST_F(DocumentPlace, AReadOnlyFolderKeepsItsDocument) {
  const fs::path file = dir_ / "settings.json";
  SaveDocument(file, OneControl({{"Rate", Variant(250.0)}}));
  const std::vector<fs::path> before = listing();
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const auto save = [&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
    const AutomationError e = ErrorOf([&] { SaveDocument(file, Rich()); });
    const bool told = e.number() == kFileAccess &&
                      e.description().rfind(file.string() + ": ", 0) == 0 &&
                      e.description().find("Permission denied") != std::string::npos;
    if (!told) std::fprintf(stderr, "%d: %s\n", e.number(), e.description().c_str());
    std::_Exit(told ? 0 : 1);
  };
  EXPECT_EXIT(save(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(LoadDocument(file).controls.at(0).entries.at(0).second, Variant(250.0));
}

}  // namespace
}  // namespace kx::host
