// The oxygen gauge: its fill, a single warning pulse below the threshold however often the fill is
// set, and the normal look back at the threshold; fed by the astronaut's oxygen.
#include "game/combat/OxygenView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/UiImage.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace game {
namespace {

// The gauge is built by hand under its own root object, and its effects are read from the
// container's scale, the bar's colour and the number of running routines.
class OxygenViewTest : public testing_support::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("OxygenView");
    root.AddComponent<eng::ui::Fader>();
    eng::Object& container = world.CreateObject("Container", &root);
    // A base scale other than 1 shows that the gauge returns to its own scale after a pulse and is
    // not simply reset to 1.
    container.GetTransform().SetLocalScale(glm::vec3(2));
    view = &root.AddComponent<OxygenView>();
    // Without fade times the gauge is shown at once and no fade adds to the routine counts.
    view->m_FadeInDuration = view->m_FadeOutDuration = 0;
    view->m_ContainerTr = &container;
    view->m_BgImage = &container.AddComponent<eng::ui::UiImage>();
    view->m_BarImage = &world.CreateObject("Bar", &container).AddComponent<eng::ui::UiImage>();
    view->m_FillImage = &world.CreateObject("Fill", &container).AddComponent<eng::ui::UiImage>();
    view->m_PulseThreshold = 0.3f;
    view->m_PulseDuration = 0.5f;
    view->m_PulseFactor = 1.5f;
    // The two colours differ in green and blue, so a drop in the green channel is enough to detect
    // the tint.
    view->m_NormalColor = {1, 1, 1, 1};
    view->m_PulseColor = {1, 0, 0, 1};
  }
  glm::vec3 Scale() const { return view->m_ContainerTr->GetTransform().LocalScale(); }
  OxygenView* view = nullptr;
};

TEST_F(OxygenViewTest, OnePulseBelowTheThresholdAndTheNormalLookBackAtIt) {
  player->SetGoldenSuit(true, false);  // the suit keeps the oxygen: only the test sets the gauge
  StartGame();
  ASSERT_TRUE(view->IsVisible()) << "shown when play starts";
  Frames(2, kDt);
  // Routines that run anyway are counted first, so the pulse can be measured as exactly one more.
  const std::size_t idleRoutines = view->RunningRoutineCount();
  bool grew = false, tinted = false;
  // 40 frames last about 0.67 s, longer than one pulse of 0.5 s. Setting the fill in each of them
  // must neither stack pulses nor hold one at its start.
  for (int i = 0; i < 40; ++i) {
    view->SetFillAmount(0.2f);
    Frame(kDt);
    // The flags keep what was seen in earlier frames, as the pulse may be back near its base when
    // the loop ends.
    grew = grew || Scale().x > 2.01f;
    tinted = tinted || view->m_BarImage->m_Color.y < 0.99f;
  }
  EXPECT_TRUE(view->IsPulsing());
  EXPECT_EQ(view->RunningRoutineCount(), idleRoutines + 1) << "a single pulse however often the fill is set";
  EXPECT_TRUE(grew);
  EXPECT_TRUE(tinted);
  EXPECT_FLOAT_EQ(view->GetFillAmount(), 0.2f);

  // Exactly the threshold counts as normal, so the pulse stops within this call and the look is
  // restored without a frame.
  view->SetFillAmount(0.3f);
  EXPECT_FALSE(view->IsPulsing());
  EXPECT_EQ(view->RunningRoutineCount(), idleRoutines);
  EXPECT_EQ(Scale(), glm::vec3(2)) << "back to its base scale";
  EXPECT_EQ(view->m_BarImage->m_Color, view->m_NormalColor);
  EXPECT_EQ(view->m_BgImage->m_Color, view->m_NormalColor);
  // More frames show that no leftover pulse still writes to the scale.
  Frames(10, kDt);
  EXPECT_EQ(Scale(), glm::vec3(2));
}

TEST_F(OxygenViewTest, FollowsThePlayersOxygenAndPulsesOnceShownIfLowWhileHidden) {
  player->m_DecreaseLifeSpeed = 5;  // 10 oxygen gone in 2 s outside any bubble
  player->SetGoldenSuit(true, false);
  // Below the threshold while the gauge is hidden: it is marked as pulsing, but its routine must
  // wait until it is shown.
  view->SetFillAmount(0.1f);
  EXPECT_TRUE(view->IsPulsing());
  EXPECT_EQ(view->RunningRoutineCount(), 0u) << "nothing runs on a hidden gauge";
  StartGame();
  Frame(kDt);
  EXPECT_EQ(view->RunningRoutineCount(), 1u) << "the pulse starts once the gauge shows";
  // Without the suit the oxygen drains from 10 at 5 per second. After 1 s the fill is 0.5, above
  // the threshold of 0.3; after 1.7 s it is 0.15, so the pulse is back.
  player->SetGoldenSuit(false);
  Seconds(1);
  EXPECT_NEAR(view->GetFillAmount(), 0.5f, 0.05f) << "half the oxygen left after a second";
  EXPECT_FALSE(view->IsPulsing());
  Seconds(0.7f);
  EXPECT_TRUE(view->IsPulsing());
}

}  // namespace
}  // namespace game
