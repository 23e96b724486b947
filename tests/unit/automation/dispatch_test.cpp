/*
 * Covers the late-bound side of the automation objects: calling members by name or id, turning
 * exceptions into results, and firing events. A call ends in a CallResult that holds either a
 * value or an error, so the tests check ok() before they read the error. Guarded does the same for
 * a bare function. The event test connects sinks to a ConnectionPoint and reads the order of
 * delivery from a log they share.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "automation/collection.h"
#include "automation/events.h"

namespace kx {
namespace {

// Taking the arguments as a vector by value lets the tests write them as braced lists.
CallResult Call(Dispatch& o, std::string_view name, MemberKind kind, std::vector<Variant> args) {
  return HostInvokeByName(o, name, kind, args);
}

// Member names are matched without regard to case, and Add works with or without its key.
TEST(Dispatch, CollectionLateBound) {
  auto c = Collection::Create();
  ASSERT_TRUE(Call(*c, "ADD", MemberKind::Method, {"x", "key"}).ok());
  ASSERT_TRUE(Call(*c, "add", MemberKind::Method, {"y"}).ok());
  EXPECT_EQ(Call(*c, "Count", MemberKind::Get, {}).value, Variant(int32_t{2}));
  EXPECT_EQ(Call(*c, "Item", MemberKind::Method, {"KEY"}).value, Variant("x"));
  // Id 0 is the default member in automation, and here it answers as Item does: position 2 gives
  // "y".
  EXPECT_EQ(HostInvoke(*c, 0, MemberKind::Method, std::vector<Variant>{int16_t{2}}).value,
            Variant("y"));
  ASSERT_TRUE(Call(*c, "Remove", MemberKind::Method, {int16_t{1}}).ok());
  EXPECT_EQ(c->Count(), 1);
  EXPECT_EQ(c->typeInfo().name, "_Collection");
  EXPECT_EQ(c->typeInfo().idOfName("count"), 2);
}

TEST(Dispatch, FailuresBecomeErrorResults) {
  auto c = Collection::Create();
  c->Add(1.0, "k");
  // An unknown member and a known one used in the wrong way, such as putting Count, give the same
  // error. Add is refused with no argument and with three, and its key must be text.
  const struct {
    const char* name;
    MemberKind kind;
    std::vector<Variant> args;
    int32_t error;
  } cases[] = {
      {"Clear", MemberKind::Method, {}, err::NotSupported},
      {"Count", MemberKind::Put, {int16_t{1}}, err::NotSupported},
      {"Add", MemberKind::Method, {}, err::WrongArguments},
      {"Add", MemberKind::Method, {1.0, "a", "b"}, err::WrongArguments},
      {"Add", MemberKind::Method, {1.0, 5.0}, err::TypeMismatch},
      {"Add", MemberKind::Method, {1.0, "K"}, err::DuplicateKey},
      {"Item", MemberKind::Method, {int16_t{2}}, err::SubscriptRange},
  };
  for (const auto& k : cases) {
    const CallResult r = Call(*c, k.name, k.kind, k.args);
    // Stops here on an unexpected success, since the next lines dereference the error.
    ASSERT_FALSE(r.ok()) << k.name;
    EXPECT_EQ(r.error->number(), k.error) << k.name;
    EXPECT_EQ(r.error->description(), StandardDescription(k.error)) << k.name;
  }
  // None of the refused Adds left an item behind.
  EXPECT_EQ(c->Count(), 1);
}

TEST(Dispatch, GuardedTurnsForeignExceptionsIntoAutomationErrors) {
  const struct {
    // The throwing lambdas spell out their return type: a body that only throws would be deduced
    // as void, which does not fit this signature.
    std::function<Variant()> fn;
    int32_t error;
    std::string description;
  } cases[] = {
      {[]() -> Variant { throw std::bad_alloc(); }, err::OutOfMemory, "Out of memory"},
      {[]() -> Variant { throw std::runtime_error("disk full"); }, err::AutomationFailure,
       "disk full"},
      {[]() -> Variant { throw 42; }, err::AutomationFailure, "Automation error"},
      {[]() -> Variant { Raise(err::NotAvailable, "Not built"); }, err::NotAvailable, "Not built"},
  };
  for (const auto& k : cases) {
    const CallResult r = Guarded(k.fn);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->number(), k.error);
    EXPECT_EQ(r.error->description(), k.description);
  }
  EXPECT_EQ(Guarded([] { return Variant(1.5); }).value, Variant(1.5));
}

struct Recorder : EventSink {
  // Not owned: the test's vector has to outlive every event sent to this sink.
  std::vector<std::string>* log;
  std::string tag;
  // Optional action run inside the handler, after the event is logged.
  std::function<void()> during;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void onEvent(DispId id, std::string_view name) override {
    log->push_back(tag + ":" + std::to_string(id) + ":" + std::string(name));
    // Calling an empty std::function would throw, hence the test.
    if (during) during();
  }
};

TEST(Events, FireInConnectionOrder) {
  const TypeInfo source{"__Source",
                        "{00000000-0000-0000-0000-000000000001}",
                        "",
                        false,
                        false,
                        true,
                        {{"Done", 1, MemberKind::Method, 1, 0, {}, VarType::Empty, 0, 0},
                         {"Sent", 2, MemberKind::Method, 2, 0, {}, VarType::Empty, 0, 0}}};
  ConnectionPoint point(source);
  std::vector<std::string> log;
  auto first = std::make_shared<Recorder>(&log, "A");
  auto second = std::make_shared<Recorder>(&log, "B");
  const uint32_t a = point.connect(first);
  const uint32_t b = point.connect(second);
  EXPECT_LT(a, b);

  // A sink that disconnects itself while handling the event: the others still get it.
  first->during = [&] { point.disconnect(a); };
  // A is logged and then removes itself during this delivery, and B must still be reached. The
  // next event therefore goes to B alone.
  point.fire(2);
  point.fire(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:2:Sent", "B:2:Sent", "B:1:Done"}));

  // The source has no event 7, the token was already given up inside the handler, and a null sink
  // is refused.
  EXPECT_THROW(point.fire(7), AutomationError);
  EXPECT_THROW(point.disconnect(a), AutomationError);
  EXPECT_THROW(point.connect(nullptr), AutomationError);
}

}  // namespace
}  // namespace kx
