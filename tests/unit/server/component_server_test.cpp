#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "control/fakes.h"
#include "core/identifiers.h"
#include "loader/server_library.h"
#include "registry/component_registry.h"
#include "server/temp_home.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using server::ServerLibrary;
using test::Bytes;

// Another component's entries, as a registry written by this system holds them.
std::string OtherComponents() {
  const nlohmann::json other = {
      {"classes",
       {{"{0F0F0F0F-0000-4000-8000-000000000001}",
         {{"name", "Other.Widget"}, {"server", "/opt/other/libother.so"}}}}},
      {"interfaces", {{"{0F0F0F0F-0000-4000-8000-000000000002}", {{"name", "_Widget"}}}}}};
  // The indent of two and the closing newline count, because the round trip below compares the
  // file byte for byte after it has been parsed and written again.
  return other.dump(2) + "\n";
}

mode_t Permissions(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  // The mask drops the file type bits and keeps the mode bits, so the result compares directly
  // with 0640.
  return st.st_mode & 07777;
}

// Replacing a file by renaming another over it changes the inode, so an equal number tells an
// untouched file from one rewritten with the same bytes.
ino_t Inode(const fs::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return st.st_ino;
}

TEST(ComponentServer, RegisterCreateUnregisterLeavesTheRegistryByteForByte) {
  test::TempDataHome home;
  const std::string before = OtherComponents();
  test::WriteBytes(home.registry(), before);
  ::chmod(home.registry().c_str(), 0640);
  {
    // The inner block destroys the control, the site and the library before the registry is
    // compared with its first state.
    auto library = ServerLibrary::Load(KX_SERVER_LIBRARY);
    library->registerServer();
    const std::string once = Bytes(home.registry());
    const ino_t written = Inode(home.registry());
    library->registerServer();  // two registrations are one: nothing is rewritten
    EXPECT_EQ(Bytes(home.registry()), once);
    EXPECT_EQ(Inode(home.registry()), written);
    EXPECT_EQ(Permissions(home.registry()), 0640u);
    const auto registry = nlohmann::json::parse(once);
    EXPECT_TRUE(registry["classes"].contains("{0F0F0F0F-0000-4000-8000-000000000001}"));
    // The registry must hold the resolved absolute path, as a host may start in another directory
    // than the one that registered.
    EXPECT_EQ(registry["classes"][std::string(kAnalogIOClassId)]["server"],
              fs::canonical(KX_SERVER_LIBRARY).string());
    EXPECT_EQ(registry["typelibs"][std::string(kLibraryId)]["types"]["_AnalogIO"]["members"].size(),
              AnalogIO::Interface().members.size());

    test::FakeSite site;
    site.fakeDriver.script.board(1, 25);
    ObjectRef control = server::CreateRegisteredObject(home.registry(), kAnalogIOClassId, site);
    ASSERT_TRUE(control);
    // The argument list is a pointer to this variant and a count of 1, so the variant has to stay
    // alive during the call.
    const Variant one(int32_t{1});
    ASSERT_TRUE(HostInvokeByName(*control, "ActiveDevice", MemberKind::Put, {&one, 1}).ok());
    const CallResult device = HostInvokeByName(*control, "ActiveDevice", MemberKind::Get, {});
    ASSERT_TRUE(device.ok());
    // The value went in as an int32_t and is read back as an int16_t: the property returns its own
    // type, not the caller's.
    EXPECT_EQ(*device.value.get<int16_t>(), 1);
    // An error raised inside the server's own copy of the control reaches this host.
    const CallResult wrong = HostInvoke(*control, 0x12345, MemberKind::Method, {});
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error->number(), err::NotSupported);
    // Cleared so that front() below is the first call made by the control's termination, not one
    // left from setting it up.
    site.fakeDriver.calls.clear();
    control.reset();  // the control terminates on the server's code, then the server goes
    EXPECT_EQ(site.fakeDriver.calls.front(), "driver AO_VWrite(1, 0, 0) = 0");

    library->unregisterServer();
  }
  EXPECT_EQ(Bytes(home.registry()), before);
  EXPECT_EQ(Permissions(home.registry()), 0640u);
  // The writers' lock file stays: removing it would let two writers lock two files.
  for (const auto& entry : fs::directory_iterator(home.registry().parent_path())) {
    if (entry.path() == home.registry().string() + ".lock") continue;
    EXPECT_EQ(entry.path(), home.registry()) << "a temporary was left behind";
  }
}

TEST(ComponentServer, ARegistryMadeByRegisteringGoesWithTheLastUnregistering) {
  test::TempDataHome home;
  auto library = ServerLibrary::Load(KX_SERVER_LIBRARY);
  // Unregistering from an absent registry must not fail, nor create an empty file as a side
  // effect.
  library->unregisterServer();  // nothing registered: nothing written
  EXPECT_FALSE(fs::exists(home.registry()));
  library->registerServer();
  EXPECT_TRUE(fs::exists(home.registry()));
  library->unregisterServer();
  EXPECT_FALSE(fs::exists(home.registry()));
}

// Two copies of the server, registered one after the other: the second holds the
// registration, and unregistering the first leaves it alone.
TEST(ComponentServer, UnregisteringACopyKeepsTheRegistrationOfTheOther) {
  test::TempDataHome home;
  const fs::path copy = home.registry().parent_path().parent_path() / "copy" / "libserver.so";
  fs::create_directories(copy.parent_path());
  fs::copy_file(KX_SERVER_LIBRARY, copy);
  auto first = ServerLibrary::Load(KX_SERVER_LIBRARY);
  auto second = ServerLibrary::Load(copy);
  first->registerServer();
  second->registerServer();
  const std::string held = Bytes(home.registry());
  first->unregisterServer();
  EXPECT_EQ(Bytes(home.registry()), held);
  EXPECT_NE(held.find(fs::canonical(copy).string()), std::string::npos);
  second->unregisterServer();
  EXPECT_FALSE(fs::exists(home.registry()));
}

TEST(ComponentServer, AFileThatIsNotARegistryIsRefusedAndKept) {
  test::TempDataHome home;
  auto library = ServerLibrary::Load(KX_SERVER_LIBRARY);
  // The brackets balance, so this is well-formed JSON nested 70000 deep; a reader that recurses
  // once per level could run out of stack on it.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  for (const std::string& bytes : {std::string("not json"), std::string("[1, 2]"),
                                   std::string("{\"classes\": 3}"), std::string("[1e999]"), deep}) {
    test::WriteBytes(home.registry(), bytes);
    // Removing has to refuse the file as adding does, since either one would otherwise write its
    // own idea of the registry over it.
    for (bool adding : {true, false}) {
      try {
        adding ? library->registerServer() : library->unregisterServer();
        // ADD_FAILURE does not leave the test, so the bytes are still compared below and the
        // remaining inputs still run.
        ADD_FAILURE() << bytes.substr(0, 20) << " was taken for a registry";
      } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), server::kBadRegistry);
        EXPECT_NE(e.description().find(home.registry().string()), std::string::npos);
      }
      EXPECT_EQ(Bytes(home.registry()), bytes);
    }
  }
}

// Writers at once each hold the registry for their read-modify-write: none loses the
// entries of another.
TEST(ComponentServer, WritersAtOnceKeepEachOthersEntries) {
  test::TempDataHome home;
  constexpr int kWriters = 4;
  constexpr int kEach = 12;
  std::vector<std::string> ids;
  for (int i = 0; i < kWriters * kEach; ++i) {
    char id[64];
    // The number fills the last group of the id, padded to twelve digits: 13 gives 000000000013.
    // The 48 ids therefore differ and none overwrites another.
    std::snprintf(id, sizeof id, "{0F0F0F0F-0000-4000-8000-%012d}", i);
    ids.emplace_back(id);
  }
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value because the loop changes it while the threads run. Writer 2 adds ids
    // 24 to 35; ids itself is complete by now and only read.
    writers.emplace_back([&, w] {
      for (int i = w * kEach; i < (w + 1) * kEach; ++i) {
        Registration r;
        r.typeLibrary = ids[i];
        r.name = "Other";
        r.classes.push_back(RegisteredClass{"Widget", ids[i], {}, {}, false, true});
        server::AddRegistration(home.registry(), r, "/opt/other/libother.so");
      }
    });
  }
  // The registry is read only after the writers are done, and the threads must be joined before
  // their destructors run.
  for (std::thread& t : writers) t.join();
  const auto registry = nlohmann::json::parse(Bytes(home.registry()));
  // One lost update would leave fewer than 48 classes here.
  EXPECT_EQ(registry["classes"].size(), ids.size());
}

// A pipe in place of the registry is refused at once, not waited on, and stays a pipe.
TEST(ComponentServer, APipeInPlaceOfTheRegistryIsRefusedNotWaitedOn) {
  test::TempDataHome home;
  auto library = ServerLibrary::Load(KX_SERVER_LIBRARY);
  // mkfifo does not create missing folders, and a fresh home has no folder for the registry yet.
  fs::create_directories(home.registry().parent_path());
  ASSERT_EQ(::mkfifo(home.registry().c_str(), 0600), 0);
  try {
    library->registerServer();
    ADD_FAILURE() << "registered into a pipe";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), server::kRegistryAccess);
    EXPECT_NE(e.description().find("not a file"), std::string::npos) << e.description();
  }
  EXPECT_TRUE(fs::is_fifo(home.registry()));
}

// The fresh home has no registry file, so the lookup finds no server; the error has to tell the
// user which command registers one.
TEST(ComponentServer, AClassWithoutARegisteredServerCannotBeCreated) {
  test::TempDataHome home;
  test::FakeSite site;
  try {
    server::CreateRegisteredObject(home.registry(), kAnalogIOClassId, site);
    FAIL() << "created a class that is not registered";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::CannotCreate);
    EXPECT_NE(e.description().find("kestrix register"), std::string::npos);
  }
}

TEST(ComponentServer, ALibraryThatIsNotAServerIsRefused) {
  try {
    ServerLibrary::Load("/no/such/libKestrixDAQ.so");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::CannotCreate);
    EXPECT_NE(e.description().find("/no/such/libKestrixDAQ.so"), std::string::npos);
  }
}

}  // namespace
}  // namespace kx
