/*
 * Exercises the static lookup of SingletonMB with small components placed in a test world.
 * Instance finds what the scene holds, warns about duplicates, treats a destroyed component as
 * absent and follows the scene world installed at the moment. The tests share the Radar type, so
 * its static destruction count carries over from one to the next.
 */
#include "game/framework/SingletonMB.h"

#include "engine/core/Log.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class Radar : public SingletonMB<Radar> {
 public:
  int m_Id = 0;
  static inline int s_Destroyed = 0;

 protected:
  void OnDestroySpecific() override { ++s_Destroyed; }
};

class SingletonMBTest : public testing_support::GameTest {
 protected:
  Radar& AddRadar(const std::string& name, int id, bool active = true) {
    eng::Object& o = world.CreateObject(name);
    // Set before the component is added, so an inactive Radar is never on an active object, not
    // even briefly.
    o.SetActive(active);
    Radar& r = o.AddComponent<Radar>();
    r.m_Id = id;
    return r;
  }
};

TEST_F(SingletonMBTest, FindsTheScenesComponentInactiveIncludedAndNeverCreatesOne) {
  const std::size_t objects = world.ObjectCount();
  EXPECT_EQ(Radar::Instance(), nullptr);
  EXPECT_EQ(world.ObjectCount(), objects);  // no object made on demand

  Radar& radar = AddRadar("Radar", 1, /*active=*/false);
  EXPECT_EQ(Radar::Instance(), &radar);

  // The static call acts on the object of the instance found, even though that object is inactive.
  Radar::SetActive(true);
  EXPECT_TRUE(radar.GetObject().ActiveSelf());
  Radar::SetActive(false);
  EXPECT_FALSE(radar.GetObject().ActiveSelf());
}

TEST_F(SingletonMBTest, TwoInstancesWarnWithTheTypeNameAndTheFirstIsUsed) {
  Radar& first = AddRadar("RadarA", 1);
  AddRadar("RadarB", 2);
  // Capturing starts just before the first lookup, so the single warning counted belongs to
  // Instance.
  eng::LogCapture log;
  EXPECT_EQ(Radar::Instance(), &first);
  EXPECT_TRUE(log.Contains("There is more than one manager of this type in this scene : Radar", eng::LogLevel::Warning));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(SingletonMBTest, DestroyedInstanceCountsAsAbsentAndTheNextLookupSearchesAgain) {
  Radar& first = AddRadar("RadarA", 1);
  ASSERT_EQ(Radar::Instance(), &first);

  world.Destroy(first.GetObject());
  EXPECT_EQ(Radar::Instance(), nullptr);

  Radar& second = AddRadar("RadarB", 2);
  EXPECT_EQ(Radar::Instance(), &second);
}

TEST_F(SingletonMBTest, DestructionCallsTheSubclassTeardownOnce) {
  // Reset because Radars destroyed by other tests raise the same counter.
  Radar::s_Destroyed = 0;
  Radar& radar = AddRadar("Radar", 1);
  world.Destroy(radar.GetObject());
  EXPECT_EQ(Radar::s_Destroyed, 1);
}

TEST_F(SingletonMBTest, LookupFollowsTheInstalledSceneWorld) {
  Radar& here = AddRadar("Radar", 1);
  ASSERT_EQ(Radar::Instance(), &here);
  eng::World other;
  {
    // The other world is installed only until the closing brace. It is declared outside the block
    // so that it outlives the scope that refers to it.
    SceneWorld::Scope otherScope(other);
    EXPECT_EQ(Radar::Instance(), nullptr);  // the cached one lives in another world
    Radar& there = other.CreateObject("Radar").AddComponent<Radar>();
    EXPECT_EQ(Radar::Instance(), &there);
  }
  EXPECT_EQ(Radar::Instance(), &here);
}

// Never quit by any test: its flag shows the state before quitting.
class Beacon : public SingletonMB<Beacon> {};

// Every SingletonMB<T> is a class of its own, so the flag set for Radar leaves Beacon's untouched.
TEST_F(SingletonMBTest, QuitSetsTheQuittingFlagOfTheTypesThatHeardIt) {
  AddRadar("Radar", 1);
  world.SendAppQuit();
  EXPECT_TRUE(Radar::IsQuitting());
  EXPECT_FALSE(Beacon::IsQuitting());
  EXPECT_NE(Radar::Instance(), nullptr);  // quitting changes nothing about the lookup
}

}  // namespace
}  // namespace game
