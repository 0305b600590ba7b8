#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/World.h"

namespace game::services {

// Delivers the publisher layer's results on the main thread, at the notifications step of a later
// frame, in the order they were posted: a caller that asks for an advert or a purchase never
// hears back inside its own call or its own frame. A result whose back end is gone is dropped.
class NotificationQueue final : public eng::WorldSystem {
 public:
  explicit NotificationQueue(eng::World& world) : m_World(world) {}
  // The world's queue, added on first use.
  static NotificationQueue& For(eng::World& world);

  // Runs `deliver` at the notifications step of the frame `framesLater` frames from the current
  // one (at least 1), unless `owner` has expired by then.
  void Post(std::weak_ptr<const void> owner, std::function<void()> deliver, int framesLater = 1);
  std::size_t PendingCount() const { return m_Pending.size(); }

  void OnStage(eng::FrameStage stage) override;

 private:
  struct Item {
    std::uint64_t dueFrame;
    std::weak_ptr<const void> owner;
    std::function<void()> deliver;
  };
  eng::World& m_World;
  std::deque<Item> m_Pending;
};

}  // namespace game::services
