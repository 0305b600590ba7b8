/*
 * Keeps a list of pending reminders sorted by fire time and mirrors it to a JSON file when it
 * changes. The constructor loads the file, Schedule and CancelAll edit the list, and DeliverDue
 * takes due entries off its front and passes them to the device host and to onShown. Channels live
 * in memory alone, so each run must register them before Schedule accepts a reminder that names
 * them. File errors are logged, and the in-memory list stays in use.
 */
#include "engine/device/LocalNotifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceHost.h"
#include "engine/storage/AtomicFile.h"

namespace eng::device {

LocalNotifications::LocalNotifications(Device& device, std::filesystem::path file)
    : m_Device(device), m_File(std::move(file)) {
  // Read asks the device for the time once it has text to parse, so the device's clock must be
  // usable before this object is built.
  Read();
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [&](auto& c) { return c.id == channel.id; });
  if (it != m_Channels.end()) *it = channel;
  else m_Channels.push_back(channel);
}

// The pointer leads into m_Channels, so don't keep it across a RegisterChannel call, which may
// grow the vector and move its elements.
const NotificationChannel* LocalNotifications::FindChannel(std::string_view id) const {
  for (auto& c : m_Channels)
    if (c.id == id) return &c;
  return nullptr;
}

int LocalNotifications::Schedule(LocalNotification notification) {
  if (!FindChannel(notification.channelId)) {
    Log::Error("notifications: no channel \"" + notification.channelId + "\" is registered; the reminder \"" +
               notification.title + "\" is not scheduled");
    return 0;
  }
  // An id set by the caller is overwritten here.
  notification.id = m_NextId++;
  m_Pending.push_back(std::move(notification));
  // DeliverDue looks only at the front, so the earliest reminder must come first. The stable sort
  // keeps reminders with equal times in the order they were scheduled.
  std::stable_sort(m_Pending.begin(), m_Pending.end(), [](auto& a, auto& b) { return a.fireTime < b.fireTime; });
  Write();
  return m_NextId - 1;
}

void LocalNotifications::CancelAll() {
  // With nothing pending and no file yet, there is nothing to cancel and no reason to create a
  // file.
  if (m_Pending.empty() && !std::filesystem::exists(m_File)) return;
  m_Pending.clear();
  Write();
}

int LocalNotifications::DeliverDue() {
  if (m_Pending.empty()) return 0;
  const DateTime now = m_Device.Now();
  // Due reminders are moved out before anything is shown, so an onShown listener can call Schedule
  // or CancelAll without upsetting the loop below.
  std::vector<LocalNotification> due;
  while (!m_Pending.empty() && m_Pending.front().fireTime <= now) {
    due.push_back(std::move(m_Pending.front()));
    m_Pending.erase(m_Pending.begin());
  }
  if (due.empty()) return 0;
  // The shortened list is saved before the first reminder is shown, so a run that ends during the
  // display doesn't depend on a later save.
  Write();
  for (auto& n : due) {
    m_Device.Host().ShowNotification(n);
    onShown.Emit(n);
  }
  return static_cast<int>(due.size());
}

void LocalNotifications::Read() {
  std::optional<std::string> text;
  try {
    text = storage::AtomicFile::Read(m_File);
  } catch (const std::exception& e) {
    Log::Warning(std::string("notifications: ") + e.what() + "; starting with an empty schedule");
    return;
  }
  if (!text) return;
  const DateTime now = m_Device.Now();
  int dropped = 0;
  try {
    nlohmann::json doc = nlohmann::json::parse(*text);
    auto textField = [](const nlohmann::json& item, const char* name, const std::string& at) -> std::string {
      if (!item.contains(name) || !item[name].is_string()) throw std::runtime_error(at + "/" + name + " is not a text");
      return item[name].get<std::string>();
    };
    if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array())
      throw std::runtime_error("/pending is not a list");
    // A missing nextId is accepted. The floor of 1 keeps 0 free as Schedule's refusal result.
    if (doc.contains("nextId") && doc["nextId"].is_number_integer()) m_NextId = std::max(1, doc["nextId"].get<int>());
    const auto& pending = doc["pending"];
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const std::string at = "/pending/" + std::to_string(i);
      const auto& item = pending[i];
      if (!item.is_object()) throw std::runtime_error(at + " is not an object");
      LocalNotification n;
      if (!item.contains("id") || !item["id"].is_number_integer()) throw std::runtime_error(at + "/id is not a whole number");
      n.id = item["id"].get<int>();
      n.channelId = textField(item, "channel", at);
      n.title = textField(item, "title", at);
      n.text = textField(item, "text", at);
      n.smallIcon = textField(item, "smallIcon", at);
      n.largeIcon = textField(item, "largeIcon", at);
      auto time = DateTime::Parse(textField(item, "fireTime", at));
      if (!time) throw std::runtime_error(at + "/fireTime is not an ISO 8601 UTC time");
      n.fireTime = *time;
      // Moves the counter past each id in the file, dropped reminders included: a nextId of 3 with
      // a stored id of 7 gives 8.
      m_NextId = std::max(m_NextId, n.id + 1);
      if (n.fireTime <= now) ++dropped;
      else m_Pending.push_back(std::move(n));
    }
  } catch (const std::exception& e) {
    // One bad entry discards the whole schedule, including entries already read. m_NextId keeps
    // the value it had reached.
    m_Pending.clear();
    Log::Warning("notifications: " + m_File.string() + " is unreadable (" + e.what() + "); starting with an empty schedule");
    return;
  }
  // The file may list entries in any order, but DeliverDue needs them sorted.
  std::stable_sort(m_Pending.begin(), m_Pending.end(), [](auto& a, auto& b) { return a.fireTime < b.fireTime; });
  if (dropped > 0) {
    Log::Message("notifications: " + std::to_string(dropped) + " reminder(s) fell due while the game was closed");
    // Saves the list without the dropped reminders, so the next start doesn't count them again.
    Write();
  }
}

void LocalNotifications::Write() const {
  nlohmann::json doc;
  doc["nextId"] = m_NextId;
  doc["pending"] = nlohmann::json::array();
  for (auto& n : m_Pending) {
    doc["pending"].push_back({{"id", n.id},
                              {"channel", n.channelId},
                              {"title", n.title},
                              {"text", n.text},
                              {"fireTime", n.fireTime.ToText()},
                              {"smallIcon", n.smallIcon},
                              {"largeIcon", n.largeIcon}});
  }
  try {
    storage::AtomicFile::Write(m_File, doc.dump(2) + "\n", false);
  } catch (const std::exception& e) {
    Log::Warning(std::string("notifications: the schedule is kept for this run only: ") + e.what());
  }
}

}  // namespace eng::device
