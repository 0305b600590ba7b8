/*
 * Holds the working state shared by the tools: who grinds, whether work is going on, and how loud
 * a sound is at the player's distance. Play stores the grinder and the playing flag, then calls
 * OnPlay, where a derived tool starts its routine; Stop clears the flag and ends the routines. If
 * the object is inactive at Play, OnActivate makes the OnPlay call later from that stored state.
 */
#include "game/player/tools/Tool.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"

namespace game {

Tool::Tool() = default;
Tool::~Tool() = default;

void Tool::OnCreate() {
  m_SoundManager.Reset(SoundManager::Instance());
  if (Player* player = Player::Instance()) m_PlayerTr.Reset(&player->GetObject());
}

void Tool::OnActivate() {
  // The routine count keeps a tool that is already working from getting a second routine.
  if (m_IsPlaying && m_Grinder && RunningRoutineCount() == 0) OnPlay();
}

void Tool::OnTeardown() {
  if (m_IsPlaying) Stop();
}

void Tool::Play(IGrinder& _Grinder) {
  // Stop is virtual, so a derived tool also clears what its previous work left behind before the
  // grinder changes.
  if (m_IsPlaying) Stop();
  m_Grinder.Reset(&_Grinder);
  m_IsPlaying = true;
  if (!GetObject().ActiveInHierarchy()) {
    eng::Log::Warning("Tool " + GetObject().Path() + ": started on an inactive object; it swings once shown");
    return;
  }
  OnPlay();
}

void Tool::Stop() {
  m_IsPlaying = false;
  StopAllRoutines();
}

void Tool::SetGolden(bool _IsGolden) {
  m_IsGolden = _IsGolden;
  const std::string path = GetObject().Path();
  for (const ToolRenderer& r : m_Renderers) r.Apply(_IsGolden, path);
}

float Tool::SoundVolume(float _HorizontalDistance) {
  // At 4 units d is 0.5 and so is the volume; at exactly 8 units the volume is 0, and beyond that
  // -1 tells PlaySound to skip the sound.
  const float d = _HorizontalDistance * c_SoundAttenuation;
  return d > 1 ? -1.0f : 1.0f - d;
}

void Tool::PlaySound(const std::string& _Sound) {
  if (_Sound.empty() || !m_SoundManager) return;
  float distance = 0;  // with no player to hear it, the tool is heard as if held
  if (const eng::Object* player = m_PlayerTr.Get()) {
    const glm::vec3 a = player->GetTransform().Position(), b = GetTransform().Position();
    // Height is left out, so a tool straight above or below the player plays at full volume.
    distance = std::hypot(a.x - b.x, a.z - b.z);
  }
  const float volume = SoundVolume(distance);
  if (volume < 0) return;
  // The sound manager applies the player's sound setting and the remote effects switch.
  m_SoundManager->PlaySFX(_Sound, volume);
}

}  // namespace game
