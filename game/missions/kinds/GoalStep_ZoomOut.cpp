/*
 * Runs a mission step that waits for the camera's zoom button to be used for zooming out. Begin
 * shows the panel and the guide, then connects to the camera; End takes the guide down first and
 * then finishes the step. ShowGuide and HideGuide are virtual, so a derived kind can change the
 * help without touching this flow.
 */
#include "game/missions/kinds/GoalStep_ZoomOut.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/framework/DVR.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(GoalStep_ZoomOut);

void GoalStep_ZoomOut::BindFields(eng::Fields<GoalStep_ZoomOut>& f) { BindZoomFields(f); }

void GoalStep_ZoomOut::Begin() {
  GoalStep::Begin();
  if (GoalView* panel = Panel()) panel->ChangeRessourcesNeededContainerEnableState(false);
  DrawWording(m_Wording, {}, "");
  if (GoalView* panel = Panel()) panel->Show();
  ShowGuide();
  if (MainCamera* camera = MainCamera::Instance())
    m_ZoomConnection = camera->onZoomButtonUsed.Connect(*this, [this](bool _ZoomedIn) {
      // The same signal also reports zooming in, which leaves the step waiting.
      if (!_ZoomedIn) End();
    });
}

void GoalStep_ZoomOut::ShowGuide() {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableZoomTuto(true);
}

void GoalStep_ZoomOut::HideGuide() {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableZoomTuto(false);
}

void GoalStep_ZoomOut::End() {
  HideGuide();
  m_ZoomConnection.Disconnect();
  if (DVR::PULSING_VFX_MISSIONS_UI) {
    ValidateStep();
    return;
  }
  if (GoalView* panel = Panel()) panel->Hide();
  GoalStep::End();
}

}  // namespace game
