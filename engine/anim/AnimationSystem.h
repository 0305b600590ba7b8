#pragma once
#include "engine/core/World.h"

namespace eng {

// Evaluates every active animator at the animation step of the frame (after routines, before the
// after-movement hooks), so poses are current when cameras and attachments read them.
class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : m_World(world) {}
  static AnimationSystem& Of(World& world);
  void OnStage(FrameStage stage) override;

 private:
  World& m_World;
};

}  // namespace eng
