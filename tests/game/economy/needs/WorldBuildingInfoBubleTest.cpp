/*
 * Checks that an info bubble fades between fixed ends and scales with the camera zoom. Make wires
 * a fader and a label into a new bubble; the tests then call Show, Hide or the zoom reaction and
 * read the alpha or the scale.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "game/economy/needs/WorldBuildingInfoBuble.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

// Exposes the reaction the camera rig calls on zoom.
class ZoomableBubble : public WorldBuildingInfoBuble {
 public:
  using WorldBuildingInfoBuble::OnCameraZoomFactorChanged;
};

class WorldBuildingInfoBubleTest : public testing_support::GameTest {
 protected:
  ZoomableBubble& Make() {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("Bubble");
    // Half size, so that a factor of 2 gives 1.0; a bubble that took the factor as its scale would
    // give 2.
    root.GetTransform().SetLocalScale(glm::vec3(0.5f));
    group = &root.AddComponent<eng::ui::Fader>();
    text = &world.CreateObject("Text", &root).AddComponent<eng::ui::Label>();
    auto& bubble = root.AddComponent<ZoomableBubble>();
    bubble.m_Group.Reset(group);
    bubble.m_InfoText.Reset(text);
    return bubble;
  }
  eng::ui::Fader* group = nullptr;
  eng::ui::Label* text = nullptr;
};

TEST_F(WorldBuildingInfoBubleTest, FadesAlwaysStartFromTheirFixedEndsAndLastAFifthOfASecond) {
  ZoomableBubble& bubble = Make();
  EXPECT_FLOAT_EQ(group->m_Alpha, 0);  // hidden when created
  bubble.SetText("2 / 3 workers");
  EXPECT_EQ(text->GetText(), "2 / 3 workers");

  bubble.Show();
  // Five frames of 0.02 s are 0.1 s, half of the 0.2 s fade.
  Frames(5, 0.02f);
  EXPECT_NEAR(group->m_Alpha, 0.5f, 1e-4);
  Frames(10, 0.02f);
  EXPECT_FLOAT_EQ(group->m_Alpha, 1);

  // A false alpha, to catch a fade that starts from what is shown.
  group->m_Alpha = 0.3f;
  bubble.Hide();  // from 1, whatever is shown
  // No frame has run since the call: the fade takes its first step at once, 0.02 / 0.2 = 0.1.
  EXPECT_NEAR(group->m_Alpha, 0.9f, 1e-4);
  bubble.Show();  // a new fade replaces the running one, from 0
  EXPECT_NEAR(group->m_Alpha, 0.1f, 1e-4);
  Frames(15, 0.02f);
  EXPECT_FLOAT_EQ(group->m_Alpha, 1);
}

TEST_F(WorldBuildingInfoBubleTest, ZoomScalesFromTheScaleItWasCreatedWith) {
  ZoomableBubble& bubble = Make();
  bubble.OnCameraZoomFactorChanged(2);
  EXPECT_FLOAT_EQ(bubble.GetTransform().LocalScale().x, 1.0f);
  bubble.OnCameraZoomFactorChanged(1.5f);
  // 0.5 x 1.5; factors do not pile up, or this would be 1.5.
  EXPECT_FLOAT_EQ(bubble.GetTransform().LocalScale().x, 0.75f);
}

}  // namespace
}  // namespace game
