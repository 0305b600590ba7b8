/*
 * Keeps an event count in a small JSON file and opens the store page through the device. The
 * constructor loads the count, and AddEvent raises it and rewrites the file each time. File errors
 * are logged rather than thrown, and counting goes on in memory.
 */
#include "engine/device/RatingPrompt.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/UrlPolicy.h"
#include "engine/storage/AtomicFile.h"

namespace eng::device {

RatingPrompt::RatingPrompt(Device& device, std::filesystem::path file) : m_Device(device), m_File(std::move(file)) {
  try {
    auto text = storage::AtomicFile::Read(m_File);
    // No stored text leaves the count at 0 without a warning.
    if (!text) return;
    auto doc = nlohmann::json::parse(*text);
    const auto& count = doc.at("customEventCount");
    if (!count.is_number_integer() || count.get<long long>() < 0)
      throw std::runtime_error("/customEventCount is not a count");
    // Read as 64 bits and capped before narrowing, so 3000000000 becomes 2147483647 instead of a
    // negative count.
    m_Count = static_cast<int>(std::min<long long>(count.get<long long>(), std::numeric_limits<int>::max()));
  } catch (const std::exception& e) {
    Log::Warning("rating: " + m_File.string() + " is unreadable (" + e.what() + "); the event count starts at 0");
    m_Count = 0;
  }
}

void RatingPrompt::AddEvent() {
  // Stops at the int maximum, since going past it would be undefined signed overflow.
  if (m_Count < std::numeric_limits<int>::max()) ++m_Count;
  try {
    storage::AtomicFile::Write(m_File, nlohmann::json{{"customEventCount", m_Count}}.dump() + "\n", false);
  } catch (const std::exception& e) {
    Log::Warning(std::string("rating: the event count is kept for this run only: ") + e.what());
  }
}

std::string RatingPrompt::StorePageUrl(std::string_view storeId) {
  return "market://details?id=" + UrlPolicy::EncodeQueryValue(storeId);
}

bool RatingPrompt::OpenStorePage(std::string_view storeId) {
  if (storeId.empty()) {
    Log::Warning("rating: no store identifier is set; the store page cannot be opened");
    return false;
  }
  return m_Device.OpenUrl(StorePageUrl(storeId));
}

}  // namespace eng::device
