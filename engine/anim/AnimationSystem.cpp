/*
 * Hands the world's frame delta to the active, enabled animators during the Animation stage; Of
 * adds the system on first use and returns that same one afterwards.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"

namespace eng {

AnimationSystem& AnimationSystem::Of(World& world) {
  if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
  return world.AddSystem<AnimationSystem>(world);
}

void AnimationSystem::OnStage(FrameStage stage) {
  if (stage != FrameStage::Animation) return;
  const float dt = m_World.GetTime().Delta();
  for (Animator* a : m_World.FindAll<Animator>(false))
    if (a->IsActiveAndEnabled()) a->Evaluate(dt);
}

}  // namespace eng
