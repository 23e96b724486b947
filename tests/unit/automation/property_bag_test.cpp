/*
 * Checks how properties are saved and read by name. WriteProperty skips a value equal to its
 * default, and ReadProperty returns the caller's default for a name the bag lacks. Both work on a
 * MemoryPropertyBag, which keeps its entries in order.
 */
#include "automation/property_bag.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Equality works across numeric types: 10000.0 matches the integer 10000, and a true boolean
// matches -1.
TEST(PropertyBag, ValuesEqualToTheDefaultAreNotStored) {
  MemoryPropertyBag bag;
  WriteProperty(bag, "Rate", 10000.0, int32_t{10000});
  WriteProperty(bag, "Flag", Variant::Boolean(true), int16_t{-1});
  WriteProperty(bag, "Text", "", "");
  EXPECT_TRUE(bag.entries().empty());

  WriteProperty(bag, "Zero", "0", int16_t{0});  // text is not the number 0
  WriteProperty(bag, "Rate", 2000.0, int32_t{10000});
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].first, "Zero");
}

TEST(PropertyBag, NamesIgnoreCaseAndKeepTheirFirstPlace) {
  MemoryPropertyBag bag;
  bag.store("IOTYpe", int32_t{1});
  bag.store("Rate", 5.0);
  // Replaces the value only; the entry keeps its first spelling and its place.
  bag.store("iotype", int32_t{0});
  ASSERT_EQ(bag.entries().size(), 2u);
  EXPECT_EQ(bag.entries()[0].first, "IOTYpe");
  EXPECT_EQ(ReadProperty(bag, "IOType", int32_t{7}), Variant(int32_t{0}));
  EXPECT_EQ(ReadProperty(bag, "Missing", 1.5), Variant(1.5));

  MemoryPropertyBag restored({{"IOTYpe", Variant(int32_t{1})}, {"Rate", Variant(5.0)}});
  EXPECT_EQ(ReadProperty(restored, "IOType", Variant()), Variant(int32_t{1}));
  restored.store("RATE", Variant(6.0));
  EXPECT_EQ(ReadProperty(restored, "rate", Variant()), Variant(6.0));
  ASSERT_EQ(restored.entries().size(), 2u);
  EXPECT_EQ(restored.entries()[1].first, "Rate");
}

}  // namespace
}  // namespace kx
