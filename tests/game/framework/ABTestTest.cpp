/*
 * Builds a small level once per set of remote values and checks which areas stay active. An area
 * is kept when the value of its switch equals its m_Activate field, so of two areas with opposite
 * fields exactly one remains.
 */
#include "game/framework/ABTest_BubbleVariant.h"
#include "game/framework/ABTest_NoMetalNoEnemy.h"

#include "engine/data/JsonScene.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class ABTestTest : public testing_support::GameTest {};

// A level holding both variants of an area for each switch, as designers write it.
constexpr const char* kLevel = R"({"objects": [{"name": "Level", "children": [
  {"name": "SmallBubbles", "components": [{"type": "ABTest_BubbleVariant", "m_Activate": true}]},
  {"name": "ClassicBubbles", "components": [{"type": "ABTest_BubbleVariant", "m_Activate": false}]},
  {"name": "MetalArea", "components": [{"type": "ABTest_NoMetalNoEnemy", "m_Activate": false}]},
  {"name": "NoMetalArea", "components": [{"type": "ABTest_NoMetalNoEnemy", "m_Activate": true}]}]}]})";

TEST_F(ABTestTest, EachVariantIsKeptExactlyWhenTheRemoteSwitchEqualsItsField) {
  struct Case {
    std::vector<std::string> remote;
    bool smallBubbles, classicBubbles, metalArea, noMetalArea;
  };
  // In the second row the tutorial switch is false, which matches ClassicBubbles and its false
  // field and turns SmallBubbles off. The metal switch is true and keeps NoMetalArea.
  const Case cases[] = {
      {{}, true, false, true, false},  // defaults: NEW_TUTO_V31 true, NO_METAL_NO_ENNEMIS false
      {{"B_NEW_TUTO_V31=false", "B_NO_METAL_NO_ENNEMIS=true"}, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote.empty() ? "defaults" : c.remote[0]);
    // The services must hold the case's values before the level is built, because the areas are
    // checked right after Build without a frame in between.
    InstallServices(c.remote);
    // A new world for each case keeps areas switched off in one from affecting the next.
    eng::World level;
    SceneWorld::Scope scope(level);
    auto scene = eng::JsonScene::FromText(nullptr, "Level.json", kLevel);
    ASSERT_TRUE(scene->Prepare([](float) {}));
    ASSERT_TRUE(scene->Build(level));
    EXPECT_EQ(level.Find("Level/SmallBubbles")->ActiveSelf(), c.smallBubbles);
    EXPECT_EQ(level.Find("Level/ClassicBubbles")->ActiveSelf(), c.classicBubbles);
    EXPECT_EQ(level.Find("Level/MetalArea")->ActiveSelf(), c.metalArea);
    EXPECT_EQ(level.Find("Level/NoMetalArea")->ActiveSelf(), c.noMetalArea);
  }
}

}  // namespace
}  // namespace game
