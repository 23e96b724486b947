/*
 * Checks the accounting that decides whether the server may unload: a living control or a lock
 * holds it in use, and a creation that fails leaves it free to go.
 */
#include "server/class_object.h"

#include <gtest/gtest.h>

#include "control/fakes.h"
#include "core/identifiers.h"

namespace kx {
namespace {

TEST(ClassObject, MakesControlsAndKeepsTheServerInUseWhileOneLivesOrIsLocked) {
  ASSERT_EQ(FindClassObject("{6b1e43a0-52c7-4e8b-9f0d-3a8c21d4e701}"), nullptr);  // the library
  ClassObject* factory = FindClassObject("{6b1e43a1-52c7-4e8b-9f0d-3a8c21d4e701}");
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(CanUnloadServer());
  test::FakeSite site;
  CallResult made = factory->createInstance(site);
  ASSERT_TRUE(made.ok());
  ObjectRef control = *made.value.get<ObjectRef>();
  // The result holds a second reference to the control. Unless it is dropped here, control.reset()
  // below would not destroy the control and CanUnloadServer() would stay false.
  made = CallResult{};
  EXPECT_EQ(control->className(), "AnalogIO");
  EXPECT_FALSE(CanUnloadServer());
  control.reset();
  EXPECT_TRUE(CanUnloadServer());
  factory->lockServer(true);
  EXPECT_FALSE(CanUnloadServer());
  factory->lockServer(false);
  EXPECT_TRUE(CanUnloadServer());
}

// A host whose board driver cannot be loaded: creation fails as an error result.
class NoDriverSite : public test::FakeSite {
 public:
  Driver& driver() override { Raise(err::CannotCreate, "No board driver"); }
};

TEST(ClassObject, AFailedCreationComesBackAsAnErrorAndCountsNothing) {
  NoDriverSite site;
  const CallResult made = FindClassObject(kAnalogIOClassId)->createInstance(site);
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error->number(), err::CannotCreate);
  // A use counted before the driver failed and not given back would show here as a server that can
  // no longer unload.
  EXPECT_TRUE(CanUnloadServer());
}

}  // namespace
}  // namespace kx
