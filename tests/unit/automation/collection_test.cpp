/*
 * Exercises the keyed, 1-based container through its lookups, its error numbers, its two ways of
 * removal and its handling of objects. The tests that need several items start from a fresh
 * Sample(), so what one test changes never reaches another. Failures are checked through ErrorOf,
 * which turns a raised AutomationError into its number and gives 0 when the call returns.
 */
#include "automation/collection.h"

#include <gtest/gtest.h>

#include "automation/raises.h"

namespace kx {
namespace {

using testing::ErrorOf;

// Items "a", "b", "c" under the keys "K1", "K2", "K3", and "d" without a key.
std::shared_ptr<Collection> Sample() {
  auto c = Collection::Create();
  c->Add("a", "K1");
  c->Add("b", "K2");
  c->Add("c", "K3");
  c->Add("d");
  return c;
}

TEST(Collection, ItemsByPositionAndByKey) {
  auto c = Sample();
  EXPECT_EQ(c->Count(), 4);
  EXPECT_EQ(c->Item(int16_t{1}), Variant("a"));
  EXPECT_EQ(c->Item(int32_t{4}), Variant("d"));
  EXPECT_EQ(c->Item(2.5), Variant("b"));  // a half goes to the even position
  // A string index is looked up as a key, without regard to case.
  EXPECT_EQ(c->Item("k3"), Variant("c"));
  EXPECT_EQ(c->KeyAt(4), std::nullopt);
  EXPECT_EQ(c->KeyAt(2), "K2");
  // Item gives access to the stored element itself, so the assignment replaces "a" in place and K1
  // keeps naming position 1.
  c->Item("K1") = 5.0;
  EXPECT_EQ(c->At(1), Variant(5.0));
  EXPECT_TRUE(c->Contains("K1"));
  EXPECT_FALSE(c->Contains("K4"));
}

TEST(Collection, Errors) {
  auto c = Sample();
  // The rows run in turn on the same collection, so the count at the end covers the failed Adds
  // and Removes together.
  const struct {
    const char* what;
    std::function<void()> call;
    int32_t error;
  } cases[] = {
      {"duplicate key", [&] { c->Add("x", "K1"); }, err::DuplicateKey},
      {"duplicate in other case", [&] { c->Add("x", "k2"); }, err::DuplicateKey},
      {"position 0", [&] { c->Item(int16_t{0}); }, err::SubscriptRange},
      {"position past the end", [&] { c->Item(int32_t{5}); }, err::SubscriptRange},
      {"true is -1", [&] { c->Item(Variant::Boolean(true)); }, err::SubscriptRange},
      {"At past the end", [&] { c->At(5); }, err::SubscriptRange},
      {"KeyAt 0", [&] { c->KeyAt(0); }, err::SubscriptRange},
      {"remove past the end", [&] { c->Remove(int16_t{9}); }, err::SubscriptRange},
      {"missing key", [&] { c->Item("K9"); }, err::InvalidCall},
      {"remove missing key", [&] { c->Remove("K9"); }, err::InvalidCall},
      {"empty index", [&] { c->Item(Variant()); }, err::TypeMismatch},
      {"null index", [&] { c->Remove(Variant::Null()); }, err::TypeMismatch},
      {"object index", [&] { c->Item(Collection::Create()); }, err::TypeMismatch},
  };
  for (const auto& k : cases) EXPECT_EQ(ErrorOf(k.call), k.error) << k.what;
  EXPECT_EQ(c->Count(), 4);  // nothing failed halfway
}

TEST(Collection, RemoveShiftsPositionsAndFreesTheKey) {
  auto c = Sample();
  c->Remove("k2");
  c->Remove(int16_t{1});
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->At(1), Variant("c"));
  EXPECT_EQ(c->At(2), Variant("d"));
  // "c" has moved from position 3 to 1, and its key must still find it.
  EXPECT_EQ(c->Item("K3"), Variant("c"));
  c->Add("again", "K2");
  EXPECT_EQ(c->Item("K2"), Variant("again"));
}

TEST(Collection, RemoveIf) {
  auto c = Sample();
  // The test for a missing key comes first because dereferencing an empty optional is undefined.
  // "d" goes for having no key and "b" for K2.
  c->RemoveIf(
      [](const Variant&, const std::optional<std::string>& key) { return !key || *key == "K2"; });
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->Item("K1"), Variant("a"));
  EXPECT_EQ(c->Item("K3"), Variant("c"));
  EXPECT_EQ(c->At(2), Variant("c"));
  EXPECT_FALSE(c->Contains("K2"));

  // A predicate that raises leaves everything in place.
  EXPECT_EQ(ErrorOf([&] {
              // Both remaining items have keys. K1 is accepted for removal before K3 raises, so
              // erasing during the walk would already have lost "a".
              c->RemoveIf([](const Variant&, const std::optional<std::string>& key) {
                if (*key == "K3") Raise(err::InvalidCall);
                return true;
              });
            }),
            err::InvalidCall);
  EXPECT_EQ(c->Count(), 2);
  EXPECT_EQ(c->Item("K1"), Variant("a"));
}

TEST(Collection, ObjectsAreSharedAndReadBackTyped) {
  auto inner = Collection::Create();
  auto c = Collection::Create();
  c->Add(inner, "inner");
  // The same pointer comes back, not a copy.
  EXPECT_EQ(ObjectAs<Collection>(c->Item("inner")), inner);
  EXPECT_EQ(ObjectAs<Collection>(Variant(1.0)), nullptr);
}

}  // namespace
}  // namespace kx
