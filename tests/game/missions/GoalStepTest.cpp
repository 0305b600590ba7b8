// The life of one mission: how each remote switch and ending route decides when the mission ends,
// whether the panel waits for a claim, that the reward is paid exactly once, and when the next
// mission starts; begin conditions; camera moves asked while the upgrade desk is open.
#include <gtest/gtest.h>

#include "game/missions/GoalCondition_Revived.h"
#include "game/world/revive/Revivable_Prop.h"
#include "tests/game/missions/MissionTestSupport.h"

namespace game {
namespace {

using testing_support::ManualStep;

class GoalStepTest : public testing_support::MissionTest {};

std::string Flag(const char* _Key, bool _On) { return std::string(_Key) + "=" + (_On ? "true" : "false"); }

TEST_F(GoalStepTest, EachSwitchAndRouteEndsTheMissionAndPaysOnce) {
  struct Case {
    bool pulsing, rewards, claim, hasReward;
    ManualStep::Route route;
  };
  std::vector<Case> cases;
  for (int bits = 0; bits < 32; ++bits)
    cases.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                     (bits & 16) ? ManualStep::Route::Direct : ManualStep::Route::Validation});
  for (const Case& c : cases) {
    const bool validation = c.route == ManualStep::Route::Validation;
    SCOPED_TRACE(testing::Message() << "pulsing " << c.pulsing << " rewards " << c.rewards << " claim " << c.claim
                                    << " reward " << c.hasReward << (validation ? " validation" : " direct"));
    Start({Flag("B_PULSING_VFX_MISSIONS_UI", c.pulsing), Flag("B_REWARD_MISSION_COMPLETED", c.rewards),
           Flag("B_CLAIM_REWARD_ON_OFF", c.claim)});
    // Each case on a planet of its own names, as the save keeps what earlier cases reached.
    Level& level = MakeLevel(2, c.hasReward, "Case" + std::to_string(&c - cases.data()) + "_");
    for (ManualStep* s : steps) s->m_Route = c.route;
    level.CheckGoals();
    ASSERT_TRUE(steps[0]->IsStarted());
    EXPECT_EQ(panel->IsPulsing(), c.pulsing);

    const bool paysAtAll = c.rewards && c.hasReward;
    const bool waitsForClaim = paysAtAll && c.claim;
    // With pulsing on, the validation route first plays the panel's check mark.
    const bool animates = validation && c.pulsing;
    steps[0]->Complete();
    const bool endsAtOnce = !animates && !(validation && waitsForClaim);
    EXPECT_EQ(steps[1]->IsStarted(), endsAtOnce);
    Frames(4);
    EXPECT_EQ(steps[1]->IsStarted(), !(validation && waitsForClaim));
    EXPECT_EQ(panel->IsInGetRewardState(), waitsForClaim);
    if (c.hasReward) {
      EXPECT_EQ(rewards[0]->m_Paid, paysAtAll && !c.claim ? 1 : 0);
    }

    // Stray taps: the claim pays the step that earned it, once; the next step keeps its own.
    panel->OnClick();
    panel->OnClick();
    Frames(2);
    EXPECT_TRUE(steps[1]->IsStarted());
    EXPECT_TRUE(steps[0]->IsReached());
    if (c.hasReward) {
      EXPECT_EQ(rewards[0]->m_Paid, paysAtAll ? 1 : 0);
      EXPECT_EQ(rewards[1]->m_Paid, 0);
    }
    EXPECT_FALSE(panel->IsInGetRewardState());
    EXPECT_EQ(level.GetCurrentGoal(), steps[1]);
  }
}

// The game is left while a reward waits for its claim: the mission is not reached, so the next run
// starts it again, finds it done and asks for the claim once more; it pays once.
TEST_F(GoalStepTest, AClaimLeftWaitingAtQuitIsPaidOnceOnTheNextRun) {
  Start({"B_CLAIM_REWARD_ON_OFF=true", "B_PULSING_VFX_MISSIONS_UI=false"});
  MakeLevel(2, true).CheckGoals();
  steps[0]->Complete();
  ASSERT_TRUE(panel->IsInGetRewardState());
  SaveManager::Instance()->StoreCachedFiles();
  Reload();
  Start({"B_CLAIM_REWARD_ON_OFF=true", "B_PULSING_VFX_MISSIONS_UI=false"});
  Level& level = MakeLevel(2, true);
  steps[0]->m_DoneAtBegin = true;
  level.CheckGoals();
  EXPECT_TRUE(panel->IsInGetRewardState());
  panel->OnClick();
  panel->OnClick();
  EXPECT_EQ(rewards[0]->m_Paid, 1);
  EXPECT_EQ(level.GetCurrentGoal(), steps[1]);
}

// A run of missions that are done as soon as they start is walked without recursion and every one
// of them is saved and reported.
TEST_F(GoalStepTest, ARunOfFinishedMissionsEndsOneAfterTheOther) {
  Start({"B_PULSING_VFX_MISSIONS_UI=false"});
  Level& level = MakeLevel(400);
  for (ManualStep* s : steps) s->m_DoneAtBegin = true;
  level.CheckGoals();
  EXPECT_EQ(level.GetCurrentGoal(), nullptr);
  for (ManualStep* s : steps) EXPECT_EQ(s->m_Begins, 1);
  EXPECT_TRUE(SaveManager::Instance()->IsGoalReached("S399"));
  EXPECT_EQ(Events("LevelStarted"), 400);
  EXPECT_EQ(Events("LevelCompleted"), 400);
}

TEST_F(GoalStepTest, TwoConditionsAlreadyMetBeginTheMissionInsideCheckBegin) {
  Start();
  Level& level = MakeLevel(1);
  std::vector<Revivable_Prop*> props;
  for (const char* name : {"PropA", "PropB"}) {
    Revivable_Prop& prop = Child(*planet, name).AddComponent<Revivable_Prop>();
    props.push_back(&prop);
    auto& condition = steps[0]->GetObject().AddComponent<GoalCondition_Revived>();
    condition.m_Revivable.Reset(&prop);
    steps[0]->m_BeginConditions.emplace_back(&condition);
  }
  props[0]->Revive(true);
  props[1]->Revive(true);
  steps[0]->CheckBegin();
  EXPECT_TRUE(steps[0]->IsStarted());
  (void)level;
}

TEST_F(GoalStepTest, AMissionWaitsForEveryConditionThenBeginsOnce) {
  Start();
  Level& level = MakeLevel(1);
  std::vector<Revivable_Prop*> props;
  for (const char* name : {"PropA", "PropB"}) {
    Revivable_Prop& prop = Child(*planet, name).AddComponent<Revivable_Prop>();
    props.push_back(&prop);
    auto& condition = steps[0]->GetObject().AddComponent<GoalCondition_Revived>();
    condition.m_Revivable.Reset(&prop);
    steps[0]->m_BeginConditions.emplace_back(&condition);
  }
  props[0]->Revive(true);
  level.CheckGoals();
  EXPECT_FALSE(steps[0]->IsStarted());
  props[1]->Revive(false);
  props[0]->Revive(false);
  EXPECT_TRUE(steps[0]->IsStarted());
  EXPECT_EQ(steps[0]->m_Begins, 1);
}

// Camera moves asked while the desk is open wait; only the last one plays, once the desk closes.
TEST_F(GoalStepTest, PansAskedWhileTheDeskIsOpenPlayTheLastOnceWhenItCloses) {
  Start();
  MakeLevel(1).CheckGoals();
  ManualStep& step = *steps[0];
  int transitions = 0;
  step.onStepTransition.Connect([&](GoalStep&, bool _On) { transitions += _On; });
  std::vector<int> ended;
  step.OnDeskViewShown();
  step.PlayPanCamera(planet, planet, 0, 0, 0, [&] { ended.push_back(1); });
  step.PlayPanCamera(planet, planet, 0, 0, 0, [&] { ended.push_back(2); });
  EXPECT_EQ(transitions, 0);
  EXPECT_TRUE(step.HasPendingPanCam());
  step.OnDeskViewHidden();
  EXPECT_EQ(transitions, 1);
  EXPECT_EQ(ended, std::vector<int>{2});
  step.OnDeskViewShown();
  step.OnDeskViewHidden();
  EXPECT_EQ(transitions, 1);
}

}  // namespace
}  // namespace game
