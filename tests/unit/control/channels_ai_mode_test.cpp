#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "automation/collection.h"
#include "automation/property_bag.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {
namespace {

// The input mode is restored with the document; that is the way the host reaches it.
class AIMode : public ::testing::Test, public test::OneBoardControl {
 protected:
  AIMode() : OneBoardControl(25) {}

  void Restore(const Variant& mode) {
    MemoryPropertyBag bag;
    bag.store("AIMode", mode);
    site.changed.clear();
    control->ReadProperties(bag);
  }

  std::optional<Variant> Saved() {
    MemoryPropertyBag bag;
    control->WriteProperties(bag);
    return bag.find("AIMode");
  }

  bool Notified() {
    return std::ranges::find(site.changed, std::string("AIMode")) != site.changed.end();
  }

  bool Selected(const char* name) { return control->faceForm().get(name).selected(); }
};

TEST_F(AIMode, KnownModeSelectsItsButton) {
  Restore(Variant(int16_t{2}));
  EXPECT_TRUE(Selected("optNRSE"));
  EXPECT_EQ(Saved(), Variant(int16_t{2}));
  EXPECT_EQ(board->AIMode, 2);  // the button's handler writes the active board's mode
  EXPECT_TRUE(Notified());

  Restore(Variant("0"));
  EXPECT_TRUE(Selected("optDIFF"));
  EXPECT_EQ(Saved(), Variant(int16_t{0}));
}

TEST_F(AIMode, UnknownModeBecomesReferencedSingleEnded) {
  Restore(Variant(int16_t{2}));
  Restore(Variant(int16_t{7}));
  EXPECT_TRUE(Selected("optRSE"));
  EXPECT_EQ(Saved(), std::nullopt);  // 1 is the default and is not written
  EXPECT_EQ(board->AIMode, 1);
  EXPECT_TRUE(Notified());
}

TEST_F(AIMode, TextThatIsNoNumberChangesNothing) {
  Restore(Variant(int16_t{2}));
  Restore(Variant("abc"));
  EXPECT_TRUE(Selected("optNRSE"));
  EXPECT_EQ(Saved(), Variant(int16_t{2}));
  EXPECT_FALSE(Notified());
}

}  // namespace
}  // namespace kx
