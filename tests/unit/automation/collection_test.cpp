#include "automation/collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/raises.h"
#include "automation/text.h"

namespace kx {
namespace {

// PREFIX followed by i, built by appending (GCC 12's -O3 takes a literal + string for an
// overlapping copy and warns).
std::string Numbered(std::string_view prefix, int32_t i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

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

// Two keys that differ but hash alike are told apart by their text, through removal and
// re-adding too.
TEST(Collection, KeysWithTheSameHashStayApart) {
  ASSERT_EQ(HashNoCase("k32728"), HashNoCase("K261234"));  // else pick another such pair
  auto c = Collection::Create();
  c->Add("first", "k32728");
  c->Add("second", "K261234");
  EXPECT_EQ(ErrorOf([&] { c->Add("x", "K32728"); }), err::DuplicateKey);
  EXPECT_EQ(c->Item("K32728"), Variant("first"));
  EXPECT_EQ(c->Item("k261234"), Variant("second"));
  c->Remove("k32728");
  EXPECT_FALSE(c->Contains("k32728"));
  EXPECT_EQ(c->Item("k261234"), Variant("second"));
  c->Add("again", "k32728");
  EXPECT_EQ(c->Item("k32728"), Variant("again"));
  EXPECT_EQ(c->At(1), Variant("second"));
}

// A plain list of (key, value) beside the collection, changed alike step by step: adds that
// grow the index many times over, keys in mixed case, removal by position and by key,
// RemoveIf, and removed keys added again. After each step every item sits at its position
// and is found under its key in any case, and a removed key is gone.
class CollectionModel {
 public:
  void add(const std::string& key, int32_t value) {
    c_->Add(Variant(value), key);
    model_.push_back({key, value});
  }
  void removeAt(int32_t position) {
    c_->Remove(Variant(position));
    model_.erase(model_.begin() + (position - 1));
  }
  void removeKey(const std::string& key) {
    c_->Remove(Variant(Upper(key)));
    for (auto it = model_.begin(); it != model_.end(); ++it) {
      if (EqualsNoCase(it->key, key)) return void(model_.erase(it));
    }
  }
  void removeEvery(int32_t nth) {
    c_->RemoveIf([nth](const Variant& v, const std::optional<std::string>&) {
      return *v.get<int32_t>() % nth == 0;
    });
    std::erase_if(model_, [nth](const Item& i) { return i.value % nth == 0; });
  }
  void check(const std::vector<std::string>& gone) const {
    ASSERT_EQ(c_->Count(), static_cast<int32_t>(model_.size()));
    for (int32_t p = 1; p <= c_->Count(); ++p) {
      const Item& i = model_[static_cast<size_t>(p - 1)];
      ASSERT_EQ(c_->At(p), Variant(i.value)) << "position " << p;
      ASSERT_EQ(c_->KeyAt(p), i.key);
      ASSERT_EQ(c_->FindKey(Upper(i.key)), &c_->At(p)) << "key " << i.key;
    }
    for (const std::string& key : gone) ASSERT_FALSE(c_->Contains(key)) << key;
  }
  Collection& collection() { return *c_; }

 private:
  struct Item {
    std::string key;
    int32_t value;
  };
  static std::string Upper(std::string s) {
    for (char& ch : s) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    return s;
  }
  std::shared_ptr<Collection> c_ = Collection::Create();
  std::vector<Item> model_;
};

TEST(Collection, KeyIndexAgreesWithAPlainList) {
  CollectionModel m;
  const auto key = [](int32_t i) { return Numbered("Key", i); };
  for (int32_t i = 0; i < 3000; ++i) m.add(key(i), i);  // grows from the fewest slots
  m.check({});
  EXPECT_EQ(ErrorOf([&] { m.add("KEY17", -1); }), err::DuplicateKey);

  m.removeAt(1);     // every position shifts
  m.removeAt(1500);  // the middle
  m.removeAt(2998);  // the last
  m.removeKey(key(700));
  m.check({key(0), key(1500), key(2999), key(700)});

  m.removeEvery(3);
  m.check({key(3), key(600), key(2997)});

  m.add(key(0), 0);  // removed keys come back, at the end
  m.add(key(3), 3);
  m.add(key(700), 700);
  m.check({key(6), key(1500)});
  EXPECT_EQ(*m.collection().KeyAt(m.collection().Count()), key(700));
}

TEST(Collection, ReserveKeepsEveryKey) {
  CollectionModel m;
  for (int32_t i = 0; i < 40; ++i) m.add(Numbered("k", i), i);
  m.collection().Reserve(5000);
  m.check({});
  for (int32_t i = 40; i < 5000; ++i) m.add(Numbered("k", i), i);
  m.check({"k5000"});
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
