/*
 * Turns desk upgrades into analytics calls. Each sender fetches the tracker at the moment of the
 * call and sends nothing when there is none, so the desk needs no check of its own. The upgrade
 * and rewarded-video senders write their log line first, so it appears even then; a sink leaves no
 * log line.
 */
#include "game/economy/desk/UpgradeEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "game/services/Analytics.h"
#include "game/services/Services.h"

namespace game {

namespace {
// Null when no Services object is current, so callers must test it.
services::Analytics* Tracking() {
  services::Services* services = services::Services::Current();
  return services ? &services->Tracking() : nullptr;
}
}  // namespace

void UpgradeEvents::SendUpgradeEvent(std::string_view _UpgradeName, std::string_view _UpgradeType, int _Level) {
  // For example "Speed", "Desk" and level 3 give "Upgrade:Speed:Desk:3".
  const std::string name = "Upgrade:" + std::string(_UpgradeName) + ":" + std::string(_UpgradeType) + ":" +
                           std::to_string(_Level);
  eng::Log::Message("[Tracking] Send upgrade event " + name);
  if (services::Analytics* tracking = Tracking()) tracking->TrackDesignEvent(name, 0);
}

void UpgradeEvents::SuggestRV(std::string_view _RVName) {
  eng::Log::Message("[Tracking] Suggest RV " + std::string(_RVName));
  if (services::Analytics* tracking = Tracking())
    tracking->SuggestedRewardedAd(_RVName, services::AdPlacementType::Default);
}

void UpgradeEvents::SendSink(int _Amount, std::string_view _ItemType, std::string_view _ItemId) {
  // Every upgrade price is reported as soft currency, whatever kind pays it: the reports are
  // grouped that way.
  if (services::Analytics* tracking = Tracking())
    tracking->TrackResourceEvent(services::ResourceFlowType::Sink, "Soft", static_cast<float>(_Amount), _ItemType,
                                 _ItemId);
}

}  // namespace game
