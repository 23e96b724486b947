/*
 * Checks the copy-on-write array of doubles behind DoubleArray. Copies share one block of elements
 * until writable() is called on a shared one, which then gets its own block. The tests compare
 * data() pointers to see whether elements were shared, copied or taken over.
 */
#include "automation/double_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "automation/variant.h"

namespace kx {
namespace {

TEST(DoubleBuffer, CopiesShareTheElementsUntilOneIsWritten) {
  const std::vector<double> values{1.0, 2.0, 3.0};
  DoubleBuffer a(values);
  DoubleBuffer b = a;
  EXPECT_EQ(a.data(), b.data());

  b.writable()[0] = 9.0;
  EXPECT_NE(a.data(), b.data());
  EXPECT_EQ(a.toVector(), values);
  EXPECT_EQ(b.toVector(), (std::vector<double>{9.0, 2.0, 3.0}));
}

TEST(DoubleBuffer, AViewKeepsItsElementsWhileTheArrayChanges) {
  Variant data(DoubleArray{0, {0.5, 1.5}});
  // The owner pointer counts as a sharer, so the write below must go to a new block, and the old
  // elements outlive the reassigned Variant.
  const std::shared_ptr<const double> view = data.get<DoubleArray>()->items.owner();
  const double* seen = view.get();

  data.get<DoubleArray>()->items.writable()[1] = -1.0;
  data = Variant(DoubleArray{0, {7.0}});
  EXPECT_EQ(seen[0], 0.5);
  EXPECT_EQ(seen[1], 1.5);
}

TEST(DoubleBuffer, AnUnsharedBufferIsWrittenInPlaceAndVectorsAreTakenOver) {
  std::vector<double> values(1000, 0.25);
  const double* elements = values.data();
  DoubleBuffer taken(std::move(values));
  // The vector's own storage is adopted without copying.
  EXPECT_EQ(taken.data(), elements);
  EXPECT_EQ(taken.writable().data(), elements);

  DoubleBuffer fresh = DoubleBuffer::ForOverwrite(4);
  ASSERT_EQ(fresh.size(), 4u);
  for (double& v : fresh.writable()) v = 2.0;
  EXPECT_EQ(fresh, (DoubleBuffer{2.0, 2.0, 2.0, 2.0}));
  EXPECT_TRUE(DoubleBuffer::ForOverwrite(0).empty());
}

}  // namespace
}  // namespace kx
