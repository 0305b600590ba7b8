/*
 * Waits for the player to open the map and shows the hint that fits the camera's zoom meanwhile.
 * Begin draws the panel, sets the first hint and subscribes to the camera and the map; each zoom
 * signal goes to ShowHints, and the map's signal calls End. End drops the subscriptions and turns
 * both hints off before the base logic finishes the step.
 */
#include "game/missions/kinds/GoalStep_OpenMiniMap.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/map/MapView.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(GoalStep_OpenMiniMap);

void GoalStep_OpenMiniMap::BindFields(eng::Fields<GoalStep_OpenMiniMap>& f) {
  GoalStep::BindFields(f);
  f("m_Wording", &GoalStep_OpenMiniMap::m_Wording);
}

void GoalStep_OpenMiniMap::ShowHints(bool _ZoomedIn) {
  // The two hints are opposites, so one call always leaves one on and the other off.
  if (ProgressionView* bar = ProgressionView::Instance()) {
    bar->EnableZoomTuto(_ZoomedIn);
    bar->EnableMiniMapTuto(!_ZoomedIn);
  }
}

void GoalStep_OpenMiniMap::Begin() {
  GoalStep::Begin();
  GoalView* panel = Panel();
  if (panel) panel->ChangeRessourcesNeededContainerEnableState(false);
  DrawWording(m_Wording, {}, "");
  if (panel) panel->Show();
  MapView* map = MapView::Instance();
  if (!map) {
    FailMissingReference("the scene's MapView");
    return;
  }
  MainCamera* camera = MainCamera::Instance();
  // Without a camera the player counts as zoomed in, so the zoom hint shows.
  ShowHints(camera ? camera->GetZoomStatus() : true);
  if (camera) {
    m_ZoomButtonConnection = camera->onZoomButtonUsed.Connect(*this, [](bool _ZoomedIn) { ShowHints(_ZoomedIn); });
    m_ZoomStatusConnection = camera->onZoomStatusChanged.Connect(*this, [](bool _ZoomedIn) { ShowHints(_ZoomedIn); });
  }
  m_MapConnection = map->onMapOpened.Connect(*this, [this] {
    if (IsStarted()) End();
  });
}

void GoalStep_OpenMiniMap::End() {
  m_ZoomButtonConnection.Disconnect();
  m_ZoomStatusConnection.Disconnect();
  m_MapConnection.Disconnect();
  if (ProgressionView* bar = ProgressionView::Instance()) {
    bar->EnableZoomTuto(false);
    bar->EnableMiniMapTuto(false);
  }
  EndLogic();
}

}  // namespace game
