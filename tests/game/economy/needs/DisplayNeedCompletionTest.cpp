/*
 * Drives a need's progress ring through entry, approach, exit, payment, completion and a change of
 * need, checking its state and the alphas, scales and fill of its images. The fixture supplies the
 * player and builds each ring from three images; the tests then step the world, because fading,
 * scaling and filling take several frames. Target progress jumps when a payment lands, while shown
 * progress moves toward it over time and stands still once the player has left.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "tests/game/economy/needs/NeedTestSupport.h"

namespace game {
namespace {

using State = DisplayNeedCompletion::State;

class DisplayNeedCompletionTest : public testing_support::NeedTest {
 protected:
  // The player starts 10 units away, well outside the near radius of 2, so a ring at the origin
  // begins in the far state when it becomes visible. He must exist before MakeRing, which hands
  // him to the ring.
  DisplayNeedCompletionTest() {
    Open();
    player = &world.CreateObject("Player");
    player->GetTransform().SetPosition({10, 0, 0});
  }

  // A structure's ring: the progress on top of two backgrounds designed at 40 % and 60 %.
  DisplayNeedCompletion& MakeRing(eng::Object* parent = nullptr) {
    // The batch holds back the creation callbacks until it goes out of scope, so the ring starts
    // with its images, durations and player already set.
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Ring", parent);
    auto image = [&](const char* name, float alpha) {
      eng::Object& o = world.CreateObject(name, &root);
      // The images start inactive with their designed alpha; the ring has to activate them, hide
      // them by alpha and remember the designed value to fade back to.
      o.SetActive(false);
      auto& img = o.AddComponent<eng::ui::UiImage>();
      img.m_Color.w = alpha;
      return &img;
    };
    progress = image("Progress", 1);
    background = image("Background", 0.4f);
    fillBackground = image("FillBackground", 0.6f);
    auto& ring = root.AddComponent<DisplayNeedCompletion>();
    ring.m_NeedCurrencyCompletionImage.Reset(progress);
    ring.m_NeedCurrencyCompletionBackGround.Reset(background);
    ring.m_NeedCurrencyFillBackground.Reset(fillBackground);
    ring.m_FadeDuration = 0.2f;
    ring.m_TransitionDuration = 0.2f;
    ring.m_SmallScale = glm::vec3(1);
    ring.m_BigScale = glm::vec3(2);
    // With a radius of 2, the player at 1.5 counts as near and at 2.5 as far.
    ring.m_SecondTriggerRadius = 2;
    ring.m_LerpSpeed = 5;
    ring.SetPlayer(player);
    return ring;
  }
  void Alphas(float p, float b, float f) const {
    EXPECT_NEAR(progress->m_Color.w, p, 1e-4);
    EXPECT_NEAR(background->m_Color.w, b, 1e-4);
    EXPECT_NEAR(fillBackground->m_Color.w, f, 1e-4);
  }

  eng::Object* player = nullptr;
  // Each MakeRing call overwrites these pointers, so Alphas looks at the ring built last.
  eng::ui::UiImage *progress = nullptr, *background = nullptr, *fillBackground = nullptr;
};

TEST_F(DisplayNeedCompletionTest, TheRingFadesInGrowsNearAndFadesOutWithThePlayer) {
  DisplayNeedCompletion& ring = MakeRing();
  Alphas(0, 0, 0);  // invisible, but active
  EXPECT_TRUE(progress->GetObject().ActiveSelf());
  EXPECT_TRUE(ring.IsActive());
  EXPECT_FALSE(ring.IsSafeZone());

  ring.OnEnter();
  EXPECT_EQ(ring.GetState(), State::VISIBLE_FAR);
  // 0.3 s outlasts both the fade and the scale transition of 0.2 s, so the values checked
  // afterwards are final ones.
  RunSeconds(0.3f);
  Alphas(1, 0.4f, 0.6f);  // back to the designed alphas

  player->GetTransform().SetPosition({1.5f, 0, 0});
  // The state changes within one frame, but the scale needs the transition time that follows. Only
  // the progress image and its fill background grow; the outer background keeps its size.
  Frame();
  EXPECT_EQ(ring.GetState(), State::VISIBLE_NEAR);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(progress->GetTransform().LocalScale().x, 2);
  EXPECT_FLOAT_EQ(fillBackground->GetTransform().LocalScale().x, 2);
  EXPECT_FLOAT_EQ(background->GetTransform().LocalScale().x, 1);

  player->GetTransform().SetPosition({2.5f, 0, 0});
  RunSeconds(0.3f);
  EXPECT_EQ(ring.GetState(), State::VISIBLE_FAR);
  EXPECT_FLOAT_EQ(progress->GetTransform().LocalScale().x, 1);

  ring.OnExit();
  EXPECT_EQ(ring.GetState(), State::NOT_VISIBLE);
  RunSeconds(0.3f);
  Alphas(0, 0, 0);
}

TEST_F(DisplayNeedCompletionTest, TheCurrentTargetKeepsItsRingShown) {
  DisplayNeedCompletion& ring = MakeRing();
  // Being the current goal is enough to show the ring while the player is 10 units away and has
  // not entered, and leaving does not hide it.
  ring.SetIsCurrentGoal(true);
  Frame();
  EXPECT_EQ(ring.GetState(), State::VISIBLE_FAR);
  ring.OnEnter();
  ring.OnExit();
  EXPECT_EQ(ring.GetState(), State::VISIBLE_FAR);
}

TEST_F(DisplayNeedCompletionTest, WithLinearProgressionTheRingIsNeverShown) {
  InstallServices({"B_LINEAR_PROGRESSION_ON_OFF=true"});
  DisplayNeedCompletion& ring = MakeRing();
  ring.SetIsCurrentGoal(true);
  ring.OnEnter();
  // The goal flag, the entry and the closeness would each ask for a visible ring; the linear
  // progression setting overrides them together.
  player->GetTransform().SetPosition({0, 0, 0});
  RunSeconds(0.3f);
  EXPECT_EQ(ring.GetState(), State::NOT_VISIBLE);
  Alphas(0, 0, 0);
}

TEST_F(DisplayNeedCompletionTest, TheFillFollowsLandedPaymentsOnlyWhileThePlayerIsInside) {
  NeedCurrency& need = MakeNeed("Bridge", {{fish, 10}});
  need.SetEnabled(true);
  DisplayNeedCompletion& ring = MakeRing();
  ring.Init(need);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0);
  ring.OnEnter();
  Pay(need, fish, 5);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0);  // the unit is still in the air
  // The unit flies for 0.2 s, which leaves about 0.05 s for the shown value to start climbing
  // toward 5 / 10 = 0.5. That is why it is caught strictly between 0 and 0.5 on exit.
  RunSeconds(0.25f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0.5f);
  ring.OnExit();
  const float frozen = ring.GetShownProgress();
  EXPECT_GT(frozen, 0);
  EXPECT_LT(frozen, 0.5f);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(ring.GetShownProgress(), frozen);
  ring.OnEnter();
  RunSeconds(2);
  EXPECT_NEAR(ring.GetShownProgress(), 0.5f, 1e-3);
  EXPECT_NEAR(progress->FillAmount(), 0.5f, 1e-3);
}

TEST_F(DisplayNeedCompletionTest, ACompletedRingStaysFullAndHiddenUntilReset) {
  NeedCurrency& need = MakeNeed("Gate", {{fish, 4}});
  DisplayNeedCompletion& ring = MakeRing();
  ring.Init(need);
  ring.OnEnter();
  // Completion is signalled directly, without any payment, so the full ring comes from this call
  // and not from the need's own progress. The player is still inside, yet the ring hides.
  ring.NeedCompleted();
  EXPECT_EQ(ring.GetState(), State::NOT_VISIBLE);
  EXPECT_TRUE(ring.IsCompleted());
  EXPECT_FLOAT_EQ(progress->FillAmount(), 1);
  ring.OnExit();
  ring.OnEnter();
  EXPECT_EQ(ring.GetState(), State::NOT_VISIBLE);
  ring.ResetProgression();
  EXPECT_FALSE(ring.IsCompleted());
  EXPECT_FLOAT_EQ(progress->FillAmount(), 0);
}

TEST_F(DisplayNeedCompletionTest, MovingToTheNextLevelFillsTheRingFirstThenFollowsTheNewNeed) {
  NeedCurrency& first = MakeNeed("Level1", {{fish, 8}});
  NeedCurrency& next = MakeNeed("Level2", {{fish, 8}});
  first.SetEnabled(true);
  next.SetEnabled(true);
  DisplayNeedCompletion& ring = MakeRing();
  ring.Init(first);
  // Passing false keeps the old ring on screen long enough to fill: the target is held at 1 for at
  // least 0.4 s, and by 0.6 s it has dropped to the new need's 0.
  ring.Init(next, false);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 1);
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 1);
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0);
  // If the ring still listened to the first need, these 4 of 8 would move the target to 0.5.
  Pay(first, fish, 4);  // the old need no longer moves the ring
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0);
  Pay(next, fish, 2);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0.25f);
}

TEST_F(DisplayNeedCompletionTest, ARingPlacedUnderAStructureFollowsItsNeed) {
  NeedCurrency& need = MakeNeed("Bubble", {{fish, 10}});
  need.SetEnabled(true);
  Pay(need, fish, 3);
  RunSeconds(0.3f);
  // Init is not called here: the ring finds the need on its parent and takes over the 3 of 10
  // already paid, then follows later landings to 6 of 10.
  DisplayNeedCompletion& ring = MakeRing(&need.GetObject());
  Frame();
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0.3f);
  Pay(need, fish, 3);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(ring.GetTargetProgress(), 0.6f);
}

}  // namespace
}  // namespace game
