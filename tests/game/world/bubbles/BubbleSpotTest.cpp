/*
 * Checks a bubble spot's life on a small test planet: loading, paying, growing, mission gates,
 * timers and a spot with no levels. The saved state counts inflated levels, so 0 means none and
 * the current level index is that count minus one. Tests make a spot, bring it to life with Init
 * or Revive, pay its needs in order, and use Restart to rebuild the planet on the same save. Since
 * the save outlives a restart, a spot made again under the same name picks up its earlier state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/BubbleSpotTimer.h"
#include "game/world/bubbles/BubbleSpotUnlockCondition.h"
#include "game/world/bubbles/Circle.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "tests/game/world/bubbles/BubbleSpotTestSupport.h"

namespace game {

// A mission condition gating one level of a spot; the test decides when it holds and fires it.
class BubbleSpotTestCondition : public eng::Component, public BubbleSpotUnlockCondition {
 public:
  // Nothing here is read from data; the test sets the members by hand.
  static void BindFields(eng::Fields<BubbleSpotTestCondition>&) {}
  int GetStepIndex() const override { return m_StepIndex; }
  bool CanUnlock() const override { return m_CanUnlock; }
  // Only stores the callback, so the level stays closed until the test calls it.
  void SetUnlockCallback(std::function<void()> _OnUnlock) override { m_Callback = std::move(_OnUnlock); }
  int m_StepIndex = 0;
  // Starts out unmet, so a condition gates its level unless the test says otherwise.
  bool m_CanUnlock = false;
  std::function<void()> m_Callback;
};
ENG_COMPONENT(BubbleSpotTestCondition);

namespace {

using testing_support::BubbleSpotTest;

// Stands in as the expected centre for levels that set none, since the spots compared with it are
// made without a position.
const glm::vec3 c_Origin(0);

TEST_F(BubbleSpotTest, TheSavedInflateLevelIsRestoredAtItsSizeAtOnce) {
  struct Case {
    int saved;
    int state;  // after clamping to 0..3
  };
  // Out-of-range saves are clamped: -2 loads as 0, and 9 loads as 3 because the spot has three
  // levels.
  const Case cases[] = {{-2, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 3}};
  const std::vector<LevelSetup> levels = {{.radius = 4}, {.radius = 7, .center = glm::vec3(3, 0, 1)}, {.radius = 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("saved state " + std::to_string(c.saved));
    // The state is written before the spot is made, so that the spot finds it on loading. The
    // braces keep the stored type a 32-bit integer.
    m_Save->SaveToLevelCache("BubbleSpot_Dome", std::int32_t{c.saved});
    BubbleSpot& spot = MakeSpot("Dome", levels);
    spot.Init(true);  // the outline finds the spot covered

    EXPECT_EQ(spot.IsInflated(), c.state > 0);
    EXPECT_EQ(spot.GetStep(), c.state);
    // States 0 and 1 both report level 0, so only IsInflated tells an untouched spot from one at
    // its first level.
    EXPECT_EQ(spot.GetInflateLevel(), std::max(0, c.state - 1));
    EXPECT_EQ(spot.m_TouchedModel->ActiveSelf(), c.state > 0);
    EXPECT_EQ(spot.m_NormalModel->ActiveSelf(), c.state == 0);
    // This is the planet's only spot, so its three levels make up the whole progression: state 2
    // gives 2/3.
    EXPECT_FLOAT_EQ(m_Level->GetProgression(), c.state / 3.f);
    Circle* circle = spot.GetCircle();
    if (c.state > 0) {
      ASSERT_NE(circle, nullptr);
      EXPECT_EQ(circle->GetObject().Name(), "Circle_Dome");
      // State 2 means levels 0 and 1 are inflated, so the radius is that of levels[1], which is 7.
      EXPECT_EQ(circle->GetRadius(), levels[c.state - 1].radius) << "no animation on load";
      EXPECT_EQ(circle->GetPosition(), levels[c.state - 1].center.value_or(c_Origin));
    } else {
      EXPECT_EQ(circle, nullptr);
    }
    // Only the level paid next takes payment.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Need(spot, i).IsEnabled(), i == c.state) << "level " << i;
    // At state 3 every level is paid and no need is left to report.
    EXPECT_EQ(spot.GetNeedCurrency(), c.state < 3 ? &Need(spot, c.state) : nullptr);
    // The raw value stays in the save even where the spot clamped it, so 9 is still 9 here. The
    // fallback of -1 matches no case, so a missing entry would fail too.
    EXPECT_EQ(SavedState("Dome").value_or(-1), c.saved) << "loading writes nothing";
    Restart();
  }
}

TEST_F(BubbleSpotTest, AnInflatedAtStartSpotStartsFullSizeAndSavesItOnce) {
  BubbleSpot& spot = MakeSpot("Start", {{.radius = 6}, {.radius = 9}}, /*inflatedAtStart=*/true);
  ASSERT_NE(spot.GetCircle(), nullptr);
  EXPECT_EQ(spot.GetCircle()->GetRadius(), 6) << "full radius before any frame";
  EXPECT_TRUE(spot.IsInflated());
  EXPECT_EQ(spot.GetInflateLevel(), 0);
  EXPECT_TRUE(spot.m_TouchedModel->ActiveSelf());
  EXPECT_FALSE(spot.m_NormalModel->ActiveSelf());
  // The spot begins with level 0 inflated, so the need of that level is switched off and level 1
  // is the first to take payment.
  EXPECT_FALSE(Need(spot, 0).GetObject().ActiveSelf()) << "level 0 is never paid";
  EXPECT_TRUE(Need(spot, 1).IsEnabled());
  EXPECT_EQ(SavedState("Start"), 1);
  // One of two levels is inflated, hence 0.5.
  EXPECT_FLOAT_EQ(m_Level->GetProgression(), 0.5f);

  Restart();
  // The flag is set again although the save already holds state 1. Counting both would push the
  // progression to 1.
  BubbleSpot& again = MakeSpot("Start", {{.radius = 6}, {.radius = 9}}, true);
  EXPECT_EQ(again.GetInflateLevel(), 0);
  EXPECT_FLOAT_EQ(m_Level->GetProgression(), 0.5f) << "the start level counts once";
}

TEST_F(BubbleSpotTest, PayingInflatesThenExtendsAndTheBubbleNeverShrinks) {
  for (float duration : {1.0f, 0.0f}) {
    SCOPED_TRACE("grow duration " + std::to_string(duration));
    // Each pass needs its own name: the first leaves state 3 in the save, and a second spot under
    // that name would load fully grown with nothing left to pay.
    const std::string name = duration > 0 ? "Grow" : "GrowAtOnce";
    const std::vector<LevelSetup> levels = {
        {.radius = 4}, {.radius = 7, .center = glm::vec3(2, 0, 0)}, {.radius = 10, .center = glm::vec3(3, 0, -1)}};
    BubbleSpot& spot = MakeSpot(name, levels, false, glm::vec3(1, 0, 1));
    // With a duration of 0 the bubble has to jump to its new size without showing one in between.
    spot.m_CircleGrowDuration = duration;
    std::vector<int> inflated;
    spot.onInflate.Connect([&](int _Level) { inflated.push_back(_Level); });
    Frame();
    EXPECT_FALSE(Need(spot, 0).IsEnabled()) << "a dead spot takes no payment";
    spot.Revive(false);
    ASSERT_TRUE(Need(spot, 0).IsEnabled());
    ASSERT_NE(spot.GetDisplayNeedCompletion(), nullptr);

    float lastRadius = 0;
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      Pay(spot, level);
      EXPECT_EQ(spot.GetInflateLevel(), level);
      // The listener has already been told of the level at this point, before the frames that grow
      // the circle.
      EXPECT_EQ(inflated.back(), level);
      EXPECT_EQ(SavedState(name), level + 1);
      EXPECT_FALSE(Need(spot, level).GetObject().ActiveSelf());
      EXPECT_FALSE(Need(spot, level).IsEnabled());
      if (level < 2) {
        EXPECT_TRUE(Need(spot, level + 1).IsEnabled());
      }
      Circle* circle = spot.GetCircle();
      ASSERT_NE(circle, nullptr);
      // Keeps the size from before this payment. A frame counts as animated only when the radius
      // lies strictly between it and the target, for level 1 between 4 and 7.
      const float fromRadius = lastRadius;
      bool animated = false;
      // 40 frames of 0.1 cover 4 seconds, well past the longest grow duration of 1.
      for (int frame = 0; frame < 40; ++frame) {
        Frame(0.1f);
        // lastRadius moves on each frame and carries over between levels, so a dip at any sampled
        // frame fails, including the first one after a new payment.
        EXPECT_GE(circle->GetRadius(), lastRadius) << "frame " << frame;
        lastRadius = circle->GetRadius();
        animated |= lastRadius > fromRadius && lastRadius < levels[level].radius;
      }
      EXPECT_EQ(animated, duration > 0);
      EXPECT_EQ(circle->GetRadius(), levels[level].radius);
      // Level 0 names no centre, so its circle sits at the spot's own position, (1, 0, 1). The
      // later levels move it to theirs.
      EXPECT_EQ(circle->GetPosition(), levels[level].center.value_or(glm::vec3(1, 0, 1)));
      EXPECT_FLOAT_EQ(m_Level->GetProgression(), (level + 1) / 3.f);
    }
    EXPECT_EQ(inflated, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(spot.GetNeedCurrency(), nullptr);
    EXPECT_TRUE(spot.GetNextNeeds().empty());
    EXPECT_TRUE(spot.GetDisplayNeedCompletion()->IsCompleted());
    // Inactive children are included in the search, so a leftover circle that was merely hidden
    // would be counted as well.
    EXPECT_EQ(spot.GetObject().GetComponentsInChildren<Circle>(true).size(), 1u) << "one circle, grown";

    // After a restart the bubble is back at its last size.
    Restart();
    BubbleSpot& again = MakeSpot(name, levels, false, glm::vec3(1, 0, 1));
    ASSERT_NE(again.GetCircle(), nullptr);
    EXPECT_EQ(again.GetInflateLevel(), 2);
    EXPECT_EQ(again.GetCircle()->GetRadius(), 10);
    EXPECT_EQ(again.GetCircle()->GetPosition(), glm::vec3(3, 0, -1));
    Restart();  // a fresh planet for the next case
  }
}

TEST_F(BubbleSpotTest, AOneLevelSpotReportsItsNeedUntilItIsInflated) {
  BubbleSpot& spot = MakeSpot("Small", {{.radius = 3, .wood = 12}});
  spot.Init(true);
  EXPECT_EQ(spot.GetNeedCurrency(), &Need(spot, 0));
  ASSERT_EQ(spot.GetNextNeeds().size(), 1u);
  // The need points at the currency itself, so the address is compared.
  EXPECT_EQ(spot.GetNextNeeds()[0].m_Data, &m_Wood);
  Pay(spot, 0);
  EXPECT_TRUE(spot.IsInflated());
  EXPECT_EQ(spot.GetNeedCurrency(), nullptr);
  EXPECT_TRUE(spot.GetNextNeeds().empty());
  spot.OnInflateButton();  // a stray claim past the last level changes nothing
  EXPECT_EQ(spot.GetInflateLevel(), 0);
  EXPECT_EQ(SavedState("Small"), 1);
}

TEST_F(BubbleSpotTest, AnUnmetMissionConditionKeepsItsLevelClosedUntilItFires) {
  InstallServices({"B_LINEAR_PROGRESSION_ON_OFF=true"});
  Frame();
  BubbleSpotTestCondition* gate = nullptr;
  BubbleSpot* made = nullptr;
  {
    // The batch groups the spot and both conditions into one creation, so the conditions are
    // attached by the time the spot looks for them. It ends with this scope, before the spot is
    // revived.
    eng::World::CreationBatch batch(world);
    made = &MakeSpot("Gated", {{.radius = 4}, {.radius = 6}});
    auto& open = made->GetObject().AddComponent<BubbleSpotTestCondition>();
    open.m_StepIndex = 0;
    open.m_CanUnlock = true;
    gate = &made->GetObject().AddComponent<BubbleSpotTestCondition>();
    // m_CanUnlock is left false, which closes level 1.
    gate->m_StepIndex = 1;
  }
  BubbleSpot& spot = *made;
  spot.Revive(false);
  ASSERT_TRUE(Need(spot, 0).IsEnabled()) << "level 0's condition holds";
  Pay(spot, 0);
  EXPECT_TRUE(Need(spot, 1).GetObject().ActiveSelf()) << "shown, but closed";
  EXPECT_FALSE(Need(spot, 1).IsEnabled());
  // The spot must have handed over its callback by now, and calling an empty std::function would
  // throw.
  ASSERT_TRUE(gate->m_Callback);
  // m_CanUnlock is still false here, so it is the callback alone that opens the level.
  gate->m_Callback();
  ASSERT_TRUE(Need(spot, 1).IsEnabled());
  Pay(spot, 1);
  EXPECT_EQ(spot.GetInflateLevel(), 1) << "the opened level is listened to";
}

TEST_F(BubbleSpotTest, ALevelPaidWithTimersOnInflatesAtOnceWhenTheyAreOffAtTheNextStart) {
  TurnTimersOn(true);
  // Both levels wait 60 minutes, and the clock is never advanced in this test, so the later
  // inflation can't come from a countdown running out.
  BubbleSpot& spot = MakeSpot("Switch", {{.radius = 4, .minutes = 60}, {.radius = 8, .minutes = 60}});
  Frame();
  spot.Revive(false);
  Pay(spot, 0);
  // Paid but not yet claimed: the level is pending and the spot still counts as not inflated.
  EXPECT_TRUE(spot.IsInflatePending());
  EXPECT_FALSE(spot.IsInflated());

  // The timers go off before the restart, so the new spot loads a pending level with no countdown
  // to finish it.
  TurnTimersOn(false);
  Restart();
  BubbleSpot& again = MakeSpot("Switch", {{.radius = 4, .minutes = 60}, {.radius = 8, .minutes = 60}});
  again.Init(true);
  Frame();
  EXPECT_TRUE(again.IsInflated()) << "nothing else would ever claim the paid level";
  EXPECT_EQ(SavedState("Switch"), 1);
  EXPECT_TRUE(Need(again, 1).IsEnabled());
}

TEST_F(BubbleSpotTest, ASpotWithoutLevelsSaysSoAndStaysInert) {
  // Capturing starts before the spot is made, so the error is caught whether it is logged on
  // creation, in Init or in the first frame.
  eng::LogCapture captured;
  BubbleSpot& spot = MakeSpot("Empty", {});
  spot.Init(true);
  Frame();
  EXPECT_TRUE(captured.Contains("BubbleSpot Level/Empty: m_Levels is empty", eng::LogLevel::Error));
  EXPECT_FALSE(spot.IsInflated());
  EXPECT_EQ(spot.GetNeedCurrency(), nullptr);
  // A direct call to Inflate has no level to take a radius from, so it must leave the spot without
  // a circle.
  spot.Inflate();
  EXPECT_EQ(spot.GetCircle(), nullptr);
}

}  // namespace
}  // namespace game
