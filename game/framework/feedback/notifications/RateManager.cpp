/*
 * Counts custom events together with the device's rating service and opens the game's store page.
 * The settings record is looked up on first need and then kept.
 */
#include "game/framework/feedback/notifications/RateManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/DataLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/RatingPrompt.h"
#include "game/framework/RatePopUpView.h"
#include "game/framework/feedback/notifications/RateGameSettings.h"

namespace game {

ENG_COMPONENT(RateManager);

void RateManager::OnBegin() {
  m_RatePopUpView.Reset(RatePopUpView::Instance());
  // Starts from the service's own count; IncreaseCustomEvents then raises both by one to keep them
  // in step.
  m_CustomEventCount = eng::device::Device::Current().Rating().EventCount();
  m_PopUpDisplayed = false;
}

const RateGameSettings* RateManager::Settings() {
  // Only a found record is kept, so while it is missing each call searches and warns again.
  if (rateGameSettings) return rateGameSettings;
  const eng::DataLibrary* library = eng::DataLibrary::Of(GetWorld());
  rateGameSettings = library ? library->Find<RateGameSettings>(RateGameSettings::c_Id) : nullptr;
  if (!rateGameSettings)
    eng::Log::Warning(std::string("[RateManager] records/Rating/") + RateGameSettings::c_Id +
                      ".json is missing: the rating pop-up is not set up");
  return rateGameSettings;
}

void RateManager::IncreaseCustomEvents() {
  eng::device::Device::Current().Rating().AddEvent();
  ++m_CustomEventCount;
}

bool RateManager::OpenUrl() {
  const RateGameSettings* settings = Settings();
  // Without settings there is no store identifier, so nothing is opened and the caller gets false.
  if (!settings) return false;
  return eng::device::Device::Current().Rating().OpenStorePage(settings->m_StoreId);
}

}  // namespace game
