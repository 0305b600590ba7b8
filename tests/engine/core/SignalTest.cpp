/*
 * Checks what a Signal promises its listeners: an emission calls the ones present when it began,
 * in order of subscription, minus those disconnected on the way. Subscriptions end through a
 * Connection, a ScopedConnection, the owning component or the end of the signal itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace eng::test {
namespace {

TEST(Signal, EmitsInSubscriptionOrderOverTheListAsItWasWhenTheEmissionBegan) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Connection second;
  signal.Connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    if (v == 1) signal.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = signal.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
  signal.Emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"})) << "added during an emission: heard from the next";
  calls.clear();
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2", "late 2"}));
}

TEST(Signal, DisconnectingDuringAnEmissionIsSafe) {
  Signal<> signal;
  std::vector<std::string> calls;
  // Declared before the lambdas, which capture them by reference, because the handles are assigned
  // only once Connect returns.
  Connection self, other;
  self = signal.Connect([&] {
    calls.push_back("self");
    self.Disconnect();
    // other is still due in this emission, yet must be skipped.
    other.Disconnect();
  });
  other = signal.Connect([&] { calls.push_back("other"); });
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
  EXPECT_FALSE(signal.HasListeners());
}

TEST(Signal, NestedEmissionsSeeTheirOwnSnapshot) {
  Signal<int> signal;
  std::vector<int> heard;
  signal.Connect([&](int depth) {
    heard.push_back(depth);
    // Emit(0) leads to Emit(1) and that to Emit(2), where the nesting stops.
    if (depth < 2) signal.Emit(depth + 1);
  });
  signal.Emit(0);
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2}));
}

TEST(Signal, OwnedSubscriptionsEndWithTheirOwner) {
  World world;
  static Signal<int> s_Static;  // a static notification outlives scenes
  int heard = 0;
  Object& owner = world.CreateObject("Owner");
  auto& c = owner.AddComponent<Component>();
  Connection connection = s_Static.Connect(c, [&](int v) { heard += v; });
  s_Static.Emit(1);
  world.Destroy(owner);
  s_Static.Emit(10);
  // 11 here would mean that the callback outlived its owner.
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(s_Static.ListenerCount(), 0u);
}

TEST(Signal, HandlesOutliveTheSignal) {
  Connection c;
  {
    Signal<> signal;
    c = signal.Connect([] {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();  // harmless
  ScopedConnection scoped;
  {
    Signal<> signal;
    int n = 0;
    {
      // Leaving the inner block disconnects, so the second Emit leaves n at 1.
      ScopedConnection inner = signal.Connect([&] { ++n; });
      signal.Emit();
    }
    signal.Emit();
    EXPECT_EQ(n, 1);
  }
}

}  // namespace
}  // namespace eng::test
