#pragma once
#include "engine/core/World.h"

namespace eng::device {

// Shows reminders of the current device that fall due while the game runs, early in each frame.
class NotificationPump final : public WorldSystem {
 public:
  void OnStage(FrameStage stage) override;
};

}  // namespace eng::device
