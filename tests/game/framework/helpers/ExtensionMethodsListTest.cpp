/*
 * Exercises the shared list helpers and the null test for engine objects. The list helpers take a
 * pointer to the list and change it in place; on bad input they leave it alone and log an error,
 * which the tests read through a log capture. The null test is tried on references, raw pointers
 * and an object the engine does not know, before and after destruction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/framework/helpers/ExtensionMethodsList.h"
#include "game/framework/helpers/Extensions.h"

namespace game {
namespace {

TEST(ExtensionMethodsListTest, SwapExchangesTwoEntries) {
  std::vector<std::string> list{"a", "b", "c"};
  EXPECT_TRUE(ExtensionMethodsList::Swap(&list, 0, 2));
  EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
  // Swapping an entry with itself is valid and counts as a success.
  EXPECT_TRUE(ExtensionMethodsList::Swap(&list, 1, 1));
  EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ExtensionMethodsListTest, SwapRefusesBadInputWithItsMessage) {
  struct Case {
    int first, second;
    const char* message;
  };
  // The message names the offending index, whichever argument it came in, followed by the list's
  // size.
  const Case cases[] = {
      {0, 3, "Can't swap indexes, the list is out of range : 3 > 3"},
      {5, 1, "Can't swap indexes, the list is out of range : 5 > 3"},
      {-1, 1, "Can't swap indexes, the list is out of range : -1 > 3"},  // negative indices are refused too
  };
  for (const auto& c : cases) {
    std::vector<int> list{1, 2, 3};
    eng::LogCapture log;
    EXPECT_FALSE(ExtensionMethodsList::Swap(&list, c.first, c.second));
    EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error)) << c.message;
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  }
  eng::LogCapture log;
  // The type is spelled out because it cannot be deduced from nullptr.
  EXPECT_FALSE(ExtensionMethodsList::Swap<int>(nullptr, 0, 1));
  EXPECT_TRUE(log.Contains("Can't swap indexes, the list is null", eng::LogLevel::Error));
}

TEST(ExtensionMethodsListTest, ShuffleKeepsTheEntries) {
  // A fixed seed makes every run shuffle the same way.
  eng::Random random(7);
  std::vector<int> one{42};
  ExtensionMethodsList::Shuffle(&one, random);
  EXPECT_EQ(one, std::vector<int>{42});

  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  bool changed = false;
  for (int round = 0; round < 5; ++round) {
    ExtensionMethodsList::Shuffle(&list, random);
    auto sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A shuffle may by chance return the starting order, so a change is required in only one of
    // the five rounds.
    changed = changed || list != std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8};
  }
  EXPECT_TRUE(changed);

  eng::LogCapture log;
  ExtensionMethodsList::Shuffle<int>(nullptr, random);
  EXPECT_TRUE(log.Contains("Can't shuffle, the list is null", eng::LogLevel::Error));
  std::vector<int> empty;
  ExtensionMethodsList::Shuffle(&empty, random);
  EXPECT_TRUE(empty.empty());
}

struct Marker : eng::Component {};
// Has virtual functions but is no engine object, so IsNull must report even a live instance as
// null.
struct NotAnObject {
  virtual ~NotAnObject() = default;
};

TEST(ExtensionsTest, IsNullSeesAbsentAndDestroyedObjects) {
  eng::World world;
  eng::Object& object = world.CreateObject("Holder");
  Marker& marker = object.AddComponent<Marker>();
  eng::Ref<Marker> ref(marker);
  EXPECT_FALSE(Extensions::IsNull(ref));
  EXPECT_FALSE(Extensions::IsNull(&marker));
  EXPECT_TRUE(Extensions::IsNull(eng::Ref<Marker>()));
  EXPECT_TRUE(Extensions::IsNull(static_cast<const Marker*>(nullptr)));
  NotAnObject plain;
  EXPECT_TRUE(Extensions::IsNull(&plain));

  // Only the Ref is asked afterwards. The raw pointer must not be used once its object is
  // destroyed.
  world.Destroy(object);
  EXPECT_TRUE(Extensions::IsNull(ref));
}

}  // namespace
}  // namespace game
