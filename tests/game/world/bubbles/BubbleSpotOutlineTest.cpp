#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/framework/FSMManager.h"
#include "game/framework/GamePhase.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "tests/game/world/bubbles/BubbleSpotTestSupport.h"

namespace game {
namespace {

// Bubble spots with the real bubble outline: a growing bubble brings the spots it reaches to life,
// and after a restart the outline finds them alive again from the saved sizes alone.
class BubbleSpotOutlineTest : public testing_support::BubbleSpotTest {
 protected:
  // The planet as a load builds it: the outline first, then the spots, then play starts.
  void BuildPlanet() {
    m_Outline = &world.CreateObject("CircleManager", &m_Level->GetObject()).AddComponent<CircleManager>();
    m_Center = &MakeSpot("Center", {{.radius = 5}, {.radius = 12}}, /*inflatedAtStart=*/true);
    m_East = &MakeSpot("East", {{.radius = 4}}, false, glm::vec3(9, 0, 0));
    FSMManager::onGamePhaseChanged.Emit(GamePhase::LOADING, GamePhase::GAME);
    Frame();
  }

  CircleManager* m_Outline = nullptr;
  BubbleSpot* m_Center = nullptr;
  BubbleSpot* m_East = nullptr;
};

TEST_F(BubbleSpotOutlineTest, AGrowingBubbleRevivesTheSpotsItReaches) {
  BuildPlanet();
  EXPECT_TRUE(m_Center->IsRevived()) << "inside its own bubble";
  EXPECT_FALSE(m_East->IsRevived()) << "9 away from a bubble of 5";
  EXPECT_FALSE(Need(*m_East, 0).IsEnabled());
  EXPECT_TRUE(m_Outline->IsPositionInside(glm::vec3(4, 0, 0), 0));
  EXPECT_FALSE(m_Outline->IsPositionInside(glm::vec3(7, 0, 0), 0));

  Pay(*m_Center, 1);
  GrowFully();
  EXPECT_EQ(m_Center->GetCircle()->GetRadius(), 12);
  EXPECT_TRUE(m_Outline->IsPositionInside(glm::vec3(11, 0, 0), 0)) << "the outline follows the grown circle";
  EXPECT_TRUE(m_East->IsRevived());
  EXPECT_TRUE(Need(*m_East, 0).IsEnabled()) << "the reached spot can be paid";
  EXPECT_NE(m_East->GetDisplayNeedCompletion(), nullptr);
  EXPECT_FALSE(m_East->IsInflated()) << "covered, but never inflated: no air of its own yet";

  Restart();
  BuildPlanet();
  EXPECT_EQ(m_Center->GetInflateLevel(), 1);
  EXPECT_TRUE(m_East->IsRevived()) << "the saved sizes cover it again";
  EXPECT_TRUE(Need(*m_East, 0).IsEnabled());
  EXPECT_EQ(m_Level->GetNeareastRevivedBubblePosition(glm::vec3(8, 0, 0)), glm::vec3(0))
      << "only inflated bubbles take the player back";
}

}  // namespace
}  // namespace game
