// What the bubbles bring to life: revival by the bubble circles, the temporary revival under the
// player's own bubble, and the revived state derived again at each load.
#include <string>

#include "engine/core/Object.h"
#include "game/framework/FSMManager.h"
#include "game/world/revive/Revivable_Prop.h"
#include "tests/game/world/bubbles/CircleTestSupport.h"

namespace game {
namespace {

// Puts revivables into the world that CircleTest sets up with its manager. Nothing changes until
// Frame() or a phase signal runs, so the tests arrange objects first and then trigger the pass.
class CircleRevival : public testing_support::CircleTest {
 protected:
  // The batch holds back the new component's start until this function returns, so the temporary
  // flag set after AddComponent is in place when the revivable registers. The height of 3 also
  // shows that coverage is measured flat: at x distance 4.99 the true distance would be about 5.8,
  // beyond a radius of 5.
  Revivable_Prop& AddRevivable(float x, float z, bool temporary = false) {
    eng::World::CreationBatch batch(world);
    eng::Object& o = world.CreateObject("Prop" + std::to_string(++m_Count));
    o.GetTransform().SetPosition({x, 3, z});
    Revivable_Prop& r = o.AddComponent<Revivable_Prop>();
    r.m_IsTemporaryRevivable = temporary;
    return r;
  }
  int m_Count = 0;
};

TEST_F(CircleRevival, ABubbleRevivesWhatItStrictlyCovers) {
  struct Case {
    const char* name;
    float x;
    bool passive, active;
    bool revived;
  };
  const std::vector<Case> cases = {
      {"just inside", 4.99f, false, true, true},
      {"exactly at the radius", 5, false, true, false},
      {"just outside", 5.01f, false, true, false},
      {"a passive bubble revives nothing", 1, true, true, false},
      {"an inactive bubble revives nothing", 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the earlier cases' bubbles, which share the centre (10, 0). Without this, the first
    // one would still cover the props of the passive and inactive cases at x = 11.
    manager->Clear();
    // Offsets are taken from the bubble's centre at x = 10: 4.99 puts the prop at 14.99, just
    // within the radius of 5.
    Revivable_Prop& r = AddRevivable(10 + c.x, 0);
    Circle& circle = AddCircle({10, 0, 5}, c.passive);
    if (!c.active) circle.SetActive(false);
    Frame();
    EXPECT_EQ(r.IsRevived(), c.revived);
  }
  // Clear() leaves the registered spots alone, so five cases leave five entries.
  ASSERT_EQ(manager->GetRevivableSpots().size(), cases.size()) << "each revivable registered once, at its creation";
}

TEST_F(CircleRevival, GrowingBubbleRevivesOnTheFrameAfterItsChange) {
  Revivable_Prop& near = AddRevivable(3, 0);
  Revivable_Prop& far = AddRevivable(8, 0);
  Circle& c = AddCircle({0, 0, 2});
  Frame();
  EXPECT_FALSE(near.IsRevived());
  // A radius of 4 now takes in the spot at 3 but not the one at 8.
  c.Refresh(4);
  EXPECT_FALSE(near.IsRevived()) << "nothing happens before the manager's frame";
  Frame();
  EXPECT_TRUE(near.IsRevived());
  EXPECT_FALSE(far.IsRevived());
  // Moving an object after it registered does not move its registered spot.
  far.GetTransform().SetPosition({1, 0, 0});
  // The far prop now stands at x = 1, well within 4.5, yet its spot is still recorded at x = 8.
  // The new radius gives the manager a change to work on, so the check does not pass merely for
  // want of a pass.
  c.Refresh(4.5f);
  Frame();
  EXPECT_FALSE(far.IsRevived());
}

TEST_F(CircleRevival, PlayersBubbleRevivesTemporarilyWhileItCovers) {
  Revivable_Prop& temporary = AddRevivable(6, 0, true);
  Revivable_Prop& plain = AddRevivable(6, 1, false);
  Circle& player = AddCircle({0, 0, 2}, false, true);
  std::vector<std::string> seen;
  // Logs each notification as "on" or "off", with "!" added when it is immediate. The expected
  // lists hold no "!", so these changes must all be animated.
  temporary.onRevived.Connect([&](bool revive, bool immediate) { seen.push_back(std::string(revive ? "on" : "off") + (immediate ? "!" : "")); });
  Frame();
  EXPECT_TRUE(seen.empty());

  // From x = 5 both props are covered, at distances 1 and about 1.41 with radius 2, so the
  // temporary flag alone tells them apart.
  player.GetTransform().SetPosition({5, 0, 0});
  player.Refresh(2);
  Frame();
  EXPECT_TRUE(temporary.IsTemporaryRevived());
  EXPECT_FALSE(temporary.IsRevived());
  EXPECT_FALSE(plain.IsTemporaryRevived()) << "only temporary revivables follow the player";
  // A second refresh while the prop stays covered must not notify again; a repeat would show up as
  // an extra "on" in the list below.
  player.Refresh(2);
  Frame();
  player.SetActive(false);
  Frame();
  EXPECT_FALSE(temporary.IsTemporaryRevived()) << "a switched-off bubble ends it";
  player.SetActive(true);
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on"}));

  // A real bubble makes it for good; the player leaving then changes nothing.
  AddCircle({6, 0, 3});
  // The permanent revival sends its own "on" although the prop is already temporarily revived,
  // which accounts for the fourth entry.
  Frame();
  EXPECT_TRUE(temporary.IsRevived());
  player.GetTransform().SetPosition({-20, 0, 0});
  player.Refresh(2);
  Frame();
  EXPECT_TRUE(temporary.IsRevived());
  EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on", "on"}));
}

TEST_F(CircleRevival, LoadInitialisesEveryRevivableFromTheSavedBubbles) {
  // Restored bubbles exist before play begins; inactive ones count, passive ones do not.
  Revivable_Prop& covered = AddRevivable(1, 0);
  Revivable_Prop& underInactive = AddRevivable(20, 0);
  Revivable_Prop& underPassive = AddRevivable(40, 0);
  Revivable_Prop& outside = AddRevivable(60, 0);
  // Each bubble lies within 1 of its own prop and about 20 from the next, so no result can come
  // from a neighbour's bubble.
  AddCircle({0, 0, 3});
  AddCircle({20, 0, 3}).SetActive(false);
  AddCircle({40, 0, 3}, true);
  std::vector<std::string> seen;
  covered.onRevived.Connect([&](bool, bool immediate) { seen.push_back(immediate ? "immediate" : "animated"); });

  // No Frame() follows, so the states must be settled by the time Emit returns.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::START_TRANSITION);
  EXPECT_TRUE(covered.IsRevived());
  EXPECT_TRUE(underInactive.IsRevived());
  EXPECT_FALSE(underPassive.IsRevived());
  EXPECT_FALSE(outside.IsRevived());
  EXPECT_EQ(seen, (std::vector<std::string>{"immediate"}));

  // Other phase changes do not initialise again.
  FSMManager::onGamePhaseChanged.Emit(GamePhase::START_TRANSITION, GamePhase::GAME);
  FSMManager::onGamePhaseChanged.Emit(GamePhase::MAIN_MENU, GamePhase::GAME);
  EXPECT_EQ(seen.size(), 1u);
}

// A revival that switches on an object holding another revivable: the newcomer registers during
// the pass and is revived in the same pass when a bubble covers it.
class SpawningProp : public Revivable_Prop {
 public:
  eng::Object* m_Spawn = nullptr;
  // The base call comes first, so this prop is already revived when the spawned object wakes and
  // registers, while the manager is still in its pass.
  void Revive(bool _Immediate) override {
    Revivable_Prop::Revive(_Immediate);
    if (m_Spawn) m_Spawn->SetActive(true);
  }
};

TEST_F(CircleRevival, RevivablesRegisteredDuringThePassAreRevivedInIt) {
  eng::Object* hidden = nullptr;
  {
    // Hidden is switched off before the batch ends, so its revivable does not register yet; that
    // is why a single spot is expected after this block.
    eng::World::CreationBatch batch(world);
    eng::Object& o = world.CreateObject("Spawner");
    o.GetTransform().SetPosition({1, 0, 0});
    SpawningProp& spawner = o.AddComponent<SpawningProp>();
    hidden = &world.CreateObject("Hidden");
    hidden->GetTransform().SetPosition({2, 0, 0});
    hidden->AddComponent<Revivable_Prop>();
    hidden->SetActive(false);
    spawner.m_Spawn = hidden;
  }
  ASSERT_EQ(manager->GetRevivableSpots().size(), 1u);
  AddCircle({0, 0, 5});
  // A single frame has to do both: revive the spawner at distance 1, then the newcomer at distance
  // 2. A pass that fixed its list's length beforehand would miss the second.
  Frame();
  ASSERT_EQ(manager->GetRevivableSpots().size(), 2u);
  EXPECT_TRUE(hidden->GetComponent<Revivable_Prop>()->IsRevived());
}

}  // namespace
}  // namespace game
