/*
 * Writes each mission event to the log, then passes it to analytics when a Services instance
 * exists. The service is looked up again for each event, and one sent without it is logged but not
 * kept for later.
 */
#include "game/missions/MissionEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "game/services/Analytics.h"
#include "game/services/Services.h"

namespace game {

namespace {
services::Analytics* Tracking() {
  services::Services* services = services::Services::Current();
  return services ? &services->Tracking() : nullptr;
}
}  // namespace

void MissionEvents::SendStartMissionEvent(int _MissionIndex) {
  // The first mission of the game is reported as 1.
  const int number = _MissionIndex + 1;
  eng::Log::Message("[Tracking] Send start progression event : Index = " + std::to_string(number));
  if (services::Analytics* tracking = Tracking()) tracking->LevelStarted(number);
}

// Takes no index, unlike the start event: neither the log line nor the call says which mission
// ended.
void MissionEvents::SendEndMissionEvent() {
  eng::Log::Message("[Tracking] Send end progression event");
  if (services::Analytics* tracking = Tracking()) tracking->LevelCompleted();
}

void MissionEvents::SendTouchGoalPanCam() {
  eng::Log::Message("[Tracking] Send touch goal pan cam event");
  if (services::Analytics* tracking = Tracking()) tracking->TrackDesignEvent("Goal:UsedPanCam", 0);
}

}  // namespace game
