/*
 * Writes analytics events as lines of JSON. The event methods pack their arguments into an object
 * for Append, which opens the file on the first event and adds the time and event name. Once the
 * stream has gone bad nothing here resets it, so later events only raise m_Dropped.
 */
#include "game/services/LocalAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace game::services {

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : m_File(std::move(file)) {}

// Defined here because the header only forward-declares std::ofstream, and unique_ptr needs the
// complete type to delete it.
LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::Append(std::string_view event, eng::Json fields) {
  // Opening on first use means a run without events creates no file. A directory that cannot be
  // made shows up as a failed open below.
  if (!m_Out && !m_Warned) {
    std::error_code ec;
    if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
    m_Out = std::make_unique<std::ofstream>(m_File, std::ios::app);
  }
  if (!m_Out || !m_Out->is_open() || !m_Out->good()) {
    ++m_Dropped;
    if (!m_Warned) eng::Log::Warning("[Tracking] cannot write " + m_File.string() + "; analytics events are dropped");
    m_Warned = true;
    return;
  }
  nlohmann::json line = {{"time", eng::device::Device::Current().Now().ToText()}, {"event", event}};
  // Merged last, so a field called "time" or "event" would replace the standard one.
  for (auto& [k, v] : fields.items()) line[k] = v;
  *m_Out << line.dump() << '\n';
  m_Out->flush();
}

void LocalAnalytics::MainMenuLoaded() { Append("MainMenuLoaded", nlohmann::json::object()); }
void LocalAnalytics::GameplayStarted() { Append("GameplayStarted", nlohmann::json::object()); }
void LocalAnalytics::LevelStarted(int levelId) { Append("LevelStarted", {{"levelId", levelId}}); }
void LocalAnalytics::LevelCompleted() { Append("LevelCompleted", nlohmann::json::object()); }

void LocalAnalytics::SuggestedRewardedAd(std::string_view placementName, AdPlacementType placementType) {
  Append("SuggestedRewardedAd", {{"placement", placementName}, {"placementType", AdPlacementTypeName(placementType)}});
}

void LocalAnalytics::TrackDesignEvent(std::string_view eventName, float eventValue) {
  Append("DesignEvent", {{"name", eventName}, {"value", eventValue}});
}

void LocalAnalytics::TrackResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
  Append("ResourceEvent", {{"flow", ResourceFlowTypeName(flowType)},
                           {"currency", currency},
                           {"amount", amount},
                           {"itemType", itemType},
                           {"itemId", itemId}});
}

}  // namespace game::services
