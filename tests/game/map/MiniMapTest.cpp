// The in-game map: which planet's map a save shows, the zones lit by their bubbles, the marker, and
// closing the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"
#include "game/framework/FSMManager.h"
#include "game/map/MapView.h"
#include "game/map/MiniMap.h"
#include "game/map/MiniMap_Zone.h"
#include "game/world/bubbles/BubbleSpot.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// Runs the map view against a real save and phase manager. The tests share one order: make the
// view, run a frame so it is live, then call Load, which makes it choose a map.
class MiniMapTest : public testing_support::SaveTest {
 protected:
  MiniMapTest() {
    save = &Open();
    fsm = &world.CreateObject("FSM").AddComponent<FSMManager>();
  }

  // A view with `maps` maps of `zones` overlays each, 400 x 200 pictures.
  MapView& MakeView(int maps, int zones) {
    // Keeps the new objects together until the view's list of maps is complete, so the view does
    // not start with an empty or half-filled list.
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("MapView");
    auto& view = root.AddComponent<MapView>();
    for (int m = 0; m < maps; ++m) {
      eng::Object& picture = world.CreateObject("Map" + std::to_string(m), &root);
      auto& rect = picture.AddComponent<eng::ui::UiRect>();
      rect.m_Size = glm::vec2(400, 200);
      MapView::Map map;
      map.m_World.Reset(&rect);
      map.m_PlayerSpot.Reset(&world.CreateObject("Spot", &picture).AddComponent<eng::ui::UiRect>());
      for (int z = 0; z < zones; ++z) map.m_Zones.emplace_back(&world.CreateObject("Zone" + std::to_string(z), &picture));
      view.m_MapZones.push_back(map);
    }
    return view;
  }
  // The level has to be in the player cache before the phase changes, because the view picks its
  // map in response to LOADING. The checks follow directly, with no frame in between.
  void Load(int level) {
    save->SaveToPlayerCache(SaveManager::c_LevelSaveKey, std::int32_t{level});
    fsm->ChangePhase(GamePhase::LOADING);
  }
  // Gives the index of the active map picture, or -1 when none is active.
  static int Shown(const MapView& view) {
    int shown = -1;
    for (std::size_t i = 0; i < view.m_MapZones.size(); ++i)
      if (view.m_MapZones[i].m_World->GetObject().ActiveSelf()) shown = static_cast<int>(i);
    return shown;
  }

  SaveManager* save = nullptr;
  FSMManager* fsm = nullptr;
};

TEST_F(MiniMapTest, EachPlanetShowsItsOwnMapAndTheMapsRepeat) {
  MapView& view = MakeView(4, 2);
  Frame();
  // Maps are chosen by (level - 1) modulo the number of maps: with four, planet 4 takes index 3,
  // planet 5 wraps to 0 and planet 10 gives 9 % 4 = 1.
  for (auto [level, map] : std::vector<std::pair<int, int>>{{1, 0}, {4, 3}, {5, 0}, {10, 1}}) {
    SCOPED_TRACE("planet " + std::to_string(level));
    Load(level);
    EXPECT_EQ(Shown(view), map);
    ASSERT_EQ(view.GetCurrentMap(), &view.m_MapZones[static_cast<std::size_t>(map)]);
    for (const auto& zone : view.GetCurrentMap()->m_Zones) EXPECT_FALSE(zone->ActiveSelf()) << "overlays start hidden";
  }
}

// An empty list is the edge case of that wrap, since a modulo by zero maps is undefined. The
// current map stays null, and lighting a zone or moving the marker must then do nothing.
TEST_F(MiniMapTest, AViewWithoutMapsShowsNothingAndDoesNotFail) {
  MapView& view = MakeView(0, 0);
  Frame();
  Load(3);
  EXPECT_EQ(view.GetCurrentMap(), nullptr);
  view.ActivateZone(1);
  view.SetPlayerPos({0.5f, 0.5f});
}

TEST_F(MiniMapTest, AZoneIsLitByAnyOfItsBubblesAndOverlaysOutOfRangeArePassedOver) {
  MapView& view = MakeView(1, 2);
  Frame();
  Load(1);
  struct Case {
    std::vector<bool> inflated;
    bool lit;
  };
  // One inflated bubble is enough to light the zone, and more change nothing. A zone with no
  // bubbles at all counts as closed.
  for (const Case& c : std::vector<Case>{{{false, false}, false}, {{false, true}, true}, {{true, true}, true}, {{}, false}}) {
    MiniMap_Zone* zone = nullptr;
    {
      // The inner scope closes the batch before the frame runs, so the bubbles start with
      // m_InflatedAtStart and their single level already set, and the zone with its full list.
      eng::World::CreationBatch batch(world);
      eng::Object& zoneObject = world.CreateObject("Zone");
      zone = &zoneObject.AddComponent<MiniMap_Zone>();
      int n = 0;
      for (bool inflated : c.inflated) {
        auto& spot = world.CreateObject("Spot" + std::to_string(n++), &zoneObject).AddComponent<BubbleSpot>();
        spot.m_InflatedAtStart = inflated;
        spot.m_Levels = {BubbleSpot::SpotLevel{}};
        zone->m_AssociatedBubble.emplace_back(&spot);
      }
    }
    Frame();
    EXPECT_EQ(zone->IsZoneActive(), c.lit);
  }
  // Zone numbers count from 1: with two overlays, 2 lights index 1, while 3 and 0 fall outside on
  // either side and must leave index 0 dark.
  view.ActivateZone(2);
  view.ActivateZone(3);
  view.ActivateZone(0);
  EXPECT_FALSE(view.GetCurrentMap()->m_Zones[0]->ActiveSelf());
  EXPECT_TRUE(view.GetCurrentMap()->m_Zones[1]->ActiveSelf());
}

TEST_F(MiniMapTest, TheMarkerStandsWhereTheAstronautIsOnThePicture) {
  MapView& view = MakeView(1, 0);
  Frame();
  Load(1);
  auto& mini = world.CreateObject("MiniMap").AddComponent<MiniMap>();
  // An extent of 50 and a z offset of -3 turn world x and z into fractions of half the picture. On
  // a 400 x 200 picture the expected marker is (0.5 * 200, 1 * 100) = (100, 100), measured from
  // the centre.
  mini.m_Size = 50;
  mini.m_Offset = glm::vec2(0, -3);
  view.SetPlayerPos(mini.PlayerPercent({25, 0, 53}));
  // (25 + 0) / 50 across and (53 - 3) / 50 up: half and all of the picture's half size.
  const glm::vec2 size = view.GetCurrentMap()->m_World->RectSize();
  EXPECT_EQ(view.GetCurrentMap()->m_PlayerSpot->m_AnchoredPosition, glm::vec2(0.5f * size.x / 2, 1.f * size.y / 2));
  mini.m_Size = 0;
  EXPECT_EQ(mini.PlayerPercent({25, 0, 53}), glm::vec2(0)) << "a map without an extent divides by nothing";
}

}  // namespace
}  // namespace game
