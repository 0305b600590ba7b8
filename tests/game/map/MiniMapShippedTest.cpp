// The in-game map on the shipped planet 1: the top bar's map button opens it with the opened zone
// lit and the astronaut's marker, the joystick is put away and the astronaut cannot walk; the close
// button gives both back.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/map/MapView.h"
#include "game/map/MiniMap.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/input/VisualJoystick.h"
#include "tests/game/framework/ShippedGameTest.h"

namespace game {
namespace {

class MiniMapShippedTest : public testing_support::ShippedGameTest {
 protected:
  void SetUp() override {
    LoadShippedData();
    StartGame();
  }
};

TEST_F(MiniMapShippedTest, TheMapButtonOpensTheMapAndClosingItLetsTheAstronautWalkAgain) {
  ProgressionView* bar = ProgressionView::Instance();
  MapView* view = MapView::Instance();
  MiniMap* mini = MiniMap::Instance();
  VisualJoystick* joystick = world.FindFirst<VisualJoystick>(false);
  ASSERT_TRUE(bar && view && mini && joystick);
  ASSERT_TRUE(bar->m_MiniMapButton && bar->m_MiniMapButton->GetObject().ActiveInHierarchy()) << "planet 1 has a map";
  // The opening mission's camera move holds the top bar's buttons for a moment.
  for (int i = 0; i < 60 * 20 && !bar->m_MiniMapButton->IsInteractable(); ++i) Frame();
  ASSERT_TRUE(bar->m_MiniMapButton->IsInteractable());
  const glm::vec3 start = player->GetTransform().Position();

  bar->m_MiniMapButton->Click();
  Frames(30);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(player->IsBlocked());
  EXPECT_TRUE(joystick->IsHidden()) << "no joystick over the map";
  const MapView::Map* map = view->GetCurrentMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->m_Zones.size(), 6u);
  EXPECT_TRUE(map->m_Zones[0]->ActiveSelf()) << "the centre, opened at the start, is lit";
  for (std::size_t i = 1; i < map->m_Zones.size(); ++i) EXPECT_FALSE(map->m_Zones[i]->ActiveSelf()) << "zone " << i + 1;
  const glm::vec2 half = map->m_World->RectSize() / 2.f;
  const glm::vec2 marker = mini->PlayerPercent(start) * half;
  EXPECT_EQ(map->m_PlayerSpot->m_AnchoredPosition, marker);
  joystick->m_Position = glm::vec2(0, 1);  // a thumb pushed while the map is open moves nobody
  Frames(30);
  EXPECT_LT(glm::distance(player->GetTransform().Position(), start), 0.01f);
  joystick->m_Position = glm::vec2(0);

  ASSERT_TRUE(view->m_CloseButton);
  view->m_CloseButton->Click();
  Frames(30);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(player->IsBlocked());
  EXPECT_FALSE(joystick->IsHidden());
  joystick->m_Position = glm::vec2(0, 1);
  Frames(30);
  joystick->m_Position = glm::vec2(0);
  EXPECT_GT(glm::distance(player->GetTransform().Position(), start), 1.f) << "he walks again";
}

}  // namespace
}  // namespace game
