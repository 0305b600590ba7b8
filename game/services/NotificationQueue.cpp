/*
 * Holds posted callbacks with a due frame and runs them from OnStage at the notifications stage,
 * in posting order among those due together.
 */
#include "game/services/NotificationQueue.h"

#include <algorithm>
#include <vector>

namespace game::services {

NotificationQueue& NotificationQueue::For(eng::World& world) {
  if (auto* queue = world.GetSystem<NotificationQueue>()) return *queue;
  return world.AddSystem<NotificationQueue>(world);
}

void NotificationQueue::Post(std::weak_ptr<const void> owner, std::function<void()> deliver, int framesLater) {
  // The minimum of 1 keeps a delivery out of its posting frame: on frame 10, framesLater 0 gives
  // 11 and 3 gives 13.
  const std::uint64_t due = m_World.GetTime().FrameCount() + static_cast<std::uint64_t>(std::max(1, framesLater));
  m_Pending.push_back({due, std::move(owner), std::move(deliver)});
}

void NotificationQueue::OnStage(eng::FrameStage stage) {
  if (stage != eng::FrameStage::Notifications || m_Pending.empty()) return;
  const std::uint64_t frame = m_World.GetTime().FrameCount();
  // Take what is due first: whatever a delivery posts waits for a later frame.
  std::vector<Item> due;
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    if (it->dueFrame <= frame) {
      due.push_back(std::move(*it));
      it = m_Pending.erase(it);
    } else {
      ++it;
    }
  }
  // Expiry is checked right before each call, so one delivery can cancel a later one by destroying
  // its owner.
  for (auto& item : due)
    if (!item.owner.expired()) item.deliver();
}

}  // namespace game::services
