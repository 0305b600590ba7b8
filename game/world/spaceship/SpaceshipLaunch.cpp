/*
 * Decides whether a repaired ship may leave and animates its departure. CheckLaunch moves the game
 * to WAITING_TO_LAUNCH or reminds the player of the workers left; the ships start Takeoff on the
 * later LAUNCH phase, and its end switches the game to META_VIEW.
 */
#include "game/world/spaceship/SpaceshipLaunch.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/FSMManager.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/framework/helpers/TimedProgress.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/world/level/Level.h"

namespace game {

namespace {
const glm::vec4 c_StrandedWorkerPulse{1.f, 0.25f, 0.25f, 1.f};
}

bool SpaceshipLaunch::CheckLaunch() {
  const Level* level = Level::Instance();
  // A missing level counts as a goal not met, so the launch is refused.
  if (level && level->IsWorkerGoalValidated()) {
    FSMManager* fsm = FSMManager::Instance();
    if (fsm && fsm->CurrentPhase == GamePhase::GAME) fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    // Also true when the phase was left alone, so a second call while already waiting to launch
    // still reports success.
    return true;
  }
  if (Player* player = Player::Instance()) player->PlaySaveWorkerFX();
  if (ProgressionView* view = ProgressionView::Instance()) view->PlayWorkerPulse(c_StrandedWorkerPulse);
  return false;
}

eng::Routine SpaceshipLaunch::Takeoff(eng::Component* _Ship, SpaceshipLaunch* _Launch) {
  co_await eng::WaitSeconds{0.5f};
  if (eng::Animator* animator = _Launch->m_TakeoffAnimator.Get()) animator->SetTrigger("End");
  // The engines light: heard and felt as the ship leaves the ground.
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("Takeoff");
  if (HapticManager* haptic = HapticManager::Instance()) haptic->PlayHardHaptic();
  eng::Transform& transform = _Ship->GetObject().GetTransform();
  // Read after the opening wait, so the climb starts from where the ship is then. From height 2
  // with a climb of 30, the target is 32, and halfway along a linear climb the ship is at 17.
  const glm::vec3 from = transform.Position();
  const glm::vec3 to = from + glm::vec3(0, _Launch->m_TakeoffHeight, 0);
  eng::Material* ground = _Launch->m_GroundEffect ? &_Launch->m_GroundEffect->OwnMaterial() : nullptr;
  const glm::vec4 groundColor = ground ? ground->Color() : glm::vec4(1);
  float fade = 0;
  float t = 0;
  while (t < 1) {
    // Just the alpha goes to 0 while the colour stays, on a fade counter separate from the climb.
    if (ground) ground->SetColor(glm::mix(groundColor, glm::vec4(glm::vec3(groundColor), 0), TimedProgress::Clamp01(fade)));
    const float k = TimedProgress::Clamp01(t);
    const float c = _Launch->m_TakeoffCurve.Empty() ? k : _Launch->m_TakeoffCurve.Evaluate(k);
    transform.SetPosition(glm::mix(from, to, c));
    co_await eng::NextFrame{};
    const float dt = _Ship->GetTime().Delta();
    t = TimedProgress::Advance(t, dt, _Launch->m_TakeoffDuration);
    fade = TimedProgress::Advance(fade, dt, 0.5f);
  }
  // The loop ends without drawing t = 1, and a curve need not end at 1, so the final height is set
  // outright.
  transform.SetPosition(to);
  eng::Log::Message("[Spaceship] " + _Ship->GetObject().Name() + " has taken off");
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::META_VIEW);
}

}  // namespace game
